/*
 * Builds the whole picture set in memory and then writes it out. The two small wrappers fix the
 * keying, so the drawing parts choose sprite or surface by which one they call.
 */
#include "tools/art/pictures.h"

#include "tools/art/picture_files.h"
#include "tools/art/picture_parts.h"

namespace art {

OutputFile SpriteFile(const std::string& path, const Image& image) {
  return {path, EncodeBmp24(image, Keying::kSprite)};
}

OutputFile SurfaceFile(const std::string& path, const Image& image) {
  return {path, EncodeBmp24(image, Keying::kSurface)};
}

bool DrawPictures(const std::string& contentDir, std::vector<OutputFile>* files, std::string* error) {
  PeopleArt people;
  // Order matters: DrawPeople fills the faces and standees that DrawIcons reads. The && chain
  // stops at the first failure, leaving that part's message in error.
  return DrawPeople(contentDir + "/people.txt", files, &people, error) &&
         DrawMonsters(contentDir + "/monsters.txt", files, error) &&
         DrawTiles(contentDir + "/tiles.txt", files, error) &&
         DrawIcons(contentDir + "/icons.txt", people, files, error) &&
         DrawScenery(contentDir + "/scenery.txt", files, error) &&
         DrawEffects(contentDir + "/effects.txt", files, error);
}

bool GeneratePictures(const std::string& contentDir, const std::string& outDir, std::string* error) {
  std::vector<OutputFile> files;
  return DrawPictures(contentDir, &files, error) && WriteOutputs(outDir, files, error);
}

}  // namespace art
