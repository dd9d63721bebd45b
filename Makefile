# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= 0
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-asan
else
BUILD_DIR ?= build
endif
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DORBIT_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF)
RUN_ARGS ?=
PREFIX ?= /usr/local

.PHONY: all deps configure build run screenshot test bench fuzz install clean

all: build

deps:
	@./cmake/deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game and what it links, not every test and benchmark.
run: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orbit-garden
	./$(BUILD_DIR)/app/orbit-garden $(RUN_ARGS)

# A picture of a first launch, drawn offscreen (no display needed).
screenshot: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orbit-garden
	SDL_AUDIODRIVER=dummy ./$(BUILD_DIR)/app/orbit-garden --no-menu --size 540x960 --frames 240 \
		--data-dir $(BUILD_DIR)/screenshot-data --screenshot $(BUILD_DIR)/screenshot.png

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The game, its desktop entry, icons and metadata under PREFIX; DESTDIR for packagers.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	./$(BUILD_DIR)/bench/orbit-bench $(BENCH_ARGS)

fuzz:
	@./cmake/deps.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIT_FUZZ=ON -DORBIT_BUILD_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	./tools/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-fuzz
