#include "output/StagedFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "common/FatalError.h"

namespace loomik {
namespace {

/// Writes all of text to the open descriptor; false on any failure.
bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

}  // namespace

StagedFiles::~StagedFiles() {
  for (const auto& [temporary, final] : staged_) std::remove(temporary.c_str());
}

void StagedFiles::Stage(const std::string& fileName, const std::string& text) {
  // A name of this process that no other file has: O_EXCL refuses an
  // existing one. Created with the permissions any new file gets. The counter
  // is shared by every run of the process, so runs on other threads that
  // write to the same folder never pick the same name; being atomic, it
  // needs no lock, and which number a file gets changes nothing written.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = fileName + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw FatalError({"can not open " + fileName}, kExitIo, ErrorKind::kFinal);
  staged_.emplace_back(temporary, fileName);
  const bool written = WriteAll(fd, text);
  if ((::close(fd) != 0) || !written) throw FatalError({"can not write " + fileName}, kExitIo, ErrorKind::kFinal);
}

void StagedFiles::Commit() {
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    if (std::rename(staged_[i].first.c_str(), staged_[i].second.c_str()) != 0) {
      for (std::size_t k = 0; k < i; ++k) std::remove(staged_[k].second.c_str());
      throw FatalError({"can not write " + staged_[i].second}, kExitIo, ErrorKind::kFinal);
    }
  }
  staged_.clear();
}

}  // namespace loomik
