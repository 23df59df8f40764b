#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs each over a copy of its seed corpus, as many at a time as there are cores.
#
#   tests/fuzz/run.sh --runs N [--keep] [--keep-going] [target...]   N inputs each, fixed seed
#   tests/fuzz/run.sh --time S [--keep] [--keep-going] [target...]   S seconds each
#
# A target stops at its first failure unless --keep-going is given (libFuzzer's fork mode:
# it carries on and keeps every failing input). --keep leaves the scratch folder (grown
# corpora, logs) in place; it is always left when a target fails, and the failing inputs are
# named with what each one broke. Exits non-zero when any target fails.
set -euo pipefail

usage() {
    sed -n '5,6p' "$0" | sed 's/^# *//' >&2
    exit 2
}

mode=${1:-}
amount=${2:-}
[[ $mode == --runs || $mode == --time ]] || usage
[[ $amount =~ ^[1-9][0-9]*$ ]] || usage
shift 2
keep=0
keep_going=0
while [[ ${1:-} == --keep || ${1:-} == --keep-going ]]; do
    [[ $1 == --keep ]] && keep=1
    [[ $1 == --keep-going ]] && keep_going=1
    shift
done

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-fuzz

if ! command -v clang++ >/dev/null; then
    echo "run.sh: clang++ is missing (Debian: clang libclang-rt-14-dev)" >&2
    exit 2
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in "$here"/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

source "$root/tests/buildoptions.sh"
# With clang's sanitizer runtime gold warns of each of its hundreds of local symbols: these few
# programs link with the default linker.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${TEST_BUILD_OPTIONS[@]}" -DCMAKE_CXX_COMPILER=clang++ -DTRELLANE_BUILD_TESTS=OFF -DTRELLANE_FUZZ=ON \
    -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_MODULE_LINKER_FLAGS= >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/trellane-fuzz.XXXXXX")

run_target() {
    local name=$1
    local dir=$work/$name
    mkdir -p "$dir/corpus" "$dir/artifacts"
    cp -R "$here/corpus/$name/." "$dir/corpus/"
    local options=(-print_final_stats=1 -timeout=60 "-artifact_prefix=$dir/artifacts/")
    if [[ $mode == --runs ]]; then
        options+=("-runs=$amount" -seed=1)
    else
        options+=("-max_total_time=$amount")
    fi
    if ((keep_going)); then
        options+=(-fork=1 -ignore_crashes=1)
    fi
    local status=0
    "$build/tests/fuzz/$name" "${options[@]}" "$dir/corpus" >"$dir/log" 2>&1 || status=$?
    echo "$status" >"$dir/status"
}

for name in "${targets[@]}"; do
    [[ -d $here/corpus/$name ]] || { echo "run.sh: no seed corpus for $name" >&2; exit 2; }
    while (($(jobs -rp | wc -l) >= $(nproc))); do
        wait -n || true
    done
    run_target "$name" &
done
wait

failed=0
printf '%-20s %12s %8s %8s  %s\n' target runs corpus crashes result
for name in "${targets[@]}"; do
    dir=$work/$name
    status=$(cat "$dir/status" 2>/dev/null || echo "not run")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
    # Fork mode gives no final figures, only its progress lines "#<runs>: cov: ...".
    [[ -n $runs ]] || runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$dir/log" | tail -1)
    corpus=$(find "$dir/corpus" -type f | wc -l)
    crashes=$(find "$dir/artifacts" -type f ! -name 'slow-unit-*' | wc -l)
    result=ok
    if [[ $status != 0 ]] || ((crashes > 0)); then
        result="FAILED (exit $status)"
        failed=1
    fi
    printf '%-20s %12s %8s %8s  %s\n' "$name" "${runs:-?}" "$corpus" "$crashes" "$result"
done

for name in "${targets[@]}"; do
    dir=$work/$name
    if [[ $(cat "$dir/status" 2>/dev/null) != 0 ]] || [[ -n $(find "$dir/artifacts" -type f ! -name 'slow-unit-*') ]]; then
        echo
        echo "=== $name: end of $dir/log"
        grep -v '^#[0-9]' "$dir/log" | tail -40
        echo "=== inputs kept, grouped by what they broke (count, first input):"
        while IFS= read -r input; do
            what=$("$build/tests/fuzz/$name" "$input" 2>&1 |
                grep -m1 -E '\*\*\* invariant broken|ERROR: (Address|Leak|libFuzzer)|runtime error|terminate called' |
                cut -c1-200 || true)
            printf '%s\t%s\n' "${what:-does not fail again alone}" "$input"
        done < <(find "$dir/artifacts" -type f ! -name 'slow-unit-*' | sort) |
            awk -F'\t' '!($1 in n) { order[++k] = $1; first[$1] = $2 } { ++n[$1] }
                END { for (i = 1; i <= k; ++i) printf "%6d  %s\n        %s\n", n[order[i]], order[i], first[order[i]] }'
    fi
done

if ((failed || keep)); then
    echo
    echo "Scratch folder kept: $work"
else
    rm -rf "$work"
fi
exit "$failed"
