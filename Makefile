# Two entry points for a fresh Debian 12 machine: `make play` and `make test` (the suite, then the suite sanitized).
BUILD ?= build
JOBS  ?= $(shell nproc)
# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer; any finding stops the run and fails it.
# Leak checks are off: under a window the system's bus and graphics libraries leak at exit.
SANITIZED_BUILD ?= build-asan
SANITIZE := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: deps configure build play test test-sanitized bench clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/brackenfall $(ARGS)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure
	@$(MAKE) --no-print-directory test-sanitized

test-sanitized: deps
	@cmake -S . -B $(SANITIZED_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" >/dev/null
	@cmake --build $(SANITIZED_BUILD) -j $(JOBS)
	cd $(SANITIZED_BUILD) && $(SANITIZER_ENV) ctest -j $(JOBS) --output-on-failure

bench: build
	$(BUILD)/bench/brackenfall_bench

clean:
	rm -rf $(BUILD) $(SANITIZED_BUILD)
