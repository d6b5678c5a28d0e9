// The settings file "save\fullscreen": eight little-endian 32-bit words, word 0 the
// display mode (0 a window, anything else full screen) and words 1 to 7 the pad input
// indexes of game buttons 4 to 10 (gPadMap entries 4 to 10). The game never creates
// it: without the file the readers change nothing and the writers write nothing.
#pragma once

extern const char kSettingsFilePath[];

// Word 0 into *mode; false (and *mode untouched) when the file does not open.
bool ReadDisplayMode(int* mode);
// Words 1 to 7 into padMap[4..10]; a word past the end of a short file reads -1.
// False (and padMap untouched) when the file does not open.
bool ReadPadAssignment(int* padMap);

// Rewrite in place: word 0 only, or words 1 to 7 from padMap[4..10]. False when the
// file does not open or the write fails.
bool WriteDisplayMode(int mode);
bool WritePadAssignment(const int* padMap);
