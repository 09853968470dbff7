#!/usr/bin/env bash
# Compiler and linker launcher for the build that checks each file alone (brasshold.sh): a compile
# only parses and checks its file (-fsyntax-only) and leaves an empty object behind, a link only
# leaves an empty output; precompiled headers are built for real, as every file reuses them.
set -euo pipefail
out=""; prev=""; header=0
for arg in "$@"; do
    [[ "$prev" == "-o" ]] && out=$arg
    [[ "$prev" == "-x" && "$arg" == "c++-header" ]] && header=1
    prev=$arg
done
if [[ "${SYNTAX_ONLY_LINK:-0}" == 1 ]]; then
    : > "$out"
    exit 0
fi
if [[ $header == 1 ]]; then
    exec "$@"
fi
"$@" -fsyntax-only
[[ -n "$out" ]] && : > "$out"
exit 0
