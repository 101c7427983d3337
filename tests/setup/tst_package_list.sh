#!/usr/bin/env bash
# scripts/check-packages on this build: the real list passes; a list without a package the build
# used fails and names it, as does a README whose table lacks one, or a build that used a file no
# package installed. Skipped (77) where dpkg or apt-cache is absent.
#   tst_package_list.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build=$2
check=$source_dir/scripts/check-packages
list=$source_dir/scripts/packages.txt
readme=$source_dir/README.md
if ! command -v dpkg >/dev/null || ! command -v apt-cache >/dev/null; then
    echo "SKIP: no dpkg or apt-cache here"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
# expect_failure CASE EXPECTED-LINE CHECK-ARGUMENTS...
expect_failure() {
    local name=$1 expected=$2 output
    shift 2
    if output=$("$check" "$@" 2>&1); then
        fail "$name: the check passed"
    elif ! grep -qF -- "$expected" <<<"$output"; then
        fail "$name: no line \"$expected\" in:"$'\n'"$output"
    fi
}

if ! output=$("$check" "$build" 2>&1); then
    fail "the real list:"$'\n'"$output"
fi

# package left out of the list | how the build uses it
while read -r package use; do
    grep -vx "$package" "$list" >"$work/list"
    expect_failure "without $package ($use)" "  $package (the build used its " "$build" "$work/list"
done <<'CASES'
libqt6opengl6-dev  the CMake package Qt Charts' package requires
libsodium-dev      a pkg-config module
libsqlite3-dev     a library found by CMake's own find module
ninja-build        the build program
CASES

grep -v '^| libsodium-dev |' "$readme" >"$work/README.md"
expect_failure "README without libsodium-dev" "missing from the table: libsodium-dev" "$build" "$list" \
    "$work/README.md"

mkdir -p "$work/unowned/build" "$work/unowned/Stray"
touch "$work/unowned/Stray/StrayConfig.cmake"
echo "Stray_DIR:PATH=$work/unowned/Stray" >"$work/unowned/build/CMakeCache.txt"
expect_failure "a CMake package from no Debian package" "  $work/unowned/Stray/StrayConfig.cmake" \
    "$work/unowned/build"

[ $failures -eq 0 ] && echo "PASS"
exit $((failures > 0))
