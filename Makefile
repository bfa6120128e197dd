# The two commands a person needs: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# `make install PREFIX=/usr/local` (DESTDIR=... stages it elsewhere, as packagers do).
PREFIX ?= /usr/local

WEB_JOBS ?= $(JOBS)

.PHONY: deps build play test bench sanitize clean install package web

deps:
	@scripts/setup

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian packages vantro-wheel and vantro-server, in $(BUILD)/packages.
package: build
	@cd $(BUILD) && cpack -G DEB -B packages

# The game is built with the local server's salt, so it sends its totals however it is started.
play: deps
	@scripts/play --make-salt $(BUILD)
	@cmake -S . -B $(BUILD) -DVANTRO_HASH_SALT_FILE=$(abspath $(BUILD))/server-salt $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@scripts/play $(BUILD)

test: build web
	@scripts/run-tests $(BUILD)

# The game for the browser, in build-web/game/site; vantro-server serves it at /play/.
web: build
	@scripts/setup --web
	@JOBS=$(WEB_JOBS) scripts/build-web $(BUILD) build-web

sanitize:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DSANITIZE=ON -DVANTRO_BUILD_BENCH=OFF"

bench:
	@scripts/setup --bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@scripts/setup --web
	@JOBS=$(WEB_JOBS) scripts/build-web $(BUILD) build-web
	@scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-web
