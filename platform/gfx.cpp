// The software device: states, clears, quads and surface copies.
#include "platform/gfx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/band_pool.h"
#include "platform/draw_log.h"
#include "platform/gfx_kernels.h"

namespace plat {

namespace {

using gfx::BlendKind;
using gfx::BlendState;
using gfx::Kernels;

// Positions are snapped to 1/256 pixel; coordinates beyond this many pixels are
// held at it, so every edge function fits in 64 bits.
constexpr int kSubBits = 8;
constexpr int64_t kSub = 1 << kSubBits;
constexpr double kCoordLimit = double(1 << 21);
// Largest texture step per pixel (in texels), so that a span of 8192 pixels
// still steps within 64 bits.
constexpr double kStepLimit = double(1 << 16);

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }  // b > 0

int64_t Snap(float v) {
  double d = std::clamp(double(v), -kCoordLimit, kCoordLimit);
  return int64_t(std::nearbyint(d * double(kSub)));
}

bool Finite(const Vertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

using gfx::Wrap;

// Texel index of a texture coordinate in texels (floor, wrapped).
int TexelIndex(double t, int size, bool pow2) {
  if (t > -4.0e15 && t < 4.0e15) {
    int64_t i = int64_t(t);  // truncation, then down to the floor
    if (double(i) > t) --i;
    return Wrap(i, size, pow2);
  }
  if (!std::isfinite(t)) return 0;
  // Far outside the texture only the position within one repeat matters.
  return Wrap(int64_t(std::fmod(std::floor(t), double(size))), size, pow2);
}

// Texel indices of n pixel centres along one axis, at t0 + i dt texels.
// Returns the first index when they run on one by one without wrapping (a
// picture drawn at its own size), else fills out and returns -1.
int MapAxis(double t0, double dt, int n, int size, bool pow2, int* out) {
  int first = TexelIndex(t0, size, pow2);
  double tl = t0 + (n - 1) * dt;
  if (n == 1) return first;
  if (dt > 0 && t0 > -4.0e15 && tl < 4.0e15 && first + n - 1 < size) {
    int64_t f0 = int64_t(t0), fl = int64_t(tl);
    if (double(f0) > t0) --f0;
    if (double(fl) > tl) --fl;
    if (fl - f0 == n - 1) return first;
  }
  // Stepping in 32.32 fixed point from the first centre, within one repeat.
  double w = t0 - std::floor(t0 / size) * size;
  if (!(w >= 0 && w <= size)) w = 0;
  double d = std::isfinite(dt) ? std::clamp(dt, -kStepLimit, kStepLimit) : 0.0;
  int64_t f = int64_t(w * 4294967296.0), step = int64_t(d * 4294967296.0);
  for (int i = 0; i < n; ++i, f += step) out[i] = Wrap(f >> 32, size, pow2);
  return -1;
}

BlendState MakeBlend(bool on, BlendFactor src, BlendFactor dst) {
  BlendState b;
  b.srcFactor = uint8_t(src);
  b.dstFactor = uint8_t(dst);
  if (!on || (src == BlendFactor::kOne && dst == BlendFactor::kZero))
    b.kind = BlendKind::kCopy;
  else if (src == BlendFactor::kSrcAlpha && dst == BlendFactor::kInvSrcAlpha)
    b.kind = BlendKind::kAlpha;
  else if (src == BlendFactor::kSrcAlpha && dst == BlendFactor::kOne)
    b.kind = BlendKind::kAdd;
  else if (src == BlendFactor::kInvSrcAlpha && dst == BlendFactor::kSrcAlpha)
    b.kind = BlendKind::kInvAlpha;
  else
    b.kind = BlendKind::kGeneric;
  return b;
}

using gfx::SelectDiffusePixel;

// A plane a(x, y) = a0 + dx (x - x0) + dy (y - y0) over one triangle.
struct Plane {
  double a0 = 0, dx = 0, dy = 0;
  double At(double x, double y, double x0, double y0) const { return a0 + dx * (x - x0) + dy * (y - y0); }
};

// Scratch spans of each drawing thread (grown, never shrunk; no allocation per pixel).
struct Scratch {
  std::vector<uint32_t> texels, colors, shaded;
  std::vector<int> columns, rows;
  std::vector<gfx::TexturedRow> textured;
  void Reserve(size_t n) {
    if (texels.size() < n) {
      texels.resize(n);
      colors.resize(n);
      shaded.resize(n);
      columns.resize(n);
      rows.resize(n);
    }
  }
};
thread_local Scratch gScratch;

// Everything a quad's pixels need besides their position.
struct Pipe {
  Surface* target;
  const Surface* tex;  // null when untextured
  bool texPow2x, texPow2y;
  bool selectDiffuse;
  BlendState blend;
  const Kernels* k;
  int rowBegin, rowEnd;  // the band of target rows drawn, [rowBegin, rowEnd)
};

// Combines a span of texels with a constant diffuse colour into the source
// colours to blend; returns the pointer to them (which may be the texels).
const uint32_t* CombineConst(const Pipe& p, const uint32_t* texels, uint32_t color, int n, uint32_t* out) {
  if (p.selectDiffuse) {
    for (int i = 0; i < n; ++i) out[i] = SelectDiffusePixel(texels[i], color);
    return out;
  }
  if (color == 0xFFFFFFFFu) return texels;
  p.k->modulateConst(out, texels, color, n);
  return out;
}

// ---------------------------------------------------------------------------
// Axis-aligned quads with one colour and texture coordinates that follow the
// axes: the covered pixels form a rectangle, texel columns and rows are fixed.

bool DrawAxisAligned(const Pipe& p, const Vertex v[4], const int64_t X[4], const int64_t Y[4]) {
  if (!(X[0] == X[2] && X[1] == X[3] && Y[0] == Y[1] && Y[2] == Y[3])) return false;
  if (!(X[1] > X[0] && Y[2] > Y[0])) return false;  // mirrored: the general path decides
  uint32_t c = v[0].color;
  if (v[1].color != c || v[2].color != c || v[3].color != c) return false;
  if (p.tex && !(v[0].u == v[2].u && v[1].u == v[3].u && v[0].v == v[1].v && v[2].v == v[3].v)) return false;

  // Left and top edges take the pixel centres on them, right and bottom do not.
  int64_t x0 = std::max<int64_t>(CeilDiv(X[0], kSub), 0);
  int64_t x1 = std::min<int64_t>(CeilDiv(X[1], kSub), p.target->width);
  int64_t y0 = std::max<int64_t>(CeilDiv(Y[0], kSub), 0);
  int64_t y1 = std::min<int64_t>(CeilDiv(Y[2], kSub), p.target->height);
  // The rows of this band; texel rows are still mapped from the first drawn row.
  int64_t b0 = std::max<int64_t>(y0, p.rowBegin), b1 = std::min<int64_t>(y1, p.rowEnd);
  if (x0 >= x1 || b0 >= b1) return true;
  int n = int(x1 - x0);

  if (!p.tex) {
    for (int64_t y = b0; y < b1; ++y) p.k->blendConst(p.target->Row(int(y)) + x0, c, n, p.blend);
    return true;
  }

  const Surface& t = *p.tex;
  int m = int(y1 - y0);
  Scratch& scratch = gScratch;
  scratch.Reserve(size_t(std::max(n, m)));
  int* cols = scratch.columns.data();
  int* rows = scratch.rows.data();
  // u and v at pixel centres, in texels, from the quad's own (unsnapped) corners.
  double xl = v[0].x, xr = v[1].x, yt = v[0].y, yb = v[2].y;
  double ul = double(v[0].u) * t.width, ur = double(v[1].u) * t.width;
  double vt = double(v[0].v) * t.height, vb = double(v[2].v) * t.height;
  double dudx = (ur - ul) / (xr - xl), dvdy = (vb - vt) / (yb - yt);
  int col0 = MapAxis(ul + (double(x0) - xl) * dudx, dudx, n, t.width, p.texPow2x, cols);
  int row0 = MapAxis(vt + (double(y0) - yt) * dvdy, dvdy, m, t.height, p.texPow2y, rows);
  uint32_t* texels = scratch.texels.data();
  uint32_t* shaded = scratch.shaded.data();
  int lastRow = -1;
  const uint32_t* src = nullptr;
  for (int j = int(b0 - y0); j < int(b1 - y0); ++j) {
    int ty = row0 >= 0 ? row0 + j : rows[j];
    if (ty != lastRow) {  // rows repeat when the picture is stretched
      const uint32_t* row = t.Row(ty);
      const uint32_t* tx;
      if (col0 >= 0) {
        tx = row + col0;
      } else {
        for (int i = 0; i < n; ++i) texels[i] = row[cols[i]];
        tx = texels;
      }
      src = CombineConst(p, tx, c, n, shaded);
      lastRow = ty;
    }
    p.k->blendSpan(p.target->Row(int(y0) + j) + x0, src, n, p.blend);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Any triangle: exact edge functions in fixed point, one span per pixel row.

// An edge stepped down the rows: its boundary column is q + r / den exactly
// (0 <= r < den), and each row adds qs + rs / den.
struct Edge {
  int64_t dx, dy, ax, ay, bias;
  int64_t k;  // the edge function at the row's first column, for horizontal edges
  int64_t den, q, r, qs, rs;
  void Start(int64_t k0) {
    k = k0;
    if (dy == 0) return;
    den = (dy > 0 ? dy : -dy) * kSub;
    q = FloorDiv(k0, den);
    r = k0 - q * den;
    qs = FloorDiv(dx * kSub, den);
    rs = dx * kSub - qs * den;
  }
  void Step() {
    if (dy == 0) {
      k += dx * kSub;
      return;
    }
    q += qs;
    r += rs;
    int64_t carry = r >= den;  // without a branch: it goes either way row by row
    r -= carry * den;
    q += carry;
  }
};

// floor(x), the same for every finite x, without a library call for the usual ones.
inline double Floor(double x) {
  if (x > -4.0e15 && x < 4.0e15) {
    double t = double(int64_t(x));
    return t - double(t > x);
  }
  return std::floor(x);
}

void DrawTriangle(const Pipe& p, const Vertex* tv[3], const int64_t X[3], const int64_t Y[3]) {
  // Clockwise on the screen (y down) is a positive cross product; the others are culled.
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area <= 0) return;

  Edge e[3];
  for (int i = 0; i < 3; ++i) {
    int j = (i + 1) % 3;
    e[i].dx = X[j] - X[i];
    e[i].dy = Y[j] - Y[i];
    e[i].ax = X[i];
    e[i].ay = Y[i];
    // Centres on a top edge (horizontal, interior below) or a left edge are inside.
    bool topLeft = e[i].dy < 0 || (e[i].dy == 0 && e[i].dx > 0);
    e[i].bias = topLeft ? 0 : 1;
  }
  int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  int64_t row0 = std::max<int64_t>(CeilDiv(minY, kSub), p.rowBegin);
  int64_t row1 = std::min<int64_t>(FloorDiv(maxY, kSub), p.rowEnd - 1);
  if (row0 > row1) return;

  // Attribute planes from the unsnapped positions.
  double x0 = tv[0]->x, y0 = tv[0]->y;
  double ex1 = double(tv[1]->x) - x0, ey1 = double(tv[1]->y) - y0;
  double ex2 = double(tv[2]->x) - x0, ey2 = double(tv[2]->y) - y0;
  double det = ex1 * ey2 - ex2 * ey1;
  auto plane = [&](double a0, double a1, double a2) {
    Plane pl;
    pl.a0 = a0;
    if (det != 0) {
      pl.dx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) / det;
      pl.dy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) / det;
    }
    return pl;
  };
  uint32_t c0 = tv[0]->color;
  bool flat = tv[1]->color == c0 && tv[2]->color == c0;
  Plane ch[4];
  if (!flat)
    for (int k = 0; k < 4; ++k) {
      int s = 8 * k;
      ch[k] = plane((c0 >> s) & 255, (tv[1]->color >> s) & 255, (tv[2]->color >> s) & 255);
    }
  Plane pu, pv;
  int tw = 0, th = 0;
  if (p.tex) {
    tw = p.tex->width;
    th = p.tex->height;
    pu = plane(double(tv[0]->u) * tw, double(tv[1]->u) * tw, double(tv[2]->u) * tw);
    pv = plane(double(tv[0]->v) * th, double(tv[1]->v) * th, double(tv[2]->v) * th);
  }

  int width = p.target->width;
  Scratch& scratch = gScratch;
  scratch.Reserve(size_t(width));
  uint32_t* texels = scratch.texels.data();
  uint32_t* colors = scratch.colors.data();
  uint32_t* shaded = scratch.shaded.data();

  gfx::TexturedSpan span{};
  if (p.tex) {
    span.texels = p.tex->pixels.data();
    span.width = tw;
    span.height = th;
    span.pow2x = p.texPow2x;
    span.pow2y = p.texPow2y;
    double du = std::isfinite(pu.dx) ? std::clamp(pu.dx, -kStepLimit, kStepLimit) : 0.0;
    double dv = std::isfinite(pv.dx) ? std::clamp(pv.dx, -kStepLimit, kStepLimit) : 0.0;
    span.du = int64_t(du * 4294967296.0);
    span.dv = int64_t(dv * 4294967296.0);
    span.color = c0;
    span.selectDiffuse = p.selectDiffuse;
    span.fetched = texels;
    span.shaded = shaded;
  }

  // Inside when dx (Py - ay) - dy (Px - ax) - bias >= 0, with Px = px · kSub
  // and Py = py · kSub: to the left of floor(k / (dy kSub)) + 1 when dy > 0, from
  // ceil(-k / (-dy kSub)) on when dy < 0, everywhere or nowhere when dy = 0.
  for (Edge& g : e) g.Start(g.dx * (row0 * kSub - g.ay) + g.dy * g.ax - g.bias);
  scratch.textured.clear();
  const double invTw = p.tex ? 1.0 / tw : 0, invTh = p.tex ? 1.0 / th : 0;
  for (int64_t py = row0; py <= row1; ++py) {
    int64_t left = 0, right = width;  // [left, right)
    bool empty = false;
    for (Edge& g : e) {
      if (g.dy > 0)
        right = std::min(right, g.q + 1);
      else if (g.dy < 0)
        left = std::max(left, -g.q);
      else if (g.k < 0)
        empty = true;
      g.Step();
    }
    if (empty || left >= right) continue;
    int xs = int(left), n = int(right - left);
    uint32_t* dst = p.target->Row(int(py)) + xs;
    double cx = double(xs), cy = double(py);

    if (flat && !p.tex) {
      p.k->blendConst(dst, c0, n, p.blend);
      continue;
    }
    const uint32_t* tx = nullptr;
    if (p.tex) {
      double u = pu.At(cx, cy, x0, y0), v = pv.At(cx, cy, x0, y0);
      // Stepping in 32.32 fixed point from the span's first centre, within one repeat.
      // (Dividing by a power of two is multiplying by its inverse, exactly.)
      u -= Floor(p.texPow2x ? u * invTw : u / tw) * tw;
      v -= Floor(p.texPow2y ? v * invTh : v / th) * th;
      if (!(u >= 0 && u <= tw)) u = 0;  // a degenerate plane gives no usable value
      if (!(v >= 0 && v <= th)) v = 0;
      span.u = int64_t(u * 4294967296.0);
      span.v = int64_t(v * 4294967296.0);
      if (flat) {  // drawn with the triangle's other rows below
        scratch.textured.push_back({dst, n, span.u, span.v});
        continue;
      }
      gfx::FetchTexels(span, n, texels);
      tx = texels;
    }
    // Gouraud: each channel rounded to the nearest step, held to 0..255.
    int64_t acc[4], step[4];
    for (int k = 0; k < 4; ++k) {
      double a = ch[k].At(cx, cy, x0, y0);
      a = std::isfinite(a) ? std::clamp(a, -1e6, 1e6) : 0.0;
      acc[k] = int64_t(std::floor((a + 0.5) * 65536.0));
      double d = std::isfinite(ch[k].dx) ? std::clamp(ch[k].dx, -65536.0, 65536.0) : 0.0;
      step[k] = int64_t(std::nearbyint(d * 65536.0));
    }
    for (int i = 0; i < n; ++i) {
      uint32_t c = 0;
      for (int k = 0; k < 4; ++k) {
        c |= uint32_t(std::clamp<int64_t>(acc[k] >> 16, 0, 255)) << (8 * k);
        acc[k] += step[k];
      }
      colors[i] = c;
    }
    if (!p.tex) {
      p.k->blendSpan(dst, colors, n, p.blend);
      continue;
    }
    for (int i = 0; i < n; ++i)
      shaded[i] = p.selectDiffuse ? SelectDiffusePixel(tx[i], colors[i]) : gfx::ModulatePixel(tx[i], colors[i]);
    p.k->blendSpan(dst, shaded, n, p.blend);
  }
  if (!scratch.textured.empty())
    p.k->texturedRows(scratch.textured.data(), int(scratch.textured.size()), span, p.blend);
}

bool ValidRect(const Rect& r, const Surface& s) {
  return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= s.width &&
         r.bottom <= s.height;
}

std::vector<uint32_t> gCopyBuffer;
std::vector<int> gCopyColumns;

// A quad ready to be drawn: its pipe, its vertices and their snapped positions.
struct PreparedQuad {
  Pipe p;
  Vertex v[4];
  int64_t X[4], Y[4];
};

// Draws the quad's pixels in rows [rowBegin, rowEnd) of its target.
void DrawPrepared(const PreparedQuad& q, int rowBegin, int rowEnd) {
  int64_t minY = std::min({q.Y[0], q.Y[1], q.Y[2], q.Y[3]}), maxY = std::max({q.Y[0], q.Y[1], q.Y[2], q.Y[3]});
  if (FloorDiv(maxY, kSub) < rowBegin || CeilDiv(minY, kSub) >= rowEnd) return;
  Pipe p = q.p;
  p.rowBegin = rowBegin;
  p.rowEnd = rowEnd;
  if (DrawAxisAligned(p, q.v, q.X, q.Y)) return;
  // The strip's two triangles: (0, 1, 2), and (1, 3, 2) for the second, whose
  // order the strip reverses to keep the winding.
  static const int kTri[2][3] = {{0, 1, 2}, {1, 3, 2}};
  for (const auto& t : kTri) {
    const Vertex* tv[3] = {&q.v[t[0]], &q.v[t[1]], &q.v[t[2]]};
    int64_t tx[3] = {q.X[t[0]], q.X[t[1]], q.X[t[2]]}, ty[3] = {q.Y[t[0]], q.Y[t[1]], q.Y[t[2]]};
    DrawTriangle(p, tv, tx, ty);
  }
}

// The pixels of the target inside the box around the snapped corners.
int64_t BoxArea(const int64_t X[4], const int64_t Y[4], const Surface& target) {
  auto [x0, x1] = std::minmax({X[0], X[1], X[2], X[3]});
  auto [y0, y1] = std::minmax({Y[0], Y[1], Y[2], Y[3]});
  int64_t w = std::min<int64_t>(CeilDiv(x1, kSub), target.width) - std::max<int64_t>(CeilDiv(x0, kSub), 0);
  int64_t h = std::min<int64_t>(CeilDiv(y1, kSub), target.height) - std::max<int64_t>(CeilDiv(y0, kSub), 0);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

struct Device::Queue {
  std::vector<PreparedQuad> quads;
  int64_t area = 0;  // the queued work: bounding boxes inside the targets, weighted
  std::unique_ptr<BandPool> pool;
};

int DefaultDrawThreads() {
  if (const char* e = std::getenv("QUILLON_DRAW_THREADS")) {
    int n = std::atoi(e);
    if (n >= 1) return std::min(n, kMaxDrawThreads);
  }
  int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores / 2, 1, 4);
}

Device::Device(int width, int height) : back_(width, height, 0), target_(&back_), queue_(new Queue) {}

Device::~Device() { Flush(); }

Surface* Device::BackBuffer() {
  Flush();
  return &back_;
}

Surface* Device::RenderTarget() {
  Flush();
  return target_;
}

void Device::SetRenderTarget(Surface* target) {
  Surface* t = target ? target : &back_;
  if (t != target_) Flush();
  target_ = t;
}

void Device::SetDrawBands(int bands, int threads) {
  Flush();
  bands = std::clamp(bands, 1, kMaxDrawThreads * kBandsPerThread);
  threads = std::clamp(threads < 1 ? bands : threads, 1, std::min(bands, kMaxDrawThreads));
  if (bands == DrawBands() && threads == DrawThreads()) return;
  queue_->pool.reset(bands > 1 ? new BandPool(bands, threads) : nullptr);
}

void Device::SetDrawThreads(int threads) {
  threads = std::clamp(threads, 1, kMaxDrawThreads);
  SetDrawBands(threads > 1 ? threads * kBandsPerThread : 1, threads);
}

int Device::DrawBands() const { return queue_->pool ? queue_->pool->Bands() : 1; }

int Device::DrawThreads() const { return queue_->pool ? queue_->pool->Threads() : 1; }

void Device::SetBandedFlushArea(int64_t pixels) { bandedFlushArea_ = std::max<int64_t>(pixels, 0); }

void Device::Flush() {
  std::vector<PreparedQuad>& quads = queue_->quads;
  if (quads.empty()) return;
  const int64_t area = queue_->area;
  queue_->area = 0;
  if (area <= bandedFlushArea_) {
    for (const PreparedQuad& q : quads) DrawPrepared(q, 0, q.p.target->height);
    quads.clear();
    return;
  }
  BandPool& pool = *queue_->pool;
  const int bands = pool.Bands();
  pool.Run([&](int b) {
    for (const PreparedQuad& q : quads) {
      int64_t height = q.p.target->height;
      DrawPrepared(q, int(height * b / bands), int(height * (b + 1) / bands));
    }
  });
  quads.clear();
}

void Device::Clear(uint32_t color) {
  Flush();
  std::vector<uint32_t>& px = target_->pixels;
  if (color == (color & 0xFF) * 0x01010101u)  // transparent black and the like: bytes all alike
    std::memset(px.data(), int(color & 0xFF), px.size() * 4);
  else
    std::fill(px.begin(), px.end(), color);
}

void Device::DrawQuad(const Vertex v[4]) {
  if (DrawLogging()) {
    DrawRecord r;
    r.kind = DrawRecord::kQuad;
    for (int i = 0; i < 4; ++i) {
      r.x[i] = v[i].x;
      r.y[i] = v[i].y;
      r.u[i] = v[i].u;
      r.v[i] = v[i].v;
      r.color[i] = v[i].color;
    }
    r.texture = texture_;
    DrawLog().push_back(r);
  }
  Surface* target = target_;
  if (target->width <= 0 || target->height <= 0) return;
  for (int i = 0; i < 4; ++i)
    if (!Finite(v[i])) return;

  PreparedQuad q;
  Pipe& p = q.p;
  p.target = target;
  p.tex = nullptr;
  if (texture_) {
    const Surface& t = texture_->level0;
    if (t.width <= 0 || t.height <= 0 || t.pixels.size() < size_t(t.width) * size_t(t.height)) return;
    p.tex = &t;
  }
  p.texPow2x = p.tex && (p.tex->width & (p.tex->width - 1)) == 0;
  p.texPow2y = p.tex && (p.tex->height & (p.tex->height - 1)) == 0;
  p.selectDiffuse = colorOp_ == ColorOp::kSelectDiffuse;
  p.blend = MakeBlend(blendOn_, srcFactor_, dstFactor_);
  // Blended by its own alpha (over, or added), a quad with every corner fully
  // transparent leaves each pixel as it was: its source alpha, the diffuse
  // alpha (times the texel's), is 0 all over. The field's idle tint is one.
  const bool alphaScaled = p.blend.kind == BlendKind::kAlpha || p.blend.kind == BlendKind::kAdd;
  if (alphaScaled && ((v[0].color | v[1].color | v[2].color | v[3].color) >> 24) == 0) return;
  p.k = &gfx::ActiveKernels();
  std::copy(v, v + 4, q.v);
  for (int i = 0; i < 4; ++i) {
    q.X[i] = Snap(v[i].x);
    q.Y[i] = Snap(v[i].y);
  }
  // A texture drawn onto itself reads pixels that other bands write: at once.
  if (queue_->pool && p.tex != target) {
    queue_->area += BoxArea(q.X, q.Y, *target) * (p.tex ? kTexturedAreaWeight : 1);
    queue_->quads.push_back(q);
    return;
  }
  Flush();
  DrawPrepared(q, 0, target->height);
}

bool Device::StretchRect(const Surface* src, const Rect* srcRect, Surface* dst, const Rect* dstRect) {
  Flush();
  if (!src || !dst) return false;
  Rect s = srcRect ? *srcRect : Rect{0, 0, src->width, src->height};
  Rect d = dstRect ? *dstRect : Rect{0, 0, dst->width, dst->height};
  if (!ValidRect(s, *src) || !ValidRect(d, *dst)) return false;
  if (DrawLogging()) {
    DrawRecord r;
    r.kind = DrawRecord::kCopy;
    int sr[4] = {s.left, s.top, s.right, s.bottom}, dr[4] = {d.left, d.top, d.right, d.bottom};
    std::memcpy(r.src, sr, sizeof sr);
    std::memcpy(r.dst, dr, sizeof dr);
    DrawLog().push_back(r);
  }
  int sw = s.right - s.left, sh = s.bottom - s.top;
  int dw = d.right - d.left, dh = d.bottom - d.top;

  // A copy within one surface reads from a snapshot of the source rectangle.
  const uint32_t* base = src->pixels.data() + size_t(s.top) * src->width + s.left;
  size_t pitch = size_t(src->width);
  if (src == dst) {
    gCopyBuffer.resize(size_t(sw) * size_t(sh));
    for (int y = 0; y < sh; ++y) std::memcpy(&gCopyBuffer[size_t(y) * sw], base + y * pitch, size_t(sw) * 4);
    base = gCopyBuffer.data();
    pitch = size_t(sw);
  }

  // Nearest source pixel of each destination centre.
  if (gCopyColumns.size() < size_t(dw)) gCopyColumns.resize(size_t(dw));
  for (int i = 0; i < dw; ++i) gCopyColumns[i] = int((int64_t(2 * i + 1) * sw) / (int64_t(2) * dw));
  for (int j = 0; j < dh; ++j) {
    int sy = int((int64_t(2 * j + 1) * sh) / (int64_t(2) * dh));
    const uint32_t* from = base + size_t(sy) * pitch;
    uint32_t* to = dst->Row(d.top + j) + d.left;
    if (sw == dw)
      std::memcpy(to, from, size_t(dw) * 4);
    else
      for (int i = 0; i < dw; ++i) to[i] = from[gCopyColumns[i]];
  }
  return true;
}

}  // namespace plat
