/*
 * Writes generated files one after another through the platform layer's replacing write; the first
 * failure ends the batch, with the files before it already replaced.
 */
#include "tools/art/outputs.h"

#include "platform/files.h"

namespace art {

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::string why;
  if (plat::WriteFileReplacing(path, bytes, &why)) return true;
  *error = path + ": " + why;
  return false;
}

bool WriteOutputs(const std::string& outDir, const std::vector<OutputFile>& files, std::string* error) {
  for (const OutputFile& f : files)
    if (!WriteFileAtomic(outDir + "/" + f.path, f.bytes, error)) return false;
  return true;
}

}  // namespace art
