/*
 * File access for paths written with backslashes: the functions here turn them into host paths
 * with HostPath before the system sees them. WriteFileReplacing builds on CreateFileBeside: it
 * fills a temporary file in the target's folder, forces it to disk, and only then renames it over
 * the target, removing the temporary if a step fails.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace plat {

std::string HostPath(const char* path) {
  std::string s = path ? path : "";
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

FILE* OpenFile(const char* path, const char* mode) {
  if (!path) return nullptr;
  return std::fopen(HostPath(path).c_str(), mode);
}

int GetW(FILE* f) {
  unsigned char b[4];
  for (int i = 0; i < 4; ++i) {
    int c = std::getc(f);
    if (c == EOF) return -1;
    b[i] = (unsigned char)c;
  }
  // The bytes 78 56 34 12 give 0x12345678. Each is widened to unsigned first, since a top byte of
  // 0x80 or more shifted by 24 would not fit an int.
  return int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int PutW(int word, FILE* f) {
  uint32_t w = uint32_t(word);
  unsigned char b[4] = {(unsigned char)w, (unsigned char)(w >> 8), (unsigned char)(w >> 16),
                        (unsigned char)(w >> 24)};
  if (std::fwrite(b, 1, 4, f) != 4) return -1;
  return word;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  FILE* f = OpenFile(path, "rb");
  if (!f) return false;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // fread gives 0 both at the end and on an error, and only ferror tells them apart. After an
  // error, out keeps the bytes read so far.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool GetFileWriteTime(const char* path, int64_t* seconds) {
  struct stat st;
  if (stat(HostPath(path).c_str(), &st) != 0) return false;
  if (seconds) *seconds = int64_t(st.st_mtime);
  return true;
}

bool FileExists(const char* path) {
  struct stat st;
  return stat(HostPath(path).c_str(), &st) == 0;
}

FILE* CreateFileBeside(const char* path, std::string* tempHostPath) {
  if (!path) return nullptr;
  std::string name = HostPath(path) + ".XXXXXX";
  // mkstemp overwrites the six X's in name, which then holds the real file name.
  const int fd = mkstemp(name.data());  // created here and now, by nobody else
  if (fd < 0) return nullptr;
  // Readable as a file fopen makes would be, once renamed into place.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once.
  umask(mask);
  // mkstemp gives access to the owner alone; a mask of 022 makes this 0644.
  fchmod(fd, 0666 & ~mask);
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(name.c_str());
    return nullptr;
  }
  *tempHostPath = name;
  return f;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  namespace fs = std::filesystem;
  const std::string host = HostPath(path.c_str());
  fs::path target(host);
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      *why = "cannot create the folder of " + host + ": " + ec.message();
      return false;
    }
  }
  std::string temp;
  FILE* f = CreateFileBeside(host.c_str(), &temp);
  if (!f) {
    *why = "cannot create a file beside " + host + ": " + std::strerror(errno);
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The call stands left of && so that it runs even after an earlier failure; fclose in particular
  // must always release the file. The flush comes before fsync, which sees only what has left the
  // stdio buffer.
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    *why = "cannot write " + temp;
    std::remove(temp.c_str());
    return false;
  }
  // Both names lie in one folder, hence normally on one file system, where rename replaces the
  // target in a single step.
  if (std::rename(temp.c_str(), host.c_str()) != 0) {
    *why = "cannot rename " + temp + " to " + host + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace plat
