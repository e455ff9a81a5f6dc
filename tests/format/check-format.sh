#!/usr/bin/env bash
# check-format.sh CLANG_FORMAT: fails, naming the files, when a C++ file of
# the repository differs from what the repository's .clang-format makes of it.
set -euo pipefail
clang_format=$1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
unformatted=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    if ! "$clang_format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "not formatted with clang-format: ${unformatted[*]}" >&2
    echo "fix with: clang-format -i ${unformatted[*]}" >&2
    exit 1
fi
echo "${#files[@]} files formatted"
