// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/unit/hostile/HostileTree.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

// Builds files, folders, links, pipes and sockets below a temporary folder, and runs test code in
// a forked child under a time limit. Each builder prefixes the tree's path to a relative name,
// makes the node by a system call and returns the full path. A failed call becomes an exception
// carrying the errno text.
void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + strerror(errno));
}

}  // namespace

std::string HostileTree::Write(const std::string& relative, const std::string& bytes) const {
  const std::string path = Path() + relative;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0, "create " + path);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A write may take only part of the bytes, so the loop resumes at `done`; a result of 0 also
    // throws, as it would loop forever.
    Check(n > 0, "write " + path);
    done += static_cast<size_t>(n);
  }
  close(fd);
  return path;
}

std::string HostileTree::Folder(const std::string& relative) const {
  const std::string path = Path() + relative;
  Check(mkdir(path.c_str(), 0755) == 0, "mkdir " + path);
  return path + "/";
}

std::string HostileTree::Link(const std::string& relative, const std::string& target) const {
  const std::string path = Path() + relative;
  Check(symlink(target.c_str(), path.c_str()) == 0, "symlink " + path);
  return path;
}

std::string HostileTree::Fifo(const std::string& relative) const {
  const std::string path = Path() + relative;
  Check(mkfifo(path.c_str(), 0644) == 0, "mkfifo " + path);
  return path;
}

std::string HostileTree::Socket(const std::string& relative) const {
  const std::string path = Path() + relative;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, to leave room for the terminating NUL copied below.
  Check(path.size() < sizeof address.sun_path, "socket path too long " + path);
  memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(fd >= 0, "socket");
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  Check(bound, "bind " + path);
  return path;
}

std::string HostileTree::Sparse(const std::string& relative, const std::string& head,
                                long long size) const {
  const std::string path = Write(relative, head);
  // The length counts `head`: 10 bytes of head and a size of 100 leave 90 NUL bytes after it.
  Check(truncate(path.c_str(), size) == 0, "truncate " + path);
  return path;
}

int RunInChild(const std::function<int()>& body, int seconds) {
  const pid_t pid = fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    int status = 1;
    try {
      status = body();
    } catch (...) {
      // An exception must not unwind into the child's copy of the test runner.
      status = 2;
    }
    // Skips the exit handlers and stdio buffers inherited from the parent.
    _exit(status);
  }
  const timespec pause{0, 10 * 1000 * 1000};
  // A hundred polls of 10 ms per second: 60 seconds give 6000.
  for (long waited = 0; waited < seconds * 100L; ++waited) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    nanosleep(&pause, nullptr);
  }
  kill(pid, SIGKILL);
  // Reaps the killed child, so no zombie stays.
  waitpid(pid, nullptr, 0);
  return -1;
}
