# Shortcuts once the set-up has run (a fresh machine has no make: start with scripts/play.sh or
# scripts/test.sh, which install it with everything else).

.PHONY: run test build windows windows-build windows-dist web serve-web bench fuzz deb clean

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

# The browser build: build/web/kladus.html with its script and wasm, the app's manifest, icons
# and service worker, static files to put on any web server (docs/browser.md lists them; its
# tests run in the test command).
web:
	@bash scripts/install-deps.sh test
	@cmake --preset web >/dev/null
	@cmake --build --preset web

# The page on this machine alone, at http://127.0.0.1:8038/kladus.html.
serve-web: web
	@echo "Kladus at http://127.0.0.1:$(or $(PORT),8038)/kladus.html (Ctrl+C ends)"
	@cd build/web && python3 -m http.server $(or $(PORT),8038) --bind 127.0.0.1

bench: build windows-build web
	@bash bench/run-benchmarks.sh build/release

fuzz:
	@bash scripts/install-deps.sh test
	@bash scripts/fuzz.sh $(or $(SECONDS),600)

deb:
	@bash scripts/install-deps.sh test
	@bash scripts/build-deb.sh

clean:
	rm -rf build
