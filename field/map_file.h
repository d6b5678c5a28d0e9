// The map file: width, height, then the cells row by row (little-endian words).
#pragma once
#include <cstdint>
#include <vector>

constexpr int kMapMaxSize = 256;                        // tiles on each axis
constexpr int kMapCellCount = kMapMaxSize * kMapMaxSize;  // cell (x, y) at x * 256 + y

// Cell value ranges: the sheet is value / 256; tiles 240..255 of a sheet animate.
constexpr int kCellBlocksLayer1 = 256;   // 256..511 block layer 1 and below; examine reaches over
constexpr int kCellBlocksLayer2 = 512;   // 512..767 block layer 2 and below
constexpr int kCellBlocksLayer3 = 768;   // 768..1023 block layer 3 and below
constexpr int kCellWall = 768;           // blocks every walker
constexpr int kCellBackground = 532;     // never drawn: the background shows through
constexpr int kCellMaxValue = 1023;
constexpr int kFirstAnimatedTile = 240;

inline int MapCellIndex(int x, int y) { return x * kMapMaxSize + y; }

// Reads a map file into cells (kMapCellCount entries, indexed x * 256 + y) and the
// size. False when the file does not open: nothing is changed then. Words for x or
// y from 256 on are read and dropped; cells outside the map keep their values.
// Cells the file is too short for read as -1, as a word past the end does. The
// work is bounded by the file and the array whatever size the file claims.
bool ReadMapFile(const char* path, int* width, int* height, int* cells);

// The words of a map file; rowCells holds the cells row by row (y outer, x inner).
std::vector<int32_t> EncodeMapFile(int width, int height, const std::vector<int32_t>& rowCells);
