# make run: set up, build and open the demo.  make test: set up, build, run every test.
# make test-sanitize: the same tests built again with AddressSanitizer and UndefinedBehaviorSanitizer.
# make package: the demo as a package for the platform (on Linux, build/brisk-demo_<version>_<arch>.deb; on
# macOS, the disk image build/Brisk-Demo-<version>-macOS-<arch>.dmg).
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu)
CMAKE_FLAGS ?=
# A Mac has no CMake of its own: scripts/setup links the copy vcpkg fetches here when none is installed.
ifeq ($(shell uname -s),Darwin)
export PATH := $(PATH):$(HOME)/.cache/brisk/bin
endif
ifdef CI
CMAKE_FLAGS += -DBRISK_WERROR=ON
endif

.PHONY: all setup build run test test-sanitize bench package clean

all: build

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-demo $(BUILD_DIR)/bin/brisk-demo

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# clang++, whose sanitizers name the line of a fault in a header too, at -O1 with line tables only: the
# suite runs nearly as fast as optimised, and builds faster than with full debug information. Benchmarks
# are left out: their figures mean nothing under the sanitizers.
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-O1 -gline-tables-only" \
	  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" -DBRISK_SANITIZE=ON -DBRISK_BUILD_BENCHMARKS=OFF \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

bench: build
	@scripts/bench $(BUILD_DIR)

package: build
	@cd $(BUILD_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
