// Finding a window type's routines: the screens' table, handed over with
// SetWindowTable, or a replacement installed for the type.
#include "core/window_dispatch.h"

namespace {

const WindowRoutines* gTable = nullptr;
int gTableSize = 0;

constexpr int kOverridableTypes = 128;
const WindowOverride* gOverrides[kOverridableTypes] = {};

}  // namespace

void SetWindowTable(const WindowRoutines* table, int count) {
  gTable = table;
  gTableSize = table ? count : 0;
}

const WindowRoutines* FindWindowRoutines(WindowType type) {
  for (int i = 0; i < gTableSize; ++i)
    if (gTable[i].type == type) return &gTable[i];
  return nullptr;
}

bool IsProtectedWindow(WindowType type) {
  const WindowRoutines* r = FindWindowRoutines(type);
  return r && r->isProtected;
}

void SetWindowOverride(WindowType type, const WindowOverride* routines) {
  if (type >= 0 && type < kOverridableTypes) gOverrides[type] = routines;
}

const WindowOverride* FindWindowOverride(WindowType type) {
  return type >= 0 && type < kOverridableTypes ? gOverrides[type] : nullptr;
}
