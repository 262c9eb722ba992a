#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer, UBSan) into ./build-fuzz
# and runs each of them, niced, on a copy of its seed corpus.
#   tools/fuzz.sh SECONDS     fuzz every target for SECONDS seconds, one after another
#   tools/fuzz.sh --replay    only replay the committed corpora (what CI runs)
#   tools/fuzz.sh SECONDS paper settings   only the named targets
# New inputs go to build-fuzz/work/<target>/, crashing inputs to build-fuzz/crashes/<target>/;
# copy a crashing input into fuzz/corpus/<target>/ once it is mended.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZENTARO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
mode="${1:?usage: tools/fuzz.sh SECONDS|--replay [target...]}"
shift
if [ "$mode" != "--replay" ] && ! [[ "$mode" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh SECONDS|--replay [target...]" >&2
  exit 2
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENTARO_FUZZ=ON -DZENTARO_BUILD_TESTS=OFF -DZENTARO_BUILD_BENCH=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*_fuzz.cpp; do
    name="$(basename "$src" _fuzz.cpp)"
    targets+=("$name")
  done
fi
nice -n 19 cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
status=0
failed=0
for name in "${targets[@]}"; do
  exe="$build/fuzz/${name}_fuzz"
  corpus="$root/fuzz/corpus/$name"
  dict=()
  [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
  if [ "$mode" = "--replay" ]; then
    echo "== $name: replaying $(ls "$corpus" | wc -l) inputs"
    nice -n 19 "$exe" -runs=0 "$corpus" 2>"$build/$name.replay.log" || {
      status=1; failed=$((failed + 1)); tail -n 40 "$build/$name.replay.log"; echo "== $name FAILED"; }
  else
    work="$build/work/$name"
    crashes="$build/crashes/$name"
    mkdir -p "$work" "$crashes"
    echo "== $name: fuzzing for $mode s (log: $build/$name.fuzz.log)"
    nice -n 19 "$exe" -max_total_time="$mode" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "${dict[@]}" "$work" "$corpus" \
      >"$build/$name.fuzz.log" 2>&1 || {
      status=1; tail -n 40 "$build/$name.fuzz.log"; echo "== $name FAILED"; }
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$name.fuzz.log" || true
  fi
done
if [ "$mode" = "--replay" ]; then
  echo "fuzz-replay: $((${#targets[@]} - failed)) passed, $failed failed"
fi
exit $status
