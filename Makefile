# The two commands of the README, plus a few for developers.
#   make run      installs what is missing, builds the game and starts it
#   make test     installs what is missing, builds the sanitized tree and the release tree and
#                 runs every test: all of them sanitized, the unit, program, LAN and package
#                 groups on the release build
#                 (one group: cd build-test && ctest -L unit; the labels are in tests/CMakeLists.txt)
#   make install  installs the game from the release build (PREFIX, DESTDIR)
#   make uninstall  takes away what the last make install put there
#   make package  makes the Debian package of the release build
#   make format   formats the sources; make format-check lists the unformatted ones
#   make tidy     runs clang-tidy over src/
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: run test build build-test build-bench install uninstall package bench screenshots pictures tsan fuzz build-fuzz deps clean format \
  format-check tidy

deps:
	./scripts/install-deps

# WERROR=ON makes a warning fail the release build, as CI builds it; left
# out, the tree keeps what it was configured with.
WERROR ?=
# The release tree: the game players run, the package, and the test programs
# (outside its default target: make test builds them there with gf_tests).
build: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGF_TESTS=ON -DGF_TESTS_IN_ALL=OFF \
	  $(if $(WERROR),-DGF_WERROR=$(WERROR))
	cmake --build build -j $(JOBS)

run: build
	./build/src/glimmerfall

# The sanitized tree (AddressSanitizer and UBSan): every test but the LAN's
# and the package's, which need the optimised program.
build-test: deps
	cmake -S . -B build-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DGF_SANITIZE=ON
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build build-test -j $(JOBS)

# Every test: the sanitized tree's, then, on the optimised program players
# get, the unit and program groups again, the LAN's cases and the package.
test: build-test build
	cmake --build build -j $(JOBS) --target gf_tests
	cd build-test && ctest --output-on-failure -j $(JOBS) --timeout 300
	cd build && ctest --output-on-failure -j $(JOBS) --timeout 300 -L '^(unit|program|lan|package)$$'

# The game, its desktop entry, AppStream data, icons, manual page and licence
# under PREFIX (the usual folders below it); DESTDIR stages the whole tree
# below another folder: make install PREFIX=/usr DESTDIR=/tmp/stage
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Takes away every file the last make install from the release tree put
# there (its build/install_manifest.txt; the same DESTDIR for a staged
# install), and the game's folders left empty.
uninstall:
	DESTDIR="$(DESTDIR)" ./scripts/uninstall build

# The Debian package of the release build, its dependencies found by
# dpkg-shlibdeps: build/glimmerfall_<version>_<architecture>.deb
package: build
	cd build && cpack -G DEB

# Threaded code is checked under ThreadSanitizer with: make tsan
tsan: deps
	cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DGF_TSAN=ON
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build build-tsan -j $(JOBS)
	cd build-tsan && ctest --output-on-failure -j $(JOBS) --timeout 300

# Every parser of outside bytes under libFuzzer with ASan and UBSan (clang),
# each for FUZZ_SECONDS, FUZZ_JOBS at once: make fuzz FUZZ_SECONDS=60
# Only these targets (default all): make fuzz FUZZ_TARGETS="fuzz_pack fuzz_level"
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
FUZZ_TARGETS ?=
build-fuzz: deps
	cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DGF_FUZZ=ON -DGF_TESTS=OFF -DGF_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target gf_fuzz_seed_files

fuzz: build-fuzz
	./scripts/run-fuzz build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# The benchmarks are built only when asked for, in the release tree.
build-bench: build
	cmake -S . -B build -DGF_BENCH=ON
	cmake --build build -j $(JOBS)

bench: build-bench
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

# A picture of each built-in level at its start, and of the menu screens, drawn headless.
screenshots: build-bench
	./build/bench/bench_level_shots build/screenshots
	./build/bench/bench_screen_shots build/screenshots

# Writes the picture guard's reference frames (tests/screens/pictures/) again:
# after pictures or levels changed on purpose. Look at them before committing.
pictures: build-bench
	./build/bench/bench_pictures --write

# Formats every C and C++ source in place with the repository's .clang-format
# (clang-format 14, as ./scripts/install-deps installs it). format-check
# changes nothing: it lists the files that are not formatted and fails on one.
format:
	./scripts/format-sources

format-check: deps
	./scripts/format-sources --check

# clang-tidy 14 with the repository's .clang-tidy over src/; fails on any finding.
# It needs only a configured tree (build-tidy), not a build.
tidy: deps
	./scripts/tidy build-tidy $(JOBS)

clean:
	rm -rf build build-test build-tsan build-fuzz build-tidy
