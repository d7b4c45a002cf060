#!/usr/bin/env bash
# The shipped program carries none of the test doubles: no function or class
# that platform/doubles/doubles.h declares is defined in it.
#   no_doubles.sh PROGRAM DOUBLES_HEADER
set -u
program="${1:?usage: no_doubles.sh PROGRAM DOUBLES_HEADER}"
header="${2:?usage: no_doubles.sh PROGRAM DOUBLES_HEADER}"
names=$( { grep -oE '^[A-Za-z_][A-Za-z0-9_:<>, ]*[ *&]([A-Z][A-Za-z0-9_]*)\(' "$header" | sed -E 's/.*[ *&]([A-Za-z0-9_]+)\($/\1/'
           grep -oE '^class [A-Z][A-Za-z0-9_]*' "$header" | sed 's/^class //'; } | sort -u)
[ -n "$names" ] || { echo "no names found in $header"; exit 2; }
symbols=$(nm -C --defined-only "$program") || exit 2
found=0
for name in $names; do
  if grep -qE "plat::${name}(\(|::| |$)" <<<"$symbols"; then
    echo "$program defines plat::$name"
    found=1
  fi
done
exit $found
