/*
 * Parses conditions written as words, tests them against the global game and reports what the game
 * holds instead. ParseCondition splits the words at "or" and has ParseOne fill one Condition per
 * part; Holds and Actual then go through the first part and its alternatives in the same order.
 * The name tables work in both directions, from words to numbers when parsing and from numbers to
 * words in reports. Results come from gGame at the time of the call, so they describe that moment
 * only.
 */
#include "tools/play/conditions.h"

#include <cstdlib>
#include <sstream>

#include "battle/battle.h"
#include "battle/battle_menus.h"
#include "battle/battle_unit.h"
#include "core/game.h"
#include "core/tables.h"
#include "field/field.h"
#include "platform/text.h"

namespace play {

namespace {

struct Named {
  const char* name;
  int value;
};

const Named kWindowNames[] = {
    {"main_menu", WND_MAIN_MENU},
    {"member_list", WND_MEMBER_LIST},
    {"equipment", WND_EQUIPMENT},
    {"item_list", WND_ITEM_LIST},
    {"field_skill_keys", WND_FIELD_SKILL_KEYS},
    {"field_skill_choice", WND_FIELD_SKILL_CHOICE},
    {"config", WND_CONFIG},
    {"item_filter", WND_ITEM_FILTER},
    {"skill_list", WND_SKILL_LIST},
    {"save_slots", WND_SAVE_SLOTS},
    {"title", WND_START_MENU},
    {"member_menu", WND_MEMBER_MENU},
    {"save_confirm", WND_SAVE_CONFIRM},
    {"lineup", WND_LINEUP},
    {"free_space_confirm", WND_FREE_SPACE_CONFIRM},
    {"retry", WND_RETRY},
    {"unit_status", WND_UNIT_STATUS},
    {"item_detail", WND_ITEM_DETAIL},
    {"skill_detail", WND_SKILL_DETAIL},
    {"help", WND_HELP},
    {"apt_list", WND_APT_LIST},
    {"equippable", WND_EQUIPPABLE},
    {"slot_info", WND_SLOT_INFO},
    {"map_coords", WND_MAP_COORDS},
    {"system_menu", WND_SYSTEM_MENU},
    {"quit_confirm", WND_QUIT_CONFIRM},
    {"equipped_by", WND_EQUIPPED_BY},
    {"skill_holders", WND_SKILL_HOLDERS},
    {"sort_menu", WND_SORT_MENU},
    {"market", WND_MARKET},
    {"market_goods", WND_MARKET_GOODS},
    {"consign", WND_CONSIGN},
    {"market_confirm", WND_MARKET_CONFIRM},
    {"reserve", WND_RESERVE},
    {"reserve_cancel", WND_RESERVE_CANCEL},
    {"donate", WND_DONATE},
    {"donate_thanks", WND_DONATE_THANKS},
    {"member_change", WND_MEMBER_CHANGE},
    {"member_candidate", WND_MEMBER_CANDIDATE},
    {"join_replace", WND_JOIN_REPLACE},
    {"dual_party", WND_DUAL_PARTY},
    {"two_party_candidate", WND_TWO_PARTY_CANDIDATE},
    {"hero_sex", WND_HERO_SEX},
    {"name_entry", WND_NAME_ENTRY},
    {"world_map", WND_WORLD_MAP},
    {"pad_config", WND_PAD_CONFIG},
};

// A phase with no row here can still be given as a number, and reports show it without a name.
const Named kPhaseNames[] = {
    {"opening", PHASE_OPENING},         {"preparation", PHASE_PREPARATION},
    {"turn_menu", PHASE_TURN_MENU},     {"lineup", PHASE_LINEUP},
    {"actions", PHASE_ACTIONS},         {"begin_fight", PHASE_BEGIN_FIGHT},
    {"fight", PHASE_FIGHT},             {"enemies_down", PHASE_ENEMIES_DOWN},
    {"victory", PHASE_VICTORY},         {"bonus", PHASE_BONUS},
    {"prize", PHASE_PRIZE_BASE},        {"prize_list", PHASE_PRIZE_LIST},
    {"prize_total", PHASE_PRIZE_TOTAL}, {"prize_paid", PHASE_PRIZE_PAID},
    {"defeat", PHASE_DEFEAT},           {"retry_offer", PHASE_RETRY_OFFER},
    {"game_over", PHASE_GAME_OVER},
};

// ActualOne's default case prints the name found here without a null check, so a kind handled
// there needs a row.
const Named kCondNames[] = {
    {"map", int(CondKind::kMap)},       {"mode", int(CondKind::kMode)},
    {"window", int(CondKind::kWindow)}, {"windows", int(CondKind::kWindows)},
    {"phase", int(CondKind::kPhase)},   {"var", int(CondKind::kVar)},
    {"mapvar", int(CondKind::kMapVar)}, {"free", int(CondKind::kFree)},
    {"prompt", int(CondKind::kPrompt)}, {"location", int(CondKind::kLocation)},
    {"pos", int(CondKind::kPos)},       {"party", int(CondKind::kParty)},
    {"money", int(CondKind::kMoney)},   {"item", int(CondKind::kItem)},
    {"bgm", int(CondKind::kBgm)},       {"can_pay", int(CondKind::kCanPay)},
};

// "=" comes before "==" because NameOf returns the first row with a value.
const Named kOps[] = {
    {"=", int(Op::kEq)}, {"==", int(Op::kEq)}, {"!=", int(Op::kNe)}, {"<", int(Op::kLt)},
    {"<=", int(Op::kLe)}, {">", int(Op::kGt)}, {">=", int(Op::kGe)},
};

// -1 means not found, so a row must not hold a negative value: callers would take it for a miss.
template <size_t N>
int Lookup(const Named (&table)[N], const std::string& name) {
  for (const Named& n : table)
    if (name == n.name) return n.value;
  return -1;
}

// Returns null when no row has the value, which callers must check unless the value is known to be
// in the table.
template <size_t N>
const char* NameOf(const Named (&table)[N], int value) {
  for (const Named& n : table)
    if (n.value == value) return n.name;
  return nullptr;
}

const char* OpText(Op op) { return NameOf(kOps, int(op)); }

bool Compare(int a, Op op, int b) {
  switch (op) {
    case Op::kEq: return a == b;
    case Op::kNe: return a != b;
    case Op::kLt: return a < b;
    case Op::kLe: return a <= b;
    case Op::kGt: return a > b;
    case Op::kGe: return a >= b;
  }
  return false;
}

const CMapChar& Player() { return gGame.field.chars[kPlayerChar]; }

// The value compared by a one-number condition.
int Value(const Condition& c) {
  const CGameState& s = gGame.state;
  switch (c.kind) {
    case CondKind::kMap: return gGame.field.mapId;
    case CondKind::kMode: return gGame.mode;
    // -1 for an empty stack is the value ParseOne stores for "none", so "window none" is an
    // ordinary comparison.
    case CondKind::kWindow: return s.topWindow ? s.topWindow->type : -1;
    case CondKind::kWindows: return WindowDepth();
    case CondKind::kPhase: return gGame.battle.phase;
    // An index outside the array reads as 0 instead of failing, so "var 5000 0" holds.
    case CondKind::kVar: return c.index >= 0 && c.index < 1024 ? s.variables[c.index] : 0;
    case CondKind::kMapVar: return c.index >= 0 && c.index < kMapVarCount ? gGame.field.mapVars[c.index] : 0;
    case CondKind::kLocation: return s.location;
    case CondKind::kMoney: return s.money;
    case CondKind::kItem: return c.index >= 0 && c.index < 384 ? s.owned[c.index] : 0;
    case CondKind::kBgm: return s.currentBgm;
    // The remaining kinds are not a single number; HoldsOne works them out itself.
    default: return 0;
  }
}

// Empty slots are skipped, so slots 3, -1, 7 print as "3 7" although the party condition compares
// slot by slot.
std::string PartyText() {
  std::string t;
  for (int p = 0; p < 8; ++p) {
    if (gGame.state.party[p] < 0) continue;
    if (!t.empty()) t += ' ';
    t += std::to_string(gGame.state.party[p]);
  }
  return t.empty() ? "nobody" : t;
}

std::string WindowText(int type) {
  if (type < 0) return "none";
  const char* n = WindowName(type);
  return n ? n : std::to_string(type);
}

// Lists from the top window down, following the previous links.
std::string WindowStackText() {
  std::string t;
  for (const CWindow* w = gGame.state.topWindow; w; w = w->previous) {
    if (!t.empty()) t += " > ";
    t += WindowText(w->type);
  }
  return t.empty() ? "none" : t;
}

const char* EventModeName(int m) {
  switch (m) {
    case EVENT_FREE: return "free";
    case EVENT_LOCKED: return "locked";
    case EVENT_TALK: return "talk";
    case EVENT_FROZEN: return "frozen";
    case EVENT_SKILL: return "skill";
    case EVENT_DASH: return "dash";
    default: return "?";
  }
}

}  // namespace

// Defined words are tried first, so a define wins even over a word that would also read as a
// number.
bool ParseNumber(const std::string& w, const std::map<std::string, int>& defines, int* out) {
  if (auto it = defines.find(w); it != defines.end()) {
    *out = it->second;
    return true;
  }
  char* end = nullptr;
  // Base 0 takes the base from the prefix: "0x10" is 16, and a leading zero means octal, so "010"
  // is 8.
  long v = std::strtol(w.c_str(), &end, 0);
  // The whole word must be used up; "12x" stops at the x and is refused.
  if (w.empty() || *end != 0) return false;
  *out = int(v);
  return true;
}

int WindowTypeByName(const std::string& name) { return Lookup(kWindowNames, name); }
const char* WindowName(int type) { return NameOf(kWindowNames, type); }
int PhaseByName(const std::string& name) { return Lookup(kPhaseNames, name); }

// The limit ends the walk even if the links form a loop.
int WindowDepth() {
  int n = 0;
  for (const CWindow* w = gGame.state.topWindow; w && n < 1000000; w = w->previous) ++n;
  return n;
}

// All of these must hold in the same frame. A player between two tiles, or a script step merely
// queued, is enough to make it false.
bool FieldFree() {
  const CField& f = gGame.field;
  return gGame.mode == MODE_FIELD && gGame.state.topWindow == nullptr &&
         gGame.state.transitionCounter == 0 && f.eventMode == EVENT_FREE && f.queue == nullptr &&
         f.current == nullptr && f.choiceNode == nullptr && f.activeSkill < 0 && Player().HasArrived();
}

namespace {

// Works on a local Condition and writes *out only when every word has been used, so a failure
// leaves the caller's value alone. The index i is the shared read position of the helpers below.
bool ParseOne(const std::vector<std::string>& words, const std::map<std::string, int>& defines,
              Condition* out, std::string* why) {
  Condition c;
  size_t i = 0;
  // Only one "not" is taken; a second would be looked up as a condition name and refused.
  if (i < words.size() && words[i] == "not") {
    c.negate = true;
    ++i;
  }
  if (i >= words.size()) {
    *why = "a condition is missing";
    return false;
  }
  const std::string& name = words[i++];
  int kind = Lookup(kCondNames, name);
  if (kind < 0) {
    *why = "unknown condition '" + name + "'";
    return false;
  }
  c.kind = CondKind(kind);
  auto rest = [&] { return words.size() - i; };
  // Moves past the word only on success; on failure it sets why, so callers just return false.
  auto number = [&](int* v, const char* what) {
    if (i >= words.size() || !ParseNumber(words[i], defines, v)) {
      *why = std::string("'") + name + "' needs " + what;
      return false;
    }
    ++i;
    return true;
  };
  // The operator is optional: if the word isn't one, nothing is consumed and c.op stays kEq,
  // making "money 80" the same as "money = 80".
  auto op = [&] {
    if (i < words.size()) {
      int o = Lookup(kOps, words[i]);
      if (o >= 0) {
        c.op = Op(o);
        ++i;
      }
    }
  };

  switch (c.kind) {
    case CondKind::kFree:
    case CondKind::kPrompt:
    case CondKind::kCanPay:
      break;
    case CondKind::kMode:
      if (rest() < 1 || (words[i] != "field" && words[i] != "battle")) {
        *why = "'mode' needs field or battle";
        return false;
      }
      c.value = words[i++] == "battle" ? MODE_BATTLE : MODE_FIELD;
      break;
    case CondKind::kWindow:
      if (rest() < 1) {
        *why = "'window' needs a window name or none";
        return false;
      }
      // "none" and window names are tried before defines and numbers, so a define can't take over
      // a window's name.
      if (words[i] == "none") {
        c.value = -1;
        ++i;
      } else if (int t = WindowTypeByName(words[i]); t >= 0) {
        c.value = t;
        ++i;
      } else if (!number(&c.value, "a window name, a number or none")) {
        return false;
      }
      break;
    case CondKind::kPhase:
      // The operator is read before the name, as in "phase >= fight", which compares phase
      // numbers.
      op();
      if (rest() >= 1 && PhaseByName(words[i]) >= 0) {
        c.value = PhaseByName(words[i++]);
      } else if (!number(&c.value, "a phase name or number")) {
        return false;
      }
      break;
    case CondKind::kVar:
    case CondKind::kMapVar:
    case CondKind::kItem:
      if (!number(&c.index, "a number")) return false;
      op();
      if (!number(&c.value, "a value")) return false;
      break;
    case CondKind::kPos:
      if (!number(&c.value, "x and y") || !number(&c.value2, "x and y")) return false;
      break;
    case CondKind::kParty:
      // Takes every remaining word, so the check for leftover words can't fire for this kind.
      while (rest() > 0) {
        int v = 0;
        if (!number(&v, "character numbers")) return false;
        c.party.push_back(v);
      }
      if (c.party.empty() || c.party.size() > 8) {
        *why = "'party' needs one to eight character numbers";
        return false;
      }
      break;
    default:  // map, windows, location, money, bgm
      op();
      if (!number(&c.value, "a value")) return false;
      break;
  }
  // Catches extra words: "map 3 4" uses up the 3 and then fails on the 4.
  if (rest() > 0) {
    *why = "unexpected '" + words[i] + "' after the condition";
    return false;
  }
  *out = c;
  return true;
}

// The battle member choosing its action, and the gauge cost of the entry under the cursor;
// false outside the action phases.
bool ActionUnderCursor(int* gauge, int* cost) {
  const CBattle& b = gGame.battle;
  // Action phases come in pairs from PHASE_ACTIONS, and only the even offsets count here. Offset 4
  // stands for unit 2, while offset 3 returns false.
  if (gGame.mode != MODE_BATTLE || b.phase < PHASE_ACTIONS || b.phase > PHASE_ACTIONS_LAST ||
      (b.phase - PHASE_ACTIONS) % 2 != 0)
    return false;
  CBattleUnit* u = gGame.battle.GetUnit((b.phase - PHASE_ACTIONS) / 2);
  // Each action record spans 16 menu codes from MENU_ACTION, so MENU_ACTION + 35 belongs to record
  // 2. Lower codes are not actions and have no cost to look up.
  const int code = b.MenuCodeAt(b.menuCursor);
  if (!u || code < MENU_ACTION) return false;
  *gauge = u->GetGauge();
  *cost = ActionRecord((code - MENU_ACTION) / 16).gaugeCost;
  return true;
}

// The negation comes last and covers the scene test as well, so "not phase fight" holds on the
// field, where "phase fight" can't.
bool HoldsOne(const Condition& c) {
  bool h = false;
  switch (c.kind) {
    case CondKind::kFree: h = FieldFree(); break;
    case CondKind::kPrompt: h = gGame.mode == MODE_FIELD && gGame.field.nextPrompt; break;
    case CondKind::kPos: h = Player().GetTileX() == c.value && Player().GetTileY() == c.value2; break;
    case CondKind::kParty: {
      // All eight slots are compared, and those past the listed ones must be -1. "party 0 2" fails
      // for 0, 2, 5 and also for 2, 0.
      h = true;
      for (size_t p = 0; p < 8; ++p) {
        int want = p < c.party.size() ? c.party[p] : -1;
        if (gGame.state.party[p] != want) h = false;
      }
      break;
    }
    case CondKind::kCanPay: {
      int gauge = 0, cost = 0;
      // With no action under the cursor there is nothing to pay, so the condition holds; outside a
      // battle it doesn't.
      h = gGame.mode == MODE_BATTLE && (!ActionUnderCursor(&gauge, &cost) || gauge >= cost);
      break;
    }
    case CondKind::kPhase: h = gGame.mode == MODE_BATTLE && Compare(Value(c), c.op, c.value); break;
    // The map number can still be read during a battle, but the condition holds only in field
    // mode.
    case CondKind::kMap: h = gGame.mode == MODE_FIELD && Compare(Value(c), c.op, c.value); break;
    default: h = Compare(Value(c), c.op, c.value); break;
  }
  // Comparing two bools for inequality flips h exactly when negate is set.
  return h != c.negate;
}

// Gives the current value only, without the operator, the wanted value or a "not".
std::string ActualOne(const Condition& c) {
  std::ostringstream o;
  switch (c.kind) {
    // These two depend on several fields at once, so the whole state is printed to show which one
    // is in the way.
    case CondKind::kFree:
    case CondKind::kPrompt: o << DescribeState(); break;
    case CondKind::kCanPay: {
      int gauge = 0, cost = 0;
      if (gGame.mode != MODE_BATTLE)
        o << "no battle";
      else if (ActionUnderCursor(&gauge, &cost))
        o << "gauge " << gauge << ", the action costs " << cost;
      else
        o << "no action is being chosen";
      break;
    }
    case CondKind::kPos: o << "player at (" << Player().GetTileX() << ", " << Player().GetTileY() << ")"; break;
    case CondKind::kParty: o << "party is " << PartyText(); break;
    case CondKind::kMode: o << "mode is " << (gGame.mode == MODE_BATTLE ? "battle" : "field"); break;
    case CondKind::kWindow: o << "window on top is " << WindowText(Value(c)); break;
    case CondKind::kPhase: {
      if (gGame.mode != MODE_BATTLE) {
        o << "no battle";
        break;
      }
      const char* n = NameOf(kPhaseNames, Value(c));
      o << "phase is " << Value(c);
      if (n) o << " (" << n << ")";
      break;
    }
    case CondKind::kVar: o << "var " << c.index << " is " << Value(c); break;
    case CondKind::kMapVar: o << "mapvar " << c.index << " is " << Value(c); break;
    case CondKind::kItem: o << "item " << c.index << " count is " << Value(c); break;
    case CondKind::kMap:
      o << "map is " << Value(c);
      // Explains a report where the number matches and the condition still failed.
      if (gGame.mode != MODE_FIELD) o << " (in a battle)";
      break;
    default: o << NameOf(kCondNames, int(c.kind)) << " is " << Value(c); break;
  }
  (void)OpText;
  return o.str();
}

}  // namespace

bool ParseCondition(const std::vector<std::string>& words, const std::map<std::string, int>& defines,
                    Condition* out, std::string* why) {
  std::vector<Condition> parts;
  std::vector<std::string> part;
  // Runs one step past the last word so that the final part is parsed like those ended by "or".
  // "map 3 or not free" gives two parts. A leading, trailing or doubled "or", or no words at all,
  // passes an empty part to ParseOne, which refuses it; parts therefore has at least one entry
  // after the loop.
  for (size_t i = 0; i <= words.size(); ++i) {
    if (i < words.size() && words[i] != "or") {
      part.push_back(words[i]);
      continue;
    }
    Condition c;
    if (!ParseOne(part, defines, &c, why)) return false;
    parts.push_back(std::move(c));
    part.clear();
  }
  Condition first = std::move(parts[0]);
  // The list is flat: alternatives have none of their own, so Holds and Actual need no recursion.
  // A "not" stays with its own part.
  first.alternatives.assign(parts.begin() + 1, parts.end());
  *out = std::move(first);
  return true;
}

// The first part is tested before its alternatives, and testing stops at the first that holds.
bool Holds(const Condition& c) {
  if (HoldsOne(c)) return true;
  for (const Condition& a : c.alternatives)
    if (HoldsOne(a)) return true;
  return false;
}

// Every part is reported, even in a single line, because a failed "or" means that none of them
// held.
std::string Actual(const Condition& c) {
  std::string t = ActualOne(c);
  for (const Condition& a : c.alternatives) t += "; " + ActualOne(a);
  return t;
}

// ActualOne uses this too, so the text stays on one line. Script and prompt notes appear only when
// they apply, and the hero's name is converted from CP932 to UTF-8 for output.
std::string DescribeState() {
  const CGameState& s = gGame.state;
  const CField& f = gGame.field;
  const CMapChar& p = Player();
  std::ostringstream o;
  if (gGame.mode == MODE_BATTLE) {
    const char* n = NameOf(kPhaseNames, gGame.battle.phase);
    o << "battle, phase " << gGame.battle.phase << (n ? std::string(" (") + n + ")" : "") << "; ";
  } else {
    o << "field; ";
  }
  o << "map " << f.mapId << ", location " << s.location << ", player at (" << p.GetTileX() << ", "
    << p.GetTileY() << ") facing " << p.GetDir() << (p.HasArrived() ? ", at rest" : ", walking")
    << "; event mode " << EventModeName(f.eventMode) << (f.current ? ", script running" : "")
    << (f.queue ? ", script step pending" : "") << (f.nextPrompt ? ", waiting for a key" : "")
    << "; windows " << WindowStackText() << "; transition " << s.transitionCounter << "; money "
    << s.money << "; party " << PartyText() << "; bgm " << s.currentBgm << "; hero "
    << plat::Cp932ToUtf8(gCharacterTable[0].GetName());
  return o.str();
}

}  // namespace play
