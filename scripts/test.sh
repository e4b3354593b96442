#!/bin/sh
# Builds everything with warnings as errors and runs every test headless; makes the Debian
# package and starts the unpacked program; cross-builds the core for Windows and runs its
# tests under Wine; then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for a short time. Every stage tells its time
# ("== <stage> <seconds> s"), and a table of them ends the run.
set -e
cd "$(dirname "$0")/.."
JOBS="$(nproc 2>/dev/null || echo 2)"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTEST_FUNCTION_TIMEOUT=120000

STAGES=""
STARTED_ALL="$(date +%s)"
# stage NAME COMMAND...: runs the command (the run stops at its failure, set -e) and tells its time.
stage() {
  name="$1"; shift
  echo "== $name"
  started="$(date +%s)"
  "$@"
  seconds=$(( $(date +%s) - started ))
  echo "== $name $seconds s"
  STAGES="$STAGES$(printf '%-48s %6s s' "$name" "$seconds")
"
}

build_and_test() {
  cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Release -DZORVI_WERROR=ON
  cmake --build build/test -j "$JOBS"
}

# At -O1, as AddressSanitizer's authors advise: about twice as fast as -O0, with every check.
sanitize_build() {
  cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DZORVI_WERROR=ON -DZORVI_SANITIZE=ON -DZORVI_BUILD_BENCH=OFF
  cmake --build build/sanitize -j "$JOBS"
}

# The plain pass alone runs the voices and the program folder (shell scripts and recordings)
# and the served page's tests (chromium running our page); the hall server they talk to runs
# under the sanitizers in its own tests and the soak.
sanitize_test() {
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0" \
  ZORVI_KILL_ROUNDS=60 \
  ctest --test-dir build/sanitize --output-on-failure -j "$JOBS" \
      -E '^(voices_build|program_folder_prepare|served_page_tests|phone_tickets_tests)$'
}

stage "install packages" ./scripts/install-deps.sh
stage "build (Release)" build_and_test
stage "test (Release)" ctest --test-dir build/test --output-on-failure -j "$JOBS"
stage "Debian package: build, unpack, validate, start" ./scripts/test-package.sh build/test
stage "Windows: cross-build, tests under Wine" ./scripts/test-windows.sh
stage "build (sanitizers)" sanitize_build
stage "test (sanitizers)" sanitize_test
stage "fuzzers" ./scripts/fuzz.sh "${ZORVI_FUZZ_SECONDS:-15}"

echo "== stages"
printf '%s' "$STAGES"
printf '%-48s %6s s\n' "all" "$(( $(date +%s) - STARTED_ALL ))"
