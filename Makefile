# The two commands a person needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SHELL := /bin/bash
.SHELLFLAGS := -eo pipefail -c

# A build with nothing to do prints nothing: only the steps that do work are shown.
configure = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
compile = cmake --build $(BUILD) -j$(JOBS) $(1) \
  | sed -u -E -e '/Built target |Consolidate compiler generated dependencies/d' -e '/^g?make\[[0-9]+\]: (Entering|Leaving) directory/d'

# `make install PREFIX=/usr/local` (DESTDIR=... stages it elsewhere, as packagers do).
PREFIX ?= /usr/local

WEB_JOBS ?= $(JOBS)

.PHONY: deps build play test bench sanitize fuzz clean install package screenshots web

deps:
	@scripts/setup

build: deps
	@$(configure)
	@$(call compile)

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian packages vantro-wheel and vantro-server, in $(BUILD)/packages.
package: build
	@cd $(BUILD) && cpack -G DEB -B packages

# The game is built with the local server's salt, so it sends its totals however it is started.
play:
	@scripts/setup play
	@scripts/play --make-salt $(BUILD)
	@cmake -S . -B $(BUILD) -DVANTRO_HASH_SALT_FILE=$(abspath $(BUILD))/server-salt $(CMAKE_FLAGS) >/dev/null
	@$(call compile,--target vantro_play)
	@scripts/play $(BUILD)

test: build web
	@JOBS=$(JOBS) scripts/run-tests $(BUILD)

# The game for the browser, in build-web/game/site; vantro-server serves it at /play/.
web: build
	@scripts/setup web
	@JOBS=$(WEB_JOBS) scripts/build-web $(BUILD) build-web

# Pictures of every screen in every language, in $(BUILD)/screenshots.
screenshots: build
	@scripts/screenshots $(BUILD)

sanitize:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DSANITIZE=ON -DVANTRO_BUILD_BENCH=OFF"

# Each libFuzzer target for FUZZ_SECONDS (60), built with clang in build-fuzz.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/setup --fuzz
	@scripts/fuzz $(FUZZ_SECONDS) $(JOBS)

bench:
	@scripts/setup bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(call compile)
	@scripts/setup web
	@JOBS=$(WEB_JOBS) scripts/build-web $(BUILD) build-web
	@scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-web
