// Untrusted bytes as a save slot: the slot header, the load, and every inventory,
// market and party service run on whatever the load left in the state stay inside
// their arrays; the damaged state also saves and loads again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>

#include "core/game_state.h"
#include "core/save_file.h"
#include "core/tables.h"
#include "platform/files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {


void FreeWindows(CGameState& s) {
  while (CWindow* w = s.topWindow) {
    s.topWindow = w->previous;
    delete w;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::WorkFolder folder("save", "save");
  folder.Enter();
  fuzz::WriteBytes(plat::HostPath("save\\save0"), data, size);

  SaveSlotHeader header;
  if (!ReadSaveSlotHeader(0, &header)) std::abort();
  if (std::strlen(header.name) >= sizeof header.name) __builtin_trap();

  auto s = std::make_unique<CGameState>();
  // The current settings stay, so the load asks the sound library for nothing.
  s->keepSettingsOnLoad = 1;
  s->musicOn = 0;
  s->soundOn = 0;
  s->ReadSave(plat::OpenFile("save\\save0", "rb"));
  if (std::strlen(gCharacterTable[0].GetName()) >= kTableTextSize) __builtin_trap();

  for (int e = -1; e <= kItemIndexCount; ++e) s->CountEquipped(e);
  for (int p = 0; p < 8; ++p) {
    s->Equip(p, 0, static_cast<int8_t>(s->partyWeapon[p]) + 256, 0);
    for (int q = 1; q <= 5; ++q) s->Equip(p, q, s->partyEquip[p][(q - 1) % 4], 0);
  }

  // The item list as the screens open it, with sort key and filter from the file.
  int order[kItemIndexCount];
  int list[kItemIndexCount];
  std::iota(order, order + kItemIndexCount, 0);
  CWindow w;
  w.buffers[2] = list;
  w.buffers[3] = order;
  w.params[4] = s->variables[0];
  w.memberSlot = s->variables[1] & 7;
  w.equipSlot = (s->variables[2] & 7) - 1;  // -1 to 6
  s->BuildItemList(&w, s->variables[3], s->variables[4]);
  if (w.params[2] < 0 || w.params[2] > kItemIndexCount) __builtin_trap();
  w.memberSlot = -1;
  s->BuildItemList(&w, s->variables[5] & 15, s->variables[6]);
  if (w.params[2] < 0 || w.params[2] > kItemIndexCount) __builtin_trap();

  CWindow skills;
  s->PageSkillList(&skills, 0);
  for (int d : {1, 1, -1, 1, -1, -1}) s->PageSkillList(&skills, d);

  s->RestockMarket();
  int offer[4] = {s->variables[7], s->variables[8], s->variables[9], s->variables[10]};
  s->JoinParty(s->variables[11], s->variables[12], offer);
  FreeWindows(*s);
  s->LeaveParty(s->variables[13] & 7, s->variables[14] & 1);
  s->JoinParty(s->party[0] & 15, -1, nullptr);
  FreeWindows(*s);

  if (!s->WriteSaveSlot(1)) std::abort();
  auto again = std::make_unique<CGameState>();
  again->keepSettingsOnLoad = 1;
  again->musicOn = 0;
  again->ReadSave(plat::OpenFile("save\\save1", "rb"));
  folder.Leave();
  return 0;
}
