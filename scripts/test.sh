#!/usr/bin/env bash
# Install, build, and pass every test: the release build, then the same tests
# under the address and undefined-behaviour sanitizers with the fuzz targets; the benchmark target
# is built and smoke-run (not timed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")
"$root/build/bench/halideqk_bench" --benchmark_filter='/(1|64)/' --benchmark_min_time=0.01 >/dev/null

# Installed as a host's engineers install it, into a scratch prefix: the
# installed program must load the installed plug-in, start up and verify.
"$root/scripts/check-install.sh" "$root/build"

# The sanitizer tree is built with clang on the release tree's pipelines; it
# also builds the fuzz targets and runs each for a few seconds from its
# checked-in seeds.
"$root/scripts/build-sanitize.sh"
(cd "$root/build-sanitize" && ctest --output-on-failure -j"$(nproc)")
echo "all tests passed"
