// A program of its own, linked by tests/support/NewTypeRecipeTest.sh from a
// copy of src/ in which CONTRIBUTING.md's steps for a new object type were
// taken: the start's registration check finds nothing to stop it, an object
// of the new type is made by its name, and every variable its unit binds is
// found on that object by the variable's name.
//   new-type-registers <type> <variable>...
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/Entity.h"
#include "framework/ExObject.h"
#include "framework/Object.h"
#include "framework/Variables.h"
#include "program/TypeRegistration.h"

namespace {

// The number whose name is name, as scripts and the converter find it; -1
// when no number has that name.
int NumberNamed(const char* name) {
    for (int number = 0; number < MAX_ENUM_VALUE; ++number) {
        const char* known = VariableName(number);
        if (known != nullptr && std::strcmp(known, name) == 0) return number;
    }
    return -1;
}

// Every prototype and variant the registration made, taken apart as the
// program's end does, so that the leak check sees only what the type lost.
void TakeApartRegistry() {
    for (auto& [name, prototype] : Object::_objects) Entity::_Destroy(prototype);
    Object::_objects.clear();
    for (auto& [name, exObject] : Object::_exobjects) delete exObject;
    Object::_exobjects.clear();
}

// The faults of made, an object of type, for each variable name in names.
int VariableFaults(const char* type, Object* made, char** names, int count) {
    int faults = 0;
    for (int i = 0; i < count; ++i) {
        const int number = NumberNamed(names[i]);
        if (number < 0) {
            std::fprintf(stderr, "no variable number is named \"%s\"\n", names[i]);
            ++faults;
        } else if (!HasVariable(made, number)) {
            std::fprintf(stderr, "a \"%s\" has no variable \"%s\" (number %d)\n", type, names[i], number);
            ++faults;
        } else {
            std::printf("a \"%s\" has its variable \"%s\" (number %d)\n", type, names[i], number);
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <type> <variable>...\n", argv[0]);
        return 2;
    }
    const char* type = argv[1];
    int faults = 0;
    for (const std::string& fault : TypeRowFaults(LayerTypeRows())) {
        std::fprintf(stderr, "the program would stop at start: %s\n", fault.c_str());
        ++faults;
    }
    Object::_FirstInit();
    if (Object* made = Object::MakeCopy(nullptr, type, "made"); made != nullptr) {
        faults += VariableFaults(type, made, argv + 2, argc - 2);
        made->_Delete();
        Entity::_Destroy(made);
    } else {
        std::fprintf(stderr, "no object of the type \"%s\" is made by its name: it is not registered\n", type);
        ++faults;
    }
    TakeApartRegistry();
    return faults == 0 ? 0 : 1;
}
