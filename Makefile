# The README's two commands: `make run` and `make test`. Everything else is a helper of those.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
ARGS       ?=
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 60
# Warnings are errors only when testing, so a user's newer or older compiler never stops `make run`.
WERROR     ?= OFF

.PHONY: deps build run test unit asan bench bench-peers install fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/quillpad $(ARGS)

# Unit, GTK and end-to-end tests, then the unit tests again under the sanitizers.
test: WERROR = ON
test: build asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQP_SANITIZE=ON -DQP_UNIT_ONLY=ON -DQP_WERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake -S . -B $(BUILD) -DQP_BENCHMARKS=ON >/dev/null
	bash bench/run.sh $(BUILD)

# The built editor's open beside gvim and Geany, installed here only (bench/setup-peers.sh).
bench-peers: build
	@bash bench/setup-peers.sh
	bash bench/peers.sh $(BUILD) $(or $(RUNS),3)

install: build
	@bash scripts/install.sh $(BUILD) $(PREFIX)

# Each fuzz harness under libFuzzer for FUZZ_SECONDS (scripts/fuzz.sh); skipped without clang.
fuzz:
	@bash scripts/install-deps.sh fuzz || echo "make fuzz: could not install clang and its runtimes"
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
