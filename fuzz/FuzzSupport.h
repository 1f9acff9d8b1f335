#pragma once

// What both fuzz targets share: a scratch directory for the input file and
// the output files, and a standard output that discards the run's console.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

namespace loomik::fuzz {

/// A directory of this process under /dev/shm (or the temporary folder).
inline const std::string& ScratchDirectory() {
  static const std::string dir = [] {
    std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/loomik-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

/// Writes the fuzzer's bytes to a file of the scratch directory.
inline std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& name) {
  const std::string path = ScratchDirectory() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

/// Sends std::cout to nowhere for the whole fuzzing process.
inline void SilenceStandardOutput() {
  struct NullBuffer : std::streambuf {
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  };
  static NullBuffer buffer;
  std::cout.rdbuf(&buffer);
}

}  // namespace loomik::fuzz
