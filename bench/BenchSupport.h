#pragma once

// Helpers for the benchmarks: generated meshes on disk.

#include <cstdio>
#include <filesystem>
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

}  // namespace loomik::bench
