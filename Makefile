# Entry points for people and CI. Each target installs what it needs first
# (scripts/setup-deps.sh GROUP) and reconfigures its build folder, so a target
# can be rerun after any failure or interruption.
#   make demo    the libraries, the plugin modules and vkrb only; turns the
#                karate-club sample into a .vkrb file and shows it (vkrb info),
#                and writes its interactive page, build/karate.html
#   make test    the whole suite in three configurations (plain, ASan+UBSan,
#                the concurrency tests under ThreadSanitizer), ending with one
#                line "N passed, M failed" over all of them
#   make test-plain | test-asan | test-tsan    one configuration alone
#   make fuzz    the libFuzzer targets (clang, ASan and UBSan), each run for
#                FUZZ_TIME seconds, all at once (make fuzz-seeds rewrites the
#                seed corpora in fuzz/corpus/)
#   make package a Release build for /usr and its Debian package (.deb in
#                $(PKG)), checked unpacked with dpkg -x
#   make bench   a Release build and the benchmarks; their tables go to
#                $(BENCH)/bench-results.md too
#   make fresh-check   the README's two commands on a new minimal Debian 12
#                root (debootstrap; needs root)
#   make python  the Python package vekra into $(BUILD)/python/vekra/
#                (PYTHONPATH=$(BUILD)/python /usr/bin/python3 -c "import vekra")
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
TSAN   ?= build-tsan
FUZZ   ?= build-fuzz
FUZZ_TIME ?= 60
PKG    ?= build-package
BENCH  ?= build-bench
CMAKE_FLAGS ?=
export JOBS BUILD ASAN TSAN CMAKE_FLAGS

CONFIGURE = scripts/configure.sh

.PHONY: all build demo test test-plain test-asan test-tsan fuzz build-fuzz fuzz-seeds package bench \
  fresh-check clean

all: build

build:
	scripts/setup-deps.sh build
	$(CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

demo:
	scripts/setup-deps.sh build web
	$(CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target vekra-runtime
	$(BUILD)/bin/vkrb convert data/karate.json $(BUILD)/karate.vkrb
	$(BUILD)/bin/vkrb info $(BUILD)/karate.vkrb
	$(BUILD)/bin/vkrb draw $(BUILD)/karate.vkrb $(BUILD)/karate.html --subgraphs
	@echo "make demo: open $(BUILD)/karate.html in a web browser to explore the graph"

.PHONY: python
python:
	scripts/setup-deps.sh build python
	$(CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target vekra-python

test:
	scripts/setup-deps.sh build test python web
	scripts/run-tests.sh plain asan tsan

test-plain test-asan test-tsan:
	scripts/setup-deps.sh build test python web
	scripts/run-tests.sh $(@:test-%=%)

build-fuzz:
	scripts/setup-deps.sh build fuzz
	CC=clang-14 CXX=clang++-14 $(CONFIGURE) $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKRA_FUZZ=ON \
	  -DVEKRA_SANITIZE=ON -DVEKRA_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers vkrb-sample

fuzz: build-fuzz
	fuzz/run-fuzzers.sh $(FUZZ)/bin $(FUZZ_TIME)

# The seeds: graphs made by the seed writer, the demo sample and data/karate.json.
fuzz-seeds: build-fuzz
	$(FUZZ)/bin/vkrb-sample $(FUZZ)/sample.vkrb
	$(FUZZ)/bin/vkrb-fuzz-seeds fuzz/corpus $(FUZZ)/sample.vkrb data/karate.json

package:
	scripts/setup-deps.sh build package python
	$(CONFIGURE) $(PKG) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVEKRA_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(PKG) -j $(JOBS)
	rm -f $(PKG)/vekra_*.deb
	cd $(PKG) && cpack -G DEB
	scripts/test-package.sh $(PKG)

# The benchmark files (1M and 10M edges, about 0.6 GB, and a 100M-edge file of
# 0.8 GB) are written once into $(BENCH)/bench-data and reused; the goal table
# comes last, also in $(BENCH)/goals.md. BENCH_IMPORT_FLAGS=--no-100m skips the
# 100M-edge streaming convert, BENCH_IMPORT_FLAGS=--linear-50m adds 50M edges.
bench:
	scripts/setup-deps.sh build bench python
	$(CONFIGURE) $(BENCH) -DCMAKE_BUILD_TYPE=Release -DVEKRA_BUILD_TESTS=OFF -DVEKRA_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH) -j $(JOBS) --target bench_import_bench
	cd $(BENCH) && bin/bench_import_bench --data=bench-data --out=bench-results.md --json=import-figures.json $(BENCH_IMPORT_FLAGS)
	cmake --build $(BENCH) -j $(JOBS) --target vekra-python vkrb
	/usr/bin/python3 bench/python_bench.py --build $(BENCH) --out $(BENCH)/bench-results-python.md --json $(BENCH)/python-figures.json
	cmake --build $(BENCH) -j $(JOBS) --target bench_formats_bench
	cd $(BENCH) && bin/bench_formats_bench --data=bench-data --out=formats-results.md --json=formats-figures.json
	/usr/bin/python3 bench/goals.py --import $(BENCH)/import-figures.json --formats $(BENCH)/formats-figures.json --out $(BENCH)/goals.md

fresh-check:
	scripts/fresh-machine-check

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ) $(PKG)
