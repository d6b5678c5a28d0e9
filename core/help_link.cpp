// A help link: the detail, world map or help window of what a HelpId names. Field
// messages and the help screens both follow links, so it sits below them.
#include "core/game_state.h"
#include "core/help_ids.h"

void CGameState::OpenHelpForId(int id) {
  // Related ids come from help files; one below 0 or 254 and 255 name nothing and open nothing.
  if (id < 0) return;
  if (id < 254)
    OpenWindow(WND_SKILL_DETAIL, id);
  else if (id >= helpid::kFirstLocation && id < helpid::kFirstBonus)
    OpenWindow(WND_WORLD_MAP, id - helpid::kPageBase);
  else if (id >= helpid::kFirstBonus)
    OpenWindow(WND_HELP, id - helpid::kPageBase);
}
