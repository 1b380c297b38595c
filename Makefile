# Thin wrapper around CMake and CTest; see README.md.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Most tests spend their time waiting on the line's pauses and resend timers,
# so twice as many run at once as there are cores.
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) * 2 )))
CMAKE_ARGS ?=
# A new build folder gets Ninja: with nothing changed it finds so in a
# fraction of a second, where Make's generator walks every target's
# code-generation steps. A folder configured before keeps its generator.
export CMAKE_GENERATOR ?= Ninja
CONFIGURE   = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
# What `make run` can start, with what they link.
RUN_TARGETS = mirelix-panel mirelix-demo

.PHONY: all deps configure build run test test-sanitize fuzz-smoke bench pictures clean

all: build

deps:
	@./scripts/ensure-deps.sh

configure: deps
	$(CONFIGURE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The display first, then only what starts: the tests are `make test`'s. A
# build folder that has been configured reconfigures itself when needed.
# Without a display make stops with the check's one line (through $(error),
# so that no "Error 1" line of make's follows it).
NO_DISPLAY = $(shell ./scripts/run.sh --check-display 2>&1)
run:
	$(if $(NO_DISPLAY),$(error $(NO_DISPLAY:%.=%)))
	@./scripts/ensure-deps.sh
	@[ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	@./scripts/run.sh $(BUILD)

# The cases that skipped are listed, with their reasons, before CTest's summary.
test: build
	./scripts/test.sh $(BUILD) --output-on-failure -j $(TEST_JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPANEL_SANITIZE=ON -DPANEL_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# A short libFuzzer run of every fuzz target, seeded from the committed corpora.
fuzz-smoke: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	    -DPANEL_FUZZ=ON -DPANEL_TESTS=OFF -DPANEL_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/fuzz-smoke.sh $(FUZZ_BUILD)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	./scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The README's pictures, from the demonstration build in Xvfb.
pictures: build
	./scripts/readme-pictures.sh $(BUILD)
