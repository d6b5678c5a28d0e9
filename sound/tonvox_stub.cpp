// Placeholder library: the functions the game binds, doing nothing yet.
#include "sound/tonvox.h"

TONVOX_API bool Tonvox_Initialize(bool) { return true; }
TONVOX_API bool Tonvox_Deinitialize() { return true; }
TONVOX_API bool Tonvox_Load(int, const char*, bool) { return true; }
TONVOX_API bool Tonvox_Unload(int) { return true; }
TONVOX_API bool Tonvox_Play(int, bool) { return true; }
TONVOX_API bool Tonvox_Stop(int) { return true; }
TONVOX_API void Tonvox_CallByFrame() {}
