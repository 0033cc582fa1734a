# Entry points for people and CI. Each target installs what it needs first.
#   make demo    build, make data/karate.json a .vkrb file and show it with `vkrb info`
#   make test    build (plain and with ASan+UBSan) and run the whole suite, then
#                the concurrent-import tests under ThreadSanitizer (make test-tsan)
#   make fuzz    build the libFuzzer targets with clang, ASan and UBSan and run
#                each for FUZZ_TIME seconds, all at once (make fuzz-seeds
#                rewrites the seed corpora in fuzz/corpus/)
#   make package a Release build for /usr and its Debian package (.deb in $(PKG)),
#                checked unpacked with dpkg -x
#   make bench   a Release build and the import benchmark (floors, our import,
#                the peers); the table goes to $(BENCH)/bench-results.md too
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
TSAN   ?= build-tsan
FUZZ   ?= build-fuzz
FUZZ_TIME ?= 60
PKG    ?= build-package
BENCH  ?= build-bench
CMAKE_FLAGS ?=

.PHONY: all deps fuzz-deps build build-asan build-tsan build-fuzz demo test test-plain test-asan test-tsan fuzz \
  fuzz-seeds package clean

all: build

deps:
	scripts/setup-deps.sh build

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(ASAN)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVEKRA_SANITIZE=ON $(CMAKE_FLAGS)

$(TSAN)/CMakeCache.txt: | deps
	cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKRA_TSAN=ON -DVEKRA_BUILD_BENCH=OFF $(CMAKE_FLAGS)

fuzz-deps:
	scripts/setup-deps.sh build fuzz

$(FUZZ)/CMakeCache.txt: | fuzz-deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKRA_FUZZ=ON \
	  -DVEKRA_SANITIZE=ON -DVEKRA_BUILD_BENCH=OFF -DVEKRA_BUILD_TESTS=OFF $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)

# Only what the concurrency tests need.
build-tsan: deps $(TSAN)/CMakeCache.txt
	cmake --build $(TSAN) -j $(JOBS) --target test_robustness

build-fuzz: fuzz-deps $(FUZZ)/CMakeCache.txt
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers vkrb-sample

demo: build
	$(BUILD)/bin/vkrb convert data/karate.json $(BUILD)/karate.vkrb
	$(BUILD)/bin/vkrb info $(BUILD)/karate.vkrb

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

test-tsan: build-tsan
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  $(TSAN)/bin/test_robustness --gtest_filter='ConcurrentImport.*'

test: test-plain test-asan test-tsan

fuzz: build-fuzz
	fuzz/run-fuzzers.sh $(FUZZ)/bin $(FUZZ_TIME)

# The seeds: graphs made by the seed writer, the demo sample and data/karate.json.
fuzz-seeds: build-fuzz
	$(FUZZ)/bin/vkrb-sample $(FUZZ)/sample.vkrb
	$(FUZZ)/bin/vkrb-fuzz-seeds fuzz/corpus $(FUZZ)/sample.vkrb data/karate.json

package: deps
	scripts/setup-deps.sh package
	cmake -S . -B $(PKG) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DVEKRA_BUILD_TESTS=OFF -DVEKRA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(PKG) -j $(JOBS)
	rm -f $(PKG)/vekra_*.deb
	cd $(PKG) && cpack -G DEB
	scripts/test-package.sh $(PKG)

# The benchmark files (1M and 10M edges, about 0.6 GB) are written once into
# $(BENCH)/bench-data and reused.
.PHONY: bench
bench:
	scripts/setup-deps.sh build bench
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=Release -DVEKRA_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH) -j $(JOBS) --target bench_import_bench
	cd $(BENCH) && bin/bench_import_bench --data=bench-data --out=bench-results.md

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ) $(PKG)
