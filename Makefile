# The two front doors: `make run` and `make test`. Both install what is
# missing, configure into build/ and build.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench clean

all: build

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@tools/run-solvano $(BUILD)/solvano

test: build
	@cd $(BUILD) && ctest --output-on-failure

bench: build
	@tools/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD)

# The Debian package, built by CPack into build/.
.PHONY: package
package: build
	@cd $(BUILD) && cpack
