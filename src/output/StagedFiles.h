#pragma once

#include <string>
#include <utility>
#include <vector>

namespace loomik {

/// Name of an output file of a run: "loops_" before the last component of
/// the prefix, the extension after it ("out/run1" gives
/// "out/loops_run1.lop"). The folder is taken as it is, never created.
inline std::string OutputFileName(const std::string& prefix, const char* extension) {
  const std::size_t folderEnd = prefix.find_last_of('/') + 1;  // 0 without a folder
  return prefix.substr(0, folderEnd) + "loops_" + prefix.substr(folderEnd) + extension;
}

/// Output files that appear together or not at all. Each file is written in
/// full to a temporary name beside its final name; Commit renames them all
/// into place. Whatever is not committed (a failed write, an exception before
/// Commit) is removed when the object goes away, so a failed run leaves
/// neither a partial file nor one file of a pair behind.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  /// Writes `text` to a temporary file in the folder of fileName. Throws
  /// FatalError (status 4): "can not open <fileName>" when the temporary
  /// file cannot be created, "can not write <fileName>" when writing fails.
  void Stage(const std::string& fileName, const std::string& text);

  /// Renames every staged file to its final name, in the order staged. When
  /// a rename fails, the files already renamed are removed again and
  /// FatalError (status 4) "can not write <fileName>" is thrown.
  void Commit();

 private:
  std::vector<std::pair<std::string, std::string>> staged_;  ///< (temporary name, final name)
};

}  // namespace loomik
