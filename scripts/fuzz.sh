#!/usr/bin/env bash
# The long fuzz run, not part of every commit: builds the clang sanitizer tree
# and runs every signature's fuzz target for HALIDEQK_FUZZ_SECONDS seconds
# (default 60) from its checked-in seeds and what earlier runs found, two
# targets at a time.  scripts/fuzz.sh [Signature...] runs only those.  Crash
# and slow inputs land beside the logs, in build-sanitize/tests/fuzz/logs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${HALIDEQK_FUZZ_SECONDS:-60}
"$root/scripts/install-deps.sh"
"$root/scripts/build-sanitize.sh"
dir=$root/build-sanitize/tests/fuzz
if [ $# -gt 0 ]; then
    signatures=("$@")
else
    # One target per signature the build made, whether or not it has seeds.
    mapfile -t signatures < <(cd "$dir" && ls halideqk_fuzz_* | sed 's/^halideqk_fuzz_//')
fi
log=$dir/logs
mkdir -p "$log"
printf '%s\n' "${signatures[@]}" | xargs -P "$(nproc)" -I{} sh -c \
    "mkdir -p '$dir/found/{}' && seeds='$root/tests/fuzz/corpus/{}' && { [ -d \"\$seeds\" ] || seeds=; } &&
     '$dir/halideqk_fuzz_{}' -max_total_time=$seconds -timeout=60 -rss_limit_mb=6144 \
        -print_final_stats=1 -artifact_prefix='$log/{}-' '$dir/found/{}' \$seeds > '$log/{}.log' 2>&1 \
        || { echo 'fuzz_{} FAILED, see $log/{}.log'; exit 255; }"
total=0
for s in "${signatures[@]}"; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log/$s.log" | tail -1)
    total=$((total + ${n:-0}))
done
echo "fuzz run passed: ${#signatures[@]} targets, $total executions, ${seconds} s each"
