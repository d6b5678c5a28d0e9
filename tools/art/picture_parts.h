// The parts of the picture generator, each drawing one family of pictures.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/art/image.h"
#include "tools/art/pictures.h"

namespace art {

// Sprite and icon pictures: BMP with the colour key where transparent.
OutputFile SpriteFile(const std::string& path, const Image& image);
// Background, battlefield and tile pictures: opaque BMP without the key colour.
OutputFile SurfaceFile(const std::string& path, const Image& image);

// What the people recipes hand on to the icon sheet.
struct PeopleArt {
  std::map<int, Image> faces;     // world-map faces by icon index
  std::map<int, Image> standees;  // formation figures by stage slot
};

// people.txt: field walkers, battle units and the faces.
bool DrawPeople(const std::string& recipePath, std::vector<OutputFile>* files, PeopleArt* people, std::string* error);
// monsters.txt: enemy battle units.
bool DrawMonsters(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error);
// tiles.txt: the four tile sheets.
bool DrawTiles(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error);
// icons.txt: the cursor and icon sheet and the status icon sheet.
bool DrawIcons(const std::string& recipePath, const PeopleArt& people, std::vector<OutputFile>* files,
               std::string* error);
// scenery.txt: field backgrounds, battlefields and the spotlight mask.
bool DrawScenery(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error);
// effects.txt: battle effect sprites, weather particles and field-skill objects.
bool DrawEffects(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error);

}  // namespace art
