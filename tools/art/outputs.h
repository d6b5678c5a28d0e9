// Generated files and the all-or-nothing way the generators write them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// One file to write, by its path below the data folder ("character/mapcharacter00m").
struct OutputFile {
  std::string path;
  std::vector<uint8_t> bytes;
};

// Writes the bytes beside the path and renames them into place, creating folders;
// on failure the old file is untouched and error says why.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// Writes every file below outDir, each with WriteFileAtomic.
bool WriteOutputs(const std::string& outDir, const std::vector<OutputFile>& files, std::string* error);

}  // namespace art
