# The two commands a newcomer needs: `make run` and `make test`.
# Each installs the missing Debian packages, configures, builds, then runs.

PACKAGES := cmake make g++ pkg-config libncurses-dev libgtest-dev libgmock-dev \
            libbenchmark-dev libvterm-dev libpng-dev \
            nlohmann-json3-dev libcups2-dev groff-base dpkg-dev librsvg2-bin libexpat1-dev \
            locales
# The tests' private print scheduler. Installed without their recommendations, which are more
# daemons (service discovery, colour management, printer browsing) that nothing here needs.
SCHEDULER_PACKAGES := cups-daemon cups-client
# The shells the tests complete in besides bash, without their recommendations (manuals,
# documentation tools).
SHELL_PACKAGES := zsh fish

ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
CMAKE_FLAGS := -DLUMIVANT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR := build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

# ARCH=arm64 cross-builds for 64-bit ARM into build-arm64 (or build-arm64-sanitize) with Debian's
# cross compiler and the arm64 development packages (multiarch): `make test ARCH=arm64` runs the
# unit tests under qemu-user, `make package ARCH=arm64` makes the arm64 package. The end-to-end
# tests and the benchmarks stay with the machine's own build.
ARCH ?=
ifeq ($(ARCH),arm64)
BUILD_DIR := $(BUILD_DIR:build%=build-arm64%)
CMAKE_FLAGS += -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DLUMIVANT_BENCH=OFF \
               -DLUMIVANT_END_TO_END_TESTS=OFF
CROSS_PACKAGES := g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static \
                  libncurses-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libpng-dev:arm64 \
                  libcups2-dev:arm64 libvterm-dev:arm64 libexpat1-dev:arm64
else ifneq ($(ARCH),)
$(error ARCH=$(ARCH): only arm64 can be cross-built)
endif

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps configure bench clean format install package package-test \
        package-check-deps \
        fuzz fuzz-deps fuzz-build exhaustive coverage web web-deps web-serve web-test web-test-deps \
        web-bench

run: build
	./$(BUILD_DIR)/lumivant

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	@test -f $(BUILD_DIR)/Makefile || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

# Installs the packages named in $(1) that are missing (with the apt-get options $(2)), as
# root, or says how to.
define install-missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq $(2) $$missing; \
	  else \
	    echo "Missing packages. Run:  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))
	$(call install-missing,$(SCHEDULER_PACKAGES),--no-install-recommends)
	$(call install-missing,$(SHELL_PACKAGES),--no-install-recommends)
ifeq ($(ARCH),arm64)
	@dpkg --print-foreign-architectures | grep -qx arm64 || { \
	  if [ "$$(id -u)" = 0 ]; then dpkg --add-architecture arm64; \
	  else echo "Run:  sudo dpkg --add-architecture arm64"; exit 1; fi; }
	$(call install-missing,$(CROSS_PACKAGES))
endif

# Installs the program, its manual page and its completion for bash, zsh and fish under PREFIX
# (DESTDIR, when set, in front of it).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package in $(BUILD_DIR), and a check that it unpacks into a root of its own and runs.
# Its file dates are the last commit's, so that one commit always gives the same package.
package: build
	cd $(BUILD_DIR) && SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null)} \
	  cpack -G DEB

# The distribution's checkers for package-test: lintian, and hardening-check from devscripts.
PACKAGE_CHECK_PACKAGES := lintian devscripts

package-check-deps: deps
	$(call install-missing,$(PACKAGE_CHECK_PACKAGES),--no-install-recommends)

# The package unpacks into a root of its own and runs there, its completion loads and completes
# in bash, zsh and fish; lintian and hardening-check find nothing to object to; two clean builds
# of the commit give the same bytes.
package-test: package package-check-deps
	@root=$$(mktemp -d) && trap 'rm -rf "$$root"' EXIT && \
	deb=$$(ls -t $(BUILD_DIR)/lumivant_*.deb | head -n 1) && \
	dpkg -x "$$deb" "$$root" && \
	version=$$("$$root/usr/bin/lumivant" --version) && \
	echo "$$(basename "$$deb"): $$version" && \
	case "$$version" in "LUMIVANT 1.0 (build "*) ;; *) echo "unexpected version: $$version"; exit 1;; esac && \
	test -s "$$root/usr/share/man/man1/lumivant.1.gz" && \
	test -s "$$root/usr/share/bash-completion/completions/lumivant" && \
	test -s "$$root/usr/share/zsh/vendor-completions/_lumivant" && \
	test -s "$$root/usr/share/fish/vendor_completions.d/lumivant.fish" && \
	tests/completion/three_shells_test.sh --root "$$root" && \
	dpkg-deb -f "$$deb" Depends Installed-Size
	@tools/package_module_test.sh $(BUILD_DIR)
	@tools/check_package.sh "$$(ls -t $(BUILD_DIR)/lumivant_*.deb | head -n 1)" \
	  $(BUILD_DIR)/lumivant $(wildcard $(BUILD_DIR)/modules/*.so)
	@tools/check_reproducible.sh $(JOBS)

# Every benchmark and measuring program of the project, as one table.
# dialog is the menu the start is measured against; without root the bench says it is absent.
BENCH_PACKAGES := dialog
bench: build
	-$(call install-missing,$(BENCH_PACKAGES))
	@python3 tools/bench_table.py --build $(BUILD_DIR)

# FormatNumber against the long way of the tests over all 2^32 bit patterns, on every processor
# (minutes; not in CI).
exhaustive: build
	./$(BUILD_DIR)/bench/format_number_exhaustive

# Line and branch coverage of the whole suite: a build with gcc's --coverage in a folder of its
# own, its counters cleared, every test, then gcovr's summary per folder of src/ and the HTML
# report, line by line, in build-coverage/coverage/index.html (tools/coverage_report.py).
COVERAGE_PACKAGES := gcovr
COVERAGE_DIR := build-coverage
coverage: deps
	$(call install-missing,$(COVERAGE_PACKAGES),--no-install-recommends)
	@test -f $(COVERAGE_DIR)/Makefile || cmake -S . -B $(COVERAGE_DIR) -DLUMIVANT_COVERAGE=ON \
	  -DCMAKE_BUILD_TYPE=Debug -DLUMIVANT_BENCH=OFF
	@# Counters of an earlier build, and of the test listing the build runs, are not the suite's.
	find $(COVERAGE_DIR) -name '*.gcda' -delete
	cmake --build $(COVERAGE_DIR) -j $(JOBS)
	find $(COVERAGE_DIR) -name '*.gcda' -delete
	cd $(COVERAGE_DIR) && ctest --output-on-failure -j $(JOBS)
	@python3 tools/coverage_report.py $(COVERAGE_DIR) $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-arm64 build-arm64-sanitize build-coverage $(FUZZ_DIR) $(WEB_DIR)

# Fuzzing: every fuzz/*_fuzz.cpp is a libFuzzer target, built with clang against the console
# and key-decoding sources it needs (apart from the g++ build), with AddressSanitizer and
# UndefinedBehaviorSanitizer. `make fuzz` runs each for FUZZ_SECONDS, side by side, starting
# from its seed corpus in fuzz/corpus/<target>/; what it learns stays in build-fuzz/corpus/.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_SECONDS ?= 60
FUZZ_DIR := build-fuzz
FUZZ_CXX := clang++
# The distribution's hardening flags as in every build, without fortification (as under the
# sanitizers there: AddressSanitizer checks every access).
FUZZ_HARDENING = $(filter-out -g -O%,$(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all \
                   dpkg-buildflags --get CXXFLAGS)) -fstack-clash-protection -fcf-protection
FUZZ_LDFLAGS = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
FUZZ_FLAGS = -std=c++20 -g -O2 -fno-omit-frame-pointer -Wall -Wextra -Wpedantic -Werror \
             -fsanitize=address,undefined -fno-sanitize-recover=all -Isrc -I. -MMD \
             $(FUZZ_HARDENING) $(shell pkg-config --cflags ncursesw)
FUZZ_TARGETS := $(patsubst fuzz/%.cpp,%,$(wildcard fuzz/*_fuzz.cpp))
FUZZ_SOURCES := $(wildcard src/console/*.cpp) src/terminal/key_decoder.cpp \
                src/terminal/graphics_probe.cpp
FUZZ_OBJECTS := $(patsubst src/%.cpp,$(FUZZ_DIR)/obj/%.o,$(FUZZ_SOURCES))

fuzz-deps: deps
	$(call install-missing,$(FUZZ_PACKAGES))

fuzz: fuzz-deps
	@$(MAKE) --no-print-directory -j $(JOBS) fuzz-build
	@tools/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-build: $(addprefix $(FUZZ_DIR)/,$(FUZZ_TARGETS))

$(FUZZ_DIR)/obj/%.o: src/%.cpp
	@mkdir -p $(dir $@)
	$(FUZZ_CXX) $(FUZZ_FLAGS) -fsanitize=fuzzer-no-link -c $< -o $@

$(FUZZ_DIR)/%_fuzz: fuzz/%_fuzz.cpp $(FUZZ_OBJECTS)
	@mkdir -p $(dir $@)
	$(FUZZ_CXX) $(FUZZ_FLAGS) $(FUZZ_LDFLAGS) -fsanitize=fuzzer $< $(FUZZ_OBJECTS) \
	  $(shell pkg-config --libs ncursesw) -o $@

# Kept between runs: make would otherwise remove them as intermediate files.
.SECONDARY: $(FUZZ_OBJECTS)

-include $(wildcard $(FUZZ_DIR)/*.d $(FUZZ_DIR)/obj/*/*.d)

# The page: LUMIVANT in a browser, built with Debian's emscripten into build-web/site/ (a folder
# of static files), apart from the native build. emscripten's tools need Debian's node modules,
# which this node does not search by itself.
WEB_DIR := build-web
WEB_PACKAGES := emscripten
WEB_ENV := NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8000
# The browser the page's tests drive: chromium on PATH unless CHROMIUM names another.
WEB_TEST_PACKAGES := chromium
CHROMIUM ?= $(shell command -v chromium 2>/dev/null)

# emscripten, and the npm packages of web/package-lock.json in web/node_modules: the bundler
# of the page's script, and for the tests the browser's driver and the accessibility checker.
# npm comes with Debian's nodejs as the npm package.
web-deps:
	$(call install-missing,$(WEB_PACKAGES),--no-install-recommends)
	$(if $(shell command -v npm),,$(call install-missing,npm,--no-install-recommends))
	@test web/node_modules/.package-lock.json -nt web/package-lock.json || \
	  (cd web && npm ci --no-audit --no-fund --loglevel=error)

web: web-deps
	@test -f $(WEB_DIR)/Makefile || $(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

web-serve: web
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_DIR)/site $(WEB_PORT)

# chromium, for the tests.
web-test-deps: web-deps
	$(call install-missing,$(WEB_TEST_PACKAGES),--no-install-recommends)

# The page in headless chromium, driven by real key presses and read through its hook: the same
# scripts of keys as on the terminal program give the same screens; the title picture against
# the native program's --title-png, the printouts against its subcommands.
# The native build holds the program the page is compared with and the two programs that write
# what the page must show (tests/web/*_screens.cpp).
web-test: web web-test-deps build
	CHROMIUM="$(CHROMIUM)" node --test tests/web/page_test.mjs tests/web/app_test.mjs tests/web/kit_test.mjs \
	  tests/web/embed_test.mjs

# The page's figures: what it loads, its start and a key's way to the screen against pages of the
# same toolchain, and the processor time of an idle page; the kit's size, the whole site's, and a
# form's recomputation against the echo page.
web-bench: web web-test-deps
	$(WEB_ENV) cmake --build $(WEB_DIR) --target lumivant_bench_pages
	CHROMIUM="$(CHROMIUM)" node bench/web/page_bench.mjs
	CHROMIUM="$(CHROMIUM)" node bench/web/kit_bench.mjs
