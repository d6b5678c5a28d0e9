// Scripts, saves and map changes may name any tile, layer or pixel position.
// Tiles are kept within kTileLimit of the origin (far beyond any map), layers
// within kLayerLimit of 0, and pixel positions (camera offsets, text and choice
// boxes) within kPixelLimit, so that every pixel, sort key and screen position
// computed from them stays a defined int. Values inside the ranges are kept.
#pragma once

constexpr int kTileLimit = 1 << 16;
constexpr int kLayerLimit = 1 << 12;
constexpr int kPixelLimit = kTileLimit * 32;

inline int ClampToLimit(int v, int limit) { return v < -limit ? -limit : v > limit ? limit : v; }
inline int ClampTile(int t) { return ClampToLimit(t, kTileLimit); }
inline int ClampPixel(int p) { return ClampToLimit(p, kPixelLimit); }
