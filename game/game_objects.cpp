// The game object over its two scenes: the one place that sees both the field and
// the battle, and hands CGame what it calls on them.
#include "battle/battle.h"
#include "core/game.h"
#include "field/field.h"

struct OwnedScenes {
  CField field;
  CBattle battle;
};

namespace {

const GameScenes kScenes = {
    [](CField& f) { f.LoadResources(); },
    [](CField& f, int map, CGameState* s) { f.LoadMap(map, s); },
    [](CField& f) { f.Update(); },
    [](CField& f) { f.ApplyLeaderSprite(); },
    [](CField& f) { f.Draw(); },
    [](CField& f, int button) { f.ButtonDown(button); },
    [](CField& f, int button) { f.ButtonUp(button); },
    [](CBattle& b) { b.LoadResources(); },
    [](CBattle& b, CGameState* s) { b.Start(s); },
    [](CBattle& b, CGameState* s) { b.Update(s); },
    [](CBattle& b) { b.Draw(); },
    [](CBattle& b, int button) { b.ButtonDown(button); },
    [](CBattle& b, int button) { b.ButtonUp(button); },
};

}  // namespace

CGame::CGame() : CGame(std::make_shared<OwnedScenes>()) {}

CGame::CGame(std::shared_ptr<OwnedScenes> owned) : CGame(owned->field, owned->battle, kScenes) {
  owned_ = std::move(owned);
}

CGame gGame;

namespace {
[[maybe_unused]] const bool kInstalled = (InstallGame(&gGame), true);
}  // namespace
