// icons.txt: the cursor and icon sheet "cursor" and the status icon sheet "st".
#include <cmath>
#include <map>

#include "tools/art/picture_parts.h"
#include "tools/art/recipe_text.h"

namespace art {

namespace {

bool ParseSize(const std::string& s, int* w, int* h) {
  // Splits at the first x, so "16x32" gives w = 16 and h = 32. Each side must be 1 to 256. The
  // outputs may already have been written when the result is false, so callers use them only on
  // success.
  size_t x = s.find('x');
  return x != std::string::npos && ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && *w > 0 &&
         *h > 0 && *w <= 256 && *h <= 256;
}

bool ParseIcons(const std::vector<RecipeLine>& lines, std::map<std::string, Image>* icons, std::string* error) {
  std::map<char, Color> palette;
  size_t i = 0;
  // i is the one read position for the whole file: each block moves it past its own indented
  // lines, so the loop expects a verb next. Every line must have at least one word.
  while (i < lines.size()) {
    const RecipeLine& line = lines[i++];
    const std::string& verb = line.words[0];
    if (verb == "palette") {
      // The palette ends at the first line without indent. A later palette block adds to or
      // replaces entries, which affects only icons further down, as finished icons already hold
      // colours instead of characters.
      while (i < lines.size() && lines[i].indent > 0) {
        const RecipeLine& entry = lines[i++];
        Color c = kClear;
        // The word count is tested first because the later tests read both words. For "clear" the
        // colour keeps its starting value, kClear.
        if (entry.words.size() != 2 || entry.words[0].size() != 1 ||
            (entry.words[1] != "clear" && !ParseColor(entry.words[1], &c))) {
          *error = entry.Where() + ": expected CHAR #RRGGBB or CHAR clear";
          return false;
        }
        palette[entry.words[0][0]] = c;
      }
      continue;
    }
    if (verb != "icon" || line.words.size() < 3) {
      *error = line.Where() + ": expected palette, \"icon NAME WxH\" or \"icon NAME from=OTHER\"";
      return false;
    }
    const std::string& name = line.words[1];
    if (icons->count(name)) {
      *error = line.Where() + ": icon \"" + name + "\" defined twice";
      return false;
    }
    Image icon;
    if (line.words[2].rfind("from=", 0) == 0) {
      Options o;
      if (!o.Parse(line, 2, error)) return false;
      std::string from = o.TakeString("from", ""), flip = o.TakeString("flip", ""), turn = o.TakeString("turn", "");
      std::string crop = o.TakeString("crop", "");
      if (!o.CheckAllTaken(error)) return false;
      // Only icons finished so far are in the map, so an icon can be derived from one above it but
      // not from itself or a later one.
      auto it = icons->find(from);
      if (it == icons->end()) {
        *error = line.Where() + ": no icon named \"" + from + "\" above this line";
        return false;
      }
      // The source is copied, then flipped, turned and cropped in that fixed order, however the
      // options are arranged on the line. The crop therefore keeps the top left corner of the
      // already turned picture.
      icon = it->second;
      if (flip == "x") {
        icon = icon.MirrorX();
      } else if (!flip.empty()) {
        *error = line.Where() + ": flip takes x";
        return false;
      }
      if (turn == "right") {
        icon = icon.RotateRight();
      } else if (turn == "left") {
        // Three quarter turns to the right equal one to the left.
        icon = icon.RotateRight().RotateRight().RotateRight();
      } else if (!turn.empty()) {
        *error = line.Where() + ": turn takes left or right";
        return false;
      }
      int cw = 0, ch = 0;
      if (!crop.empty()) {
        if (!ParseSize(crop, &cw, &ch)) {
          *error = line.Where() + ": crop takes WxH";
          return false;
        }
        icon = icon.Crop(0, 0, cw, ch);
      }
    } else {
      int w = 0, h = 0, scale = 1;
      Options o;
      if (!ParseSize(line.words[2], &w, &h)) {
        *error = line.Where() + ": \"" + line.words[2] + "\" is not a size WxH";
        return false;
      }
      if (!o.Parse(line, 3, error) || !o.TakeInt("scale", 1, &scale, error) || !o.CheckAllTaken(error)) return false;
      if (scale < 1 || scale > 8) {
        *error = line.Where() + ": scale must be 1 to 8";
        return false;
      }
      icon = Image(w, h);
      for (int y = 0; y < h; ++y) {
        // Each row must be one indented word of exactly w characters. If the file ends too early
        // the error points at the icon's own line, otherwise at the row that does not fit. A row
        // beyond h goes back to the main loop, which takes it for a verb.
        if (i >= lines.size() || lines[i].indent == 0 || lines[i].words.size() != 1 ||
            int(lines[i].words[0].size()) != w) {
          *error = (i < lines.size() ? lines[i].Where() : line.Where()) + ": icon " + name + " needs " +
                   std::to_string(h) + " indented rows of " + std::to_string(w) + " characters";
          return false;
        }
        const RecipeLine& row = lines[i++];
        for (int x = 0; x < w; ++x) {
          auto p = palette.find(row.words[0][size_t(x)]);
          if (p == palette.end()) {
            *error = row.Where() + ": '" + std::string(1, row.words[0][size_t(x)]) + "' is not in the palette";
            return false;
          }
          icon.Set(x, y, p->second);
        }
      }
      // Scaling comes after the rows are read, so w and h count characters and the stored icon can
      // be up to eight times larger each way.
      if (scale > 1) icon = icon.Scale(scale);
    }
    (*icons)[name] = icon;
  }
  return true;
}

// The 160×160 world map: one island with forests and mountains in a shallow sea.
Image WorldMap() {
  Image map(160, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x) {
      double n = 0, amp = 1, total = 0;
      for (int o = 0; o < 4; ++o) {
        // Four layers of noise with periods 4, 8, 16 and 32 and weights 1, 0.5, 0.25 and 0.125.
        // Dividing by their sum, 1.875, gives a weighted average.
        int period = 4 << o;
        n += amp * PeriodicNoise(x * period / 160.0, y * period / 160.0, period, period, 5 + o);
        total += amp;
        amp *= 0.5;
      }
      n /= total;
      double dx = (x - 80) / 80.0, dy = (y - 84) / 80.0;
      // Height falls with distance from (80, 84), which keeps the land in the middle. With n = 0.5
      // the centre gets 0.45 + 0.55 = 1.0, the highest band, while a point 80 pixels away gets
      // 0.25, the lowest sea band.
      double h = n * 0.9 + 0.55 - std::sqrt(dx * dx + dy * dy) * 0.75;
      double forest = PeriodicNoise(x / 12.0, y / 12.0, 14, 14, 41);
      Color c;
      // The limits are tested in rising order, so each is the upper end of its band. The forest
      // noise matters only from 0.39 to 0.64.
      if (h < 0.30) c = 0xFF2A5AA8;
      else if (h < 0.36) c = 0xFF3A78C8;
      else if (h < 0.39) c = 0xFFE0D098;
      else if (h < 0.64) c = forest > 0.6 ? 0xFF2E7A34 : 0xFF68B050;
      else if (h < 0.72) c = 0xFF8A9A58;
      else if (h < 0.80) c = 0xFF8A7A64;
      else c = 0xFFF0F0F4;
      map.Set(x, y, c);
    }
  // A thin dark line where land meets the sea.
  Image out = map;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x) {
      // Sea is recognised by its exact colour, so these two values must match the ones set above.
      bool sea = map.Get(x, y) == 0xFF2A5AA8 || map.Get(x, y) == 0xFF3A78C8;
      if (!sea) continue;
      for (auto [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        Color n = map.Get(x + ox, y + oy);
        // Neighbours are read from map while the line goes to out; otherwise a freshly drawn line
        // would count as land and spread across the sea. Positions outside the map do not count as
        // land.
        if (map.Inside(x + ox, y + oy) && n != 0xFF2A5AA8 && n != 0xFF3A78C8) out.Set(x, y, 0xFF23487E);
      }
    }
  // A frame around the chart.
  for (int i = 0; i < 160; ++i) {
    out.Set(i, 0, 0xFF5A3A1A);
    out.Set(i, 159, 0xFF5A3A1A);
    out.Set(0, i, 0xFF5A3A1A);
    out.Set(159, i, 0xFF5A3A1A);
  }
  return out;
}

}  // namespace

bool DrawIcons(const std::string& recipePath, const PeopleArt& people, std::vector<OutputFile>* files,
               std::string* error) {
  std::vector<RecipeLine> lines;
  std::map<std::string, Image> icons;
  // Every icon is parsed before a sheet is begun, so a faulty recipe adds nothing to files.
  if (!ReadRecipeFile(recipePath, &lines, error) || !ParseIcons(lines, &icons, error)) return false;
  auto icon = [&](const char* name, Image* out) {
    auto it = icons.find(name);
    if (it == icons.end()) {
      *error = recipePath + ": the sheets need an icon named \"" + name + "\"";
      return false;
    }
    *out = it->second;
    return true;
  };

  // The cursor sheet: positions as the screens cut it.
  Image cursor(256, 256);
  struct Place {
    const char* name;
    int x, y;
  };
  const Place places[] = {{"cursor", 0, 0},      {"left", 16, 0},       {"time", 32, 0},
                          {"pin", 65, 0},        {"caret", 0, 16},      {"next", 16, 16},
                          {"tail_right", 32, 16}, {"tail_left", 48, 16}, {"help_on", 49, 33},
                          {"help_off", 49, 49}};
  for (const Place& p : places) {
    Image img;
    if (!icon(p.name, &img)) return false;
    cursor.CopyRegion(img, 0, 0, img.width(), img.height(), p.x, p.y);
  }
  // Standees stand side by side from y = 32. Slots 0 to 2 end at column 47, just left of the help
  // icons at 49.
  for (const auto& [slot, standee] : people.standees) cursor.CopyRegion(standee, 0, 0, 16, 32, 16 * slot, 32);
  for (const auto& [index, face] : people.faces)
    cursor.CopyRegion(face, 0, 0, 16, 16, (index % 6) * 16, (index / 6) * 16 + 64);
  cursor.CopyRegion(WorldMap(), 0, 0, 160, 160, 96, 0);
  files->push_back(SpriteFile("cursor", cursor));

  // The status sheet: the bubble, then one icon per status kind in columns of six.
  Image st(128, 128);
  Image bubble;
  if (!icon("bubble", &bubble)) return false;
  st.CopyRegion(bubble, 0, 0, 32, 32, 0, 0);
  // The order fixes each icon's place on the sheet, so inserting a name would move all those after
  // it.
  const char* kinds[18] = {"sleep",    "poison",   "seal",     "panic",  "paralysis", "fatigue",
                           "rot",      "unknown",  "power_up", "guard_up", "speed_up", "skill_up",
                           "guard",    "charge",   "spare1",   "spare2", "dive",      "ink"};
  for (int k = 0; k < 18; ++k) {
    Image img;
    if (!icon(kinds[k], &img)) return false;
    // Columns fill downwards: k = 8, power_up, is column 1, row 2, at (52, 40). Only the top left
    // 20×20 of each icon is copied.
    st.CopyRegion(img, 0, 0, 20, 20, 32 + 20 * (k / 6), 20 * (k % 6));
  }
  files->push_back(SpriteFile("st", st));
  return true;
}

}  // namespace art
