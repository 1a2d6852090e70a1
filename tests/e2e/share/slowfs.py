#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A read-only view of a folder through FUSE, with a delay on every call, as a school's share.

    slowfs.py SOURCE MOUNTPOINT DELAY_MS STATS_FILE

Every call the kernel makes (looking an entry up, opening and closing a folder or a file,
listing, reading, closing) waits DELAY_MS milliseconds before it is served, as a network round
trip would. Calls are served concurrently: one thread per call in flight, as a server answers
several clients. Folders are listed with the kind of each entry, as SMB and NFS list them. On
Every call served is counted; the count is kept up to date in STATS_FILE (within 20 ms).
Runs in the foreground until unmounted.
"""
import errno
import os
import stat
import sys
import threading
import time

from fusepy import FUSE, FuseOSError, Operations


class SlowView(Operations):
    def __init__(self, source, delay, stats):
        self.source = source
        self.delay = delay
        self.stats = stats
        self.calls = 0
        self.counting = threading.Lock()
        threading.Thread(target=self.write_stats, daemon=True).start()

    def __call__(self, op, *args):
        with self.counting:
            self.calls += 1
        time.sleep(self.delay)
        return super().__call__(op, *args)

    def write_stats(self):
        written = None
        while True:
            calls = self.calls
            if calls != written:
                with open(self.stats + ".new", "w") as out:
                    out.write("%d\n" % calls)
                os.replace(self.stats + ".new", self.stats)
                written = calls
            time.sleep(0.02)

    def real(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    def getattr(self, path, fh=None):
        try:
            st = os.lstat(self.real(path))
        except OSError as error:
            raise FuseOSError(error.errno)
        keys = ("st_mode", "st_nlink", "st_size", "st_uid", "st_gid", "st_atime", "st_mtime",
                "st_ctime", "st_ino")
        return {key: getattr(st, key) for key in keys}

    def access(self, path, mode):
        if not os.access(self.real(path), mode):
            raise FuseOSError(errno.EACCES)

    def readlink(self, path):
        return os.readlink(self.real(path))

    def opendir(self, path):
        if not os.path.isdir(self.real(path)):
            raise FuseOSError(errno.ENOTDIR)
        return 0

    def releasedir(self, path, fh):
        return 0

    def readdir(self, path, fh):
        entries = [(".", {"st_mode": stat.S_IFDIR}, 0), ("..", {"st_mode": stat.S_IFDIR}, 0)]
        with os.scandir(self.real(path)) as listing:
            for entry in listing:
                kind = stat.S_IFMT(entry.stat(follow_symlinks=False).st_mode)
                entries.append((entry.name, {"st_mode": kind}, 0))
        return entries

    def statfs(self, path):
        st = os.statvfs(self.real(path))
        keys = ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files",
                "f_flag", "f_frsize", "f_namemax")
        return {key: getattr(st, key) for key in keys}

    def open(self, path, flags):
        if flags & (os.O_WRONLY | os.O_RDWR):
            raise FuseOSError(errno.EROFS)
        return os.open(self.real(path), os.O_RDONLY)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def flush(self, path, fh):
        return 0

    def release(self, path, fh):
        os.close(fh)
        return 0


def main():
    source, mountpoint, delay_ms, stats = sys.argv[1:5]
    view = SlowView(os.path.abspath(source), float(delay_ms) / 1000.0, stats)
    FUSE(view, mountpoint, foreground=True, nothreads=False, ro=True)


if __name__ == "__main__":
    main()
