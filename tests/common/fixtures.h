// Shared test helpers: a temporary working directory and small file writers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testutil {

// Makes a fresh directory and changes into it; goes back and removes it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  // Creates parent folders and writes the bytes (path with '/' or '\\').
  void Write(const std::string& relPath, const std::vector<uint8_t>& bytes) const;
  void WriteWords(const std::string& relPath, const std::vector<int32_t>& words) const;
  void MakeDir(const std::string& relPath) const;

 private:
  std::string path_;
  std::string previous_;
};

std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace testutil
