// Any bytes as a map's event file, loaded by the field and run for a few
// hundred updates with keys pressed now and then: every command, operand and
// text of the file must stay inside the game's arrays, and no script may hold
// an update for ever.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "field/field.h"
#include "field/map_file.h"
#include "framework/dx_system.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kUpdates = 300;

// A working folder (removed at exit) with a 20x15 map 0 whose middle row blocks,
// and the device, once per process. No font: text is measured and drawn as
// nothing. Each input runs inside the folder; the fuzzer's own relative paths
// stay valid outside it.
const fuzz::WorkFolder& Prepare() {
  static const fuzz::WorkFolder folder("event-run", "data/map");
  static bool done = false;
  if (done) return folder;
  done = true;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::create_directories(folder.path() + "/data/event");
  std::vector<int32_t> rows;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) rows.push_back(y == 7 ? 300 : (x * 7 + y) % 40);
  const std::vector<int32_t> words = EncodeMapFile(20, 15, rows);
  std::vector<uint8_t> bytes;
  for (int32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(w) >> (8 * i)));
  fuzz::WriteBytes(folder.path() + "/data/map/map0000.map", bytes.data(), bytes.size());
  folder.Enter();
  gDx.Init(nullptr, nullptr);
  folder.Leave();
  return folder;
}

// Closes every window as the game does: flagged, then deleted by the draw pass
// after its close notice, so that screens free what they hold.
void DropWindows(CGameState* state) {
  for (int k = 0; k < 8 && state->topWindow; ++k) {
    state->CloseWindows(-3);
    state->DrawWindows();
  }
  while (CWindow* top = state->topWindow) {
    state->topWindow = top->previous;
    delete top;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::WorkFolder& folder = Prepare();
  folder.Enter();
  fuzz::WriteBytes("data/event/event0000.eve", data, size);
  std::srand(1);

  auto state = std::make_unique<CGameState>();
  auto field = std::make_unique<CField>();
  state->autoSave = 0;
  state->party[0] = 0;
  field->LoadResources();
  field->LoadMap(0, state.get());

  static const GameButton kKeys[] = {BTN_C, BTN_DOWN, BTN_C, BTN_RIGHT, BTN_C, BTN_X, BTN_UP, BTN_SPACE};
  for (int u = 0; u < kUpdates; ++u) {
    // As the game does: no update while a window is open; the field asks for
    // map loads and battles through the state, which start nothing here.
    DropWindows(state.get());
    state->transitionCounter = 0;
    state->mapLoadPending = 0;
    if (u % 7 == 3) field->ButtonDown(kKeys[(u / 7) % 8]);
    if (u % 7 == 5) field->ButtonUp(BTN_RIGHT);
    field->Update();
    if (u % 60 == 59) field->Draw();
  }
  DropWindows(state.get());
  folder.Leave();
  return 0;
}
