/*
 * Makes private folders, replaces files whole and explains why a path refuses writes. The
 * functions share no state: the first two return false with a reason in `why` and leave it
 * untouched on success, while WhyNotWritable only asks the system and changes nothing.
 */
#include "platform/store/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zv {

namespace fs = std::filesystem;

bool MakePrivateFolder(const std::string& folder, std::string& why) {
  if (folder.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  const fs::path parent = fs::path(folder).parent_path();
  // Parents made here get the default mode; only the last folder is made 0700, by the mkdir below.
  if (!parent.empty() && !fs::is_directory(parent, ec)) fs::create_directories(parent, ec);
  // EEXIST is let through because another process may have made the folder since the check above;
  // the check below still rejects a plain file of that name.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = std::strerror(errno);
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    why = "it is not a folder";
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& why) {
  // The process id keeps two processes from writing into the same temporary file.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = true;
  size_t done = 0;
  // write() may take only part of the data, so the loop goes on from `done`.
  while (ok && done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (!ok) why = std::strerror(errno);
  ::close(fd);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable only once the folder is synced.
  std::string folder = fs::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::string WhyNotWritable(const std::string& path) {
  struct statvfs fsInfo {};
  if (::statvfs(path.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY)) return "the file system is read-only";
  // Tested before W_OK, which would also fail for a missing path.
  if (::access(path.c_str(), F_OK) != 0) return "";
  if (::access(path.c_str(), W_OK) != 0) {
    std::error_code ec;
    const bool folder = fs::is_directory(path, ec);
    return std::string(folder ? "its folder" : "the file") + " cannot be written: " + std::strerror(errno);
  }
  return "";
}

}  // namespace zv
