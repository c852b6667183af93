# make run: set up, build and start the tool under Wine.  make test: set up, build and run every test.
# make dist: the release zip in build/dist, signed when SIGN_PFX and SIGN_PASSWORD_FILE are given, or
# SIGN_PKCS11_MODULE, SIGN_KEY, SIGN_CERTS and SIGN_PIN_FILE for a key on a token. make release: the
# same, but it fails and leaves no package unless the exe is signed twice and timestamped
# (SIGN_TIMESTAMP_URL), its signatures verify, the guide holds no sample value and the tree is as
# committed.
BUILD ?= build
JOBS ?= $(shell nproc)
DIST ?= $(BUILD)/dist
MAKEFLAGS += --no-print-directory

# Every setting reaches the scripts as it was given, on the command line or in the environment: not
# read by make, which would take a $ in a path for one of its variables, and exported as a value,
# never pasted into shell text, where a backtick would run a command. A value that a recipe names
# goes in single quotes. Only the names of the password and PIN files are passed on; the tools read
# the secrets from them.
SETTINGS := BUILD JOBS DIST DEPLOYMENT SIGN_PFX SIGN_PASSWORD_FILE SIGN_PKCS11_MODULE SIGN_PKCS11_ENGINE \
            SIGN_KEY SIGN_CERTS SIGN_PIN_FILE SIGN_TIMESTAMP_URL SIGN_ROOTS SIGN_TIMESTAMP_ROOTS
define as_given
ifneq ($(filter command environment,$(firstword $(origin $(1)))),)
override $(1) := $$(value $(1))
endif
endef
$(foreach setting,$(SETTINGS),$(eval $(call as_given,$(setting))))
export $(SETTINGS)
shell_quoted = '$(subst ','\'',$(1))'
# A shell from the command line (SHELL=/bin/true) would end the release script's recipe at once, and
# report the release as made.
override SHELL := /bin/sh
override .SHELLFLAGS := -c

# Two trees from the same sources: the shipped program and the benchmarks in $(WIN32), built with
# the win32 thread variant of the compilers, whose runtime imports nothing newer than Windows XP;
# the tests in $(TESTS), built with the posix variant that GoogleTest needs, and run against the
# program of $(WIN32).
WIN32 := $(BUILD)/win32
TESTS := $(BUILD)/win32-tests

.PHONY: all setup build exe tests run test dist release screenshots bench fuzz clean

all: build

setup:
	tools/setup.sh

# Each tree is configured once, and made anew when its toolchain file changes: CMake keeps the
# compilers of a tree's first configure, and a second configure that names the toolchain again
# warns that the variable went unused.
$(WIN32)/CMakeCache.txt: cmake/i686-mingw32.cmake | setup
	rm -rf $(call shell_quoted,$(WIN32))
	cmake -S . -B $(call shell_quoted,$(WIN32)) -DCMAKE_TOOLCHAIN_FILE=$< -DCMAKE_BUILD_TYPE=Release \
	      -DCERTSETUP_TESTS=OFF >/dev/null

$(TESTS)/CMakeCache.txt: cmake/i686-mingw32-posix.cmake | setup
	rm -rf $(call shell_quoted,$(TESTS))
	cmake -S . -B $(call shell_quoted,$(TESTS)) -DCMAKE_TOOLCHAIN_FILE=$< -DCMAKE_BUILD_TYPE=Release \
	      -DCERTSETUP_TESTS=ON -DCERTSETUP_EXE=$(call shell_quoted,$(abspath $(WIN32))/CertSetup.exe) >/dev/null

# The shipped exe and the benchmarks.
exe: $(WIN32)/CMakeCache.txt
	cmake --build $(call shell_quoted,$(WIN32)) -j $(call shell_quoted,$(JOBS))

# The test programs, with GoogleTest; they drive the exe of the other tree.
tests: exe $(TESTS)/CMakeCache.txt
	cmake --build $(call shell_quoted,$(TESTS)) -j $(call shell_quoted,$(JOBS))

build: tests

# Without a display the run is a walk-through by the end-to-end driver, from the tests' tree.
run: $(if $(DISPLAY),exe,tests)
	tools/run.sh

test: tests
	tools/test.sh

# The package's exe is built afresh by the script, into a folder of its own. Not echoed, so that a
# PIN put in SIGN_KEY by mistake is refused without showing up in the log.
dist: setup
	@tools/dist.sh

# Only the release script makes a release: an option of make that would skip its recipe (-t, -q,
# -n, -o) or pass its failure for success (-i) stops make release before anything is made, and
# leaves no package of the version. What is read is make's own arguments and the MAKEFLAGS that it
# was started with, as a setting on the command line (MAKEFLAGS=, MAKECMDGOALS=) can change what
# this file sees of them. The refusals of the release itself are in the script, behind an argument
# that no setting can take away.
release_refusal := $(shell tools/release-options.sh $$PPID)
ifneq ($(release_refusal),)
# make 4.3 gives $(shell) no setting of the command line, so the one that says where is passed on.
$(shell DIST=$(call shell_quoted,$(DIST)) tools/dist.sh --clear)
$(error $(release_refusal))
endif
release: setup
	@tools/dist.sh --release

screenshots: tests
	tools/run.sh --screenshots docs/screenshots

bench: exe
	tools/bench.sh

fuzz: setup
	tools/native.sh fuzz

clean:
	rm -rf $(call shell_quoted,$(BUILD))
