/*
 * Gives tests a scratch directory as the process's working directory, so relative paths land there
 * until the TempDir is destroyed; nested instances must end in reverse order, since each goes back
 * to the directory it found.
 */
#include "tests/common/fixtures.h"

#include <climits>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

namespace testutil {

TempDir::TempDir() {
  char buf[PATH_MAX];
  previous_ = getcwd(buf, sizeof buf) ? buf : ".";
  std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
  std::vector<char> t(tmpl.begin(), tmpl.end());
  // mkdtemp rewrites the X's in place, so it needs a writable, null-terminated copy.
  t.push_back(0);
  path_ = mkdtemp(t.data());
  if (chdir(path_.c_str()) != 0) std::abort();
}

TempDir::~TempDir() {
  if (chdir(previous_.c_str()) != 0) std::abort();
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::MakeDir(const std::string& relPath) const {
  std::filesystem::create_directories(path_ + "/" + plat::HostPath(relPath.c_str()));
}

void TempDir::Write(const std::string& relPath, const std::vector<uint8_t>& bytes) const {
  std::filesystem::path p = path_ + "/" + plat::HostPath(relPath.c_str());
  std::filesystem::create_directories(p.parent_path());
  FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void TempDir::WriteWords(const std::string& relPath, const std::vector<int32_t>& words) const {
  std::vector<uint8_t> b;
  // Low byte first on any host: 0x01020304 is written as 04 03 02 01.
  for (int32_t w : words)
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(w) >> (8 * i)));
  Write(relPath, b);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> out;
  plat::ReadWholeFile(path.c_str(), out);
  return out;
}

}  // namespace testutil
