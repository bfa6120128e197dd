#!/usr/bin/env bash
# scripts/run-tests exits with the suite's own status, with and without a PostgreSQL address
# given, over two tiny suites: one that passes and one that fails.
set -u
root=$1
fixtures=$2
rm -rf "$fixtures"
mkdir -p "$fixtures/passing" "$fixtures/failing"
echo 'add_test(passes /bin/true)' >"$fixtures/passing/CTestTestfile.cmake"
echo 'add_test(fails /bin/false)' >"$fixtures/failing/CTestTestfile.cmake"

status=0
check() {  # expected-status suite
  local rel
  rel=$(realpath --relative-to="$root" "$fixtures/$2")
  VANTRO_TEST_PG=postgresql://127.0.0.1:1/unused "$root/scripts/run-tests" "$rel" >"$fixtures/$2.log" 2>&1
  local got=$?
  if { [ "$1" = 0 ] && [ $got -ne 0 ]; } || { [ "$1" != 0 ] && [ $got -eq 0 ]; }; then
    echo "run-tests on the $2 suite exited $got; expected ${1/x/non-zero}"
    cat "$fixtures/$2.log"
    status=1
  fi
}
check 0 passing
check x failing
rm -rf "$fixtures"
exit $status
