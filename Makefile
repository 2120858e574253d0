# Lumitra: the two commands a newcomer needs are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run app test bench package screenshots artwork clean

all: build

deps:
	@scripts/setup-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/cli/lumitra measure

app: build
	$(BUILD)/app/lumitra-app

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/lumitra_bench
	bench/evaluate-figures $(BUILD)
	bench/export-figures $(BUILD)
	bench/app-figures $(BUILD)

# The Debian package, in $(BUILD)/package/.
package: build
	cmake --build $(BUILD) --target package

# Not part of `make test`: each fuzz target for FUZZ_SECONDS (default 60), and
# the whole suite under AddressSanitizer + UBSan, both built with clang-14.
FUZZ_SECONDS ?= 60
SANITIZERS = -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14

fuzz:
	@scripts/setup-deps --sanitizers
	cmake -S . -B build-fuzz -G Ninja $(SANITIZERS) -DLUMITRA_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	tools/run-fuzzers build-fuzz $(FUZZ_SECONDS)

sanitize:
	@scripts/setup-deps --sanitizers
	cmake -S . -B build-sanitize -G Ninja $(SANITIZERS) -DLUMITRA_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Redraws the README's pictures in docs/screenshots from the screenshot tests.
screenshots: build
	for scheme in light dark; do \
	  for test in screenshots_test results_screenshots_test info_screenshots_test app_measurement_test \
	      rating_dialog_test health_permission_sheet_test info_screens_test desktop_window_test; do \
	    LUMITRA_COLOUR_SCHEME=$$scheme LUMITRA_SCREENSHOT_DIR=$(CURDIR)/docs/screenshots \
	      LUMITRA_RESOURCES=$(CURDIR)/resources $(BUILD)/tests/$$test --gtest_brief=1 || exit 1; \
	  done; \
	  LUMITRA_COLOUR_SCHEME=$$scheme LUMITRA_SCREENSHOT_DIR=$(CURDIR)/docs/screenshots QT_SCALE_FACTOR=2 \
	    LUMITRA_RESOURCES=$(CURDIR)/resources $(BUILD)/tests/desktop_window_test --gtest_brief=1 \
	    --gtest_filter='*Screenshots*' || exit 1; \
	  for test in screenshots_test results_screenshots_test info_screenshots_test; do \
	    LUMITRA_COLOUR_SCHEME=$$scheme LUMITRA_SCREENSHOT_DIR=$(CURDIR)/docs/screenshots \
	      LUMITRA_TEST_TRANSLATED=de_DE.UTF-8 \
	      LUMITRA_RESOURCES=$(CURDIR)/resources $(BUILD)/tests/$$test --gtest_brief=1 || exit 1; \
	  done; \
	done

# Redraws the committed pictures in resources/images.
artwork: build
	cmake --build $(BUILD) --target artwork

clean:
	rm -rf $(BUILD) build-fuzz build-sanitize
