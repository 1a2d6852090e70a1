#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program writes nothing: while it starts, opens a story, turns its pages, plays its
# narration and quits, no file is created, changed, renamed or removed anywhere, except the
# single-instance lock in the user's runtime folder. Every file system call that could write
# is traced (strace), and the story folder and the home folder are compared before and after.
# Argument: the built program.
source "$(dirname "${BASH_SOURCE[0]}")/../hostile/session.sh"

command -v strace >/dev/null || fail "strace is needed (Debian package strace)"

start_xvfb 1024x768x24
install_program
python3 - "$PROG/stories/trois" <<'PY' || fail "cannot write the story"
import math, os, struct, sys, wave
folder = sys.argv[1]
os.makedirs(folder)
def bmp(path, w, h, rgb):
    row = bytes([rgb[2], rgb[1], rgb[0]]) * w
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * h
    with open(os.path.join(folder, path), "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0))
        f.write(pixels)
bmp("cover.bmp", 80, 80, (200, 200, 0))
lines = ["[TITLE]", "Trois pages", "[COMMENT]", "Pour voir ce qui s'ecrit.", "",
         "[PICTURE]", "cover.bmp", "[PAGECOUNT]", "3", ""]
for n, rgb in enumerate([(200, 30, 30), (30, 200, 30), (30, 30, 200)], 1):
    bmp("p%d.bmp" % n, 800, 600, rgb)
    with wave.open(os.path.join(folder, "p%d.wav" % n), "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.12)))
                               for i in range(4410)))
    lines += ["[ITEM_%d]" % n, "p%d.bmp" % n, "p%d.wav" % n, "0", "Page %d" % n, "", ""]
with open(os.path.join(folder, "trois.KRN"), "wb") as f:
    f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
PY

# Every file's path, type, size, mode and modification time below a folder.
manifest() { find "$1" -printf '%p %y %s %m %T@\n' | LC_ALL=C sort; }
manifest "$PROG" >"$WORK/prog.before"
manifest "$WORK/home" >"$WORK/home.before"

TRACE=$WORK/trace
run_program traced strace -f -qq -o "$TRACE" -e trace=open,openat,openat2,creat,truncate,ftruncate,mkdir,mkdirat,rmdir,unlink,unlinkat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,mknod,mknodat,chmod,fchmodat,chown,fchownat,lchown,utime,utimes,utimensat,futimesat,setxattr,lsetxattr,removexattr,lremovexattr
PID=$LAST_PID
wait_main_window "$PID" 180
key_to "$MAIN" shift+Tab space
VIEWER=$(wait_window Form2 60) || exit 1
wait_pixel 512 300 200,30,30 60 "page 1"
turn_to_pixel "$VIEWER" 512 300 30,200,30 60 "page 2"
turn_to_pixel "$VIEWER" 512 300 30,30,200 60 "page 3"
key_to "$VIEWER" space Escape
wait_window_gone "$VIEWER" 30
quit_and_check "$PID" Tab

# Calls that create or change something: a file opened for writing, creating or truncating,
# and every call that makes, removes, renames or changes a file system entry.
# A call that failed changed nothing (Qt's mkdir of the runtime folder that exists already).
writes=$(grep -v -E '= -1 E[A-Z]+ ' "$TRACE" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|^[0-9]+ +(creat|truncate|ftruncate|mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|mknod|mknodat|chmod|fchmodat|chown|fchownat|lchown|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\(' || true)
# Allowed: the single-instance lock, which lives in the runtime folder; /dev/null, where
# the test sends SDL's disk audio driver instead of a sound card; and the X server's
# shared-memory segments, which are not files of the user's.
lock="$RUNTIME/Application%20d%E9j%E0%20en%20cours%20d%27execution.lock"
unexpected=$(grep -v -F -e "\"$lock\"" -e '"/dev/null"' <<<"$writes" | grep -v -E '"/dev/shm/' || true)
# Qt's own caches (fontconfig's font cache, Qt's shader and pipeline caches) are written
# below XDG_CACHE_HOME by the libraries on their own, not by the program: they are reported,
# not refused.
qt_caches=$(grep -F "\"$WORK/home/.cache/" <<<"$unexpected" || true)
[ -n "$qt_caches" ] && { echo "note: Qt and fontconfig wrote their caches:"; echo "$qt_caches"; }
unexpected=$(grep -v -F "\"$WORK/home/.cache/" <<<"$unexpected" || true)
[ -z "$unexpected" ] || fail "the program wrote:"$'\n'"$unexpected"
grep -q -F "\"$lock\"" <<<"$writes" || fail "the trace never saw the single-instance lock"

manifest "$PROG" >"$WORK/prog.after"
diff "$WORK/prog.before" "$WORK/prog.after" || fail "the program folder changed"
manifest "$WORK/home" | grep -v -F "$WORK/home/.cache" >"$WORK/home.after"
grep -v -F "$WORK/home/.cache" "$WORK/home.before" | diff - "$WORK/home.after" ||
  fail "the home folder changed"
echo "no-write: passed"
