#!/usr/bin/env bash
# The link check on a small project: a library or program that reaches Qt Gui or Widgets through
# what it links, publicly or privately, stops configure naming both; one that does not configures.
# (In a case, "~" separates CMake lines.) Then the real anticoag-rpc: the program loads no Qt Gui or Widgets.
#   tst_link_check.sh SOURCE_DIR ANTICOAG_RPC
set -uo pipefail
source_dir=$1
rpc=$2
project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT

# $1: the links of the project's library "calls" and of its program "tool" (CMake lines).
configure() {
    cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(linkcheck LANGUAGES CXX)
foreach(module Core Network Gui Widgets)
    add_library(Qt6::\${module} INTERFACE IMPORTED)
endforeach()
target_link_libraries(Qt6::Widgets INTERFACE Qt6::Gui)
include($source_dir/cmake/AnticoagLinkCheck.cmake)
file(WRITE \${CMAKE_BINARY_DIR}/empty.cpp "")
add_library(windows STATIC \${CMAKE_BINARY_DIR}/empty.cpp)
target_link_libraries(windows PUBLIC Qt6::Widgets)
add_library(plain STATIC \${CMAKE_BINARY_DIR}/empty.cpp)
target_link_libraries(plain PUBLIC Qt6::Core)
add_library(calls STATIC \${CMAKE_BINARY_DIR}/empty.cpp)
add_executable(tool \${CMAKE_BINARY_DIR}/empty.cpp)
$1
anticoag_forbid_qt_modules(TARGET calls MODULES Gui Widgets REASON "must link no Qt Gui or Widgets")
anticoag_forbid_qt_modules(TARGET tool MODULES Gui Widgets REASON "must link no Qt Gui or Widgets")
CMAKE
    rm -rf "$project/build"
    cmake -S "$project" -B "$project/build" 2>&1
}

failures=0
fail() {
    echo "FAIL: $1"$'\n'"$2"
    failures=$((failures + 1))
}

if ! output=$(configure "target_link_libraries(calls PUBLIC plain Qt6::Network)
target_link_libraries(tool PRIVATE calls)"); then
    fail "configure stopped with nothing reaching Qt Gui" "$output"
fi

while IFS='|' read -r case links expected; do
    if output=$(configure "${links//\~/$'\n'}"); then
        fail "configure passed: $case" "$output"
    elif ! grep -qF "$expected" <<<"$output"; then
        fail "configure stopped without \"$expected\": $case" "$output"
    fi
done <<'CASES'
a library reaching Widgets through another library|target_link_libraries(calls PUBLIC plain windows)|calls must link no Qt Gui or Widgets, but it reaches Qt6::Widgets
a library's private link to Gui|target_link_libraries(calls PRIVATE Qt6::Gui)|calls must link no Qt Gui or Widgets, but it reaches Qt6::Gui
a program reaching Widgets through a library it links|target_link_libraries(calls PRIVATE plain)~target_link_libraries(tool PRIVATE calls windows)|tool must link no Qt Gui or Widgets, but it reaches Qt6::Widgets
CASES

if ! loaded=$(ldd "$rpc" 2>&1); then
    fail "ldd cannot read $rpc" "$loaded"
elif grep -qiE 'Qt6(Widgets|Gui)' <<<"$loaded"; then
    fail "anticoag-rpc loads Qt Gui or Widgets" "$(grep -iE 'Qt6(Widgets|Gui)' <<<"$loaded")"
fi

[ $failures -eq 0 ] && echo "PASS"
exit $((failures > 0))
