# The two commands a player or a developer needs: `make run` and `make test`.
# Both install any missing Debian package first (as root, or through sudo).

.PHONY: deps build run test bench fuzz deb install clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	@bash scripts/run.sh build/release/app/kladus

test: deps
	@bash scripts/test-all.sh

bench: build
	@bash bench/run-benchmarks.sh build/release

fuzz: deps
	@bash scripts/fuzz.sh $(or $(SECONDS),600)

deb: build
	@cd build/release && cpack -G DEB

clean:
	rm -rf build
