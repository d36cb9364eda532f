#!/usr/bin/env bash
# Sets up and builds, then runs the whole test suite three times: a normal build, an optimized
# Release build (diagnostics that only the optimizer gives are seen there) and an
# AddressSanitizer + UndefinedBehaviorSanitizer build; then a short pass of every fuzz harness
# (a clang build). Warnings are errors here. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh" "$root/build" -DZELTO_WERROR=ON
echo "=== tests: normal build ==="
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

"$root/scripts/setup.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DZELTO_WERROR=ON
echo "=== tests: Release build ==="
ctest --test-dir "$root/build-release" --output-on-failure -j "$jobs"

"$root/scripts/setup.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DZELTO_SANITIZE=ON \
    -DZELTO_WERROR=ON
echo "=== tests: address and undefined-behaviour sanitizers ==="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "=== fuzz harnesses: seeds and a short run each ==="
CC=clang CXX=clang++ "$root/scripts/setup.sh" "$root/build-fuzz" -DZELTO_FUZZ=ON -DZELTO_WERROR=ON
ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs"
