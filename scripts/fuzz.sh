#!/usr/bin/env bash
# `make fuzz`: builds every harness fuzz/<name>.cpp (or those in FUZZERS) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in its own build directory, and runs each for
# FUZZ_SECONDS on a scratch copy of its seed corpus (kept there between runs, so the seeds in the
# repository stay small). An input that fails is copied to fuzz/crashes/<name>/ to be committed;
# from then on `make test` replays it. Without clang or its fuzzer runtime, says so and exits 0.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
cxx=${FUZZ_CXX:-clang++}
jobs=${JOBS:-2}

skip() {
  echo "make fuzz: $1; fuzzing skipped (scripts/install-deps.sh fuzz installs clang and its runtimes)"
  exit 0
}
command -v "$cxx" >/dev/null || skip "$cxx not found"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
"$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null ||
  skip "$cxx cannot link libFuzzer with the address and undefined-behaviour sanitizers"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQP_FUZZ=ON -DQP_UNIT_ONLY=ON \
  "${launcher[@]}" >/dev/null || exit 1

if [ -n "${FUZZERS:-}" ]; then
  read -ra names <<<"$FUZZERS"
else
  names=()
  for f in fuzz/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
echo "== building ${names[*]} in $build"
if ! cmake --build "$build" -j "$jobs" --target "${names[@]/#/fuzz_}" >"$build/fuzz-build.log" 2>&1; then
  tail -40 "$build/fuzz-build.log"
  exit 1
fi

found=0
summary=()
for n in "${names[@]}"; do
  work=$build/fuzz-work/$n
  mkdir -p "$work/corpus" "$work/artifacts" "fuzz/crashes/$n"
  cp -n "fuzz/corpus/$n"/* "$work/corpus/" 2>/dev/null
  # fuzz/<name>.dict, when there is one: tokens of the format (libFuzzer's dictionary syntax).
  dict=()
  [ -f "fuzz/$n.dict" ] && dict=(-dict="fuzz/$n.dict")
  echo "== $n: ${seconds} s"
  "$build/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$')
  line="$n: ${execs:-?} executions, $(ls "$work/corpus" | wc -l) corpus inputs"
  findings=("$work"/artifacts/*)
  if [ -e "${findings[0]}" ]; then
    found=1
    for a in "${findings[@]}"; do
      cp "$a" "fuzz/crashes/$n/"
      line+=", FOUND $(basename "$a") (copied to fuzz/crashes/$n/)"
      rm "$a"
    done
    grep -E -m1 -A12 'ERROR: |runtime error|fuzz check failed|deadly signal|timeout' "$work/log"
    echo "   (whole log: $work/log)"
  fi
  echo "$line"
  summary+=("$line")
done
echo
echo "== make fuzz: ${seconds} s per harness"
printf '%s\n' "${summary[@]}"
exit "$found"
