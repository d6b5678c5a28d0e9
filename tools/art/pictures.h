// The picture generator: every sprite sheet, icon sheet, tile sheet, background,
// battlefield and the spotlight mask, drawn from the recipes in content/art.
#pragma once
#include <string>
#include <vector>

#include "tools/art/outputs.h"

namespace art {

// Draws everything in memory; false with "file:line: message" on the first recipe error.
bool DrawPictures(const std::string& contentDir, std::vector<OutputFile>* files, std::string* error);

// DrawPictures then WriteOutputs: nothing is written when a recipe has an error.
bool GeneratePictures(const std::string& contentDir, const std::string& outDir, std::string* error);

}  // namespace art
