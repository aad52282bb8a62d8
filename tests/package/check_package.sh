#!/usr/bin/env bash
# Makes the Debian package from the build directory given, checks it against Debian's policy
# with lintian (any error or warning fails), unpacks it with dpkg-deb into a scratch directory
# and checks what a user gets: the program runs and tells its version, and the manual page, the
# changelog, the README and the copyright file are where Debian puts them.
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  exit 1
}
package=$(ls "$scratch"/out/quorlane_*.deb)
command -v lintian >/dev/null || { echo "lintian is missing: install the package lintian"; exit 1; }
if ! lintian --fail-on error,warning "$package" >"$scratch/lintian.log" 2>&1; then
  grep -v 'running with root privileges' "$scratch/lintian.log"  # its note, not a finding
  echo "lintian found errors or warnings in the package"
  exit 1
fi
dpkg-deb -x "$package" "$scratch/root"
[ "$(dpkg-deb -f "$package" Package)" = quorlane ]
[ "$(dpkg-deb -f "$package" Version)" = "$version" ]
for file in usr/share/man/man1/quorlane.1.gz usr/share/doc/quorlane/changelog.gz \
            usr/share/doc/quorlane/README.md usr/share/doc/quorlane/copyright; do
  [ -s "$scratch/root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
shown=$("$scratch/root/usr/bin/quorlane" --version)
[ "$shown" = "quorlane $version" ] || { echo "--version said: $shown"; exit 1; }
echo "package $(basename "$package") passes lintian, unpacks and runs"
