#include "tools/art/outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace art {

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      *error = path + ": cannot create its folder: " + ec.message();
      return false;
    }
  }
  const std::string temp = path + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    *error = path + ": cannot write: " + std::strerror(errno);
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    *error = path + ": write failed: " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    *error = path + ": cannot replace: " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool WriteOutputs(const std::string& outDir, const std::vector<OutputFile>& files, std::string* error) {
  for (const OutputFile& f : files)
    if (!WriteFileAtomic(outDir + "/" + f.path, f.bytes, error)) return false;
  return true;
}

}  // namespace art
