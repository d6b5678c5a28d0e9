// scenery.txt: field backgrounds, battlefields and the spotlight mask.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "tools/art/picture_files.h"
#include "tools/art/picture_parts.h"
#include "tools/art/recipe_text.h"

namespace art {

namespace {

// Fractal value noise repeating over the picture: `cells` lattice cells across at the base octave.
double Fbm(double x, double y, int w, int h, int cellsX, int cellsY, int octaves, uint32_t seed) {
  double n = 0, amp = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    int cx = cellsX << o, cy = cellsY << o;
    n += amp * PeriodicNoise(x * cx / w, y * cy / h, cx, cy, seed + uint32_t(o) * 17);
    total += amp;
    amp *= 0.5;
  }
  return n / total;
}

// Soft clouds in three tones over a flat sky; repeats left-right and top-bottom. The
// overcast sky of the still, windless days is grey and thick with cloud.
Image SkyBackground(bool overcast) {
  const int w = 640, h = 480;
  const Color sky = overcast ? 0xFF98A2AC : 0xFF78B4E8, edge = overcast ? 0xFFB0B8C0 : 0xFFA8D0F2,
              cloud = overcast ? 0xFFC4C8CC : 0xFFE4F0FA, top = overcast ? 0xFFD8DADC : 0xFFFFFFFF;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double n = Fbm(x, y, w, h, 4, 3, 4, overcast ? 7 : 3);
      Color c = sky;
      if (n > (overcast ? 0.58 : 0.62)) c = top;
      else if (n > (overcast ? 0.52 : 0.57)) c = cloud;
      else if (n > (overcast ? 0.46 : 0.53)) c = edge;
      img.Set(x, y, c);
    }
  return img;
}

// The calm sea below the lighthouse, seen from the tower: deep blue swells that no wind
// ruffles, with a few long glints of light lying still on the water.
Image SeaBackground() {
  const int w = 640, h = 480;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double n = Fbm(x, y * 3, w, h * 3, 4, 8, 3, 53);
      img.Set(x, y, n > 0.6 ? 0xFF3A72B4 : n > 0.5 ? 0xFF2E62A2 : n > 0.4 ? 0xFF285894 : 0xFF224C84);
    }
  Rng rng(8);
  for (int i = 0; i < 70; ++i) {
    int x = rng.Below(w), y = rng.Below(h), len = 6 + rng.Below(14);
    for (int k = 0; k < len; ++k) img.Set((x + k) % w, y, k == 0 || k == len - 1 ? 0xFF6A9ED4 : 0xFFB8D8F4);
  }
  return img;
}

// The sky over the fort on the cape at dusk: long flat bars of cloud that no wind moves,
// dull rose over slate, with a few early stars between them.
Image DuskBackground() {
  const int w = 640, h = 480;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double n = Fbm(x, y * 4, w, h * 4, 3, 10, 4, 41);
      Color c = n > 0.6 ? 0xFFC88A80 : n > 0.54 ? 0xFF9A6A74 : n > 0.47 ? 0xFF5E4E66 : 0xFF3C3A52;
      img.Set(x, y, c);
    }
  Rng rng(4);
  for (int i = 0; i < 90; ++i) {
    int x = rng.Below(w), y = rng.Below(h);
    if (img.Get(x, y) == 0xFF3C3A52) img.Set(x, y, 0xFFE8E0D0);
  }
  return img;
}

Image StarBackground() {
  const int w = 640, h = 480;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double n = Fbm(x, y, w, h, 4, 3, 3, 9);
      img.Set(x, y, n > 0.6 ? 0xFF1C1C48 : n > 0.5 ? 0xFF141436 : 0xFF0C0C24);
    }
  Rng rng(16);
  for (int i = 0; i < 420; ++i) {
    int x = rng.Below(w), y = rng.Below(h);
    Color c = i % 7 == 0 ? 0xFFFFF0C0 : i % 3 == 0 ? 0xFFC0D0FF : 0xFFFFFFFF;
    img.Set(x, y, c);
    if (i % 11 == 0) {
      img.Set((x + 1) % w, y, Shade(c, 0.6));
      img.Set((x + w - 1) % w, y, Shade(c, 0.6));
      img.Set(x, (y + 1) % h, Shade(c, 0.6));
      img.Set(x, (y + h - 1) % h, Shade(c, 0.6));
    }
  }
  return img;
}

// The sky beyond the land's end and around 時の狭間: violet dusk folded into slow swirls,
// pricked with stars.
Image RiftBackground() {
  const int w = 640, h = 480;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double n = Fbm(x, y, w, h, 3, 2, 4, 41);
      const double band = 0.5 + 0.5 * std::sin(2 * M_PI * (double(x) / w + double(y) / h) * 2 + n * 6);
      img.Set(x, y, Mix(Mix(0xFF120E26, 0xFF3A2462, n), 0xFF5A3A8A, band * band * 0.35));
    }
  Rng rng(61);
  for (int i = 0; i < 260; ++i) img.Set(rng.Below(w), rng.Below(h), i % 5 == 0 ? 0xFFE8D8FF : 0xFFB8A8E0);
  return img;
}

// Trees standing in fog: trunks and hanging boughs in three depths, the far ones paler,
// with drifting bands of mist over them. Trunks run the full height and the foliage
// and mist are periodic noise, so the picture repeats every way.
Image MistBackground() {
  const int w = 640, h = 480;
  const Color fog = 0xFFC6CFCA, bark = 0xFF3A3228, leaf = 0xFF2C4434;
  Image img(w, h, fog);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, Mix(fog, 0xFFB4C0BA, Fbm(x, y, w, h, 3, 2, 2, 71)));
  Rng rng(3);
  const double veil[3] = {0.72, 0.5, 0.26};  // how much fog lies between the eye and each depth
  for (int depth = 0; depth < 3; ++depth) {
    const Color trunk = Mix(bark, fog, veil[depth]), bough = Mix(leaf, fog, veil[depth]);
    const int trunks = 9 - depth * 2;
    for (int t = 0; t < trunks; ++t) {
      const int cx = (t * w / trunks + rng.Below(w / trunks / 2)) % w;
      const int half = 3 + depth * 3 + rng.Below(3);
      for (int y = 0; y < h; ++y) {
        // A slight lean and sway, periodic in y, so the trunk meets itself at the seam.
        const int sway = int(std::lround(2.0 * std::sin(2 * M_PI * y / h * (1 + t % 2))));
        for (int dx = -half; dx <= half; ++dx) {
          const double side = double(dx) / half;  // light from the left
          img.Set(((cx + sway + dx) % w + w) % w, y, Shade(trunk, side < -0.4 ? 1.12 : side > 0.5 ? 0.86 : 1.0));
        }
      }
    }
    // Boughs: clumps of foliage thinning towards the lower rows of each band.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double n = Fbm(x, y, w, h, 8 + depth * 4, 6 + depth * 3, 3, 80 + uint32_t(depth) * 13);
        if (n > 0.61 + depth * 0.03) img.Set(x, y, n > 0.68 + depth * 0.03 ? Shade(bough, 0.88) : bough);
      }
  }
  // Mist drifting in front of everything.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double n = Fbm(x, y * 2, w, h * 2, 4, 6, 3, 97);
      if (n > 0.5) img.Set(x, y, Mix(img.Get(x, y), 0xFFDCE2DE, std::min(0.8, (n - 0.5) * 3.0)));
    }
  return img;
}

struct FieldStyle {
  Color skyTop, skyBottom, far, near, ground, groundDark, groundLight, speck;
  int horizon;  // picture row where the ground begins
};

// A ridge line: y of the silhouette at x, within [base - amp, base].
int Ridge(int x, int base, int amp, int w, uint32_t seed, int cells) {
  return base - int(amp * Fbm(x, 0, w, 1, cells, 1, 3, seed));
}

// 1280×768; units stand on the rows from about 250 to 580.
Image Battlefield(const std::string& style) {
  const int w = 1280, h = 768;
  FieldStyle s;
  if (style == "forest") {
    s = {0xFF90C0E0, 0xFFC8E0EC, 0xFF2E5A40, 0xFF1E4A2A, 0xFF4E8A3A, 0xFF447C34, 0xFF5A9844, 0xFF8A6A3A, 250};
  } else if (style == "snow") {
    s = {0xFFA8C0DC, 0xFFE0E8F0, 0xFFB8C8DC, 0xFF90A8C4, 0xFFF0F4F8, 0xFFC8D4E8, 0xFFFFFFFF, 0xFFA0B4D0, 240};
  } else if (style == "barren") {
    // The grey fields under a windless sky: withered grass on ashen earth.
    s = {0xFF8C98A4, 0xFFC8CCD0, 0xFF8A8C94, 0xFF6E6A5C, 0xFF8A8270, 0xFF78705E, 0xFF9C9480, 0xFFC0B080, 240};
  } else if (style == "shore") {
    // The white beach: the calm sea on the horizon, wet sand at its edge, pale sand in front.
    s = {0xFF7AB0E0, 0xFFC4E0F4, 0xFF3A78B0, 0xFFB8A888, 0xFFEAE0C4, 0xFFD8CCA8, 0xFFF6F0DC, 0xFFC8B8A0, 240};
  } else if (style == "seacave") {
    // The grotto under the lighthouse: dark wet rock above, sea water lying on the stone floor.
    s = {0xFF101A20, 0xFF1C2C34, 0xFF24363E, 0xFF2E444C, 0xFF3E5A60, 0xFF2C4A58, 0xFF4E747A, 0xFF6AA0B0, 236};
  } else if (style == "fort") {
    // The fort's court at dusk: a still rose sky over broken battlements, worn flagstones.
    s = {0xFF4A4460, 0xFFC8908A, 0xFF4A4650, 0xFF5E5A56, 0xFF8A8478, 0xFF746E64, 0xFF9C968A, 0xFF5A7A3A, 244};
  } else if (style == "void") {
    // 時の狭間: slabs of violet stone adrift in a starless dusk.
    s = {0xFF0E0A20, 0xFF3A2460, 0xFF241A40, 0xFF342A58, 0xFF4A4070, 0xFF3C3460, 0xFF5E5488, 0xFFB8A8F0, 250};
  } else if (style == "cave") {
    s = {0xFF1A1614, 0xFF2A2420, 0xFF3A322C, 0xFF4A4038, 0xFF6A5E52, 0xFF54493E, 0xFF7C7062, 0xFF3E3630, 236};
  } else {
    s = {0xFF6AA8E8, 0xFFB8DCF4, 0xFF7A9AC0, 0xFF4E8A4A, 0xFF64AA4C, 0xFF5A9E44, 0xFF70B456, 0xFFE8E0A0, 240};
  }
  Image img(w, h);
  // Sky: banded gradient, and clouds outside the cave.
  for (int y = 0; y < s.horizon; ++y) {
    double t = double(y) / s.horizon;
    int band = int(t * 8);
    Color c = Mix(s.skyTop, s.skyBottom, band / 7.0);
    for (int x = 0; x < w; ++x) {
      Color p = c;
      if (style != "cave" && style != "seacave" && style != "void" && y < s.horizon - 60) {
        double n = Fbm(x, y * 2.5, w, h, 6, 4, 3, 21);
        if (n > 0.64) p = 0xFFFFFFFF;
        else if (n > 0.6) p = Mix(c, 0xFFFFFFFF, 0.6);
      }
      img.Set(x, y, p);
    }
  }
  // Far ridge and near ridge.
  for (int x = 0; x < w; ++x) {
    int far = style == "shore" ? s.horizon - 40
                               : Ridge(x, s.horizon - 20, style == "cave" || style == "seacave" ? 150 : 90, w, 31, 5);
    int near = style == "shore" ? s.horizon - 6
                                : Ridge(x, s.horizon + 4, style == "forest" ? 70 : 40, w, 47, style == "forest" ? 40 : 9);
    if (style == "fort") {
      // Battlements: merlons every 48 pixels, a breach here and there.
      far = s.horizon - 110 + ((x % 48) < 24 ? -16 : 0) + int(40 * std::max(0.0, Fbm(x, 0, w, 1, 8, 1, 2, 73) - 0.55) * 4);
      near = s.horizon - 4 - int(24 * Fbm(x, 0, w, 1, 40, 1, 2, 77));
    }
    for (int y = std::max(0, far); y < s.horizon + 8; ++y) img.Set(x, y, y < near ? s.far : s.near);
    if (style == "cave" || style == "seacave") {
      // Rock hanging from the roof.
      int drip = 40 + int(90 * Fbm(x, 0, w, 1, 24, 1, 2, 55));
      for (int y = 0; y < drip; ++y) img.Set(x, y, y > drip - 6 ? s.near : s.far);
    }
  }
  // Ground: three tones by noise, lighter near the horizon band, specks scattered.
  for (int y = s.horizon; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double n = Fbm(x, y * 3, w, h * 3, 16, 12, 3, 63);
      Color c = n > 0.58 ? s.groundLight : n < 0.42 ? s.groundDark : s.ground;
      if (y < s.horizon + 6) c = s.groundDark;
      img.Set(x, y, c);
    }
  Rng rng(uint64_t(style.size()) * 97 + 5);
  for (int i = 0; i < 2600; ++i) {
    int x = rng.Below(w), y = s.horizon + 8 + rng.Below(h - s.horizon - 8);
    img.Set(x, y, s.speck);
    if (i % 3 == 0) img.Set(x + 1, y, s.speck);
    if (style == "meadow" && i % 9 == 0) img.Set(x, y - 1, 0xFFF8F8F0);
    if (i % 2 == 0 && style != "cave" && style != "shore" && style != "seacave" && style != "void") {
      // A tuft: two short blades.
      Color blade = Shade(s.groundDark, 0.85);
      img.Set(x + 3, y, blade);
      img.Set(x + 2, y - 1, blade);
      img.Set(x + 4, y - 1, blade);
    }
  }
  return img;
}

// Transparent inside the lit circle, black outside, with a soft rim that is fully dark
// before the circle meets the square's edge, where the game's black rectangles begin.
Image SpotlightMask() {
  Image img(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      double r = std::hypot(x + 0.5 - 128, y + 0.5 - 128);
      double t = std::clamp((r - 96) / 28.0, 0.0, 1.0);
      img.Set(x, y, uint32_t(std::lround(t * 255)) << 24);
    }
  return img;
}

}  // namespace

bool DrawScenery(const std::string& recipePath, std::vector<OutputFile>* files, std::string* error) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeFile(recipePath, &lines, error)) return false;
  std::set<std::string> written;
  for (const RecipeLine& line : lines) {
    const std::string& verb = line.words[0];
    std::string path;
    Image img;
    if (verb == "spotlight" && line.words.size() == 1) {
      path = "dark.dds";
      if (!written.insert(path).second) {
        *error = line.Where() + ": the spotlight is drawn twice";
        return false;
      }
      files->push_back({path, EncodeDdsArgb(SpotlightMask())});
      continue;
    }
    int number = 0;
    if ((verb != "background" && verb != "battlefield") || line.words.size() != 3 ||
        !ParseInt(line.words[1], &number) || number < 0 || number > 99) {
      *error = line.Where() + ": expected \"background N STYLE\", \"battlefield N STYLE\" or \"spotlight\"";
      return false;
    }
    const std::string& style = line.words[2];
    if (verb == "background") {
      if (style != "sky" && style != "overcast" && style != "stars" && style != "mist" && style != "dusk" &&
          style != "rift" && style != "sea") {
        *error = line.Where() + ": background styles are sky, overcast, stars, mist, dusk, rift and sea";
        return false;
      }
      path = "background/bg" + std::to_string(number) + ".bmp";
      img = style == "stars"  ? StarBackground()
            : style == "mist" ? MistBackground()
            : style == "dusk" ? DuskBackground()
            : style == "rift" ? RiftBackground()
            : style == "sea"  ? SeaBackground()
                              : SkyBackground(style == "overcast");
    } else {
      if (style != "meadow" && style != "forest" && style != "snow" && style != "cave" && style != "barren" &&
          style != "shore" && style != "seacave" && style != "fort" && style != "void") {
        *error = line.Where() + ": battlefield styles are meadow, forest, snow, cave, barren, shore, seacave, fort "
                                "and void";
        return false;
      }
      char name[32];
      std::snprintf(name, sizeof name, "battlefield/battlefield%02d.bmp", number);
      path = name;
      img = Battlefield(style);
    }
    if (!written.insert(path).second) {
      *error = line.Where() + ": " + path + " is drawn twice";
      return false;
    }
    files->push_back(SurfaceFile(path, img));
  }
  return true;
}

}  // namespace art
