# The two commands of the README, and the benchmarks and fuzzers beside them.
#   make run    set up, build, and run the main job on a bundled example
#   make test   set up, build with sanitizers and -Werror, run every test
#   make bench  build optimised and run the benchmarks
#   make fuzz   build the fuzz targets with clang's libFuzzer and run each a while
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZTIME ?= 60
CMAKE_GEN = -G Ninja

.PHONY: setup run test bench fuzz clean

setup:
	@./scripts/setup

build/release/build.ninja: CMakeLists.txt | setup
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNO_TESTS=OFF

build/test/build.ninja: CMakeLists.txt | setup
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARNO_SANITIZE=ON -DTARNO_WERROR=ON

build/bench/build.ninja: CMakeLists.txt | setup
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTARNO_TESTS=OFF -DTARNO_BENCH=ON

build/fuzz/build.ninja: CMakeLists.txt | setup
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARNO_TESTS=OFF -DTARNO_FUZZ=ON

run: build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	./scripts/demo build/release

test: build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test -j $(JOBS) --output-on-failure

bench: build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	./scripts/bench build/bench

fuzz: build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)
	./scripts/fuzz build/fuzz $(FUZZTIME)

clean:
	rm -rf build
