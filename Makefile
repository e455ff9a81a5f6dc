# The two ways in: `make run` (install, build, start on the demo disc) and
# `make test` (install, build, run the whole suite).
BUILD ?= build
SANITIZE_BUILD ?= $(BUILD)-sanitize
JOBS ?= 2

.PHONY: deps configure build run test test-sanitized bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRA_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run-quendra $(BUILD)

# The whole suite (with the formatting check and the fuzz seed replays), then
# the core's unit tests once more under AddressSanitizer and UBSan. Warnings
# fail the ordinary build; the sanitizer build leaves them alone, since GCC 12
# warns falsely inside the standard library when sanitizers are on.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory test-sanitized

test-sanitized: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUENDRA_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@cd $(SANITIZE_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j$(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
