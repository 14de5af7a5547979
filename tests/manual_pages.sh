#!/usr/bin/env bash
# The five manual pages render without a warning, every program and preview
# tool answers --help and --version alone (status 0, text on standard output,
# no window, no prompt), and the install puts programs and pages in place:
# the programs and tools it installs are all that the build's bin folder holds,
# and make install takes PREFIX and DESTDIR.
# Usage: manual_pages.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1
build=$2
command -v man >/dev/null || { echo "skipped: man is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

pages=(editor/mozaiq.1 karvel/karvel.1 quadtone/quadtone.1
  karvel/tools/karvel-preview.1 quadtone/tools/quadtone-preview.1)
for page in "${pages[@]}"; do
  warnings=$(MANWIDTH=80 man --warnings -l "$src/$page" 2>&1 >"$work/page.txt")
  [ -z "$warnings" ] || fail "$page: $warnings"
  name=$(basename "$page" .1)
  grep -q "^NAME" "$work/page.txt" && grep -q "$name" "$work/page.txt" ||
    fail "$page: no NAME section naming $name"
  for section in SYNOPSIS DESCRIPTION "EXIT STATUS" ENVIRONMENT EXAMPLES; do
    grep -q "^$section" "$work/page.txt" || fail "$page: no $section section"
  done
done

declare -A versions=([mozaiq]="mozaiq 0.09" [karvel]="karvel 1" [quadtone]="quadtone 2.14"
  [karvel-preview]="karvel-preview 1" [quadtone-preview]="quadtone-preview 2.14")
for program in "${!versions[@]}"; do
  bin="$build/bin/$program"
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u MOZAIQ_INPUT -u QUADTONE_INPUT \
    "$bin" --help </dev/null >help.txt 2>err.txt) || fail "$program --help: status $?"
  head -n 1 "$work/help.txt" | grep -q "^Usage: $program " || fail "$program --help: $(head -n 1 "$work/help.txt")"
  [ -s "$work/err.txt" ] && fail "$program --help wrote to standard error: $(cat "$work/err.txt")"
  version=$(cd "$work" && env -u DISPLAY "$bin" --version </dev/null 2>&1) ||
    fail "$program --version: status $?"
  [ "$version" = "${versions[$program]}" ] || fail "$program --version: $version"
done
[ -z "$(ls -A "$work" | grep -v -e help.txt -e err.txt -e page.txt)" ] || fail "files left: $(ls "$work")"

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
for program in "${!versions[@]}"; do
  [ -x "$work/prefix/bin/$program" ] || fail "not installed: bin/$program"
  [ -f "$work/prefix/share/man/man1/$program.1" ] || fail "not installed: share/man/man1/$program.1"
done
installed=$(ls "$work/prefix/bin")
[ "$(ls "$build/bin")" = "$installed" ] ||
  fail "$build/bin holds more than the install: $(ls "$build/bin" | tr '\n' ' ')"
[ -f "$work/prefix/lib/tiletools/pc_window.so" ] || fail "not installed: lib/tiletools/pc_window.so"
MANPATH="$work/prefix/share/man" man -w quadtone >/dev/null 2>&1 || fail "man does not find quadtone"

# make install takes PREFIX and DESTDIR (the build itself is left as it is).
make -s -C "$src" -o build install BUILD="$build" PREFIX=/opt/tiletools DESTDIR="$work/stage" \
  >/dev/null || fail "make install PREFIX DESTDIR failed"
for file in bin/karvel bin/quadtone bin/mozaiq share/man/man1/karvel.1 lib/tiletools/pc_window.so; do
  [ -e "$work/stage/opt/tiletools/$file" ] || fail "make install: no $file under DESTDIR/PREFIX"
done

[ "$failures" -eq 0 ] || exit 1
echo "manual pages and --help/--version: all good"
