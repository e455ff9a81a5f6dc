#!/usr/bin/env bash
# check-format.sh CLANG_FORMAT: fails, naming the files, when a C++ file of
# the repository differs from what the repository's .clang-format makes of it.
# One clang-format run reads every file, which is many times quicker than one
# run a file.
set -euo pipefail
clang_format=$1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t listed < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t listed < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
files=()
for file in "${listed[@]}"; do
    [ -f "$file" ] && files+=("$file")
done
status=0
report=$("$clang_format" --style=file --dry-run -Werror "${files[@]}" 2>&1 >/dev/null) || status=$?
if [ $status -ne 0 ]; then
    mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<< "$report" | sort -u)
    if [ ${#unformatted[@]} -eq 0 ]; then
        echo "clang-format failed: $report" >&2
        exit 1
    fi
    echo "not formatted with clang-format: ${unformatted[*]}" >&2
    echo "fix with: clang-format -i ${unformatted[*]}" >&2
    exit 1
fi
echo "${#files[@]} files formatted"
