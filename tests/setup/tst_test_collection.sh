#!/usr/bin/env bash
# The test helpers on a small project: a test file in a sub-folder of a test folder becomes a test,
# and one in a folder that nothing collects stops configure, naming the file.
#   tst_test_collection.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT
mkdir -p "$project/unit/nested" "$project/stray"
cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(collection LANGUAGES CXX)
enable_testing()
add_library(Qt6::Test INTERFACE IMPORTED)
add_library(anticoag_warnings INTERFACE)
include($source_dir/cmake/AnticoagTest.cmake)
add_subdirectory(unit)
anticoag_require_every_test_collected()
CMAKE
echo "anticoag_add_tests_in_folder()" >"$project/unit/CMakeLists.txt"
for test in unit/tst_top unit/nested/tst_nested; do
    echo "int main() { return 0; }" >"$project/$test.cpp"
done

failures=0
if ! output=$(cmake -S "$project" -B "$project/build" 2>&1); then
    echo "FAIL: configure without a stray test:"$'\n'"$output"
    failures=$((failures + 1))
else
    tests=$(cd "$project/build" && ctest -N)
    for name in tst_top tst_nested; do
        grep -q ": $name\$" <<<"$tests" || {
            echo "FAIL: $name is not a test:"$'\n'"$tests"
            failures=$((failures + 1))
        }
    done
fi

echo "int main() { return 0; }" >"$project/stray/tst_stray.cpp"
if output=$(cmake -S "$project" -B "$project/build" 2>&1); then
    echo "FAIL: configure passed with stray/tst_stray.cpp collected by nothing"
    failures=$((failures + 1))
elif ! grep -qF "$project/stray/tst_stray.cpp" <<<"$output"; then
    echo "FAIL: configure stopped without naming stray/tst_stray.cpp:"$'\n'"$output"
    failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "PASS"
exit $((failures > 0))
