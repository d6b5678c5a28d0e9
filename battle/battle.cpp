#include "battle/battle.h"

#include "core/game_state.h"

CBattle::CBattle() = default;
CBattle::~CBattle() = default;

void CBattle::LoadResources() {}
void CBattle::Start(CGameState* s) { state = s; }
void CBattle::Update(CGameState* s) {}
void CBattle::Draw() {}
void CBattle::ButtonDown(int button) {}
void CBattle::ButtonUp(int button) {}
