// A small field world written by each test into its own temporary folder:
// maps built with the map writer, event files holding only trigger tables,
// sprite and tile pictures. The field and its state live on the heap (the
// cell table alone is 256 KiB).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "field/event_file.h"
#include "field/field.h"
#include "field/map_file.h"
#include "framework/dx_system.h"
#include "platform/draw_log.h"
#include "tests/common/fixtures.h"
#include "tests/common/picture_files.h"

namespace fieldtest {

using CellFn = std::function<int(int x, int y)>;

inline std::string MapPath(int n) {
  char p[40];
  std::snprintf(p, sizeof p, "data/map/map%04d.map", n);
  return p;
}

inline std::string EventPath(int n) {
  char p[40];
  std::snprintf(p, sizeof p, "data/event/event%04d.eve", n);
  return p;
}

// Pending events as (delay, command index) pairs, in queue order.
inline std::vector<std::pair<int, int>> QueueOf(const CField& f) {
  std::vector<std::pair<int, int>> out;
  for (const CPairNode* e = f.queue; e; e = e->next) out.push_back({e->a, e->b});
  return out;
}

// Command indexes of the pending events.
inline std::vector<int> QueuedCommands(const CField& f) {
  std::vector<int> out;
  for (const CPairNode* e = f.queue; e; e = e->next) out.push_back(e->b);
  return out;
}

class FieldWorld {
 public:
  FieldWorld() : state(new CGameState), field(new CField) { field->LoadResources(); }

  void WriteMap(int n, int w, int h, const CellFn& cell) const {
    std::vector<int32_t> rows;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) rows.push_back(cell(x, y));
    dir.WriteWords(MapPath(n), EncodeMapFile(w, h, rows));
  }
  void WriteMap(int n, int w, int h, int fill = 0) const {
    WriteMap(n, w, h, [fill](int, int) { return fill; });
  }

  // An event file of trigger pairs (id, command index) and no commands.
  void WriteTriggers(int n, const std::vector<std::pair<int, int>>& pairs) const {
    CPairNode* head = nullptr;
    for (auto [id, command] : pairs) {
      if (!head) {
        head = new CPairNode;
        head->Set(id, command);
      } else {
        head->Append(id, command);
      }
    }
    dir.WriteWords(EventPath(n), EncodeEventFile(head, nullptr));
    if (head) head->FreeList();
  }

  // Every trigger from first to last queues the command with its own number,
  // so the queue shows which triggers fired.
  void WriteTriggerRange(int n, int first, int last) const {
    std::vector<std::pair<int, int>> pairs;
    for (int id = first; id <= last; ++id) pairs.push_back({id, id});
    WriteTriggers(n, pairs);
  }

  void WritePicture(const std::string& path, int w, int h, uint32_t rgb = 0x336699) const {
    dir.Write(path, testutil::MakeBmp(w, h, 24, [rgb](int, int) { return rgb; }));
  }

  void Load(int n, int startX, int startY) {
    state->startTileX = startX;
    state->startTileY = startY;
    field->LoadMap(n, state.get());
  }

  // Keeps fired triggers in the queue, as while a script runs, so that a test
  // can read which triggers fired.
  void HoldQueue() { field->commandIndex = 0; }

  // The player and the other characters as the scene sets them up.
  CMapChar& Player() { return field->chars[kPlayerChar]; }
  CMapChar& Char(int i) { return field->chars[i]; }

  void Updates(int n) {
    for (int i = 0; i < n; ++i) field->Update();
  }

  testutil::TempDir dir;
  std::unique_ptr<CGameState> state;
  std::unique_ptr<CField> field;
};

// Graphics device and font once per test program.
inline void InitGraphics() {
  static bool done = false;
  if (done) return;
  gDx.Init(nullptr, nullptr);
  gDx.CreateTextFont(0, 15, " ");
  done = true;
}

// The draw log of one call, with logging switched on around it.
inline std::vector<plat::DrawRecord> Logged(const std::function<void()>& draw) {
  plat::SetDrawLogging(true);
  plat::ClearDrawLog();
  draw();
  std::vector<plat::DrawRecord> out = plat::DrawLog();
  plat::ClearDrawLog();
  plat::SetDrawLogging(false);
  return out;
}

inline std::vector<std::string> LoggedTexts(const std::vector<plat::DrawRecord>& log) {
  std::vector<std::string> out;
  for (const plat::DrawRecord& r : log)
    if (r.kind == plat::DrawRecord::kText) out.push_back(r.text);
  return out;
}

// A filled rectangle's edges as the quad records them (the near edges sit half a pixel out).
struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}
inline Box QuadBox(const plat::DrawRecord& r) {
  return {int(r.x[0] + 0.5f), int(r.y[0] + 0.5f), int(r.x[3]), int(r.y[3])};
}

}  // namespace fieldtest
