// The battle tests record the sound-library calls the battle makes (its effects
// and music) with the same recording stand-in as the core tests.
#include "tests/core/tonvox_recorder.cpp"
