// Surfaces, texture handles and the shared, reference-counted texture cache.
#pragma once
#include <cstdint>

namespace plat {
struct Surface;
struct Texture;
}  // namespace plat

// Holder of one device surface (back buffer, battlefields, backgrounds, tile sheets).
class CSurface {
 public:
  CSurface();
  ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  bool Release();
  void Set(plat::Surface* surface);
  plat::Surface* Get() const { return surface; }

  plat::Surface* surface;
  int width;
  int height;
  // The back buffer's holder views the device's surface and never frees it.
  bool borrowed = false;
};

// A node of the texture cache.
class CTextureEntry {
 public:
  CTextureEntry();
  ~CTextureEntry();
  CTextureEntry(const CTextureEntry&) = delete;
  CTextureEntry& operator=(const CTextureEntry&) = delete;

  CTextureEntry* Insert(plat::Texture* texture, const char* name, int width, int height, uint8_t renderTarget);
  void Set(plat::Texture* texture, const char* name, int width, int height, uint8_t renderTarget);
  CTextureEntry* Find(const char* name);
  void ReleaseTexture();
  void DeleteAll();
  CTextureEntry* Purge();

  plat::Texture* texture;
  char name[256];
  int refCount;
  int width;
  int height;
  uint8_t renderTarget;
  CTextureEntry* next;
};

extern CTextureEntry* gTextureCache;
// Frees every cached texture and forgets the files that gave no picture.
void FreeTextureCache();
// Loading a file that gave no picture is not tried again until this is called
// (at each map load), so a missing sprite costs one look at the disk.
void ForgetMissingTextures();

// A handle to one cached texture; an empty handle draws nothing.
class CTexture {
 public:
  CTexture();
  ~CTexture();
  CTexture(const CTexture&) = delete;
  CTexture& operator=(const CTexture&) = delete;

  bool Release(const char* name = nullptr);
  // Drops this handle's texture and takes another reference to the one `other`
  // holds (none when it holds none): what loading the file `other` holds does,
  // without looking its name up.
  void Share(const CTexture& other);
  void Register(plat::Texture* texture, const char* name, int width, int height, uint8_t renderTarget);
  bool Acquire(const char* name);
  plat::Texture* GetTexture() const;
  bool GetSize(float* width, float* height) const;
  uint8_t IsRenderTarget() const;
  CTextureEntry* Entry() const { return entry; }

  CTextureEntry* entry;
};
