#!/usr/bin/env bash
# Checks the logic of ./dev that no build exercises: which Debian packages it asks for, how it
# fetches the UI font, how it reads a benchmark report and how it checks the code format. Run by ctest (dev_script).
set -euo pipefail
source "$(dirname "$0")/../dev"
fail() { echo "dev_test: $*" >&2; exit 1; }

# Debian's npm only when no npm command is found.
[ "$(PATH=/nonexistent command_packages)" = npm ] || fail "no npm on PATH, but npm is not asked for"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\n' >"$fake/npm"
chmod +x "$fake/npm"
[ -z "$(PATH=$fake command_packages)" ] || fail "an npm on PATH, but Debian's is asked for as well"

# The UI font, from a stand-in npm and a pin of its own. The tools the fetch needs, without npm.
tools="$fake/tools"
mkdir -p "$tools"
for c in bash env sha256sum tar gzip mkdir dirname mv rm tail cat cp; do ln -s "$(command -v "$c")" "$tools/$c"; done
mkdir -p "$fake/pkg/package/400Regular"
printf 'not really a font\n' >"$fake/pkg/package/400Regular/Exo2_400Regular.ttf"
tar -czf "$fake/good.tgz" -C "$fake/pkg" package
printf 'other bytes\n' >"$fake/pkg/package/400Regular/Exo2_400Regular.ttf"
tar -czf "$fake/wrong-member.tgz" -C "$fake/pkg" package
sum() { sha256sum "$1" | cut -d' ' -f1; }
cat >"$fake/font.pin" <<PIN
package=@scope/some-font
version=1.2.3
tarball_sha256=$(sum "$fake/good.tgz")
member=package/400Regular/Exo2_400Regular.ttf
font_sha256=$(printf 'not really a font\n' | sha256sum | cut -d' ' -f1)
PIN
# npm pack, as far as the fetch uses it: the tarball it is given in $FAKE_TGZ, under npm's name.
mkdir -p "$fake/npm-bin"
cat >"$fake/npm-bin/npm" <<'NPM'
#!/bin/bash
echo "$*" >>"$FAKE_NPM_LOG"
[ "$1" = pack ] && [ "$2" = @scope/some-font@1.2.3 ] || exit 1
[ -n "$FAKE_TGZ" ] || exit 1
cp "$FAKE_TGZ" scope-some-font-1.2.3.tgz && echo scope-some-font-1.2.3.tgz
NPM
chmod +x "$fake/npm-bin/npm"
export FAKE_NPM_LOG="$fake/npm.log" KORVAN_FONT_PIN="$fake/font.pin"
font="$fake/fonts/Exo2-Regular.ttf"
fetch() { # PATH for the fetch; prints what the fetch wrote on standard error
  PATH=$1 fetch_font "$font" 2>"$fake/err" >/dev/null
}
fetched_right() { [ "$(cat "$font")" = "not really a font" ] && [ ! -e "$font.part" ]; }

# No npm: one line that says it is needed, and no font.
if fetch "$tools"; then fail "the font was fetched without npm"; fi
[ "$(cat "$fake/err")" = "[font] npm is needed to fetch @scope/some-font@1.2.3" ] || fail "no-npm line: $(cat "$fake/err")"
[ ! -e "$font" ] || fail "a font file without a fetch"
# A tarball whose checksum differs is refused.
if FAKE_TGZ="$fake/wrong-member.tgz" fetch "$fake/npm-bin:$tools"; then fail "a tarball off its pin was taken"; fi
grep -q "could not fetch @scope/some-font@1.2.3" "$fake/err" || fail "wrong-tarball line: $(cat "$fake/err")"
[ ! -e "$font" ] || fail "a font file from a tarball off its pin"
# The pinned tarball gives the font.
FAKE_TGZ="$fake/good.tgz" fetch "$fake/npm-bin:$tools" || fail "the pinned tarball was refused: $(cat "$fake/err")"
fetched_right || fail "the fetched font is not the pinned one"
# A font that matches its pin is kept, and npm is not asked again.
: >"$FAKE_NPM_LOG"
fetch "$tools" || fail "a matching font was not accepted"
[ ! -s "$FAKE_NPM_LOG" ] || fail "npm asked although the font matches"
# A font that differs is replaced from the tarball kept beside it, without npm.
printf 'damaged' >"$font"
fetch "$tools" || fail "a damaged font was not replaced from the kept tarball: $(cat "$fake/err")"
fetched_right || fail "the replaced font is not the pinned one"
# A kept tarball whose font member differs from the pin: refused, nothing left behind.
rm -f "$font"
cp "$fake/wrong-member.tgz" "$fake/fonts/npm/scope-some-font-1.2.3.tgz"
sed -i "s/^tarball_sha256=.*/tarball_sha256=$(sum "$fake/wrong-member.tgz")/" "$fake/font.pin"
if fetch "$tools"; then fail "a font off its pin was taken"; fi
[ "$(cat "$fake/err")" = "[font] package/400Regular/Exo2_400Regular.ttf in scope-some-font-1.2.3.tgz does not match its checksum" ] ||
  fail "wrong-member line: $(cat "$fake/err")"
[ ! -e "$font" ] && [ ! -e "$font.part" ] || fail "a font file off its pin was left"
unset KORVAN_FONT_PIN

# A report with an errored benchmark fails and names it; a clean one passes.
cat >"$fake/bad.json" <<'JSON'
{"benchmarks": [
  {"name": "BM_Good", "run_type": "iteration", "real_time": 1.0},
  {"name": "BM_ParseSave", "run_type": "iteration", "error_occurred": true,
   "error_message": "broken fixture"}
]}
JSON
if out=$(bench_errors "$fake/bad.json" 2>&1); then fail "an errored benchmark passes"; fi
[ "$out" = "[dev] benchmark BM_ParseSave failed: broken fixture" ] || fail "unexpected report: $out"
printf '{"benchmarks": [{"name": "BM_Good", "real_time": 1.0}]}\n' >"$fake/good.json"
bench_errors "$fake/good.json" || fail "a clean report fails"
# The format check: a file off the tree's format fails the run and is named; a formatted one passes.
tree="$fake/tree"
mkdir -p "$tree/core" "$tree/app"
cp "$(dirname "$0")/../.clang-format" "$tree/.clang-format"
printf 'int x = 1;\n' >"$tree/core/good.cpp"
(ROOT=$tree check_format >/dev/null 2>&1) || fail "a formatted tree fails the format check"
printf 'int  x  =  1 ;\n' >"$tree/app/bad.h"
if out=$(ROOT=$tree check_format 2>&1); then fail "a file off the format passes"; fi
[[ "$out" == *"app/bad.h"* ]] || fail "the format check does not name the file: $out"
echo "dev_test: ok"
