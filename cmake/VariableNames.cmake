# The names of the program-wide variable numbers, generated from the
# enumeration header (one "<tab>enum_<name>," entry a line, numbered by
# position), so the header stays the one place that lists them.
#
# Also a script, for a tree the build does not configure (the test that
# follows CONTRIBUTING.md's steps for a new type in a copy of src/):
#   cmake -DHEADER=<VariableNames.h> -DOUT=<file.cpp> -P VariableNames.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# Writes the names table of header to out (left untouched when unchanged).
function(gf_write_variable_names header out)
  file(STRINGS "${header}" lines REGEX "^\tenum_[A-Za-z0-9_]+,")
  set(text "// Generated from the variable enumeration header.\n#include \"framework/VariableNames.h\"\n\nextern const char* const kVariableNameTable[MAX_ENUM_VALUE];\nconst char* const kVariableNameTable[MAX_ENUM_VALUE] = {\n")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\tenum_([A-Za-z0-9_]+),.*$" "\\1" name "${line}")
    string(APPEND text "    \"${name}\",\n")
  endforeach()
  string(APPEND text "};\n")
  file(CONFIGURE OUTPUT "${out}" CONTENT "${text}" @ONLY)
endfunction()

# The table of header as a source of target; a change of the header
# configures the build again.
function(gf_variable_names target header)
  set(out "${CMAKE_BINARY_DIR}/generated/variable_names.cpp")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  gf_write_variable_names("${header}" "${out}")
  target_sources(${target} PRIVATE "${out}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  gf_write_variable_names("${HEADER}" "${OUT}")
endif()
