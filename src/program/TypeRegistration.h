#pragma once
#include <string>
#include <vector>

#include "framework/TypeRegistry.h"

// Every layer's rows, bottom-up (the registration order comes from the
// program's lists, not from this order).
std::vector<TypeRows> LayerTypeRows();

// Lays the layers' rows out in registration order and installs them as the
// framework's tables (done before main; again is harmless).
void InstallProgramTypeTables();

// What does not fit the program's order in the layers' rows, a line for each
// naming the type: a row whose name the order does not list, two rows of one
// name, a name an order lists twice, an extended object made from another
// base than its order says. Empty when everything fits.
std::vector<std::string> TypeRowFaults(const std::vector<TypeRows>& layers);

// Stops the program (FatalError, status 1) with the first fault's line when
// the layers' rows do not fit the order: the first thing ProgramMain does,
// so that no type is left out unseen, nor registered twice.
void CheckTypeRegistration();

// Test seam: rows of a test's own, registered beside every layer's
// (LayerTypeRows includes them) until ResetPlantedTypeRows; they must live
// as long as they are planted.
void PlantTypeRows(const TypeRows& rows);
void ResetPlantedTypeRows();
