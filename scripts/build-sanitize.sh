#!/usr/bin/env bash
# Builds the sanitizer tree (clang, address and undefined-behaviour
# sanitizers, the fuzz targets) on the pipelines of the release tree, which
# is built first if it is not up to date: the pipelines are generated once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-sanitize" \
    -DHALIDEQK_SANITIZE=ON -DHALIDEQK_BUILD_BENCH=OFF -DHALIDEQK_PIPELINES_FROM="$root/build" "$@"
