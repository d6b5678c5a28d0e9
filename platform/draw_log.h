// A record of what was drawn, for tests that check what a screen showed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct Texture;

struct DrawRecord {
  enum Kind { kQuad, kCopy, kText } kind = kQuad;
  // kQuad: the four vertices (top-left, top-right, bottom-left, bottom-right).
  float x[4] = {}, y[4] = {}, u[4] = {}, v[4] = {};
  uint32_t color[4] = {};
  const Texture* texture = nullptr;
  // kCopy: source and destination rectangles after clipping (left, top, right, bottom).
  // kText: the layout rectangle in dst.
  int src[4] = {};
  int dst[4] = {};
  // kText: the text (as given, Shift-JIS), its colour and format flags.
  std::string text;
  uint32_t format = 0;
};

void SetDrawLogging(bool on);
bool DrawLogging();
std::vector<DrawRecord>& DrawLog();
void ClearDrawLog();

}  // namespace plat
