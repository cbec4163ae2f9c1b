// A small real file system for tests of full and read-only disks: a child
// process gets a private mount namespace (a user namespace too when not root)
// in which a folder is a fresh tmpfs of a few hundred kilobytes. The child runs
// the body and hands back its failures as text; the mount is gone with it.
#pragma once
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zvtest {

// The status a child exits with when the machine cannot give it a file system.
constexpr int kNoSmallDisk = 77;

inline bool WriteWhole(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// In the child: a private view of the mounts, then `folder` as a tmpfs.
inline bool MountSmallDisk(const std::string& folder, size_t bytes) {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteWhole("/proc/self/setgroups", "deny");
    if (!WriteWhole("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n")) return false;
    if (!WriteWhole("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n")) return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  std::filesystem::create_directories(folder);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

// Remounts the small disk read-only or writable again (no file on it may be open for writing).
inline bool SetDiskReadOnly(const std::string& folder, bool readOnly) {
  const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
  return ::mount(nullptr, folder.c_str(), nullptr, flags, nullptr) == 0;
}

// Fills the disk to its last byte with `filler`; deleting the file frees the space.
inline bool FillDisk(const std::string& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'x');
  bool full = false;
  for (size_t size = block.size(); size > 0;) {
    if (::write(fd, block.data(), size) >= 0) continue;
    if (errno != ENOSPC) break;
    full = size == 1;
    size /= 2;  // what is left is smaller than this: down to single bytes
  }
  ::close(fd);
  return full;
}

// Runs `body` in a child on a small disk mounted at `folder`. Returns the body's
// failures (empty when all held); `skipped` is set when no disk could be made.
inline std::string OnSmallDisk(const std::string& folder, size_t bytes, const std::function<std::string()>& body,
                               bool& skipped) {
  skipped = false;
  std::fflush(nullptr);
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (!MountSmallDisk(folder, bytes)) {
      const std::string why = std::strerror(errno);
      if (::write(fds[1], why.data(), why.size()) < 0) _exit(4);
      _exit(kNoSmallDisk);
    }
    const std::string failures = body();
    if (::write(fds[1], failures.data(), failures.size()) < 0) _exit(4);
    _exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoSmallDisk) {
    skipped = true;
    return "no small file system could be mounted here: " + out;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child ended with status " + std::to_string(status) + "]";
  return out;
}

}  // namespace zvtest
