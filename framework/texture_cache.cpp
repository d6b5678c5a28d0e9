// Surfaces, texture handles and the shared, reference-counted texture cache.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/dx_system.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/image.h"

CTextureEntry* gTextureCache = nullptr;

namespace {

// Entries in use now. Freed entries are retired rather than deleted: their
// memory is never handed out again, so a handle left over from a cache freed
// earlier (tests run many start-ups in one process) reads as empty instead of
// touching freed memory or another picture's entry.
std::unordered_set<const CTextureEntry*>& LiveEntries() {
  static auto* live = new std::unordered_set<const CTextureEntry*>();
  return *live;
}

std::vector<CTextureEntry*>& RetiredEntries() {
  static auto* retired = new std::vector<CTextureEntry*>();
  return *retired;
}

// Files that gave no picture (missing or not a picture) since the last map load:
// a script that names one in a loop must not open it again every command.
std::unordered_set<std::string>& MissingFiles() {
  static auto* missing = new std::unordered_set<std::string>();
  return *missing;
}

bool Live(const CTextureEntry* e) { return e && LiveEntries().count(e) != 0; }

// Frees the entry's texture and takes it out of use for good.
void Retire(CTextureEntry* e) {
  e->ReleaseTexture();
  e->next = nullptr;
  e->refCount = 0;
  e->name[0] = 0;
  LiveEntries().erase(e);
  RetiredEntries().push_back(e);
}

void CopyName(char (&to)[256], const char* name) {
  size_t n = name ? std::strlen(name) : 0;
  if (n > 255) n = 255;
  if (n) std::memcpy(to, name, n);
  to[n] = 0;
}

// Frees a texture; drawing that still goes to it returns to the back buffer.
void DestroyTexture(plat::Texture* t) {
  if (!t) return;
  if (gDx.device) gDx.device->Flush();  // queued quads may still read it
  if (gDx.renderTarget == &t->level0) gDx.SetRenderTarget(nullptr, false);
  delete t;
}

}  // namespace

void FreeTextureCache() {
  if (gTextureCache) gTextureCache->DeleteAll();
  gTextureCache = nullptr;
  ForgetMissingTextures();
}

void ForgetMissingTextures() { MissingFiles().clear(); }

// ---------------------------------------------------------------------------
// CSurface

CSurface::CSurface() : surface(nullptr), width(0), height(0) {}
CSurface::~CSurface() { Release(); }

bool CSurface::Release() {
  if (!borrowed) delete surface;
  surface = nullptr;
  width = height = 0;
  borrowed = false;
  return true;
}

void CSurface::Set(plat::Surface* s) { surface = s; }

// ---------------------------------------------------------------------------
// CTextureEntry

CTextureEntry::CTextureEntry()
    : texture(nullptr), name{}, refCount(0), width(0), height(0), renderTarget(0), next(nullptr) {
  LiveEntries().insert(this);
}

CTextureEntry::~CTextureEntry() {
  ReleaseTexture();
  LiveEntries().erase(this);
}

CTextureEntry* CTextureEntry::Insert(plat::Texture* t, const char* n, int w, int h, uint8_t rt) {
  CTextureEntry* e = this;
  for (;;) {
    if (e->refCount <= 0) break;
    if (!e->next) {
      e->next = new CTextureEntry();
      e = e->next;
      break;
    }
    e = e->next;
  }
  e->Set(t, n, w, h, rt);
  return e;
}

void CTextureEntry::Set(plat::Texture* t, const char* n, int w, int h, uint8_t rt) {
  if (texture != t) ReleaseTexture();
  texture = t;
  CopyName(name, n);
  if (refCount <= 0) {
    refCount = 0;
    width = w;
    height = h;
    renderTarget = rt;
  }
  ++refCount;
}

CTextureEntry* CTextureEntry::Find(const char* n) {
  if (!n) return nullptr;
  for (CTextureEntry* e = this; e; e = e->next)
    if (std::strcmp(e->name, n) == 0) {
      ++e->refCount;
      return e;
    }
  return nullptr;
}

void CTextureEntry::ReleaseTexture() {
  DestroyTexture(texture);
  texture = nullptr;
}

void CTextureEntry::DeleteAll() {
  CTextureEntry* e = this;
  while (e) {
    CTextureEntry* after = e->next;
    Retire(e);
    e = after;
  }
}

CTextureEntry* CTextureEntry::Purge() {
  CTextureEntry* head = nullptr;
  CTextureEntry** tail = &head;
  CTextureEntry* e = this;
  while (e) {
    CTextureEntry* after = e->next;
    e->next = nullptr;
    if (e->refCount <= 0) {
      Retire(e);
    } else {
      *tail = e;
      tail = &e->next;
    }
    e = after;
  }
  return head;
}

// ---------------------------------------------------------------------------
// CTexture

CTexture::CTexture() : entry(nullptr) {}
CTexture::~CTexture() { Release(nullptr); }

bool CTexture::Release(const char* n) {
  if (!entry || !gTextureCache) return true;
  if (!Live(entry)) {  // left over from a cache freed since
    entry = nullptr;
    return true;
  }
  if (n && std::strcmp(entry->name, n) == 0) return false;
  --entry->refCount;
  entry = nullptr;
  return true;
}

void CTexture::Register(plat::Texture* t, const char* n, int w, int h, uint8_t rt) {
  if (!gTextureCache) {
    gTextureCache = new CTextureEntry();
    gTextureCache->Set(t, n, w, h, rt);
    entry = gTextureCache;
  } else {
    entry = gTextureCache->Insert(t, n, w, h, rt);
  }
}

void CTexture::Share(const CTexture& other) {
  if (&other == this) return;
  Release(nullptr);
  if (!Live(other.entry)) return;
  entry = other.entry;
  ++entry->refCount;
}

bool CTexture::Acquire(const char* n) {
  if (!gTextureCache) return false;
  CTextureEntry* e = gTextureCache->Find(n);
  if (!e) return false;
  entry = e;
  return true;
}

plat::Texture* CTexture::GetTexture() const { return Live(entry) ? entry->texture : nullptr; }

bool CTexture::GetSize(float* w, float* h) const {
  if (!Live(entry)) return false;
  if (w) *w = float(entry->width);
  if (h) *h = float(entry->height);
  return true;
}

uint8_t CTexture::IsRenderTarget() const { return Live(entry) ? entry->renderTarget : 0; }

// ---------------------------------------------------------------------------
// Loading

namespace {

// A picture as a texture: its pixels, keyed colour made transparent black.
plat::Texture* MakeTexture(plat::Surface&& image, uint32_t key) {
  plat::ApplyColorKey(&image, key);
  plat::Texture* t = new (std::nothrow) plat::Texture();
  if (t) t->level0 = std::move(image);
  return t;
}

}  // namespace

bool CDxSystem::LoadTexture(CTexture* texture, const char* path, uint32_t colorKey) {
  if (!texture) return false;
  if (!texture->Release(path)) return true;  // already holds this file
  if (!path) return true;
  if (texture->Acquire(path)) return true;
  if (MissingFiles().count(path)) return true;

  uint8_t* buffer = nullptr;
  int w = 0, h = 0, size = 0;
  if (LoadBmpPow2(path, &buffer, &w, &h, &size)) {
    // A sprite picture on its square canvas; coordinates use the canvas side.
    plat::Surface image;
    bool ok = plat::DecodeBmp(buffer, size_t(size), &image);
    std::free(buffer);
    if (!ok) MissingFiles().insert(path);
    else if (plat::Texture* t = MakeTexture(std::move(image), colorKey)) texture->Register(t, path, w, h, 0);
    return true;
  }

  // Any other picture, loaded as it is; its coordinates take it as 256 × 256.
  std::vector<uint8_t> file;
  plat::Surface image;
  if (!plat::ReadWholeFile(path, file) ||
      !(plat::DecodeDds(file.data(), file.size(), &image) || plat::DecodeBmp(file.data(), file.size(), &image))) {
    MissingFiles().insert(path);
    return true;
  }
  if (plat::Texture* t = MakeTexture(std::move(image), colorKey)) texture->Register(t, path, 256, 256, 0);
  return true;
}

bool CDxSystem::CreateRenderTexture(CTexture* texture, int width, int height) {
  if (!texture) return false;
  texture->Release(nullptr);
  // A side of 0 makes a side of 1, as texture creation does.
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  if (width < 0 || height < 0 || width > plat::kMaxTextureSize || height > plat::kMaxTextureSize) return false;
  plat::Texture* t = new (std::nothrow) plat::Texture();
  if (!t) return false;
  t->level0 = plat::Surface(width, height, 0);
  t->renderTarget = true;
  texture->Register(t, "", width, height, 1);
  return true;
}

bool CDxSystem::LoadSurface(CSurface* surface, const char* path) {
  int w = 0, h = 0;
  if (!surface || !GetBmpSize(path, &w, &h)) return false;
  surface->Release();
  // The holder takes the header's size; a picture that does not decode to it
  // leaves the holder without pixels, and copies from it draw nothing.
  std::vector<uint8_t> file;
  plat::Surface image;
  if (w > 0 && h > 0 && plat::ReadWholeFile(path, file) && plat::DecodeBmp(file.data(), file.size(), &image) &&
      image.width == w && image.height == h)
    surface->Set(new (std::nothrow) plat::Surface(std::move(image)));
  surface->width = w;
  surface->height = h;
  return true;
}
