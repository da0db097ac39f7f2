#!/bin/sh
# build_package.sh BINARY_DIR OUTPUT_DIR
# Builds the Debian package as `make package` does, into OUTPUT_DIR, which starts empty. Exits 77 (skipped)
# where the packaging tools are missing.
set -eu
binary=$1
output=$2
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done
rm -rf "$output"
cpack --config "$binary/CPackConfig.cmake" -B "$output"
