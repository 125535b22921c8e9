// Registration at the top: the layers' rows land in the program's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "program/TypeRegistration.h"

namespace {

// Walks a registry table for the row whose name matches by string content rather than by pointer,
// and returns the first such row, or null when no row carries that name.
template <class Entry>
const Entry* Installed(std::span<const Entry> table, const char* name) {
    for (const Entry& row : table)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// Each kind of row is keyed in one set as its kind plus its name, so the same name used as both an
// object and a level is not taken for a duplicate, while one name filled twice within a kind is.
TEST(TypeRegistrationTest, EveryLayerRowIsInstalledOnceInTheProgramsOrder) {
    std::set<std::string> filled;
    for (const TypeRows& layer : LayerTypeRows()) {
        for (const ObjectTypeEntry& row : layer.objects) {
            const ObjectTypeEntry* installed = Installed(ObjectTypes(), row.name);
            // ASSERT stops the test here, because the lines below dereference the installed row.
            ASSERT_NE(installed, nullptr) << row.name << " is not in the program's order";
            EXPECT_EQ(installed->init, row.init) << row.name;
            // insert reports false when the key is already present, that is, when an earlier
            // layer, or this one, already supplied the same object.
            EXPECT_TRUE(filled.insert(std::string("object ") + row.name).second) << row.name << " twice";
        }
        for (const ExObjectEntry& row : layer.exObjects) {
            const ExObjectEntry* installed = Installed(ExObjectTypes(), row.name);
            ASSERT_NE(installed, nullptr) << row.name << " is not in the program's order";
            // A variant is matched by its base name's text and its differences, since its row has
            // no init to compare.
            EXPECT_STREQ(installed->baseName, row.baseName) << row.name;
            EXPECT_EQ(installed->differences, row.differences) << row.name;
            EXPECT_TRUE(filled.insert(std::string("variant ") + row.name).second) << row.name << " twice";
        }
        for (const LevelTypeEntry& row : layer.levels) {
            const LevelTypeEntry* installed = Installed(LevelTypes(), row.name);
            ASSERT_NE(installed, nullptr) << row.name << " is not in the program's order";
            EXPECT_EQ(installed->init, row.init) << row.name;
            EXPECT_TRUE(filled.insert(std::string("level ") + row.name).second) << row.name << " twice";
        }
        for (const EngineTypeEntry& row : layer.engines) {
            const EngineTypeEntry* installed = Installed(EngineTypes(), row.name);
            ASSERT_NE(installed, nullptr) << row.name << " is not in the program's order";
            EXPECT_EQ(installed->init, row.init) << row.name;
            EXPECT_TRUE(filled.insert(std::string("engine ") + row.name).second) << row.name << " twice";
        }
    }
    // Every built-in engine is filled by some layer; the reserved rows of the
    // other registries stay null until their types arrive.
    for (const EngineTypeEntry& row : EngineTypes()) EXPECT_NE(row.init, nullptr) << row.name;
    for (const ObjectTypeEntry& row : ObjectTypes()) {
        if (filled.count(std::string("object ") + row.name) == 0) {
            EXPECT_EQ(row.init, nullptr) << row.name;
        }
    }
    // Unfilled variant rows are checked through differences, the field the variant rows carry in
    // place of init.
    for (const ExObjectEntry& row : ExObjectTypes()) {
        if (filled.count(std::string("variant ") + row.name) == 0) {
            EXPECT_EQ(row.differences, nullptr) << row.name;
        }
    }
    for (const LevelTypeEntry& row : LevelTypes()) {
        if (filled.count(std::string("level ") + row.name) == 0) {
            EXPECT_EQ(row.init, nullptr) << row.name;
        }
    }
}

// A second install must leave the tables where they were: the spans taken before the call are
// compared with fresh ones by data pointer and, for objects, by size.
TEST(TypeRegistrationTest, InstallingAgainKeepsTheSameTables) {
    const auto objects = ObjectTypes();
    const auto engines = EngineTypes();
    InstallProgramTypeTables();
    EXPECT_EQ(ObjectTypes().data(), objects.data());
    EXPECT_EQ(ObjectTypes().size(), objects.size());
    EXPECT_EQ(EngineTypes().data(), engines.data());
}

TEST(TypeRegistrationTest, AnExtendedObjectMadeFromAnotherBaseThanItsOrderSaysIsAFault) {
    // The program's rows, but "toOptions" (a "TextButton" in the order) made from a "Button".
    std::vector<TypeRows> layers = LayerTypeRows();
    // Stays empty unless some layer holds "toOptions", which the check below relies on.
    std::vector<ExObjectEntry> changed;
    for (TypeRows& layer : layers) {
        const auto it = std::find_if(layer.exObjects.begin(), layer.exObjects.end(),
                                     [](const ExObjectEntry& row) { return std::strcmp(row.name, "toOptions") == 0; });
        if (it == layer.exObjects.end()) continue;
        changed.assign(layer.exObjects.begin(), layer.exObjects.end());
        // The iterator's distance from the layer's first row is the row's index in the copy.
        changed[std::size_t(it - layer.exObjects.begin())].baseName = "Button";
        layer.exObjects = changed;
    }
    // Stops here if no layer holds "toOptions", rather than failing later on an unrelated fault
    // list.
    ASSERT_FALSE(changed.empty());
    // Exactly one fault is expected: the changed base is the only mismatch, so every other row of
    // the program agrees with the order.
    EXPECT_EQ(TypeRowFaults(layers),
              std::vector<std::string>{"the extended object \"toOptions\" is made from \"Button\", but the "
                                       "extended-object order makes it from \"TextButton\""});
}

}  // namespace
