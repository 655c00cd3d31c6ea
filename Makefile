# The two everyday commands: `make run` and `make test`. Both install what is missing first.
# Everything is built with Clang (Debian 12's clang 14) and libstdc++.
.PHONY: deps build run test test-asan bench fuzz clean

deps:
	@scripts/install-deps

build: deps
	@scripts/build

run: build
	@scripts/run

test: build
	@scripts/test

# The whole suite built with Clang's AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
test-asan: deps
	@scripts/test-asan

bench: deps
	@QZO_BUILD_DIR=build-bench QZO_BUILD_TYPE=Release cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQZO_BUILD_BENCH=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build-bench -j"$$(nproc)"

# The converter under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/,
# for FUZZ_SECONDS (default 1800). New inputs go to build-fuzz/corpus, findings to fuzz/crashes/.
FUZZ_SECONDS ?= 1800
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-bench build-asan build-fuzz
