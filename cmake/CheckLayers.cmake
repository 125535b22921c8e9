# The include check: fails when a file of src/ includes a header of a higher
# layer, or of a later folder of its own layer's order (cmake/Layers.cmake),
# or declares a type that only such a folder defines ("class TripleBuffer;"
# in the framework), naming the file and line. Run as
#   cmake -DSRC=<src folder> [-DSTAMP=<file>] -P CheckLayers.cmake
# The stamp file is written when every include and declaration goes down
# (the build's mark that the check passed).
#
# An include is judged by the file the compiler would find: a quoted name is
# first looked up beside the including file, then in src/ (every layer's
# include folder); a name in angle brackets only in src/. Either way ".." is
# resolved first, so "framework/../objects/Player.h", "../objects/Player.h"
# and <objects/Player.h> are all the objects layer's. Names that resolve to
# nothing under src/ (the system's headers, stb) are not judged.
#
# A declaration without a body (class, struct, union or enum class, also on
# one line inside a namespace's braces) names a type of the folder that
# defines it with a body. A name defined in several folders counts as the
# lowest one's (two types of one name in different namespaces cannot be told
# apart by their lines, and the lower one may be meant); a name defined
# nowhere under src/ (the system's, a library's) is not judged.
#
# It runs in every build, so only the include and class lines are read; a
# file's other lines are read only to name the line of a finding.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "CheckLayers: give -DSRC=<an existing src folder>")
endif()
if(STAMP)
  file(REMOVE "${STAMP}")
endif()

# Every folder's rank: its layer times a hundred plus its place in the
# layer's own order. Peers share a rank.
set(layer 0)
foreach(entry IN LISTS GF_LAYERS)
  math(EXPR layer "${layer} + 1")
  gf_layer_entry("${entry}" library folders)
  string(REGEX REPLACE "^[^:]*:" "" order "${entry}")
  string(REPLACE "<" ";" groups "${order}")
  set(group 0)
  foreach(peers IN LISTS groups)
    string(REPLACE "," ";" peers "${peers}")
    foreach(folder IN LISTS peers)
      math(EXPR rank_of_${folder} "${layer} * 100 + ${group}")
      set(library_of_${folder} ${library})
      set(order_of_${folder} "${order}")
    endforeach()
    math(EXPR group "${group} + 1")
  endforeach()
endforeach()
# Files directly in src/ are the program's, the last layer's.
math(EXPR program_rank "${layer} * 100")

# The line number of the first line of file at or after offset that holds
# text; offset moves past it.
function(line_of file text offset_var line_var)
  file(READ "${file}" content)
  string(LENGTH "${content}" length)
  math(EXPR rest "${length} - ${${offset_var}}")
  string(SUBSTRING "${content}" ${${offset_var}} ${rest} after)
  string(FIND "${after}" "${text}" at)
  if(at LESS 0)
    set(${line_var} "?" PARENT_SCOPE)
    return()
  endif()
  math(EXPR at "${at} + ${${offset_var}}")
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks count)
  math(EXPR count "${count} + 1")
  string(LENGTH "${text}" size)
  math(EXPR next "${at} + ${size}")
  set(${offset_var} ${next} PARENT_SCOPE)
  set(${line_var} ${count} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.hpp ${SRC}/*.cpp ${SRC}/*.c)
list(SORT files)

# A type's name in a line that declares or defines a class, struct, union or
# enum class (CMAKE_MATCH_4 of the first, CMAKE_MATCH_1 of the second).
set(type_head "^[ \t]*(template[ \t]*<.*>[ \t]*)?(class|struct|union|enum[ \t]+class|enum[ \t]+struct)[ \t]+")
set(type_name "([A-Za-z_][A-Za-z0-9_]*)")
# With a body: the name followed by its bases, its brace, or the line's end.
set(definition "${type_head}(alignas\\([^)]*\\)[ \t]+)?${type_name}([ \t]+final)?[ \t]*(:[^;{]*)?(\\{.*)?$")
# Without: the name (and an enum's base) followed by a semicolon.
set(declaration "${type_head}${type_name}[ \t]*(:[^;{]*)?;")
set(namespaced_declaration "^[ \t]*namespace[ \t]+[A-Za-z_:]*[ \t]*{[ \t]*(class|struct|union)[ \t]+${type_name}[ \t]*;")

# First pass: each file's layer and the lines that matter; where each type
# is defined (the lowest rank of the folders that define it).
set(failures 0)
set(index 0)
set(judged "")
foreach(file IN LISTS files)
  math(EXPR index "${index} + 1")
  if(file MATCHES "^([^/]+)/")
    set(own_name ${CMAKE_MATCH_1})
    if(NOT DEFINED rank_of_${own_name})
      message(NOTICE "${SRC}/${file}: the folder '${own_name}' belongs to no layer (add it to cmake/Layers.cmake)")
      math(EXPR failures "${failures} + 1")
      continue()
    endif()
  else()
    set(own_name program)
  endif()
  list(APPEND judged ${index})
  set(file_${index} "${file}")
  set(folder_${index} ${own_name})
  file(STRINGS ${SRC}/${file} lines_${index}
    REGEX "^[ \t]*(#[ \t]*include|template[ \t]*<|class[ \t]|struct[ \t]|union[ \t]|enum[ \t]|namespace[ \t].*{[ \t]*(class|struct|union)[ \t])")
  foreach(line IN LISTS lines_${index})
    if(line MATCHES "${definition}")
      set(name ${CMAKE_MATCH_4})
      set(rank ${rank_of_${own_name}})
      if(NOT DEFINED type_rank_${name} OR rank LESS type_rank_${name})
        set(type_rank_${name} ${rank})
        set(type_folder_${name} ${own_name})
        set(type_file_${name} "${file}")
      endif()
    endif()
  endforeach()
endforeach()

# Names one finding: the file's line that holds `line`, the folders and
# what crossed. `offset` keeps the place of the last line named in the file.
macro(report what target detail)
  line_of(${SRC}/${file} "${line}" offset number)
  string(STRIP "${line}" shown)
  if(library_of_${target} STREQUAL "${library_of_${own_name}}")
    message(NOTICE "${SRC}/${file}:${number}: upward ${what} from ${own_name} to ${target} "
                   "(inside ${library_of_${target}}: ${order_of_${target}})${detail}: ${shown}")
  else()
    message(NOTICE "${SRC}/${file}:${number}: upward ${what} from ${own_name} to ${target}${detail}: ${shown}")
  endif()
  math(EXPR failures "${failures} + 1")
endmacro()

# Second pass: every include and every declaration without a body.
foreach(index IN LISTS judged)
  set(file "${file_${index}}")
  set(own_name ${folder_${index}})
  set(own ${rank_of_${own_name}})
  get_filename_component(dir "${file}" DIRECTORY)
  set(offset 0)
  foreach(line IN LISTS lines_${index})
    if(line MATCHES "${declaration}")
      set(name ${CMAKE_MATCH_3})
    elseif(line MATCHES "${namespaced_declaration}")
      set(name ${CMAKE_MATCH_2})
    else()
      set(name "")
    endif()
    if(NOT name STREQUAL "")
      if(DEFINED type_rank_${name} AND type_rank_${name} GREATER own)
        report(declaration ${type_folder_${name}} " (${name}, defined in ${type_file_${name}})")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include(_next)?[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(quoted FALSE)
    if(CMAKE_MATCH_2 STREQUAL "\"")
      set(quoted TRUE)
    endif()
    set(name "${CMAKE_MATCH_3}")
    if(IS_ABSOLUTE "${name}")
      continue()
    endif()
    # Where the compiler finds it, as a path under src/.
    set(found "")
    if(quoted)
      if(dir STREQUAL "")
        cmake_path(SET beside NORMALIZE "${name}")
      else()
        cmake_path(SET beside NORMALIZE "${dir}/${name}")
      endif()
      if(NOT beside MATCHES "^\\.\\./" AND EXISTS "${SRC}/${beside}")
        set(found "${beside}")
      endif()
    endif()
    if(found STREQUAL "")
      cmake_path(SET found NORMALIZE "${name}")
      if(found MATCHES "^\\.\\./|^\\.\\.$")
        continue()
      endif()
    endif()
    if(found MATCHES "^([^/]+)/")
      set(target ${CMAKE_MATCH_1})
      if(NOT DEFINED rank_of_${target})
        continue()
      endif()
      set(target_rank ${rank_of_${target}})
    elseif(EXISTS "${SRC}/${found}" AND NOT IS_DIRECTORY "${SRC}/${found}")
      set(target program)
      set(target_rank ${program_rank})
    else()
      continue()
    endif()
    if(target_rank GREATER own)
      report(include ${target} "")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${failures} include(s) or declaration(s) cross the layer order upward")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
else()
  message(STATUS "CheckLayers: every include and declaration goes down the layer order")
endif()
