#!/usr/bin/env bash
# The start-up text as a non-terminal stdout receives it, for three command
# lines.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'key Enter\nkey Esc\n' >"$dir/script"

expect() {
  local expected=$1
  shift
  local actual
  actual=$(MOZAIQ_INPUT="$dir/script" "$bin" "$@" </dev/null; printf x)
  if [ "$actual" != "${expected}x" ]; then
    echo "command line: $*" >&2
    diff <(printf '%s' "$expected") <(printf '%s' "${actual%x}") >&2 || true
    exit 1
  fi
}

head=$'MOZAIQ v0.09\n\nInitializing...\nMouse found and initialized\n'
tail=$'\n\nPress Any Key to Begin.\n'
expect "${head}Allocating Map Memory... 16384${tail}"
expect "${head}Allocating Map Memory... 100${tail}" 100.9
expect "${head}Memory request too large...  Defaulting to 64738!
Allocating Map Memory... 64738${tail}" 64739
expect "${head}Allocating Map Memory... 16384${tail}" -5

# --help and --version alone: their text, status 0, no window, no prompt.
for option in --help --version; do
  out=$(env -u MOZAIQ_INPUT -u DISPLAY -u WAYLAND_DISPLAY "$bin" "$option" </dev/null 2>&1) || {
    echo "$option: exit status $?" >&2
    exit 1
  }
  case "$option:$out" in
    "--help:Usage: mozaiq "* | "--version:mozaiq 0.09") ;;
    *) echo "$option printed: $out" >&2; exit 1 ;;
  esac
done

# Without a display the run ends before the title screen's wait, saying why.
status=0
env -u MOZAIQ_INPUT -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
  "$bin" </dev/null >"$dir/out" 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || { echo "no display: exit status $status" >&2; exit 1; }
diff <(printf '%s\n' "${head}Allocating Map Memory... 16384") "$dir/out" >&2 ||
  { echo "no display: the start-up text is not the above" >&2; exit 1; }
grep -q '^mozaiq: cannot open a window: no display' "$dir/err" || { cat "$dir/err" >&2; exit 1; }
grep -q '^mozaiq: hint: .*MOZAIQ_INPUT' "$dir/err" || { cat "$dir/err" >&2; exit 1; }
