// art_pictures CONTENT_DIR DATA_DIR: draws the game's pictures into the data folder.
#include <cstdio>
#include <string>

#include "tools/art/pictures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: art_pictures CONTENT_DIR DATA_DIR\n");
    return 2;
  }
  std::string error;
  if (!art::GeneratePictures(argv[1], argv[2], &error)) {
    std::fprintf(stderr, "art_pictures: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
