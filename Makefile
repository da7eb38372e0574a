# The two everyday commands: `make run` and `make test`. Both set the machine up first.
JOBS ?= $(shell nproc)
BUILD := build
TESTBUILD := build/asan
TSANBUILD := build/tsan

.PHONY: all deps deps-tests configure game run test tsan deb bench art-preview soak fuzz po clean

all: game

# What building and playing need; the tests, the benchmark and the fuzzers add their own.
deps:
	@bash scripts/install-deps
deps-tests:
	@bash scripts/install-deps --tests

# The game's build leaves the benchmark out until `make bench` asks for it, so that `make run`
# needs nothing of the test set.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVO_TESTS=OFF -DZARVO_BENCH=OFF

# The test build has the benchmark, run once briefly (bench.runs), so that a change that
# breaks `make bench` shows in `make test`. Optimised a little (-O1): the sanitizers find the
# same faults, and the frame-by-frame tests run several times as fast as unoptimised.
$(TESTBUILD)/CMakeCache.txt: | deps-tests
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DZARVO_SANITIZE=ON -DZARVO_BENCH=ON -DZARVO_GAME_DIR=$(CURDIR)/$(BUILD)

game: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: game
	./$(BUILD)/zarvo

# The package test (deb.package) builds the game twice beside the other tests, each build with
# DEB_JOBS of the JOBS cores: one each on two cores.
DEB_JOBS ?= $(shell echo $$(( ($(JOBS) + 3) / 4 )))
TEST_JOBS ?= $(JOBS)
test: deps-tests game $(TESTBUILD)/CMakeCache.txt
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ZARVO_DEB_JOBS=$(DEB_JOBS) ctest --output-on-failure -j $(TEST_JOBS)
	$(MAKE) --no-print-directory tsan

# The threaded parts (mixer, music renderer, audio callback) and their tests under
# ThreadSanitizer: only that one program is built.
$(TSANBUILD)/CMakeCache.txt: | deps-tests
	cmake -S . -B $(TSANBUILD) -DCMAKE_BUILD_TYPE=Debug -DZARVO_TSAN=ON -DZARVO_BENCH=OFF \
	  -DZARVO_GAME_DIR=$(CURDIR)/$(BUILD)

tsan: deps-tests game $(TSANBUILD)/CMakeCache.txt
	cmake --build $(TSANBUILD) -j $(JOBS) --target zarvo-tests-threads
	rm -f $(TSANBUILD)/tsan-report.*
	TSAN_OPTIONS="halt_on_error=1 log_path=$(CURDIR)/$(TSANBUILD)/tsan-report" \
	  ./$(TSANBUILD)/tests/zarvo-tests-threads || { cat $(TSANBUILD)/tsan-report.* 2>/dev/null; exit 1; }

# The Debian packages in build/deb/, built without root from a copy of the tree
# (scripts/build-deb). A missing build dependency stops it with dpkg's list.
deb:
	bash scripts/build-deb $(BUILD)/deb $(JOBS)

# Every figure also as a ratio to a 640 x 480 frame copy of the same run; the real-window ones
# on Xvfb desktops of 640 x 480, 1280 x 960 and 1920 x 1440 (scripts/bench.sh).
bench: deps-tests game
	cmake -S . -B $(BUILD) -DZARVO_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target zarvo-bench
	bash scripts/bench.sh ./$(BUILD)/zarvo-bench

art-preview: game
	cmake --build $(BUILD) --target art-preview sheet-preview

# The long monkey run: five runs side by side (the last in English), SOAK_EVENTS random events
# each, from a new seed unless SOAK_SEED gives one (each run prints its seed).
SOAK_EVENTS ?= 50000
SOAK_SEED ?= random
soak: deps-tests game $(TESTBUILD)/CMakeCache.txt
	cmake --build $(TESTBUILD) -j $(JOBS) --target zarvo-tests-monkey
	cd $(TESTBUILD) && ZARVO_MONKEY_EVENTS=$(SOAK_EVENTS) ZARVO_MONKEY_SEED=$(SOAK_SEED) \
	  ctest -L monkey -j 5 --timeout 14400 --output-on-failure

# libFuzzer targets of the file readers, each run FUZZ_SECONDS from tests/fuzz/corpus/.
FUZZBUILD := $(BUILD)/fuzz
FUZZ_SECONDS ?= 60
fuzz: deps-tests
	cmake -S tests/fuzz -B $(FUZZBUILD) -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZBUILD) -j $(JOBS)
	bash tests/fuzz/run_fuzzers.sh $(FUZZBUILD) $(FUZZ_SECONDS)

# The translations: the template of every text the game shows, refreshed from the code and the
# tables, and each po/<language>.po merged with it (new texts come in untranslated or fuzzy,
# which po.complete in make test then lists).
po: deps
	bash scripts/po-template po/zarvo.pot
	for po in po/*.po; do msgmerge --quiet --update --backup=none --no-wrap "$$po" po/zarvo.pot; done

clean:
	rm -rf $(BUILD)
