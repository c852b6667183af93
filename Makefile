# make run: set up, build and start the tool under Wine.  make test: set up, build and run every test.
# make dist: the release zip in build/dist, signed when SIGN_PFX and SIGN_PASSWORD_FILE are given, or
# SIGN_PKCS11_MODULE, SIGN_KEY, SIGN_CERTS and SIGN_PIN_FILE for a key on a token. make release: the
# same, but it fails and leaves no package unless the exe is signed twice and timestamped
# (SIGN_TIMESTAMP_URL), its signatures verify and the guide holds no sample value.
BUILD ?= build
# Two trees from the same sources: the shipped program and the benchmarks in $(WIN32), built with
# the win32 thread variant of the compilers, whose runtime imports nothing newer than Windows XP;
# the tests in $(TESTS), built with the posix variant that GoogleTest needs, and run against the
# program of $(WIN32).
WIN32 := $(BUILD)/win32
TESTS := $(BUILD)/win32-tests
JOBS ?= $(shell nproc)
DIST ?= $(BUILD)/dist
MAKEFLAGS += --no-print-directory

.PHONY: all setup build exe tests run test dist release screenshots bench fuzz clean

all: build

setup:
	tools/setup.sh

# Each tree is configured once, and made anew when its toolchain file changes: CMake keeps the
# compilers of a tree's first configure, and a second configure that names the toolchain again
# warns that the variable went unused.
$(WIN32)/CMakeCache.txt: cmake/i686-mingw32.cmake | setup
	rm -rf $(WIN32)
	cmake -S . -B $(WIN32) -DCMAKE_TOOLCHAIN_FILE=$< -DCMAKE_BUILD_TYPE=Release -DCERTSETUP_TESTS=OFF >/dev/null

$(TESTS)/CMakeCache.txt: cmake/i686-mingw32-posix.cmake | setup
	rm -rf $(TESTS)
	cmake -S . -B $(TESTS) -DCMAKE_TOOLCHAIN_FILE=$< -DCMAKE_BUILD_TYPE=Release -DCERTSETUP_TESTS=ON \
	      -DCERTSETUP_EXE=$(abspath $(WIN32))/CertSetup.exe >/dev/null

# The shipped exe and the benchmarks.
exe: $(WIN32)/CMakeCache.txt
	cmake --build $(WIN32) -j $(JOBS)

# The test programs, with GoogleTest; they drive the exe of the other tree.
tests: exe $(TESTS)/CMakeCache.txt
	cmake --build $(TESTS) -j $(JOBS)

build: tests

# Without a display the run is a walk-through by the end-to-end driver, from the tests' tree.
run: $(if $(DISPLAY),exe,tests)
	BUILD=$(BUILD) tools/run.sh

test: tests
	BUILD=$(BUILD) tools/test.sh

# The settings of make dist reach its scripts in the environment, each as it was given, on the
# command line or in the environment: never pasted into shell text, where a backtick in a path
# would run a command, and not read by make either, which would take a $ in a path for one of its
# variables. Only the names of the password and PIN files are passed on; the tools read the secrets
# from them.
DIST_SETTINGS := DIST DEPLOYMENT SIGN_PFX SIGN_PASSWORD_FILE SIGN_PKCS11_MODULE SIGN_PKCS11_ENGINE SIGN_KEY \
                 SIGN_CERTS SIGN_PIN_FILE SIGN_TIMESTAMP_URL SIGN_ROOTS SIGN_TIMESTAMP_ROOTS
define as_given
ifneq ($(filter command environment,$(firstword $(origin $(1)))),)
override $(1) := $$(value $(1))
endif
endef
$(foreach setting,$(DIST_SETTINGS),$(eval $(call as_given,$(setting))))
export BUILD $(DIST_SETTINGS)

# Not echoed, so that a PIN put in SIGN_KEY by mistake is refused without showing up in the log.
dist: exe
	@tools/dist.sh

# The refusals of a release are in the script, behind an argument that no setting can take away.
# make -i would report the refused release as made.
release: exe
	$(if $(findstring i,$(firstword -$(MAKEFLAGS))),$(error make release does not run with -i: it would report a refused release as made))
	@tools/dist.sh --release

screenshots: tests
	BUILD=$(BUILD) tools/run.sh --screenshots docs/screenshots

bench: exe
	BUILD=$(BUILD) tools/bench.sh

fuzz: setup
	tools/native.sh fuzz

clean:
	rm -rf $(BUILD)
