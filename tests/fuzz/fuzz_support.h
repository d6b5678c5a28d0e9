// Helpers shared by the fuzz targets: a private working folder and a writer of
// the input bytes into a file the code under test opens.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// A working folder made once per process and removed at exit, with the given
// sub-folder inside: in $TMPDIR when set (the fuzz stage points it into its own
// folder, which it removes even after a crash), else in memory where /dev/shm
// exists. Each input runs inside it and
// goes back to the caller's folder, so libFuzzer's relative corpus paths keep working.
class WorkFolder {
 public:
  WorkFolder(const char* tag, const char* subFolder) {
    char here[4096];
    if (!getcwd(here, sizeof here)) std::abort();
    previous_ = here;
    std::error_code ec;
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path base = tmp && *tmp ? std::filesystem::path(tmp)
                                 : std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / (std::string("quillon-fuzz-") + tag + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    if (subFolder && *subFolder) std::filesystem::create_directories(path_ + "/" + subFolder);
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void Enter() const {
    if (chdir(path_.c_str()) != 0) std::abort();
  }
  void Leave() const {
    if (chdir(previous_.c_str()) != 0) std::abort();
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Writes the bytes as the whole file at path (a host path).
inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace fuzz
