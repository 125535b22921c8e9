#!/usr/bin/env bash
# Follows CONTRIBUTING.md's steps for a new object type ("### A new object
# type") exactly as the page writes them, in a copy of src/, and proves that
# the result builds with the tree's own flags and registers the type.
#
#   NewTypeRecipeTest.sh <source tree> <build tree (Ninja)> <work folder> [<page>]
#   (NINJA names the build's ninja when it is not the one on the path)
#
# The steps are the page's fenced blocks whose info string names a file
# (```cpp src/widgets/Lantern.h): any language but diff is the whole text of
# a new file; a diff block changes a file the tree has: its " " and "-" lines
# are looked for as consecutive lines of the file, the first place they all
# fit is changed ("-" lines go, "+" lines come in their place), and "…" in a
# line looked for stands for any text. The blocks are taken in the page's
# order.
#
# Only what the steps touch is compiled again, each unit with the command
# ninja has for it (a new unit with that of a unit of its folder), and the
# names table is made again from the changed variable header with the
# build's own generator. The other units are the build's: the steps may
# change no header but the variable header, and there only rename a reserved
# entry, which leaves every number as every other unit was compiled with
# (checked here). The program is linked once, with the command ninja has for
# a test program, the layer libraries the steps changed given as their
# objects with the new ones in place, and the test's own objects replaced by
# tests/support/NewTypeRegisters.cpp, which runs the start's registration
# check, makes an object of the new type by name and finds each variable the
# new unit binds by its name.
set -euo pipefail

source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$3
page=${4:-$source/CONTRIBUTING.md}
model=test_framework  # the test program whose link is the model
ninja=${NINJA:-ninja}

fail() {
  echo "new type: $*" >&2
  echo "new type: what the steps made is in $work" >&2
  exit 1
}

[ -f "$build/build.ninja" ] || fail "$build is no Ninja build tree"
rm -rf "$work"
mkdir -p "$work/blocks" "$work/obj" "$work/generated"

# ---------------------------------------------------------------- the steps
# Each block of the section into blocks/<n>, and "<n> <language> <path>"
# into blocks/list; the fence's own indentation is taken off every line.
awk -v dir="$work/blocks" '
  /^### / { inside = ($0 ~ /^### A new object type/) ; next }
  /^## / { inside = 0 }
  !inside { next }
  !open && /^ *```[a-z]+ [^ ]+ *$/ {
    match($0, /^ */); indent = RLENGTH
    split(substr($0, indent + 4), info, " ")
    n++; open = 1; file = dir "/" n
    printf "" > file
    print n, info[1], info[2] > (dir "/list")
    next
  }
  open && /^ *``` *$/ { open = 0; close(file); next }
  open {
    line = $0; cut = 0
    while (cut < indent && substr(line, cut + 1, 1) == " ") cut++
    print substr(line, cut + 1) > file
  }
' "$page"
[ -s "$work/blocks/list" ] || fail "$page has no steps for a new object type (blocks headed by a path)"

# One change (a diff block) applied to a file; exit status 3 when its lines
# fit nowhere, 4 when it has none to look for, 5 when a line is neither " ",
# "-" nor "+" (an empty line is an empty line that stands).
apply_change() {
  awk -v hunk="$1" '
    function fits(line, pattern,    parts, count, i, at, rest, last) {
      count = split(pattern, parts, "…")
      if (count <= 1) return line == pattern
      if (substr(line, 1, length(parts[1])) != parts[1]) return 0
      rest = substr(line, length(parts[1]) + 1)
      for (i = 2; i < count; i++) {
        if (parts[i] == "") continue
        at = index(rest, parts[i])
        if (at == 0) return 0
        rest = substr(rest, at + length(parts[i]))
      }
      last = parts[count]
      return length(rest) >= length(last) && substr(rest, length(rest) - length(last) + 1) == last
    }
    BEGIN {
      while ((getline line < hunk) > 0) {
        n++
        kind[n] = line == "" ? " " : substr(line, 1, 1)
        text[n] = substr(line, 2)
        if (kind[n] != " " && kind[n] != "-" && kind[n] != "+") bad = 1
        if (kind[n] != "+") sought[++k] = text[n]
      }
    }
    { file[++m] = $0 }
    END {
      if (bad) exit 5
      if (k == 0) exit 4
      at = 0
      for (s = 1; s + k - 1 <= m && at == 0; s++) {
        whole = 1
        for (j = 1; j <= k && whole; j++) whole = fits(file[s + j - 1], sought[j])
        if (whole) at = s
      }
      if (at == 0) exit 3
      for (i = 1; i < at; i++) print file[i]
      p = at
      for (i = 1; i <= n; i++) {
        if (kind[i] == " ") print file[p++]
        else if (kind[i] == "-") p++
        else print text[i]
      }
      for (i = p; i <= m; i++) print file[i]
    }
  ' "$2"
}

cp -a "$source/src" "$work/src"
new_units=()
changed=()
while read -r n language path; do
  case "$path" in
    src/*) ;;
    *) fail "the step's file $path is not under src/" ;;
  esac
  target=$work/$path
  if [ "$language" = diff ]; then
    [ -f "$target" ] || fail "a step changes $path, which the tree does not have"
    status=0
    apply_change "$work/blocks/$n" "$target" > "$target.changed" || status=$?
    case $status in
      0) mv "$target.changed" "$target" ;;
      4) fail "a change to $path names no line of the file to find its place by:"$'\n'"$(cat "$work/blocks/$n")" ;;
      5) fail "a change to $path has a line that begins with neither \" \", \"-\" nor \"+\":"$'\n'"$(cat "$work/blocks/$n")" ;;
      *) fail "a change to $path fits nowhere in the file:"$'\n'"$(cat "$work/blocks/$n")" ;;
    esac
    [[ " ${changed[*]} " == *" $path "* ]] || changed+=("$path")
  else
    [ ! -e "$source/$path" ] || fail "a step writes $path, which the tree has already"
    mkdir -p "$(dirname "$target")"
    cp "$work/blocks/$n" "$target"
    new_units+=("$path")
  fi
done < "$work/blocks/list"

# The build checks the layer order before anything compiles: so here.
cmake -DSRC="$work/src" -P "$source/cmake/CheckLayers.cmake" > "$work/layers.log" 2>&1 || {
  cat "$work/layers.log" >&2
  fail "the steps break the layer order"
}

# The type is named as its unit; the variables to find are those the new
# units bind by number.
type=""
variables=()
for path in "${new_units[@]}"; do
  case "$path" in
    *.cpp)
      type=$(basename "$path" .cpp)
      while read -r name; do variables+=("$name"); done < <(grep -o 'enum_[A-Za-z0-9_]*' "$work/$path" | sed 's/^enum_//' | sort -u)
      ;;
  esac
done
[ -n "$type" ] || fail "the steps write no unit (.cpp) of a new type"

# ---------------------------------------------------------------- numbers
# The one header the steps may change is the variable header, and only by
# renaming reserved entries: every other unit of the build was compiled
# with the numbers it had, and they must hold.
header=src/framework/VariableNames.h
names() { sed -n 's/^\tenum_\([A-Za-z0-9_]*\),.*/\1/p' "$1"; }
for path in "${changed[@]}"; do
  case "$path" in
    "$header") ;;
    *.h) fail "a step changes the header $path; every unit that includes it would have to be built again" ;;
  esac
done
if [[ " ${changed[*]} " == *" $header "* ]]; then
  names "$source/$header" > "$work/names.before"
  names "$work/$header" > "$work/names.after"
  paste -d ' ' "$work/names.before" "$work/names.after" | awk '
    $1 != $2 && $1 !~ /^reserved[0-9]+$/ { printf "number %d was \"%s\" and is \"%s\"\n", NR - 1, $1, $2 }
    END { if (NR == 0) print "the header has no entries" }
  ' > "$work/renumbered"
  if [ "$(wc -l < "$work/names.before")" != "$(wc -l < "$work/names.after")" ]; then
    echo "the header had $(wc -l < "$work/names.before") entries and has $(wc -l < "$work/names.after")" >> "$work/renumbered"
  fi
fi

# ---------------------------------------------------------------- compiling
# The object ninja builds from source (an absolute path), or nothing.
object_of() {
  awk -v source="$1" '$1 == "build" && $3 ~ /^CXX_COMPILER__/ && $4 == source { sub(/:$/, "", $2); print $2; exit }' \
    "$build/build.ninja"
}
# Any object built from a unit directly in the folder of path (under src/).
object_in_folder_of() {
  awk -v folder="$source/$(dirname "$1")/" '
    $1 == "build" && $3 ~ /^CXX_COMPILER__/ && index($4, folder) == 1 && index(substr($4, length(folder) + 1), "/") == 0 {
      sub(/:$/, "", $2); print $2 " " $4; exit
    }' "$build/build.ninja"
}

# compile <source the command names> <object it writes> <source to compile> <object to write>
compile() {
  local command
  command=$("$ninja" -C "$build" -t commands -s "$2")
  command=${command//"$1"/"$3"}
  command=${command//"$2"/"$4"}
  command=${command//"$source/src"/"$work/src"}
  if ! (cd "$build" && sh -c "$command") > "$4.log" 2>&1; then
    cat "$4.log" >&2
    fail "$3 does not compile with the tree's flags"
  fi
}

# Each compiled unit: "<the build's object it replaces> <new object>", or for
# a new unit "+<folder of its library's objects> <new object>".
: > "$work/swapped"
count=0
for path in "${changed[@]}" "${new_units[@]}"; do
  [[ "$path" == *.cpp ]] || continue
  count=$((count + 1))
  built=$(object_of "$source/$path")
  if [ -n "$built" ]; then
    compile "$source/$path" "$built" "$work/$path" "$work/obj/$count.o"
    echo "$built $work/obj/$count.o" >> "$work/swapped"
  else
    read -r sibling sibling_source < <(object_in_folder_of "$path") ||
      fail "no unit of $(dirname "$path") is built: no command to compile $path with"
    compile "$sibling_source" "$sibling" "$work/$path" "$work/obj/$count.o"
    echo "+$(dirname "$sibling")/ $work/obj/$count.o" >> "$work/swapped"
  fi
done
cmake -DHEADER="$work/$header" -DOUT="$work/generated/variable_names.cpp" -P "$source/cmake/VariableNames.cmake"
table=$(object_of "$build/generated/variable_names.cpp")
[ -n "$table" ] || fail "the build makes no names table"
compile "$build/generated/variable_names.cpp" "$table" "$work/generated/variable_names.cpp" "$work/obj/names.o"
echo "$table $work/obj/names.o" >> "$work/swapped"
if [ -s "$work/renumbered" 2> /dev/null ]; then
  cat "$work/renumbered" >&2
  fail "the steps change numbers of the variable header; a number, once given, never changes"
fi

driver_model=$(object_of "$source/tests/support/Headless.cpp")
[ -n "$driver_model" ] || fail "the build has no test programs to take the driver's flags from"
compile "$source/tests/support/Headless.cpp" "$driver_model" "$source/tests/support/NewTypeRegisters.cpp" "$work/obj/driver.o"

# ---------------------------------------------------------------- linking
# The objects of a library's archive, from the command that makes it.
archive_objects() {
  "$ninja" -C "$build" -t commands -s "$1" | awk -v archive="$1" '
    { for (i = 1; i <= NF; i++) if ($i == "qc" && $(i + 1) == archive) { for (j = i + 2; j <= NF && $j != "&&"; j++) print $j; exit } }'
}

declare -A replacement  # the build's object -> the one compiled here
added=()                # "<folder of its library's objects> <object>"
while read -r old new; do
  case "$old" in
    +*) added+=("${old#+} $new") ;;
    *) replacement[$old]=$new ;;
  esac
done < "$work/swapped"
# Whether the steps changed anything of the library whose objects lie in dir.
touched() {
  local old entry
  for old in "${!replacement[@]}"; do [[ "$old" == "$1"* ]] && return 0; done
  for entry in "${added[@]}"; do [[ "$entry" == "$1"* ]] && return 0; done
  return 1
}

link=$("$ninja" -C "$build" -t commands -s "tests/$model" | awk -v out="tests/$model" '
  { n = split($0, parts, " && "); for (i = 1; i <= n; i++) if (index(parts[i], " -o " out " ") > 0) print parts[i] }')
[ -n "$link" ] || fail "no link command for tests/$model"
words=()
placed_driver=0
set -f
for word in $link; do
  case "$word" in
    "tests/$model") words+=("$work/new-type-registers") ;;
    "tests/CMakeFiles/$model.dir/support/"*) words+=("$word") ;;
    "tests/CMakeFiles/$model.dir/"*)
      [ $placed_driver = 1 ] || words+=("$work/obj/driver.o")
      placed_driver=1
      ;;
    *.a)
      library_dir="$(dirname -- "$word")/CMakeFiles/$(basename -- "$word" .a | sed 's/^lib//').dir/"
      if touched "$library_dir"; then
        while read -r object; do words+=("${replacement[$object]:-$object}"); done < <(archive_objects "$word")
        for entry in "${added[@]}"; do [[ "$entry" == "$library_dir"* ]] && words+=("${entry#* }"); done
      else
        words+=("$word")
      fi
      ;;
    *) words+=("$word") ;;
  esac
done
set +f
[ $placed_driver = 1 ] || fail "the link of $model names none of its own objects"
if ! (cd "$build" && "${words[@]}") > "$work/link.log" 2>&1; then
  cat "$work/link.log" >&2
  fail "the program with the new type does not link"
fi

# ---------------------------------------------------------------- running
"$work/new-type-registers" "$type" "${variables[@]}" || fail "the type \"$type\" does not register as the steps promise"
echo "new type: \"$type\" builds and registers, following $(basename "$page")"
# A failed run keeps its folder to look into; this one is done with.
rm -rf "$work"
