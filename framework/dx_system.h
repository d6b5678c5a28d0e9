// CDxSystem: the framework's graphics and input object, and its one global gDx.
#pragma once
#include <cstdint>
#include <cstdio>

#include "framework/framework.h"
#include "framework/texture.h"

namespace plat {
class Device;
class Font;
class InputSystem;
class InputDevice;
}  // namespace plat

// A pre-transformed vertex: position (z 0.5, rhw 1), diffuse colour, one texture coordinate.
struct TLVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(TLVertex) == 28, "TLVertex is 28 bytes");

// DrawString format flags.
enum : uint32_t { DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_CALCRECT = 0x400 };

class CDxSystem {
 public:
  CDxSystem();
  ~CDxSystem();
  CDxSystem(const CDxSystem&) = delete;
  CDxSystem& operator=(const CDxSystem&) = delete;

  // Device and frame (dx_device.cpp).
  bool Init(WindowHandle window, InstanceHandle instance);
  bool Release();
  void BeginFrame();
  void EndFrame();
  bool SetRenderTarget(plat::Surface* surface, bool owned);
  bool SetRenderTexture(CTexture* texture);
  void Clear(uint32_t color);
  bool SetBlendMode(int mode);

  // The loop's per-frame work (main_loop.cpp).
  void Update();
  void Draw();
  void Quit();

  // Rectangles and sprites (dx_draw.cpp).
  bool FillRect(int x1, int y1, int x2, int y2, uint32_t color);
  bool FillRectGradient(int x1, int y1, int x2, int y2, uint32_t topLeft, uint32_t topRight,
                        uint32_t bottomLeft, uint32_t bottomRight);
  bool FillRectRotated(int x1, int y1, int x2, int y2, uint32_t color, double angle);
  bool DrawLine(int x1, int y1, int x2, int y2, uint32_t color);
  bool DrawSprite(CTexture* texture, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                  uint32_t color);
  bool DrawSpriteRotated(CTexture* texture, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                         int dh, uint32_t color, double angle);
  bool StretchSurface(CSurface* source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);
  bool DrawSurface(CSurface* source, int sx, int sy, int w, int h, int dx, int dy);

  // Text (dx_text.cpp).
  bool CreateTextFont(int slot, int height, const char* faceName);
  bool SetFontColor(int slot, uint32_t color);
  bool DrawString(int slot, const char* text, int x, int y, uint32_t color, uint32_t format, int width,
                  int height);
  bool DrawTextRight(const char* text, int right, int y, uint32_t color);
  bool DrawTextCentred(const char* text, int left, int right, int y, uint32_t color);
  bool DrawStringF(int slot, int x, int y, const char* format, ...);
  bool GetStringSize(int slot, const char* text, int* width, int* height);

  // Input (dx_input.cpp).
  void InitInput(WindowHandle window, InstanceHandle instance);
  void PollInput();
  int GetPad(int index) const;
  int GetKey(int scanCode) const;
  int GetMouseButton(int button) const;
  void GetMousePos(int* x, int* y) const;
  void GetInputPointers(plat::InputSystem*** dinputField, plat::InputDevice*** joystickField);
  static bool EnumJoystickCallback(int deviceIndex, void* context);
  static bool EnumAxesCallback(int axisIndex, void* context);
  void ReleaseInput();

  // Textures and surfaces (texture_cache.cpp, bmp_loader.cpp).
  bool LoadTexture(CTexture* texture, const char* path, uint32_t colorKey);
  bool LoadSurface(CSurface* surface, const char* path);
  bool CreateRenderTexture(CTexture* texture, int width, int height);
  bool ReadBmpSize(FILE* file, int* width, int* height, int shift);
  bool GetBmpSize(const char* path, int* width, int* height);
  bool LoadBmpPow2(const char* path, uint8_t** buffer, int* width, int* height, int* size);

  // The quad primitive every draw goes through (dx_draw.cpp).
  void DrawQuad(const TLVertex v[4], CTexture* texture);

  plat::Device* d3d;     // the software device (stands for the Direct3D object)
  plat::Device* device;  // same device once Init has run
  CSurface backBuffer;
  plat::Surface* renderTarget;
  uint8_t renderTargetOwned;
  int clipWidth;
  int clipHeight;
  plat::Font* fonts[8];
  uint32_t fontColors[8];

  plat::InputSystem* dinput;
  plat::InputDevice* keyboard;
  plat::InputDevice* mouse;
  plat::InputDevice* joystick;
  int keyCount[256];
  int mouseCount[4];
  int padCount[36];

  uint8_t initialised;
  uint8_t active;
};

extern CDxSystem gDx;

// MIDI file player on the software synthesiser (no caller in the game).
bool InitDirectMusic(WindowHandle window);
void ReleaseDirectMusic();
class CMidi {
 public:
  CMidi();
  ~CMidi();
  bool Load(const char* path, bool loop);
  bool Play();
  void Unload();

 private:
  void* segment;
  bool loop;
};
