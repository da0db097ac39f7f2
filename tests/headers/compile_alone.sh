#!/bin/sh
# compile_alone.sh COMPILER INCLUDE-FLAGS-FILE SOURCE-DIR HEADER...
# Compiles a file that includes nothing but <HEADER>, for each HEADER, as a consumer would: -std=gnu++20,
# and only the include path leads to the header.
# Lists every header that fails and exits non-zero if any did.
set -u
compiler=$1
flags=$2
source=$3
shift 3

includes=""
while IFS= read -r dir; do
  [ -n "$dir" ] && includes="$includes -I$dir"
done < "$flags"

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
failed=0
for header in "$@"; do
  # shellcheck disable=SC2086 # one word per folder
  if ! printf '#include <%s>\n' "$header" |
      "$compiler" -std=gnu++20 -fsyntax-only -x c++ -I"$source" $includes - 2>"$errors"; then
    echo "FAILED: $header does not compile alone with $compiler -std=gnu++20:"
    head -n 20 "$errors"
    failed=$((failed + 1))
  fi
done
echo "$# headers, $failed failed, $compiler -std=gnu++20"
[ "$failed" -eq 0 ]
