# Front end to CMake. `make demo` and `make check` are the two commands a fresh machine needs:
# each target first installs the Debian packages it lacks (scripts/install-deps, which holds
# their list; INSTALL_DEPS=: skips it).

# The program alone, for `make demo` and `make install`: no tests, so no GoogleTest, and the
# compiler's warnings stay warnings. Every check target builds in a folder of its own with the
# tests and with warnings as errors (WADROLL_WERROR), so that the two never rebuild each other.
PROGRAM_BUILD ?= build-program
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
CLANG_BUILD ?= build-clang
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
WINDOWS_BUILD ?= build-windows
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
INSTALL_DEPS ?= scripts/install-deps

.PHONY: all program build demo check check-sanitize check-clang bench bench-cold bench-page fuzz install format clean windows \
  check-windows dist

all: program

program:
	$(INSTALL_DEPS) program
	cmake -S . -B $(PROGRAM_BUILD) -DCMAKE_BUILD_TYPE=Release -DWADROLL_TESTS=OFF -DWADROLL_WERROR=OFF
	cmake --build $(PROGRAM_BUILD) -j $(JOBS) --target wadroll

demo: program
	./examples/demo.sh $(PROGRAM_BUILD)/wadroll

# The program and every test. The options are given each time: a folder that an older checkout
# configured keeps them in its cache otherwise.
build:
	$(INSTALL_DEPS) check
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWADROLL_TESTS=ON -DWADROLL_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

check-sanitize:
	$(INSTALL_DEPS) check
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DWADROLL_SANITIZE=ON \
	  -DWADROLL_TESTS=ON -DWADROLL_WERROR=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The same suite built by clang, which holds the code to rules that g++ lets pass.
check-clang:
	$(INSTALL_DEPS) clang
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DWADROLL_TESTS=ON \
	  -DWADROLL_WERROR=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

bench:
	$(INSTALL_DEPS) bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DWADROLL_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./bench/run.sh $(BENCH_BUILD)

# The same programs on a corpus whose contents are evicted from the page cache before every run.
bench-cold:
	$(INSTALL_DEPS) bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DWADROLL_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./bench/run_cold.sh $(BENCH_BUILD)

# The modern page of 20,000 add-ons timed in headless Chromium (docs/performance.md); needs the
# npm folder that .ci/run installs into build/node.
bench-page: program
	./bench/page.sh $(PROGRAM_BUILD)/wadroll

fuzz:
	$(INSTALL_DEPS) clang
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWADROLL_FUZZ=ON -DWADROLL_SANITIZE=ON \
	  -DWADROLL_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Windows: cross-built with mingw-w64, tested under Wine (docs/windows.md). The folder is
# configured every time, which takes a second once it has been: a configure that failed, or a
# cross build of libarchive that did, is then tried again rather than left half done.
WINDOWS_CONFIGURE = cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

windows:
	$(INSTALL_DEPS) windows
	$(WINDOWS_CONFIGURE)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target wadroll

check-windows:
	$(INSTALL_DEPS) check-windows
	$(WINDOWS_CONFIGURE) -DWADROLL_TESTS=ON -DWADROLL_WERROR=ON
	cmake/wine-tests.sh $(WINDOWS_BUILD) $(JOBS)

dist:
	$(INSTALL_DEPS) windows
	$(WINDOWS_CONFIGURE)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target dist

install: program
	cmake --install $(PROGRAM_BUILD) --prefix $(PREFIX)

format:
	find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(PROGRAM_BUILD) $(BUILD) $(SANITIZE_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(WINDOWS_BUILD)
