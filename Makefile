# The two commands a newcomer needs: `make run` and `make test`.
# Each installs the missing Debian packages, configures, builds, then runs.

PACKAGES := cmake make g++ pkg-config libncurses-dev libgtest-dev libgmock-dev \
            libbenchmark-dev libvterm-dev libchafa-dev libglib2.0-dev libpng-dev \
            nlohmann-json3-dev libcups2-dev cups-daemon cups-client groff-base dpkg-dev

ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
CMAKE_FLAGS := -DLUMIVANT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR := build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps configure bench clean format install package package-test

run: build
	./$(BUILD_DIR)/lumivant

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	@test -f $(BUILD_DIR)/Makefile || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run:  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

# Installs the program and its manual page under PREFIX (DESTDIR, when set, in front of it).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package in $(BUILD_DIR), and a check that it unpacks into a root of its own and runs.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

package-test: package
	@root=$$(mktemp -d) && trap 'rm -rf "$$root"' EXIT && \
	deb=$$(ls -t $(BUILD_DIR)/lumivant_*.deb | head -n 1) && \
	dpkg -x "$$deb" "$$root" && \
	version=$$("$$root/usr/bin/lumivant" --version) && \
	echo "$$(basename "$$deb"): $$version" && \
	case "$$version" in "LUMIVANT 1.0 (build "*) ;; *) echo "unexpected version: $$version"; exit 1;; esac && \
	test -s "$$root/usr/share/man/man1/lumivant.1.gz" && \
	dpkg-deb -f "$$deb" Depends Installed-Size

# Every benchmark and measuring program of the project, as one table.
bench: build
	@python3 tools/bench_table.py --build $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize
