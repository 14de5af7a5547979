#!/usr/bin/env bash
# The built programs at the limits of files: the preview tools refuse a huge
# (sparse) input before they read it, the converters do not wait on a FIFO,
# and no program is killed by SIGXFSZ when its standard output reaches the
# file-size limit.
# Usage: file_limits.sh BIN_DIR
set -uo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# 50 GB of holes, and memory for the programs limited to 256 MiB (not for
# a sanitizer build, whose shadow memory needs more address space).
truncate -s 50G huge.bin
memory_limit=262144
ldd "$bin/karvel-preview" | grep -q 'libasan' && memory_limit=unlimited
head -c 2048 /dev/zero >map.bin
head -c 32 /dev/zero >set.bin
head -c 32 /dev/zero >col.bin
check_refused() {
  local name=$1 status=$2 err=$3 file=$4
  [ "$status" -eq 1 ] || fail "$name: status $status on a 50 GB input"
  grep -q "$file: cannot read: larger than 65536 bytes" "$err" || fail "$name: $(cat "$err")"
}
(ulimit -v $memory_limit; "$bin/karvel-preview" map.bin huge.bin col.bin out.ppm) 2>err.txt
check_refused karvel-preview $? err.txt huge.bin
(ulimit -v $memory_limit; "$bin/quadtone-preview" huge.bin map.bin 32 8 out.png) 2>err.txt
check_refused quadtone-preview $? err.txt huge.bin

# A picture named by a FIFO that nothing writes to ends the run at once.
mkfifo pipe.gif
echo "pipe.gif . 1 . ." | timeout 10 "$bin/karvel" >out.txt 2>err.txt
status=$?
[ "$status" -eq 1 ] || fail "karvel on a FIFO: status $status: $(cat err.txt)"
timeout 10 "$bin/quadtone" n b pipe.gif tiles.bin map.bin </dev/null >out.txt 2>err.txt
status=$?
[ "$status" -eq 1 ] || fail "quadtone on a FIFO: status $status: $(cat err.txt)"

# Standard output to a file that may not grow at all.
(ulimit -f 0; echo "nothing . . ." | "$bin/karvel" >out.txt 2>err.txt)
status=$?
[ "$status" -ne 153 ] || fail "karvel was killed by SIGXFSZ"
[ "$status" -eq 1 ] || fail "karvel: status $status with no room for its output"
printf 'key Enter\nkey Esc\n' >run.txt
(ulimit -f 0; MOZAIQ_INPUT=run.txt "$bin/mozaiq" >out.txt 2>err.txt)
status=$?
[ "$status" -ne 153 ] || fail "mozaiq was killed by SIGXFSZ"
[ "$status" -eq 0 ] || fail "mozaiq: status $status: $(cat err.txt)"
(ulimit -f 0; QUADTONE_INPUT=run.txt "$bin/quadtone" >out.txt 2>err.txt)
status=$?
[ "$status" -ne 153 ] || fail "quadtone was killed by SIGXFSZ"

[ "$failures" -eq 0 ] || exit 1
echo "huge inputs and FIFOs are refused and a full standard output kills nothing"
