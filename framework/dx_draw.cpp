// Rectangles, sprites and surface copies: every quad goes through DrawQuad.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/dx_system.h"
#include "platform/gfx.h"

// DrawQuad copies the vertices byte for byte, so the size and the member offsets have to agree.
static_assert(sizeof(TLVertex) == sizeof(plat::Vertex) && offsetof(TLVertex, color) == offsetof(plat::Vertex, color) &&
                  offsetof(TLVertex, u) == offsetof(plat::Vertex, u),
              "the device takes the framework's vertices as they are");

namespace {

TLVertex Vert(double x, double y, uint32_t color, double u, double v) {
  return TLVertex{float(x), float(y), 0.5f, 1.0f, color, float(u), float(v)};
}

// Corners of a rectangle of half extents (hw, hh) about (cx, cy), turned by
// angle a (counter-clockwise on the screen), in quad order.
void RotatedCorners(TLVertex v[4], double cx, double cy, double hw, double hh, double a) {
  const double c = std::cos(a), s = std::sin(a);
  // Top left, top right, bottom left, bottom right; DrawSpriteRotated lists its texture
  // coordinates in the same order.
  const double off[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
  for (int i = 0; i < 4; ++i) {
    double ox = off[i][0], oy = off[i][1];
    // Screen y grows downward, hence the signs: at a quarter turn the offset (hw, 0) becomes (0,
    // -hw), so the right side swings up.
    v[i].x = float(cx + ox * c + oy * s);
    v[i].y = float(cy - ox * s + oy * c);
    v[i].z = 0.5f;
    v[i].rhw = 1.0f;
  }
}

}  // namespace

// Hands one quad to the device, or does nothing while there is none. A null texture is set as
// well, so that the previous quad's texture does not stay selected.
void CDxSystem::DrawQuad(const TLVertex v[4], CTexture* texture) {
  if (!device) return;
  device->SetTexture(texture ? texture->GetTexture() : nullptr);
  plat::Vertex pv[4];
  std::memcpy(pv, v, sizeof pv);
  device->DrawQuad(pv);
}

bool CDxSystem::FillRect(int x1, int y1, int x2, int y2, uint32_t color) {
  return FillRectGradient(x1, y1, x2, y2, color, color, color, color);
}

bool CDxSystem::FillRectGradient(int x1, int y1, int x2, int y2, uint32_t topLeft, uint32_t topRight,
                                 uint32_t bottomLeft, uint32_t bottomRight) {
  // The near edges move half a pixel out, the far edges stay: pixels x1..x2-1, y1..y2-1.
  TLVertex v[4] = {Vert(x1 - 0.5, y1 - 0.5, topLeft, 0, 0), Vert(x2, y1 - 0.5, topRight, 0, 0),
                   Vert(x1 - 0.5, y2, bottomLeft, 0, 0), Vert(x2, y2, bottomRight, 0, 0)};
  DrawQuad(v, nullptr);
  return true;
}

// Turns the rectangle about its centre, with angle in radians. Unlike in FillRectGradient, the far
// edges move by half a pixel too, which keeps the size exact: x 0 to 10 spans -0.5 to 9.5 before
// the turn.
bool CDxSystem::FillRectRotated(int x1, int y1, int x2, int y2, uint32_t color, double angle) {
  double hw = (x2 - x1) / 2.0, hh = (y2 - y1) / 2.0;
  TLVertex v[4];
  RotatedCorners(v, x1 - 0.5 + hw, y1 - 0.5 + hh, hw, hh, angle);
  for (TLVertex& p : v) {
    p.color = color;
    p.u = p.v = 0;
  }
  DrawQuad(v, nullptr);
  return true;
}

// Draws the line as a quad one pixel thick, turned about its midpoint; the angle takes y1 - y2
// because RotatedCorners turns counter-clockwise while y grows downward. From (0, 0) to (3, 4) the
// length is 5 and the centre (1, 1.5), which puts the far end at (2.5, 3.5). Equal end points give
// a quad of no area.
bool CDxSystem::DrawLine(int x1, int y1, int x2, int y2, uint32_t color) {
  double len = std::hypot(double(x2 - x1), double(y2 - y1));
  double a = std::atan2(double(y1 - y2), double(x2 - x1));
  TLVertex v[4];
  RotatedCorners(v, (x1 + x2) / 2.0 - 0.5, (y1 + y2) / 2.0 - 0.5, len / 2, 0.5, a);
  for (TLVertex& p : v) {
    p.color = color;
    p.u = p.v = 0;
  }
  DrawQuad(v, nullptr);
  return true;
}

bool CDxSystem::DrawSprite(CTexture* texture, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                           uint32_t color) {
  float w = 0, h = 0;
  if (!texture || !texture->GetSize(&w, &h) || !texture->GetTexture()) return false;
  // Source pixels become fractions of the size GetSize reports: sx 32 in a width of 128 gives
  // 0.25.
  double u0 = double(sx) / w, u1 = double(sx + sw) / w;
  double v0 = double(sy) / h, v1 = double(sy + sh) / h;
  TLVertex v[4] = {Vert(dx - 0.5, dy - 0.5, color, u0, v0), Vert(dx + dw, dy - 0.5, color, u1, v0),
                   Vert(dx - 0.5, dy + dh, color, u0, v1), Vert(dx + dw, dy + dh, color, u1, v1)};
  DrawQuad(v, texture);
  return true;
}

bool CDxSystem::DrawSpriteRotated(CTexture* texture, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                                  int dh, uint32_t color, double angle) {
  float w = 0, h = 0;
  if (!texture || !texture->GetSize(&w, &h) || !texture->GetTexture()) return false;
  double u0 = double(sx) / w, u1 = double(sx + sw) / w;
  double v0 = double(sy) / h, v1 = double(sy + sh) / h;
  double hw = dw / 2.0, hh = dh / 2.0;
  TLVertex v[4];
  RotatedCorners(v, dx - 0.5 + hw, dy - 0.5 + hh, hw, hh, angle);
  const double uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  for (int i = 0; i < 4; ++i) {
    v[i].color = color;
    v[i].u = float(uv[i][0]);
    v[i].v = float(uv[i][1]);
  }
  DrawQuad(v, texture);
  return true;
}

// Copies from source, or from the back buffer when source is null, into the render target if one
// is set and otherwise into the back buffer. Only the destination is clipped here; the source
// rectangle is trimmed to match, but not checked against its own surface.
bool CDxSystem::StretchSurface(CSurface* source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
  if (!device) return false;
  plat::Surface* src = source ? source->surface : device->BackBuffer();
  plat::Surface* dst = renderTarget ? renderTarget : device->BackBuffer();
  if (!src) return false;

  // Clip the destination to the target and trim the source in proportion,
  // truncating toward zero. Products in 64 bits; a zero-sized destination is
  // empty, which the device refuses anyway.
  int64_t sl = sx, st = sy, sr = int64_t(sx) + sw, sb = int64_t(sy) + sh;
  int64_t dl = dx, dt = dy, dr = int64_t(dx) + dw, db = int64_t(dy) + dh;
  if (dl < 0) {
    if (dw == 0) return false;
    // With dx -10, dw 100 and sw 50 the left source edge moves in by 5. The ratio uses the full sw
    // and dw, so trimming one side does not change the scale of the other.
    sl = sl - int64_t(sw) * dl / dw;
    dl = 0;
  }
  if (dt < 0) {
    if (dh == 0) return false;
    st = st - int64_t(sh) * dt / dh;
    dt = 0;
  }
  if (dr > clipWidth) {
    if (dw == 0) return false;
    sr = sr - int64_t(sw) * (dr - clipWidth) / dw;
    dr = clipWidth;
  }
  if (db > clipHeight) {
    if (dh == 0) return false;
    sb = sb - int64_t(sh) * (db - clipHeight) / dh;
    db = clipHeight;
  }
  // Sums such as sx + sw can leave the int range; they stop at its ends instead of wrapping round.
  auto toInt = [](int64_t v) { return int(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
  plat::Rect s{toInt(sl), toInt(st), toInt(sr), toInt(sb)};
  plat::Rect d{toInt(dl), toInt(dt), toInt(dr), toInt(db)};
  return device->StretchRect(src, &s, dst, &d);
}

// Equal sizes make the trimming one to one: 10 pixels cut from the destination cut 10 from the
// source.
bool CDxSystem::DrawSurface(CSurface* source, int sx, int sy, int w, int h, int dx, int dy) {
  return StretchSurface(source, sx, sy, w, h, dx, dy, w, h);
}
