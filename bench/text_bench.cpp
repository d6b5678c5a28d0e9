// Cost of a text-heavy frame: 20 lines of mixed Japanese text, left, centred and right-aligned,
// drawn into a 640x480 target through font slot 0, plus their measuring. Prints the average
// time per frame after the glyph cache is warm (a frame at 60 Hz has 16.7 ms).
#include <time.h>

#include <cstdio>

#include "framework/dx_system.h"
#include "platform/surface.h"

namespace {
// <chrono> cannot be compiled with a Shift-JIS execution character set.
double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
}  // namespace

int main() {
  if (!gDx.initialised) gDx.Init(nullptr, nullptr);
  gDx.CreateTextFont(0, 15, " ");
  plat::Surface target(640, 480, 0xFFFFFFFFu);
  plat::Surface* saved = gDx.renderTarget;
  gDx.renderTarget = &target;

  const char* lines[] = {
      "魔法の杖を手に入れた！", "ＨＰ　１２０／３４５", "アイテム　そうび　ステータス", "炎の剣　攻撃力＋１２",
      "Quillon 1.0 save data", "回復薬を使いますか？", "はい　　いいえ", "所持金　12345MS",
  };
  auto frame = [&] {
    for (int i = 0; i < 20; ++i) {
      const char* text = lines[i % 8];
      int w = 0, h = 0;
      gDx.GetStringSize(0, text, &w, &h);
      switch (i % 3) {
        case 0: gDx.DrawString(0, text, 20, 20 + i * 22, 0xFF000000u, DT_LEFT, 0xFFFF, 0xFFFF); break;
        case 1: gDx.DrawTextCentred(text, 0, 640, 20 + i * 22, 0xFF000000u); break;
        default: gDx.DrawTextRight(text, 620, 20 + i * 22, 0xFF000000u); break;
      }
    }
  };

  frame();  // fills the glyph cache
  const int frames = 500;
  const double start = NowMs();
  for (int i = 0; i < frames; ++i) frame();
  const double ms = (NowMs() - start) / frames;
  std::printf("text frame (20 strings drawn and measured): %.3f ms\n", ms);
  gDx.renderTarget = saved;
  return 0;
}
