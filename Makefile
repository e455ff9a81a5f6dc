# The two ways in: `make run` (install, build, start on the demo disc) and
# `make test` (install, build, run the whole suite); `make check` is the loop
# after a change (build what changed, run the tests it can affect).
BUILD ?= build
SANITIZE_BUILD ?= $(BUILD)-sanitize
JOBS ?= $(shell nproc)
# End-to-end tests mostly wait for their windows and clocks, so several run at
# once whatever the number of cores.
E2E_JOBS ?= 6

.PHONY: deps configure build run test test-unit test-e2e test-sanitized check bench clean

# `make run` leaves Wine to the user; `make test` installs it too, since the
# end-to-end tests run the disc's Windows programs through it.
deps:
	@scripts/install-deps

configure: deps
	@scripts/configure $(BUILD)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run-quendra $(BUILD)

# The whole suite (scripts/test-suite): the unit tests with the formatting
# check and the fuzz seed replays, then the end-to-end tests side by side,
# then the core's unit tests once more under AddressSanitizer and UBSan, whose
# build runs beside the rest at the lowest priority.
test:
	@scripts/test-suite $(BUILD) $(SANITIZE_BUILD)

test-unit:
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE e2e

test-e2e:
	@cd $(BUILD) && ctest --output-on-failure -j$(E2E_JOBS) -L e2e

test-sanitized: deps
	@scripts/configure --sanitize $(SANITIZE_BUILD)
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@cd $(SANITIZE_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j$(JOBS)

# After a change: builds it, runs the test programs it relinked, the
# formatting check and the quick end-to-end tests (scripts/check).
check:
	@[ -f $(BUILD)/build.ninja ] || $(MAKE) --no-print-directory configure
	@scripts/check $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
