// Untrusted soundfont bytes through the reader, and whatever loads played:
// notes on every key of a few programs and the drum kit, rendered a while.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sf2_font.h"
#include "platform/wavetable_synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto font = plat::Sf2Font::Parse(data, size);
  if (!font) return 0;
  plat::WavetableSynth synth(font, 44100);
  std::vector<float> out(2 * 256, 0.0f);
  for (uint32_t program = 0; program < 4; ++program) {
    synth.ShortMessage(0xC0u | program << 8);
    for (uint32_t key = 0; key < 128; key += 9) {
      synth.ShortMessage(0x90u | key << 8 | (1 + key) << 16);
      synth.ShortMessage(0x99u | key << 8 | 100u << 16);
    }
    synth.ShortMessage(0xE0u | 0x7F00u | 0x7F0000u);  // bent far up
    synth.Render(out.data(), 256);
    synth.ShortMessage(0xB0u | 123u << 8);
    synth.Render(out.data(), 256);
  }
  for (float x : out)
    if (!std::isfinite(x)) __builtin_trap();
  return 0;
}
