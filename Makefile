# Shortcuts once the set-up has run (a fresh machine has no make: start with scripts/play.sh or
# scripts/test.sh, which install it with everything else).

.PHONY: run test build windows windows-build windows-dist bench fuzz deb clean

run:
	@bash scripts/play.sh

test:
	@bash scripts/test.sh

build:
	@bash scripts/install-deps.sh test
	@cmake --preset release >/dev/null
	@cmake --build --preset release

# The Windows build (mingw-w64), its tests run under Wine.
windows: windows-build
	@ctest --preset windows -j $$(nproc)

windows-build:
	@bash scripts/install-deps.sh test
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows

# The installer and the portable archive, in build/windows/dist.
windows-dist: windows-build
	@cmake --build --preset windows --target kladus_windows_dist
	@ls build/windows/dist

bench: build windows-build
	@bash bench/run-benchmarks.sh build/release

fuzz:
	@bash scripts/install-deps.sh test
	@bash scripts/fuzz.sh $(or $(SECONDS),600)

deb:
	@bash scripts/install-deps.sh test
	@bash scripts/build-deb.sh

clean:
	rm -rf build
