# SPDX-License-Identifier: GPL-3.0-or-later
# The two front doors: `make run` and `make test`. Both install what is
# missing, configure into build/ and build.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench screenshots clean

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

# The four windows and the rates over time in the four languages, and compact
# mode, at scale 1 and 2 on Xvfb, to $(BUILD)/screenshots/; the README's
# pictures are two of them.
screenshots: build
	@tools/take-screenshots $(BUILD)
	@mkdir -p docs && cp $(BUILD)/screenshots/overview-en@1x.png docs/solvano.png
	@cp $(BUILD)/screenshots/overtime-en@1x.png docs/overtime.png

# Quality checks, each in a build directory of its own: the unit, network and
# window tests under AddressSanitizer and UndefinedBehaviorSanitizer, and
# every fuzz target for FUZZ_SECONDS from a copy of its seed corpus.
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
SANITIZE_FLAGS = -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer

.PHONY: sanitize fuzz

sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSOLVANO_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS) --target unit_tests net_tests ui_tests registry_writer
	@tools/run-sanitized-tests $(ASAN_BUILD)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DSOLVANO_FUZZ=ON -DBUILD_TESTING=OFF -DSOLVANO_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target numtext_fuzz registryfile_fuzz linestore_fuzz historydocument_fuzz
	@tools/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The Debian package, built by CPack into build/; package-check has lintian
# judge it: any error or warning fails, info and pedantic tags are shown.
# lintian refuses to run as root unless told it may.
.PHONY: package package-check
package: build
	@rm -f $(BUILD)/solvano_*.deb
	@cd $(BUILD) && cpack

package-check: package
	@lintian $$([ "$$(id -u)" -eq 0 ] && echo --allow-root) --display-info --pedantic \
		--fail-on error,warning $(BUILD)/solvano_*.deb
	@echo "package-check: lintian found no error and no warning"
