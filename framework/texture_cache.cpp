// Placeholder texture cache: nothing loads.
#include <cstring>

#include "framework/dx_system.h"

CTextureEntry* gTextureCache = nullptr;
void FreeTextureCache() {}

CSurface::CSurface() : surface(nullptr), width(0), height(0) {}
CSurface::~CSurface() { Release(); }
bool CSurface::Release() {
  surface = nullptr;
  return true;
}
void CSurface::Set(plat::Surface* s) { surface = s; }

CTextureEntry::CTextureEntry() : texture(nullptr), name{}, refCount(0), width(0), height(0), renderTarget(0), next(nullptr) {}
CTextureEntry::~CTextureEntry() = default;
CTextureEntry* CTextureEntry::Insert(plat::Texture*, const char*, int, int, uint8_t) { return this; }
void CTextureEntry::Set(plat::Texture*, const char*, int, int, uint8_t) {}
CTextureEntry* CTextureEntry::Find(const char*) { return nullptr; }
void CTextureEntry::ReleaseTexture() {}
void CTextureEntry::DeleteAll() {}
CTextureEntry* CTextureEntry::Purge() { return this; }

CTexture::CTexture() : entry(nullptr) {}
CTexture::~CTexture() = default;
bool CTexture::Release(const char*) { return true; }
void CTexture::Register(plat::Texture*, const char*, int, int, uint8_t) {}
bool CTexture::Acquire(const char*) { return false; }
plat::Texture* CTexture::GetTexture() const { return nullptr; }
bool CTexture::GetSize(float*, float*) const { return false; }
uint8_t CTexture::IsRenderTarget() const { return 0; }

bool CDxSystem::LoadTexture(CTexture* t, const char*, uint32_t) { return t != nullptr; }
bool CDxSystem::LoadSurface(CSurface*, const char*) { return false; }
bool CDxSystem::CreateRenderTexture(CTexture* t, int, int) { return t != nullptr; }
bool CDxSystem::ReadBmpSize(FILE*, int*, int*, int) { return false; }
bool CDxSystem::GetBmpSize(const char*, int*, int*) { return false; }
bool CDxSystem::LoadBmpPow2(const char*, uint8_t**, int*, int*, int*) { return false; }
