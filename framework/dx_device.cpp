// Placeholder device: presents a black frame.
#include <cstring>
#include <vector>

#include "framework/dx_system.h"

namespace {
std::vector<uint32_t> gBlack(640 * 480, 0xFF000000u);
}

CDxSystem::CDxSystem()
    : d3d(nullptr), device(nullptr), renderTarget(nullptr), renderTargetOwned(0), clipWidth(640),
      clipHeight(480), fonts{}, dinput(nullptr), keyboard(nullptr), mouse(nullptr), joystick(nullptr),
      keyCount{}, mouseCount{}, padCount{}, initialised(0), active(0) {
  for (uint32_t& c : fontColors) c = 0xFF000000u;
}

CDxSystem::~CDxSystem() { Release(); }

bool CDxSystem::Init(WindowHandle window, InstanceHandle instance) {
  InitInput(window, instance);
  initialised = 1;
  return true;
}

bool CDxSystem::Release() {
  ReleaseInput();
  FreeTextureCache();
  initialised = 0;
  return true;
}

void CDxSystem::BeginFrame() {}
void CDxSystem::EndFrame() { plat::Present(gBlack.data(), 640, 480); }
bool CDxSystem::SetRenderTarget(plat::Surface*, bool) { return true; }
bool CDxSystem::SetRenderTexture(CTexture*) { return false; }
void CDxSystem::Clear(uint32_t) {}
bool CDxSystem::SetBlendMode(int mode) { return mode >= 0 && mode <= 4; }
