#!/usr/bin/env bash
# Builds the Debian package with debhelper (debian/) and prints its path on the last line.
#
#   bash tools/package.sh [FOLDER]
#
# The package is built from a copy of the files the program's build reads, in FOLDER (build-deb/
# by default), because dpkg-buildpackage writes its results beside the source folder and its
# working files into debian/: the source tree stays as it was. FOLDER then holds
# hoverdrift_<version>_<arch>.deb, the .changes and .buildinfo files, the copy and build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
hoverdrift_ensure_packages $HOVERDRIFT_RUN_PACKAGES $HOVERDRIFT_PACKAGE_BUILD_PACKAGES

out=${1:-build-deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# One version: the project's, which debian/changelog must state too.
version=$(dpkg-parsechangelog -S Version)
project_version=$(sed -n 's/^project(hoverdrift VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$project_version" ]; then
  echo "debian/changelog is at $version but CMakeLists.txt at $project_version: add a changelog entry" >&2
  exit 1
fi

src="$out/hoverdrift-$version"
rm -rf "$src"
rm -f "$out"/hoverdrift_* "$out"/hoverdrift-dbgsym_*
mkdir -p "$src"
cp -a CMakeLists.txt cmake data debian src tools "$src/"

if ! (cd "$src" && dpkg-buildpackage --build=binary --no-sign -J) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
echo "$out/hoverdrift_${version}_$(dpkg --print-architecture).deb"
