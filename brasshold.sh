#!/usr/bin/env bash
# Brasshold build helper: installs missing Debian packages, builds, plays or tests.
#   ./brasshold.sh play [game options]   build (Release) and start the game
#   ./brasshold.sh test                  build and run the tests, then again with ASan + UBSan
#   ./brasshold.sh build                 build only (Release, into build/)
#   ./brasshold.sh alone                 check that every source file compiles on its own
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}   # JOBS=4 ./brasshold.sh test: fewer parallel jobs

install_packages() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < "$ROOT/tools/debian-packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {   # dir, build type, extra cmake args...
    local dir=$1 type=$2; shift 2
    cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE="$type" "$@" > /dev/null
    cmake --build "$ROOT/$dir" -j "$JOBS"
}

# The builds compile several files to a unit, where a file may lean on an include of the file before
# it. This one checks every file of src/ and tests/ on its own, syntax only (no code, no links), into
# build-alone/.
check_alone() {
    local launcher="$ROOT/tools/syntax-only.sh"
    cmake -S "$ROOT" -B "$ROOT/build-alone" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
        -DBRASSHOLD_UNITY=OFF -DBRASSHOLD_TESTS=ON -DBRASSHOLD_BENCH=OFF \
        -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
        "-DCMAKE_CXX_LINKER_LAUNCHER=env;SYNTAX_ONLY_LINK=1;$launcher" > /dev/null
    cmake --build "$ROOT/build-alone" -j "$JOBS"
}

cmd=${1:-}
[[ $# -gt 0 ]] && shift
case "$cmd" in
    build)
        install_packages
        configure_and_build build Release
        ;;
    play)
        install_packages
        configure_and_build build Release
        exec "$ROOT/build/brasshold" "$@"
        ;;
    test)
        install_packages
        configure_and_build build Release
        (cd build && ctest --output-on-failure -j "$JOBS")
        # Sanitizer build in a folder of its own: light optimisation and line tables only, which keeps
        # it quick to build on a small machine; benchmarks are not part of it.
        configure_and_build build-asan Debug -DBRASSHOLD_SANITIZE=ON -DBRASSHOLD_BENCH=OFF \
            "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
        (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            LSAN_OPTIONS="suppressions=$ROOT/tools/lsan-suppressions.txt" \
            ctest --output-on-failure -j "$JOBS")
        ;;
    alone)
        install_packages
        check_alone
        ;;
    *)
        echo "usage: $0 play|test|build|alone" >&2
        exit 2
        ;;
esac
