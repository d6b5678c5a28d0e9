// The software graphics device: draws pre-transformed quads and surface copies
// into ARGB surfaces with the rasterisation rules the game's drawing relies on.
//
// - Pixel centres sit at integer coordinates; a pixel is covered when its centre
//   lies inside a triangle, or on a top or left edge (top-left fill rule).
//   Positions are snapped to 1/256 pixel first.
// - A quad is four vertices (top-left, top-right, bottom-left, bottom-right)
//   drawn as a triangle strip of two triangles. Counter-clockwise triangles (as
//   seen on the screen, y growing downwards) are culled.
// - Vertex colours are interpolated across each triangle; textures are sampled
//   nearest, with wrapping coordinates; stage 0 multiplies texture and diffuse
//   colour and alpha (or takes the diffuse colour alone); a quad without a
//   texture takes the diffuse colour.
// - Blending works on all four channels of the target; the back buffer keeps
//   the blended alpha, which is never shown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/surface.h"

namespace plat {

// Same layout as the framework's pre-transformed vertex (28 bytes).
struct Vertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

// left, top inclusive; right, bottom exclusive.
struct Rect {
  int left, top, right, bottom;
};

enum class BlendFactor : uint8_t { kZero, kOne, kSrcAlpha, kInvSrcAlpha };
enum class ColorOp : uint8_t {
  kModulate,       // texture × diffuse
  kSelectDiffuse,  // diffuse colour only (alpha still texture × diffuse)
};

// Largest texture or surface side the device creates.
constexpr int kMaxTextureSize = 8192;

// The work up to which a flush stays on the caller's thread, in pixels of the
// queued quads' bounding boxes, textured ones counted twice (they cost about
// twice as much). Waking the workers costs each thread tens of microseconds,
// as much as one thread blending a whole 640x480 layer; this much work takes
// the caller 0.1 to 0.3 ms.
constexpr int64_t kBandedFlushArea = 640 * 480 * 3 / 2;
// Bands per drawing thread: sprites crowd some rows of a frame more than
// others, and with two bands each a thread done early takes another band.
// More bands would set up more of the quads that cross band borders again.
constexpr int kBandsPerThread = 2;
constexpr int kMaxDrawThreads = 8;
constexpr int64_t kTexturedAreaWeight = 2;

class Device {
 public:
  Device(int width, int height);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Both finish the queued quads first, so the pixels are up to date.
  Surface* BackBuffer();
  // The surface drawing goes to; the back buffer unless another was set.
  Surface* RenderTarget();
  // Null selects the back buffer again.
  void SetRenderTarget(Surface* target);

  // Quads drawn in this many horizontal bands, on `threads` threads (0: one
  // per band; bands 1, the default, draws each quad at once on the caller's
  // thread). With more, quads are queued and drawn when anything needs the
  // pixels: a clear, a copy, a change of target, BackBuffer, RenderTarget or
  // Flush. Every pixel is still drawn by one thread in the order the quads
  // came, so the picture is the same.
  void SetDrawBands(int bands, int threads = 0);
  int DrawBands() const;
  int DrawThreads() const;
  // The game's choice for this many threads: kBandsPerThread bands each.
  void SetDrawThreads(int threads);
  // A flush of at most this much work (see kBandedFlushArea) is drawn on the
  // caller's thread alone: waking the workers would cost more than the
  // drawing. 0 sends every flush to the bands.
  void SetBandedFlushArea(int64_t pixels);
  // Draws the queued quads; call it before touching a surface's pixels directly
  // or freeing a texture that was drawn.
  void Flush();

  // Render states. The defaults are blending off, factors one and zero, modulate.
  void SetTexture(const Texture* texture) { texture_ = texture; }
  const Texture* GetTexture() const { return texture_; }
  void SetAlphaBlend(bool on) { blendOn_ = on; }
  void SetBlend(BlendFactor src, BlendFactor dst) {
    srcFactor_ = src;
    dstFactor_ = dst;
  }
  void SetColorOp(ColorOp op) { colorOp_ = op; }
  bool AlphaBlend() const { return blendOn_; }
  BlendFactor SrcFactor() const { return srcFactor_; }
  BlendFactor DstFactor() const { return dstFactor_; }
  ColorOp GetColorOp() const { return colorOp_; }

  // Fills the whole render target with the colour.
  void Clear(uint32_t color);

  // Draws the quad with the current texture and states.
  void DrawQuad(const Vertex v[4]);

  // Opaque copy of srcRect of src onto dstRect of dst, nearest, unfiltered;
  // null rectangles mean the whole surface. False, copying nothing, when a
  // surface is missing or a rectangle is empty, inverted or not inside its
  // surface.
  bool StretchRect(const Surface* src, const Rect* srcRect, Surface* dst, const Rect* dstRect);

 private:
  Surface back_;
  Surface* target_;
  const Texture* texture_ = nullptr;
  bool blendOn_ = false;
  BlendFactor srcFactor_ = BlendFactor::kOne;
  BlendFactor dstFactor_ = BlendFactor::kZero;
  ColorOp colorOp_ = ColorOp::kModulate;
  int64_t bandedFlushArea_ = kBandedFlushArea;
  struct Queue;
  std::unique_ptr<Queue> queue_;
};

// Drawing threads for the game's device: QUILLON_DRAW_THREADS when set (1 to
// 8), else half the processors, at most 4.
int DefaultDrawThreads();

// The pixel kernels: the widest set the processor has is used. All sets give
// the same pixels; tests and benchmarks can ask for a narrower one.
enum class KernelSet { kPortable, kAvx2, kAvx512 };
bool KernelSetAvailable(KernelSet set);
// Uses the widest available set up to the one asked for.
void UseKernelSet(KernelSet set);
KernelSet ActiveKernelSet();

}  // namespace plat
