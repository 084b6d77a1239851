#!/usr/bin/env bash
# Puts the UI font where the build embeds it: the npm package pinned in font.pin, fetched once with
# `npm pack` (the tarball is kept beside the font, in npm/), checked by sha256 (tarball and font
# file). Used by ./dev and by the CMake configure alike.
#   fetch_font.sh [font file]   default: .cache/fonts/Exo2-Regular.ttf in the checkout
# KORVAN_FONT_PIN names another pin file (the check of ./dev uses its own). Exit status 0 when the
# font file matches its pin; otherwise 1, with one line on standard error saying why.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
pin=${KORVAN_FONT_PIN:-$here/font.pin}
font=${1:-$(cd "$here/../.." && pwd)/.cache/fonts/Exo2-Regular.ttf}
fail() { echo "[font] $*" >&2; exit 1; }

[ -f "$pin" ] || fail "no pin file $pin"
package="" version="" tarball_sha256="" member="" font_sha256=""
while IFS='=' read -r k v; do
  case "$k" in package|version|tarball_sha256|member|font_sha256) printf -v "$k" '%s' "$v" ;; esac
done < "$pin"
[ -n "$package" ] && [ -n "$version" ] && [ -n "$tarball_sha256" ] && [ -n "$member" ] && [ -n "$font_sha256" ] ||
  fail "$pin lacks one of package, version, tarball_sha256, member, font_sha256"

matches() { # sha256 file
  [ -f "$2" ] && echo "$1  $2" | sha256sum --check --status 2>/dev/null
}

matches "$font_sha256" "$font" && exit 0
dir=$(dirname "$font")
mkdir -p "$dir/npm"
tgz="${package#@}"
tgz="${tgz//\//-}-$version.tgz"  # the name npm pack gives: @scope/name -> scope-name-version.tgz
if ! matches "$tarball_sha256" "$dir/npm/$tgz"; then
  command -v npm >/dev/null || fail "npm is needed to fetch $package@$version"
  tgz=$(cd "$dir/npm" && npm pack "$package@$version" --silent 2>/dev/null | tail -n 1) || tgz=""
  [ -n "$tgz" ] && matches "$tarball_sha256" "$dir/npm/$tgz" ||
    fail "could not fetch $package@$version with npm, or its checksum differs"
fi
if ! tar -xzf "$dir/npm/$tgz" -O "$member" > "$font.part" 2>/dev/null || ! matches "$font_sha256" "$font.part"; then
  rm -f "$font.part"
  fail "$member in $tgz does not match its checksum"
fi
mv "$font.part" "$font"
echo "[font] UI font fetched: $package@$version"
