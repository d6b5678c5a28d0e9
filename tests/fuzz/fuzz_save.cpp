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

namespace {

// A private working folder holding a save folder, made once per process and
// removed at exit. Each input runs inside it and goes back to the caller's folder,
// so libFuzzer's relative corpus paths keep working.
class WorkFolder {
 public:
  WorkFolder() {
    char here[4096];
    if (!getcwd(here, sizeof here)) std::abort();
    previous_ = here;
    // Every input is saved again; in memory the file syncs of a save cost nothing.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "quillon-fuzz-save-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    std::filesystem::create_directory(path_ + "/save");
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void Enter() const {
    if (chdir(path_.c_str()) != 0) std::abort();
  }
  void Leave() const {
    if (chdir(previous_.c_str()) != 0) std::abort();
  }

 private:
  std::string path_;
  std::string previous_;
};

void WriteBytes(const char* path, const uint8_t* data, size_t size) {
  FILE* f = plat::OpenFile(path, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void FreeWindows(CGameState& s) {
  while (CWindow* w = s.topWindow) {
    s.topWindow = w->previous;
    delete w;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const WorkFolder folder;
  folder.Enter();
  WriteBytes("save\\save0", data, size);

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
