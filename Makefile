# Entry points for people and CI. Each target installs what it needs first.
#   make demo    build, make data/karate.json a .vkrb file and show it with `vkrb info`
#   make test    build (plain and with ASan+UBSan) and run the whole suite
#   make package a Release build for /usr and its Debian package (.deb in $(PKG)),
#                checked unpacked with dpkg -x
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
PKG    ?= build-package
CMAKE_FLAGS ?=

.PHONY: all deps build build-asan demo test test-plain test-asan package clean

all: build

deps:
	scripts/setup-deps.sh build

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(ASAN)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVEKRA_SANITIZE=ON $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)

demo: build
	$(BUILD)/bin/vkrb convert data/karate.json $(BUILD)/karate.vkrb
	$(BUILD)/bin/vkrb info $(BUILD)/karate.vkrb

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

test: test-plain test-asan

package: deps
	scripts/setup-deps.sh package
	cmake -S . -B $(PKG) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DVEKRA_BUILD_TESTS=OFF -DVEKRA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(PKG) -j $(JOBS)
	rm -f $(PKG)/vekra_*.deb
	cd $(PKG) && cpack -G DEB
	scripts/test-package.sh $(PKG)

clean:
	rm -rf $(BUILD) $(ASAN) $(PKG)
