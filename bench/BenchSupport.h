#pragma once

// Helpers for the benchmarks: generated meshes on disk and a sink for the
// progress lines the stages print.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>

#include "support/TestSupport.h"

namespace loomik::bench {

/// Writes `text` once to a file under the temporary directory and returns its
/// path; the file is named after `name` and reused while the process runs.
inline std::string MeshFile(const std::string& name, const std::string& text) {
  const std::string path = (std::filesystem::temp_directory_path() / ("loomik-bench-" + name + ".off")).string();
  testing::WriteTextFile(path, text);
  return path;
}

/// Discards everything written to std::cout while it lives.
class SilenceStdout {
 public:
  SilenceStdout() : previous_(std::cout.rdbuf(&sink_)) {}
  SilenceStdout(const SilenceStdout&) = delete;
  SilenceStdout& operator=(const SilenceStdout&) = delete;
  ~SilenceStdout() { std::cout.rdbuf(previous_); }

 private:
  struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
  } sink_;
  std::streambuf* previous_;
};

}  // namespace loomik::bench
