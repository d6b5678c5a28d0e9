// A heavy synthetic frame on the software device, shown in a real window: 1,000
// sprites of 32 to 64 pixels from one 256 x 256 sheet, the three full-screen
// rotating squares of the battle wipe at its darkest step, and 40 lines of
// Japanese text; then 1,000 rotated 32 x 32 sprites under the wipe, and the
// text with its glyph cache empty (a new font). The window is on X11 when a
// display is there (Xvfb will do), else on SDL's dummy video driver.
// Prints the median time per frame and its share of a 16.67 ms frame.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/dx_system.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/window.h"

namespace {

constexpr int kFrames = 300;
constexpr double kFrameMs = 1000.0 / 60;

struct Sprite {
  int sx, sy, sw, sh, dx, dy, dw, dh;
  uint32_t color;
};

// A 256 x 256 24-bit sheet of discs on the keyed background colour.
std::vector<uint8_t> SheetBmp() {
  const int side = 256, stride = side * 3, offset = 54;
  std::vector<uint8_t> b(offset + stride * side, 0);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, uint32_t(b.size()), 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, side, 4);
  put(22, side, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int cx = x % 64 - 32, cy = y % 64 - 32;
      uint32_t c = cx * cx + cy * cy < 29 * 29 ? uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40 : 0x008080;
      put(offset + size_t(side - 1 - y) * stride + size_t(x) * 3, c, 3);
    }
  return b;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// <chrono> does not build with the Shift-JIS execution character set.
double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// CPU time of this process (all its threads).
double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Medians of the CPU time per frame and the fastest frames, by name, for the
// report (on a shared machine the fastest frame shows the cost without the others).
std::vector<std::pair<const char*, double>> gCpu, gFastest;

// before runs untimed ahead of each frame. Returns the median wall time.
double TimeFrames(const char* name, const std::function<void()>& draw,
                  const std::function<void()>& before = nullptr, int frames = kFrames) {
  std::vector<double> ms, cpu;
  for (int f = 0; f < frames; ++f) {
    if (before) before();
    double t0 = NowMs(), c0 = CpuMs();
    gDx.BeginFrame();
    draw();
    gDx.EndFrame();  // presents into the window
    ms.push_back(NowMs() - t0);
    cpu.push_back(CpuMs() - c0);
  }
  if (name) {
    gCpu.push_back({name, Median(cpu)});
    gFastest.push_back({name, *std::min_element(ms.begin(), ms.end())});
  }
  return Median(ms);
}

}  // namespace

// --portable or --avx2 measures with a narrower set of pixel kernels.
int main(int argc, char** argv) {
  std::string arg = argc > 1 ? argv[1] : "";
  if (arg == "--portable") plat::UseKernelSet(plat::KernelSet::kPortable);
  if (arg == "--avx2") plat::UseKernelSet(plat::KernelSet::kAvx2);
  const char* setNames[] = {"portable", "AVX2", "AVX-512"};
  char dirTemplate[] = "/tmp/quillon-bench-XXXXXX";
  if (!mkdtemp(dirTemplate) || chdir(dirTemplate) != 0) return 1;
  {
    std::vector<uint8_t> bmp = SheetBmp();
    FILE* f = std::fopen("sheet.bmp", "wb");
    if (!f) return 1;
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
  }

  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  if (!plat::InitVideo(&error) || !plat::CreateMainWindow("bench_frame", 640, 480, true)) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  gDx.Init(nullptr, nullptr);
  gDx.device->SetDrawThreads(plat::DefaultDrawThreads());  // as the game does
  gDx.CreateTextFont(0, 15, " ");
  CTexture sheet;
  gDx.LoadTexture(&sheet, "sheet.bmp", 0xFF008080u);
  if (!sheet.GetTexture()) {
    std::fprintf(stderr, "the sprite sheet did not load\n");
    return 1;
  }

  std::mt19937 rng(20240607);
  std::vector<Sprite> sprites;
  for (int i = 0; i < 1000; ++i) {
    Sprite s;
    s.dw = s.dh = 32 + int(rng() % 33);
    // Mostly drawn at their own size; one in eight stretched from a smaller cell.
    s.sw = s.sh = (i % 8 == 0) ? std::max(8, s.dw * 3 / 4) : s.dw;
    s.sx = int(rng() % (256 - s.sw + 1));
    s.sy = int(rng() % (256 - s.sh + 1));
    s.dx = int(rng() % 680) - 40;
    s.dy = int(rng() % 520) - 40;
    s.color = (i % 10 == 0) ? 0x80FFFFFFu : (i % 10 == 1) ? 0xFFFF8080u : 0xFFFFFFFFu;
    sprites.push_back(s);
  }
  const char* lines[] = {"夜明けの街道を北へ進むと、古い砦が見えてきた。", "「ここから先は魔物が多い。気をつけろ」",
                         "装備を整えてから出発しよう。薬草は三つある。", "戦闘開始！ 敵の弱点は炎と光だ。"};

  auto drawSprites = [&] {
    for (const Sprite& s : sprites)
      gDx.DrawSprite(&sheet, s.sx, s.sy, s.sw, s.sh, s.dx, s.dy, s.dw, s.dh, s.color);
  };
  std::vector<Sprite> turned;
  std::vector<double> angles;
  for (int i = 0; i < 1000; ++i) {
    Sprite s;
    s.sw = s.sh = s.dw = s.dh = 32;
    s.sx = int(rng() % (256 - 32 + 1));
    s.sy = int(rng() % (256 - 32 + 1));
    s.dx = int(rng() % 680) - 40;
    s.dy = int(rng() % 520) - 40;
    s.color = (i % 4 == 0) ? 0xC0FFFFFFu : 0xFFFFFFFFu;
    turned.push_back(s);
    angles.push_back(double(rng() % 6283) / 1000.0);
  }
  auto drawTurned = [&] {
    for (size_t i = 0; i < turned.size(); ++i) {
      const Sprite& s = turned[i];
      gDx.DrawSpriteRotated(&sheet, s.sx, s.sy, s.sw, s.sh, s.dx, s.dy, s.dw, s.dh, s.color, angles[i]);
    }
  };
  auto drawWipe = [] {
    const int n = 24, b = 24 * n;
    const double a = n * 3.141592 / 23;
    gDx.FillRectRotated(320 - b, 240 - b, 320 + b, 240 + b, 0xB0000000u, a);
    gDx.FillRectRotated(320 - b, 240 - b, 320 + b, 240 + b, 0xB0000000u, a / 2);
    gDx.FillRectRotated(320 - b, 240 - b, 320 + b, 240 + b, 0xB0000000u, 2 * a);
  };
  int textShown = 0;
  auto drawText = [&] {
    textShown = 0;
    for (int i = 0; i < 40; ++i)
      textShown += gDx.DrawString(0, lines[i % 4], 8 + (i % 3) * 40, 4 + i * 12, 0xFF000000u, 0, 0xFFFF, 0xFFFF);
  };

  // Warm up caches (the glyph cache included), then measure.
  TimeFrames(nullptr, [&] {
    drawSprites();
    drawWipe();
    drawText();
  });
  double sprites_ms = TimeFrames("sprites", drawSprites);
  double wipe_ms = TimeFrames("wipe", drawWipe);
  double text_ms = TimeFrames("text", drawText);
  double empty_ms = TimeFrames("clear and present", [] {});
  double frame_ms = TimeFrames("heaviest frame", [&] {
    drawSprites();
    drawWipe();
    drawText();
  });
  double turned_ms = TimeFrames("rotated sprites", drawTurned);
  double turnedWipe_ms = TimeFrames("rotated sprites and wipe", [&] {
    drawTurned();
    drawWipe();
  });
  // A new font before each frame: every glyph is rendered again.
  double cold_ms = TimeFrames("cold text", drawText, [] { gDx.CreateTextFont(0, 15, " "); }, 30);

  auto share = [](double ms) { return ms / kFrameMs; };
  std::printf("%s kernels, %d drawing thread(s), presented on SDL's %s video driver\n", setNames[int(plat::ActiveKernelSet())], gDx.device ? gDx.device->DrawThreads() : 0,
              SDL_GetCurrentVideoDriver());
  std::printf("heaviest frame (sprites, wipe, text; median of %d): %.3f ms, %.3f of a %.2f ms frame "
              "(target 0.10 or less)\n",
              kFrames, frame_ms, share(frame_ms), kFrameMs);
  std::printf("  parts: clear and present %.3f ms, 1000 sprites %.3f ms, wipe %.3f ms, 40 text lines %.3f ms\n",
              empty_ms, sprites_ms, wipe_ms, text_ms);
  std::printf("1000 rotated 32x32 sprites: %.3f ms (%.3f of a frame; target 2 ms or less); with the wipe %.3f ms "
              "(%.3f)\n",
              turned_ms, share(turned_ms), turnedWipe_ms, share(turnedWipe_ms));
  std::printf("40 text lines, glyph cache empty (median of 30): %.3f ms (%.3f of a frame)\n", cold_ms,
              share(cold_ms));
  std::printf("CPU time per frame (median, all threads):");
  for (const auto& [name, ms] : gCpu) std::printf(" %s %.3f ms;", name, ms);
  std::printf("\nfastest frame:");
  for (const auto& [name, ms] : gFastest) std::printf(" %s %.3f ms;", name, ms);
  std::printf("\n");
  if (textShown != 40) std::printf("  text: %d of 40 lines drawn (no font available?)\n", textShown);

  sheet.Release();
  gDx.Release();
  plat::ShutdownVideo();
  std::remove("sheet.bmp");
  chdir("/");
  rmdir(dirTemplate);
  return 0;
}
