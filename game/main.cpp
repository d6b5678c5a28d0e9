// The program: the framework's window and loop running the game object.
#include "core/game.h"
#include "framework/framework.h"

int main() {
  InstallGame(&gGame);
  return WinMain(nullptr, nullptr, nullptr, 1);
}
