# Quirnel: the two set-up commands are `make play` and `make test`.
BUILD    ?= build
# `make play` builds the game alone in a tree of its own, so that it and `make test` can run
# side by side in one clone without reconfiguring each other's tree.
PLAY_BUILD ?= build-play
SANITIZE ?= 0
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SANITIZE),1)
  BUILD := build-asan
  CMAKE_FLAGS += -DQUIRNEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
  CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

# The build's own make runs quietly, without "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: web play-web deps-web-test test-web bench-web play test deps deps-test build configure assets bench clean release package release-check soak durability fuzz fuzz-check

# What building and playing need; deps-test adds the test and benchmark tools.
deps:
	@tools/install-deps.sh
deps-test:
	@tools/install-deps.sh --test

# Warnings are errors in our checks only; a plain build leaves the cached choice alone.
configure: deps-test
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: CMAKE_FLAGS += -DQUIRNEL_WERROR=ON
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build fuzz-check
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The libFuzzer targets in their clang tree (fuzz/README.md), built by every test run so that
# a fault there shows at once; each runs over its seed corpus once.
fuzz-check: deps-test
	@tools/fuzz.sh --check $(JOBS)

# Only the game: no test, benchmark or Java host library is configured or compiled to play.
PLAY_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRNEL_TESTS=OFF -DQUIRNEL_BENCH=OFF -DQUIRNEL_JNI=OFF
play: deps
	@cmake -S . -B $(PLAY_BUILD) $(PLAY_FLAGS) >/dev/null
	@cmake --build $(PLAY_BUILD) -j $(JOBS) --target quirnel
	@tools/play.sh $(PLAY_BUILD)/quirnel

# What a packager builds: Release, our warnings not errors, no tests or benchmarks.
RELEASE_FLAGS = -DCMAKE_BUILD_TYPE=Release -DQUIRNEL_TESTS=OFF -DQUIRNEL_BENCH=OFF
release: deps-test
	@cmake -S . -B build-release $(RELEASE_FLAGS) >/dev/null
	@cmake --build build-release -j $(JOBS)

# The .deb, from the Release build, checked (contents, no build paths, lintian when there).
package: release
	@tools/install-deps.sh --package
	@cd build-release && cpack -G DEB >/dev/null
	@tools/check-package.sh build-release

# CI: the Release build with both compilers a distribution might use, and the package.
release-check: package
	@CC=clang CXX=clang++ cmake -S . -B build-release-clang $(RELEASE_FLAGS) >/dev/null
	@cmake --build build-release-clang -j $(JOBS)

# One table of every benchmark and of the real game's launch, memory, idle and frame rates.
bench: build
	@python3 tools/bench-table.py $(BUILD)

# The long runs; `make test` runs a small share of the first two (tests/e2e/*_share.sh).
# The bot plays SOAK_GAMES games of every mode in the ASan + UBSan build, memory watched,
# shared out over SOAK_LANES processes side by side (each a long run of its own).
SOAK_GAMES ?= 10000
SOAK_LANES ?= 4
soak:
	@$(MAKE) build SANITIZE=1 JOBS=$(JOBS)
	@python3 tools/soak.py build-asan/quirnel --games $(SOAK_GAMES) --lanes $(SOAK_LANES)

# KILLS runs of the bot in random modes, each killed at a random disk sync, records checked.
KILLS ?= 1000
durability: build
	@python3 tools/durability.py $(BUILD)/quirnel --kills $(KILLS)

# Every libFuzzer target for FUZZ_MINUTES each (clang; its own build tree).
FUZZ_MINUTES ?= 10
fuzz: deps-test
	@tools/fuzz.sh $(FUZZ_MINUTES) $(JOBS)

# Re-bakes every picture, font, sound and data file under assets/ (needs the baker's packages).
assets:
	@tools/install-deps.sh --assets
	@tools/bake.sh

# The game as a web page in build-web/ (README: "In a browser"); its libraries are built once
# into a cache outside the tree. play-web serves it on this machine; test-web drives it in
# Chromium.
web:
	@tools/web-build.sh build-web $(JOBS)

play-web: web
	@python3 tools/serve-web.py build-web

# Chromium and the page tests' npm packages, for test-web and bench-web.
deps-web-test:
	@tools/install-deps.sh --web-test
	@cd tests/web && npm ci --silent --no-audit --no-fund

test-web: web build deps-web-test
	@cd tests/web && QUIRNEL_NATIVE=$(CURDIR)/$(BUILD)/quirnel node --test --test-concurrency=1

# The page's transfer size, first frame, drag frame rate, idle CPU and memory in Chromium.
bench-web: web build deps-web-test
	@cd tests/web && QUIRNEL_NATIVE=$(CURDIR)/$(BUILD)/quirnel node bench.mjs

clean:
	rm -rf build build-play build-asan build-release build-release-clang build-fuzz-clang build-web
