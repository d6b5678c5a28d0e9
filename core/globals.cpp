// The two process-wide objects, defined in one place so that gDx is built
// before gGame and destroyed after it.
#include "core/game.h"
#include "framework/dx_system.h"

CDxSystem gDx;
CGame gGame;
