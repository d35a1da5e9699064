# Two build trees from the same sources, named by CMakePresets.json:
#   x64  $(X64_BUILD_DIR), build/x64: the x86-64 JNI build (cmake/mingw-x86_64.cmake)
#   x86  $(BUILD_DIR), build: the three 32-bit builds (cmake/mingw-i686.cmake)
# The x64 tree is built first: the 32-bit tree takes its DLL into the jar and
# runs its tests. Each tree is configured once, when it has no CMakeCache.txt;
# `cmake --preset x64` / `--preset x86` do the same by hand.
#   make build    build both trees (JOBS=n jobs each)
#   make test     set up, the build, then the whole suite under Wine (both
#                 trees; `ctest --preset x86` runs the same tests)
#   make demo     set up, the build, then the demo
#   make bench    the build, then the benchmarks
#   make install  the build, then its Maven artifacts (build/maven/) into the
#                 local repository, ~/.m2/repository or the one MAVEN_REPO names
BUILD_DIR ?= build
export BUILD_DIR := $(abspath $(BUILD_DIR))
X64_BUILD_DIR ?= $(BUILD_DIR)/x64
export X64_BUILD_DIR := $(abspath $(X64_BUILD_DIR))
JOBS ?= $(shell nproc)
MAVEN_REPO ?= $(HOME)/.m2/repository

.PHONY: all setup configure configure-x64 configure-x86 build build-x64 build-x86 demo test bench install clean

all: build

# Installs what the build and the tests need, when something is missing.
setup:
	@tools/setup.sh

# The README's two commands, make demo and make test, set up first, before
# anything else they do; make build and the others do not.
SETUP := $(if $(filter demo test,$(MAKECMDGOALS)),setup)

# Configures a tree from its preset, in the directory the Makefile was told.
$(X64_BUILD_DIR)/CMakeCache.txt: | $(SETUP)
	cmake --preset x64 -B $(X64_BUILD_DIR)

$(BUILD_DIR)/CMakeCache.txt: | $(SETUP)
	cmake --preset x86 -B $(BUILD_DIR) -DTROVASK_X64_BINARY_DIR=$(X64_BUILD_DIR)

# configure-x64: the x86-64 tree's CMake cache and Makefiles.
configure-x64: $(SETUP) $(X64_BUILD_DIR)/CMakeCache.txt

# configure-x86 (or configure): the 32-bit tree's, pointed at the x64 tree.
configure-x86: $(SETUP) $(BUILD_DIR)/CMakeCache.txt
configure: configure-x86

# build-x64: trovaskSN.dll (64-bit), its tests and the amd64 rig.
build-x64: configure-x64
	cmake --build $(X64_BUILD_DIR) -j $(JOBS)

# build-x86: the 32-bit DLLs, their tests, the Java classes and jars (which
# take the x64 DLL, hence built after it) and the i386 rig.
build-x86: build-x64 configure-x86
	cmake --build $(BUILD_DIR) -j $(JOBS)

# build: both trees.
build: build-x86

# demo: tools/demo.sh, the library at work in both trees' Wine prefixes.
demo: build
	tools/demo.sh

# test: every test of both trees, in one CTest run under Wine.
test: build
	tools/run-tests.sh

# bench: tools/bench.sh, each native timed against bare Win32, both trees.
bench: build
	tools/bench.sh

# install: the build's Maven artifacts into the local repository.
install: build
	mkdir -p "$(MAVEN_REPO)"
	cp -R $(BUILD_DIR)/maven/. "$(MAVEN_REPO)/"
	@echo "installed com.vardlow:trovask into $(MAVEN_REPO)"

# clean: both trees (the x64 one lies inside the 32-bit one by default).
clean:
	rm -rf $(BUILD_DIR)
