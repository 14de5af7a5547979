# Two commands do everything: `make demo` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
# What a build adds to CMAKE_FLAGS: the tests for `make test`, the benchmarks
# too for `make bench`.
PARTS ?=
JOBS ?= $(shell nproc)
# `make install PREFIX=DIR DESTDIR=DIR`: DESTDIR is prepended to every
# installed path, as for a package.
PREFIX ?= /usr/local
DESTDIR ?=

# The build tool's own folder lines would drown the programs' output.
MAKEFLAGS += --no-print-directory

.PHONY: all deps build test bench demo install clean

all: build

deps:
	@scripts/deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(PARTS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: PARTS = -DTILETOOLS_TESTS=ON
test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: PARTS = -DTILETOOLS_TESTS=ON -DTILETOOLS_BENCHMARKS=ON
bench: build
	@cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && { echo "== $$(basename $$b)"; "$$b" || exit 1; }; done; true

demo: build
	@scripts/demo $(BUILD)

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	@rm -rf $(BUILD)
