# Wraps CMake. `make run` starts the console, `make test` builds and runs every test (also under
# the sanitizers, and a short run of each fuzz target), `make fuzz` runs the fuzz targets longer
# (FUZZ_SECONDS each), `make bench` runs the benchmarks, `make screenshots` takes the pictures of the
# examples that the README shows. `make install` installs under PREFIX (and DESTDIR), `make deb`
# builds the Debian package, `make reference` writes the word reference.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(patsubst tests/fuzz/fuzz_%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
PREFIX ?= /usr/local

.PHONY: all deps build build-asan build-fuzz run test test-fast fuzz bench screenshots clean install deb reference

all: build

deps:
	@tools/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUIRB_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz targets: a clang build of their own (tests/fuzz).
build-fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRB_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS; findings are left in $(FUZZ_BUILD)/fuzz-findings.
fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do tests/fuzz/run.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) || exit 1; done

run: build
	@./$(BUILD)/quirb-view

# The collector owns the heap, so leak detection is off under the sanitizers.
test: build build-asan build-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bench/run

# The program, its modules (PREFIX/lib/quirb), the man page and the documentation, stripped.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# build/quirb_VERSION_ARCH.deb; its dependencies come from the libraries it links.
deb: build
	cd $(BUILD) && cpack -G DEB

# build/docs/reference.html, from the help texts of the running interpreter's words.
reference: build
	@cmake --build $(BUILD) --target reference
	@echo $(BUILD)/docs/reference.html

# Pictures of the example programs' windows for the README (docs/screenshots/NAME.png).
screenshots: build
	@python3 tools/screenshots.py $(BUILD)/quirb-view examples docs/screenshots

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
