// Files named by Windows-style relative paths, and the runtime's word I/O.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// "data\\map\\map0001.map" -> "data/map/map0001.map".
std::string HostPath(const char* path);

// fopen on the host form of the path; "rb", "wb", "r+b" as the runtime takes them.
FILE* OpenFile(const char* path, const char* mode);

// Little-endian 32-bit word; -1 when the file ends before four bytes are read.
int GetW(FILE* f);
// Writes the word little-endian; returns the word, or -1 on a write error.
int PutW(int word, FILE* f);

// The whole file into out; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);

// Last-write time of a file in seconds since 1970 (UTC); false when missing.
bool GetFileWriteTime(const char* path, int64_t* seconds);

bool FileExists(const char* path);

// Creates and opens for writing ("wb") a new file in path's folder whose name
// begins with path's and no other file has (made exclusively, so two processes
// never share one); its host path goes to tempHostPath. Null when it cannot.
FILE* CreateFileBeside(const char* path, std::string* tempHostPath);

// Writes the bytes to a temporary file beside path, flushes it to disk and renames
// it into place, so path holds either its old contents or all of the new ones.
// Creates the parent folders. On failure the old file is untouched and why says why.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why);

}  // namespace plat
