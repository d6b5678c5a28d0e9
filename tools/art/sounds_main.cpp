// art_sounds effects|music CONTENT_DIR DATA_DIR: synthesises the sound effects or the music.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/art/sounds.h"

int main(int argc, char** argv) {
  // Exit status 2 means a bad command line, 1 a failed generation.
  if (argc != 4 || (std::strcmp(argv[1], "effects") != 0 && std::strcmp(argv[1], "music") != 0)) {
    std::fprintf(stderr, "usage: art_sounds effects|music CONTENT_DIR DATA_DIR\n");
    return 2;
  }
  std::string error;
  // The check above admits just two modes, so anything other than effects is music here. Both
  // calls report failure through error.
  bool ok = std::strcmp(argv[1], "effects") == 0 ? art::GenerateEffects(argv[2], argv[3], &error)
                                                 : art::GenerateMusic(argv[2], argv[3], &error);
  if (!ok) {
    std::fprintf(stderr, "art_sounds: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
