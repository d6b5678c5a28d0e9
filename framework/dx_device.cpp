// The graphics device of CDxSystem: creation, frames, render targets and states.
#include <new>

#include "framework/dx_system.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/window.h"

// The one device. Built before, and destroyed after, every other object with static
// storage (the game object's scenes hold textures of it).
__attribute__((init_priority(101))) CDxSystem gDx;

CDxSystem::CDxSystem()
    : d3d(nullptr), device(nullptr), renderTarget(nullptr), renderTargetOwned(0), clipWidth(640),
      clipHeight(480), fonts{}, dinput(nullptr), keyboard(nullptr), mouse(nullptr), joystick(nullptr),
      keyCount{}, mouseCount{}, padCount{}, initialised(0), active(0) {
  for (uint32_t& c : fontColors) c = 0xFF000000u;
}

CDxSystem::~CDxSystem() {
  Release();
  backBuffer.Release();
}

// The window only receives the finished frames (plat::Present), so the device
// needs none: without a window it draws all the same and shows nothing.
bool CDxSystem::Init(WindowHandle window, InstanceHandle instance) {
  if (device) {  // a second Init starts from a fresh device
    SetRenderTarget(nullptr, false);
    backBuffer.Release();
    delete device;
    d3d = device = nullptr;
  }
  plat::Device* dev = new (std::nothrow) plat::Device(gScreenWidth, gScreenHeight);
  if (!dev) return false;
  d3d = device = dev;

  // The fixed 2D states: alpha blending, texture × diffuse in colour and alpha.
  dev->SetAlphaBlend(true);
  dev->SetBlend(plat::BlendFactor::kSrcAlpha, plat::BlendFactor::kInvSrcAlpha);
  dev->SetColorOp(plat::ColorOp::kModulate);
  dev->Clear(0xFF000000u);

  // Text and copies find the back buffer here from now on.
  backBuffer.Release();
  backBuffer.Set(dev->BackBuffer());
  backBuffer.borrowed = true;
  backBuffer.width = dev->BackBuffer()->width;
  backBuffer.height = dev->BackBuffer()->height;

  InitInput(window, instance);
  clipWidth = 640;
  clipHeight = 480;
  initialised = 1;
  return true;
}

bool CDxSystem::Release() {
  // The render target is a texture's level of the cache freed below.
  renderTarget = nullptr;
  renderTargetOwned = 0;
  if (device) {
    backBuffer.Release();  // it views the device's surface
    delete device;
  }
  d3d = device = nullptr;
  for (plat::Font*& f : fonts) {
    if (f) plat::DestroyFont(f);
    f = nullptr;
  }
  ReleaseInput();
  FreeTextureCache();
  initialised = 0;
  return true;
}

void CDxSystem::BeginFrame() {
  if (!device) return;
  plat::Surface* bb = device->BackBuffer();
  backBuffer.Release();
  backBuffer.Set(bb);
  backBuffer.borrowed = true;
  backBuffer.width = bb->width;
  backBuffer.height = bb->height;
  device->SetRenderTarget(nullptr);
  device->Clear(0x00000000u);
  if (renderTarget) device->SetRenderTarget(renderTarget);
}

void CDxSystem::EndFrame() {
  if (!device) return;
  if (renderTarget) device->SetRenderTarget(nullptr);
  plat::Surface* bb = device->BackBuffer();
  plat::Present(bb->pixels.data(), bb->width, bb->height);
}

bool CDxSystem::SetRenderTarget(plat::Surface* surface, bool owned) {
  if (!surface) {
    if (device) device->SetRenderTarget(nullptr);
    clipWidth = 640;
    clipHeight = 480;
  } else if (device) {
    device->SetRenderTarget(surface);
  }
  // A render target is level 0 of its texture, which the texture cache owns:
  // dropping an owned one frees nothing here.
  renderTarget = surface;
  renderTargetOwned = owned ? 1 : 0;
  return true;
}

bool CDxSystem::SetRenderTexture(CTexture* texture) {
  if (!texture) return SetRenderTarget(nullptr, false);
  if (!texture->IsRenderTarget()) return false;
  plat::Texture* t = texture->GetTexture();
  if (!t) return false;
  CTextureEntry* e = texture->Entry();
  clipWidth = e->width;
  clipHeight = e->height;
  return SetRenderTarget(&t->level0, true);
}

void CDxSystem::Clear(uint32_t color) {
  if (device) device->Clear(color);
}

bool CDxSystem::SetBlendMode(int mode) {
  if (mode < 0 || mode > 4) return false;
  if (!device) return true;
  using F = plat::BlendFactor;
  static const struct {
    plat::ColorOp op;
    F src, dst;
  } kModes[5] = {
      {plat::ColorOp::kModulate, F::kSrcAlpha, F::kInvSrcAlpha},
      {plat::ColorOp::kModulate, F::kOne, F::kZero},
      {plat::ColorOp::kModulate, F::kSrcAlpha, F::kOne},
      {plat::ColorOp::kModulate, F::kInvSrcAlpha, F::kSrcAlpha},
      {plat::ColorOp::kSelectDiffuse, F::kSrcAlpha, F::kInvSrcAlpha},
  };
  device->SetColorOp(kModes[mode].op);
  device->SetBlend(kModes[mode].src, kModes[mode].dst);
  return true;
}
