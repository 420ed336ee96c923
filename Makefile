# The two commands of the README, and the builds behind them.
#   make demo    build (release, profile-guided), then run an example program and grammar
#   make check   build debug, sanitizer and fuzzing configurations, run every test;
#                build a release tree with every warning an error, and test it
# BUILD names the folder that holds the build trees (default: build).

BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_CONFIGURE = cmake -S . -G Ninja -Wno-dev

.PHONY: all deps release debug asan fuzz check check-debug check-asan check-fuzz check-warnings \
        demo install bench clean

all: release

deps:
	@scripts/install-deps

# Optimised from a profile of the end-to-end programs and the benchmarks
# (scripts/release-build); a plain release build where that cannot be done.
release: deps
	@scripts/release-build $(BUILD) $(JOBS)

debug: deps
	@$(CMAKE_CONFIGURE) -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(BUILD)/debug -j $(JOBS)

asan: deps
	@$(CMAKE_CONFIGURE) -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)

fuzz: deps
	@CC=clang CXX=clang++ $(CMAKE_CONFIGURE) -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVESK_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS)

check: check-debug check-asan check-fuzz check-warnings

# A plain release tree with every warning an error, so that the optimiser's
# warnings (array bounds, overflows), which show only there, never creep in;
# the tests run on it too, as the optimised code may behave otherwise than
# the debug build's.
check-warnings: deps
	@$(CMAKE_CONFIGURE) -B $(BUILD)/warnings -DCMAKE_BUILD_TYPE=Release -DVESK_WERROR=ON >/dev/null
	@cmake --build $(BUILD)/warnings -j $(JOBS)
	ctest --test-dir $(BUILD)/warnings --output-on-failure -j $(JOBS) -LE fuzz

check-debug: debug
	ctest --test-dir $(BUILD)/debug --output-on-failure -j $(JOBS) -LE fuzz

check-asan: asan
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(BUILD)/asan --output-on-failure -j $(JOBS) -LE fuzz

check-fuzz: fuzz
	ctest --test-dir $(BUILD)/fuzz --output-on-failure -j $(JOBS) -L fuzz

demo: release
	@scripts/demo $(BUILD)/release

install: release
	cmake --install $(BUILD)/release --prefix $(PREFIX)

bench: release
	bench/run $(BUILD)/release

clean:
	rm -rf $(BUILD)
