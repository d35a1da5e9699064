# make demo: install what is missing, build everything, run the demo.
# make test: the same set-up and build, then the whole suite under Wine.
BUILD_DIR ?= build
export BUILD_DIR := $(abspath $(BUILD_DIR))
JOBS ?= $(shell nproc)

.PHONY: all setup configure build demo test bench clean

all: build

setup:
	@tools/setup.sh

$(BUILD_DIR)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release

configure: setup $(BUILD_DIR)/CMakeCache.txt

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	tools/demo.sh

test: build
	tools/run-tests.sh

bench: build
	tools/bench.sh

clean:
	rm -rf $(BUILD_DIR)
