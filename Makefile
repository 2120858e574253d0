# Lumitra: the two commands a newcomer needs are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run app test bench screenshots artwork clean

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

# Redraws the README's pictures in docs/screenshots from the screenshot tests.
screenshots: build
	for test in screenshots_test results_screenshots_test info_screenshots_test; do \
	  LUMITRA_SCREENSHOT_DIR=$(CURDIR)/docs/screenshots LUMITRA_RESOURCES=$(CURDIR)/resources \
	    $(BUILD)/tests/$$test --gtest_brief=1 || exit 1; \
	done

# Redraws the committed pictures in resources/images.
artwork: build
	cmake --build $(BUILD) --target artwork

clean:
	rm -rf $(BUILD)
