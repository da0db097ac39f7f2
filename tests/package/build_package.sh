#!/bin/sh
# build_package.sh BINARY_DIR OUTPUT_DIR
# Builds the Debian package as `make package` does, into OUTPUT_DIR, which starts empty. Where the
# packaging tools are missing it exits 77 (skipped) and leaves the reason in OUTPUT_DIR/skipped, for the
# tests that read the package to skip with.
set -eu
binary=$1
output=$2
rm -rf "$output"
mkdir -p "$output"
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null; then
    reason="$tool is not installed (scripts/setup installs it)"
    echo "skipped: $reason"
    echo "$reason" >"$output/skipped"
    exit 77
  fi
done
cpack --config "$binary/CPackConfig.cmake" -B "$output"
