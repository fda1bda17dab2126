# xiyou — the two commands a new machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
TEST_DIR := build/asan
WEB_DIR := build/web
CMAKE_FLAGS := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: play test bench build deps server clean check-format balance fuzz web play-web test-web bench-web

deps:
	@bash scripts/install-deps.sh

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DXIYOU_TESTS=OFF

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DXIYOU_SANITIZE=ON -DXIYOU_BENCH=OFF

build: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

play: build
	@bash scripts/play.sh $(RELEASE_DIR)

# `make test` runs the same check first: unformatted code fails it before any build.
check-format: deps
	@bash scripts/check-format.sh

# The desktop tests run while the page is built; then the browser test, which `make test`
# never skips (scripts/test.sh).
test: deps $(TEST_DIR)/build.ninja
	@bash scripts/check-format.sh
	@bash scripts/check-layers.sh $(TEST_DIR)
	cmake --build $(TEST_DIR) -j $(JOBS)
	@bash scripts/test.sh $(TEST_DIR) $(WEB_DIR) $(JOBS)

# The balance picture: 24 simulated hours of three seeds, one curve each.
balance: build
	$(RELEASE_DIR)/xiyou-sim --hours 24 --seeds 1,2,3 --plot build/balance.png --plot-size 1400x900
	@echo "balance: build/balance.png"

# The libFuzzer targets (clang), each run FUZZ_SECONDS on a copy of its seed corpus.
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 30
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DXIYOU_FUZZ=ON -DXIYOU_TESTS=OFF -DXIYOU_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_save_reader fuzz_server_request fuzz_online_reply
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@bash scripts/bench.sh $(RELEASE_DIR)

server: build
	$(RELEASE_DIR)/xiyou-server

# The game in a browser: the libraries built once into build/web-deps, the page into build/web.
web:
	@bash scripts/build-web.sh $(WEB_DIR) $(JOBS)

play-web: web $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target xiyou-server
	@bash scripts/play-web.sh $(WEB_DIR) $(RELEASE_DIR)/xiyou-server

# The page in Chromium alone (`make test` runs it too): a zone picked, the city, a battle, a
# reload finds the same hero, the page hidden and shown again; an account typed on the phone
# keyboard, registered and uploaded against the real server; the stills and the city
# compared with the desktop's pictures.
test-web: web $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target xiyou-server xiyou-shot
	@bash tests/e2e-web/run.sh $(WEB_DIR) $(RELEASE_DIR)/xiyou-server

# CPU of the browser in the idle battle against an empty animated canvas, first frame, size.
bench-web: web
	node bench/web/cpu.mjs $(WEB_DIR)

clean:
	rm -rf build
