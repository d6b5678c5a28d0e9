/*
 * Translates event scripts between their text form and the 32-bit words the game reads, in both
 * directions. Compiling strips each line of its comment and leading labels, passes it to the
 * define, include, trigger or command handler, and checks arguments against a command table shared
 * with the disassembler. Labels stay as names until the whole source is read, so a jump may point
 * forward. Errors are gathered instead of stopping the run, and records are built and encoded
 * after every check has passed. Disassembling reads the records, encodes them again to see whether
 * anything was lost, and prints them in syntax taken from the same tables.
 */
#include "tools/event_script.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "core/packed_text.h"
#include "field/event_file.h"
#include "platform/text.h"
#include "tools/table_names.h"
#include "tools/tool_io.h"

namespace content {
namespace {

// ---------------------------------------------------------------------------
// What each command's arguments mean to the script language. The kinds stored
// in the file come from gEventCommandSignatures; the roles here only refine them.

enum class Role { Label, Int, RefWrite, RefRead, Expr, Text };

// One word a script may write in place of a number. Lookups compare the text exactly, so case
// matters.
struct NamedValue {
  const char* name;
  int value;
};
using Names = std::vector<NamedValue>;

// Extra checks of a constant value beyond a plain range.
enum class Check { None, ItemId, HelpLink, BattleCondition };

// Arguments that count things their own way take a named constant of the matching
// kind and turn it into what they count: a weapon row + 1, an item row + 1, an
// enemy number.
enum class Accept { Any, JoinWeapon, JoinItem, EnemyNumber };

// The helpers below fill this struct by position, so a field inserted in the middle silently
// shifts what they set. The default range 1..0 is empty and switches the range check off.
struct ArgDef {
  Role role;
  // Shown to the script writer in messages, such as "argument 2 (tile x): ...".
  const char* what;
  int64_t lo = 1, hi = 0;  // checked when lo <= hi
  const Names* names = nullptr;
  bool flags = false;   // names combine with '|'
  Check check = Check::None;
  bool expand = false;  // the game expands $n and $f in this text
  Accept accept = Accept::Any;
};

// Stands for "no upper limit". CheckValue still compares against it but prints the range
// open-ended, as in "0..".
constexpr int64_t kAny = INT32_MAX;

ArgDef Label(const char* what) { return {Role::Label, what}; }
ArgDef Int(const char* what, int64_t lo, int64_t hi, const Names* names = nullptr,
           bool flags = false) {
  // The value of such an argument is fixed at compile time, so its range is checked in every case.
  return {Role::Int, what, lo, hi, names, flags};
}
// The range applies to constant expressions alone. An argument such as var[3] is known only while
// the game runs and passes unchecked.
ArgDef Expr(const char* what, int64_t lo = 1, int64_t hi = 0, const Names* names = nullptr,
            Check check = Check::None) {
  return {Role::Expr, what, lo, hi, names, false, check};
}
ArgDef RefWrite(const char* what) { return {Role::RefWrite, what}; }
ArgDef RefRead(const char* what) { return {Role::RefRead, what}; }
ArgDef Text(const char* what, bool expand = false) {
  ArgDef a{Role::Text, what};
  a.expand = expand;
  return a;
}

const Names kWaitNames = {{"key", 0}};
// Negative values work here because these lists serve integer arguments, read by ParseIntValue.
// ParseOperand refuses a negative name inside an expression, where a negative word stands for a
// game value.
const Names kCompareNames = {{"lt", -3}, {"gt", -2}, {"eq", -1}};
const Names kSenseNames = {{"true", 1}, {"false", 0}};
const Names kChoiceNames = {{"first", 1}, {"second", 0}};
// Bit flags that may be joined: quiet|uncapped gives 1 | 2 = 3, the top of the 0..3 range in the
// command table.
const Names kGiveFlags = {{"quiet", 1}, {"uncapped", 2}};
const Names kMoneyFlags = {{"quiet", 1}, {"pay", 2}};
const Names kCameraNames = {{"ease", 0}, {"now", 1}};
const Names kFadeNames = {{"out", 0}, {"black", 1}, {"wipe", 2}, {"in", 3}};
const Names kDarknessNames = {{"wide", 0}, {"narrow", 1}, {"off", 2}};
const Names kWeatherNames = {{"none", 0}};
const Names kSolidNames = {{"passable", 0}, {"solid", 1}};
const Names kOnOffNames = {{"off", 0}, {"on", 1}};
const Names kLayerNames = {{"ground", 1}, {"normal", 0}, {"high", -1}, {"sky", -2}};
const Names kLockNames = {{"locked", 0}, {"talk", 1}, {"frozen", 2}, {"free", 3}};
const Names kTextFlags = {{"screen", 1}, {"now", 2}};
const Names kAnchorNames = {
    {"top_left", 0}, {"top_right", 1}, {"bottom_left", 2}, {"bottom_right", 3}, {"center", 4}};
const Names kDirNames = {{"down", 0}, {"left", 1}, {"up", 2}, {"right", 3}};
const Names kCharNames = {{"player", 0}};
// Added to a condition number: "boss + 5" is 37, which CheckValue accepts because 37 % 32 = 5.
const Names kConditionNames = {{"boss", 32}};

// The range 0..99 matches the 100 entries of the char_ operands below. The name player stands for
// 0.
ArgDef Char() { return Expr("character", 0, 99, &kCharNames); }
// Works on a copy of the definition, so it can wrap the result of any helper above.
ArgDef Accepting(ArgDef a, Accept accept) {
  a.accept = accept;
  return a;
}
ArgDef TileX() { return Expr("tile x", 0, 255); }
ArgDef TileY() { return Expr("tile y", 0, 255); }
ArgDef Box() { return Expr("pop-up box", 0, 7); }

// The order and kinds of args must agree with the row for this opcode in gEventCommandSignatures.
// Command compares the kinds for each command it compiles and reports a mismatch as an internal
// error.
struct CommandDef {
  int opcode;
  const char* name;
  std::vector<ArgDef> args;
};

// Built on the first call and kept until the program ends, so pointers into it from the two
// finders stay valid. Rows are found by searching, so their order has no meaning.
const std::vector<CommandDef>& Commands() {
  static const std::vector<CommandDef> table = {
      {0, "end", {}},
      {1, "goto", {Label("target")}},
      {2, "wait", {Expr("wait", 0, kAny, &kWaitNames)}},
      {3, "set", {RefWrite("destination"), Expr("value")}},
      {4, "jump_if",
       {Label("target"), Expr("left value"), Expr("right value"),
        Int("comparison", -3, -1, &kCompareNames), Int("sense", 0, 1, &kSenseNames)}},
      {5, "jump_if_in_rect",
       {Label("target"), Char(), TileX(), TileY(), TileX(), TileY(),
        Int("sense", 0, 1, &kSenseNames)}},
      {6, "choice",
       {Label("target"), Expr("x"), Expr("y"), Text("first line"), Text("second line"),
        Int("jumping line", 0, 1, &kChoiceNames)}},
      {7, "set_indexed", {RefWrite("destination"), RefRead("source"), Expr("index")}},
      {16, "fork", {Label("target")}},
      {17, "give_item",
       {Expr("item id", 1, 0, nullptr, Check::ItemId), Expr("count", 1, 99),
        Int("flags", 0, 3, &kGiveFlags, true)}},
      {18, "money", {Expr("amount", 0, kAny), Int("flags", 0, 3, &kMoneyFlags, true)}},
      {19, "join",
       {Expr("character", 0, 15), Accepting(Expr("weapon row + 1", 0, 128), Accept::JoinWeapon),
        Accepting(Expr("item + 1", 0, 256), Accept::JoinItem),
        Accepting(Expr("item + 1", 0, 256), Accept::JoinItem),
        Accepting(Expr("item + 1", 0, 256), Accept::JoinItem),
        Accepting(Expr("item + 1", 0, 256), Accept::JoinItem)}},
      {20, "learn_field_skill", {Expr("field skill", 1, 11)}},
      {21, "location", {Expr("location", 0, 63)}},
      {22, "market", {}},
      {23, "leave", {Expr("character", 0, 15)}},
      {24, "camera", {Expr("x offset"), Expr("y offset"), Int("mode", 0, 1, &kCameraNames)}},
      {25, "get_cell", {RefWrite("destination"), TileX(), TileY()}},
      {26, "set_cell", {Expr("cell value", 0, 1023), TileX(), TileY()}},
      {27, "background", {Expr("background", 0, kAny)}},
      {28, "member_change", {}},
      {29, "donation", {}},
      {30, "split_party", {}},
      {31, "end_split", {}},
      {48, "change_map", {Expr("map", 0, 9999), TileX(), TileY()}},
      {56, "title", {}},
      {49, "battle",
       {Accepting(Expr("enemy", 0, 134), Accept::EnemyNumber),
        Accepting(Expr("enemy", 0, 134), Accept::EnemyNumber),
        Accepting(Expr("enemy", 0, 134), Accept::EnemyNumber),
        Expr("condition", 1, 0, &kConditionNames, Check::BattleCondition),
        Expr("battlefield", 0, 99)}},
      {50, "fade", {Int("fade", 0, 3, &kFadeNames)}},
      {51, "music", {Expr("music", 0, 32)}},
      {52, "sound", {Expr("sound effect", 0, 31)}},
      {53, "darkness", {Int("darkness", 0, 2, &kDarknessNames)}},
      {54, "tint",
       {Expr("alpha", 0, 255), Expr("red", 0, 255), Expr("green", 0, 255),
        Expr("blue", 0, 255)}},
      {55, "weather", {Int("weather", 0, 4, &kWeatherNames)}},
      {64, "char_init",
       {Char(), TileX(), TileY(), Expr("direction", 0, 3, &kDirNames), Expr("sprite", 0, kAny),
        Expr("wander rate", 0, kAny), Expr("speed", 0, 5), Int("touch", 0, 1, &kSolidNames),
        Int("layer", -2, 1, &kLayerNames)}},
      {65, "char_reset", {Char()}},
      {66, "char_warp", {Char(), TileX(), TileY()}},
      {67, "char_face", {Char(), Expr("direction", 0, 3, &kDirNames)}},
      {68, "char_sprite", {Char(), Expr("sprite", 0, kAny)}},
      {70, "char_walk_to", {Char(), TileX(), TileY()}},
      {71, "char_walk", {Char(), Expr("direction", 0, 3, &kDirNames), Expr("tiles")}},
      {72, "char_touch", {Char(), Int("touch", 0, 1, &kOnOffNames)}},
      {95, "lock", {Int("control", 0, 3, &kLockNames)}},
      {96, "text",
       {Box(), Expr("anchor", 0, 4, &kAnchorNames), Expr("x"), Expr("y"),
        Int("flags", 0, 3, &kTextFlags, true), Text("text", true)}},
      {97, "close_text", {Box()}},
      {100, "show_money", {}},
      {104, "help_link", {Expr("help link", 1, 0, nullptr, Check::HelpLink), Box()}},
  };
  return table;
}

// Gives null for an unknown name. Define uses it too, to keep scripts from redefining a command
// name.
const CommandDef* FindCommand(const std::string& name) {
  for (const CommandDef& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

// Gives null for an opcode outside the table, which the disassembler reports and prints as a
// placeholder.
const CommandDef* FindCommandByOpcode(int opcode) {
  for (const CommandDef& c : Commands())
    if (c.opcode == opcode) return &c;
  return nullptr;
}

int KindOfRole(Role r) {
  switch (r) {
    case Role::Expr: return EVENT_ARG_EXPR;
    case Role::Text: return EVENT_ARG_TEXT;
    // Labels and references are stored as plain integers: a label as the index of its command, a
    // reference as its operand word.
    default: return EVENT_ARG_INT;
  }
}

// ---------------------------------------------------------------------------
// Operands.

struct SimpleOperand {
  // A game value without an index. Its word is negative, which sets it apart from literals.
  const char* name;
  int32_t word;
  bool writable;
};
const SimpleOperand kSimpleOperands[] = {
    {"rand", -10, false},       {"money", -20, true},      {"leader", -30, true},
    {"party_size", -40, false}, {"donations", -50, true},  {"hero_male", -60, false},
    {"fixed_members", -70, false},
};

// A family of game values whose word is base | index. var[3] is 0xFFFE0000 | 3 = 0xFFFE0003, or
// -131069 as a signed word.
struct IndexedOperand {
  const char* name;
  // The low 16 bits must be zero, since the index is merged into them and later cut out with a
  // mask.
  uint32_t base;
  // Indexes run from 0 to count - 1. A word with a larger index is printed as operand(...) and is
  // not writable.
  int count;
  bool writable;
};
const IndexedOperand kIndexedOperands[] = {
    {"var", 0xFFFE0000u, 1024, true},      {"mapvar", 0xFFFD0000u, 32, true},
    {"owned_item", 0xFFFC0000u, 256, true}, {"owned_weapon", 0xFFFB0000u, 128, true},
    {"char_px", 0xFFF00000u, 100, false},  {"char_py", 0xFFEF0000u, 100, false},
    {"char_dir", 0xFFEE0000u, 100, false}, {"char_tx", 0xFFED0000u, 100, false},
    {"char_ty", 0xFFEC0000u, 100, false},  {"char_dx", 0xFFEB0000u, 100, false},
    {"char_dy", 0xFFEA0000u, 100, false},  {"in_party", 0xFFE90000u, 16, false},
    {"innate", 0xFFE80000u, 16, true},     {"available", 0xFFE70000u, 16, true},
    {"arrived", 0xFFE60000u, 100, false},  {"sprite_of", 0xFFE50000u, 100, false},
    {"reserve", 0xFFE40000u, 8, false},
};

// Constant forms: a kind of thing and its number (or, for the kinds with a table,
// its table name), giving the literal value.
struct ConstantForm {
  // The word in the file is the number plus offset: weapon(2) gives 2 + 1024 = 1026, and enemy(5)
  // gives 5 + 2660 = 2665. HintForm holds the same ranges for the way back and must be changed
  // along with this table.
  const char* name;
  int64_t lo, hi;
  int32_t offset;
  // Zero means the form takes numbers alone.
  int tables = 0;                           // how many of the kinds below name it
  // Just the first "tables" entries are read, in this order; the defaults are filler.
  TableKind kinds[2] = {TableKind::Item, TableKind::Item};
};
const ConstantForm kConstantForms[] = {
    {"item", 0, 255, 0, 1, {TableKind::Item}},       // item row: an ItemId, also an item's detail link
    {"weapon", 0, 127, 1024, 1, {TableKind::Weapon}}, // weapon row as an ItemId
    {"skill", 0, 253, 2048, 2, {TableKind::Skill, TableKind::Ability}},  // help links: skill or ability
    {"ability", 127, 253, 2048, 1, {TableKind::Ability}},
    {"location", 0, 63, 2048 + 256},  // help links: world map at a location
    {"page", 128, 32767, 2048 + 256}, // help links: a help page
    {"enemy", 1, 134, 2048 + 612, 1, {TableKind::Enemy}},
    {"topic", 0, 62, 2048 + 1024},
    {"help", 0, 1 << 24, 2048},       // help links: any help id
    {"char", 0, 15, 0, 1, {TableKind::Character}},   // a character row
};

// Tells whether a script may store into the value behind an operand word. Define also uses it to
// decide which names claim a storage place.
bool IsWritableWord(int32_t w) {
  for (const SimpleOperand& s : kSimpleOperands)
    if (s.word == w) return s.writable;
  // Literals and unlisted small negative words end here. The indexed families all lie below
  // -65536.
  if (w > -65536) return false;
  // Splits the word into family and index: 0xFFFE0003 gives base 0xFFFE0000 and index 3.
  uint32_t base = uint32_t(w) & 0xFFFF0000u;
  int index = int(uint32_t(w) & 0xFFFFu);
  for (const IndexedOperand& o : kIndexedOperands)
    if (o.base == base) return o.writable && index < o.count;
  return false;
}

// The source form of an operand word, or "" when it has none.
std::string OperandName(int32_t w) {
  // Non-negative words are literals and are written as they are.
  if (w >= 0) return std::to_string(w);
  for (const SimpleOperand& s : kSimpleOperands)
    if (s.word == w) return s.name;
  if (w <= -65536) {
    uint32_t base = uint32_t(w) & 0xFFFF0000u;
    int index = int(uint32_t(w) & 0xFFFFu);
    for (const IndexedOperand& o : kIndexedOperands)
      if (o.base == base && index < o.count) return std::string(o.name) + "[" + std::to_string(index) + "]";
  }
  // An operator word has no operand form, because ParseOperand refuses it inside operand(...).
  // Callers see the empty string and report it.
  if (IsEventOperator(w)) return "";
  // Keeps an unlisted word visible as a number, in the notation ParseOperand reads.
  return "operand(" + std::to_string(w) + ")";
}

// ---------------------------------------------------------------------------
// Tokens of one argument.

struct Token {
  // Signs are separate Sym tokens, so -3 arrives as "-" followed by 3 and the parsers apply the
  // sign.
  enum Type { Num, Ident, Sym, End } type = End;
  std::string text;
  // Set for Num tokens; the others carry their meaning in text.
  int32_t num = 0;
};

// Bytes of UTF-8 sequences count as letters, so that table names are names.
bool IsIdentStart(char c) {
  // The cast matters where plain char is signed: UTF-8 bytes would be negative there and fail the
  // comparison with 0x80.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (unsigned char)c >= 0x80;
}
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsIdentifier(const std::string& s) {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  for (char c : s)
    if (!IsIdentChar(c)) return false;
  return true;
}

// Stops at the first bad character and leaves the tokens read so far in out, so callers must look
// at the result before using them.
bool Tokenize(const std::string& s, std::vector<Token>* out, std::string* why) {
  out->clear();
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c >= '0' && c <= '9') {
      // Takes letters along with the digits, so that a slip like 12ab reaches ParseInt as one
      // piece instead of turning into a number and a name.
      size_t j = i;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      Token t{Token::Num, s.substr(i, j - i)};
      // Literals are 0..0x7FFFFFFF: negative words name game values.
      if (!ParseInt(t.text, &t.num) || t.num < 0) {
        *why = "bad or too large number '" + t.text + "'";
        return false;
      }
      out->push_back(t);
      i = j;
    } else if (IsIdentStart(c)) {
      size_t j = i;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      out->push_back({Token::Ident, s.substr(i, j - i)});
      i = j;
    } else if (std::strchr("+-*/%|[]()", c)) {
      // Each symbol is one character; there are no compound operators to look ahead for.
      out->push_back({Token::Sym, std::string(1, c)});
      ++i;
    } else if (c == '"') {
      *why = "a text is not allowed here";
      return false;
    } else {
      *why = std::string("unexpected character '") + c + "'";
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The compiler.

struct CompiledArg {
  // Empty for references, texts, labels and expressions that read a game value. Run hands it to
  // the listing, where a label gets its target index instead.
  std::optional<int64_t> constant;  // the value, when known at compile time
  int32_t value = 0;            // integer arguments
  std::string label;            // label arguments, resolved later
  // Operands and operators by turns, starting and ending with an operand, so the length is odd and
  // at least 1.
  std::vector<int32_t> expr;    // expression words
  std::string text;             // CP932 text
};

// A checked command that still holds labels by name. Its position in commands_ is the index that
// labels resolve to.
struct CompiledCommand {
  int line;
  int opcode;
  std::vector<CompiledArg> args;
  std::vector<int> labelArgs;  // which args are labels
};

// An "on" line. The label is kept as a name because the command it marks may come later in the
// script.
struct TriggerBinding {
  int line;
  int id;
  std::string label;
};

// Works out one step of a constant expression in 32 bits with wraparound; the unsigned casts avoid
// signed overflow, which C++ leaves undefined. Division or remainder by zero leaves the left
// value, so 7 / 0 gives 7.
int64_t Fold(int64_t v, int32_t op, int64_t w) {
  int32_t a = int32_t(v), b = int32_t(w);
  switch (op) {
    case kEventOpMod: return b == 0 ? a : (b == -1 ? 0 : a % b);
    // -1 is handled apart because INT32_MIN / -1 does not fit in 32 bits. Negating as unsigned
    // wraps instead.
    case kEventOpDiv: return b == 0 ? a : (b == -1 ? int32_t(0u - uint32_t(a)) : a / b);
    case kEventOpMul: return int32_t(uint32_t(a) * uint32_t(b));
    case kEventOpSub: return int32_t(uint32_t(a) - uint32_t(b));
    case kEventOpAdd: return int32_t(uint32_t(a) + uint32_t(b));
    default: return a;
  }
}

// Holds the state of one compilation. Names, labels and commands pile up in the members and
// nothing resets them, so each script needs its own object.
class Compiler {
 public:
  Compiler(const std::string& fileName, const EventCompileOptions& options)
      : diag_(fileName), options_(options), files_{fileName} {}

  bool Run(const std::string& source, std::vector<int32_t>* words);
  const std::vector<std::string>& Errors() const { return diag_.Messages(); }

 private:
  // An error at a line of the file being read (the script or an included file).
  void Err(int line, const std::string& message) {
    // With one open file the error belongs to the script itself. Otherwise the innermost include
    // is named, since line numbers count from 1 again in each file.
    if (files_.size() == 1) diag_.Error(line, message);
    else diag_.ErrorIn(files_.back(), line, message);
  }
  void Lines(const std::string& source);
  void Line(int line, std::string text);
  void Include(int line, const std::string& rest);
  void Define(int line, const std::string& rest);
  void Bind(int line, const std::string& rest);
  void Command(int line, const std::string& name, const std::string& rest);
  bool ParseArg(int line, const ArgDef& def, int index, const std::string& raw, CompiledArg* out);

  bool Expand(const std::string& raw, std::vector<Token>* tokens, std::string* why);
  bool ParseIntValue(const ArgDef* def, const std::vector<Token>& t, int32_t* value, std::string* why);
  bool ParseOperand(const std::vector<Token>& t, size_t* pos, const Names* names, int32_t* word,
                    bool* literal, std::string* why, const ConstantForm** form = nullptr);
  bool ParseExpression(const ArgDef& def, const std::vector<Token>& t, std::vector<int32_t>* words,
                       std::optional<int64_t>* constant, std::string* why,
                       const ConstantForm** form = nullptr);
  bool ParseIndex(const std::vector<Token>& t, size_t* pos, const char* close, int64_t* n,
                  std::string* why);
  bool ParseText(const std::string& raw, bool expand, std::string* cp932, std::string* why);
  bool CheckValue(const ArgDef& def, int64_t v, std::string* why);

  Diagnostics diag_;
  // A reference, so the options must live as long as the compiler does.
  const EventCompileOptions& options_;
  // Works as a stack: back() is the file being read, and a size above 1 means an include is open,
  // which limits the lines allowed.
  std::vector<std::string> files_;  // the script, then the included files being read
  // Where a define was made, kept so that a clash can point to the earlier place.
  struct Where {
    std::string name, file;
    int line;
  };
  std::map<int32_t, Where> storageNames_;  // a writable operand word -> the define naming it
  std::map<std::string, Where> defineWhere_;
  // The tokens are stored with earlier defines already replaced, so using one takes a single
  // lookup and no recursion.
  std::map<std::string, std::vector<Token>> defines_;
  // Filled when the command after the label has been accepted. Until then the label is known to
  // labelLines_ and pendingLabels_.
  std::map<std::string, int> labels_;  // label -> command index
  // Every label seen so far, including those still waiting, so a repeated name is caught before
  // any command follows.
  std::map<std::string, int> labelLines_;
  std::vector<std::pair<std::string, int>> pendingLabels_;  // labels waiting for a command
  std::vector<CompiledCommand> commands_;
  std::vector<TriggerBinding> triggers_;
};

// Splits at commas outside quotes.
std::vector<std::string> SplitArgs(const std::string& s) {
  // An empty input gives one empty part, not none, and a trailing comma gives an empty last part.
  // The input 1, "a,b" gives two parts, because the second comma is quoted.
  std::vector<std::string> parts;
  std::string cur;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      cur += c;
      // Copies the escaped character along with its backslash, so \" does not end the text.
      if (c == '\\' && i + 1 < s.size()) cur += s[++i];
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
      cur += c;
    } else if (c == ',') {
      parts.push_back(Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(Trim(cur));
  return parts;
}

// Drops a '#' comment that is not inside a text.
std::string StripComment(const std::string& s) {
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      // Jumps over the escaped character; otherwise the quote in \" would end the text and a later
      // '#' inside it would cut the line.
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '#') {
      return s.substr(0, i);
    }
  }
  return s;
}

// Covers the names ParseOperand knows in any argument. Names tied to single arguments, such as
// player, are not covered, and a define of the same name replaces them.
bool IsReservedName(const std::string& name) {
  for (const SimpleOperand& s : kSimpleOperands)
    if (name == s.name) return true;
  for (const IndexedOperand& o : kIndexedOperands)
    if (name == o.name) return true;
  for (const ConstantForm& f : kConstantForms)
    if (name == f.name) return true;
  // Handled by ParseOperand itself and therefore in none of the tables.
  return name == "operand";
}

// Include calls this again for the file it opens, so lines of an included file are handled at the
// point of the include line.
void Compiler::Lines(const std::string& source) {
  std::vector<std::string> lines = SplitLines(source);
  for (size_t i = 0; i < lines.size(); ++i) Line(int(i + 1), lines[i]);
}

// Reads all lines first, then checks labels, then builds and encodes the records. By the time
// labels are checked all includes are closed, so these errors name the script file.
bool Compiler::Run(const std::string& source, std::vector<int32_t>* words) {
  Lines(source);
  // Labels at the very end of the script have no command to point to.
  for (const auto& [name, line] : pendingLabels_)
    Err(line, "label '" + name + "' marks no command");

  // Trigger ids already taken. insert() reports a repeat through its second result.
  std::set<int> bound;
  for (const TriggerBinding& t : triggers_) {
    if (!bound.insert(t.id).second)
      Err(t.line, "trigger bound twice (only the first binding would ever run)");
    if (!labels_.count(t.label)) Err(t.line, "missing label '" + t.label + "'");
  }
  for (const CompiledCommand& c : commands_)
    for (int a : c.labelArgs)
      if (!labels_.count(c.args[a].label))
        Err(c.line, "missing label '" + c.args[a].label + "'");
  // Nothing is built while an error stands. The lookups below rely on this: labels_[...] would
  // quietly add a missing label as command 0.
  if (!diag_.Ok()) return false;

  // Build the records the game reads and let the shared writer lay them out.
  CPairNode* triggerList = nullptr;
  // Remembering the tail lets nodes be appended, which keeps the bindings in source order.
  CPairNode* lastPair = nullptr;
  for (const TriggerBinding& t : triggers_) {
    CPairNode* p = new CPairNode;
    p->Set(t.id, labels_[t.label]);
    if (lastPair) lastPair->next = p; else triggerList = p;
    lastPair = p;
  }
  CEventCommand* list = nullptr;
  CEventCommand* last = nullptr;
  for (CompiledCommand& c : commands_) {
    CEventCommand* rec = new CEventCommand(c.opcode);
    // row[1 + i] is the stored kind of argument i and decides which member of rec->args[i] is
    // filled.
    const int* row = gEventCommandSignatures[FindCommandSignature(c.opcode)];
    for (size_t i = 0; i < c.args.size(); ++i) {
      CompiledArg& a = c.args[i];
      switch (row[1 + i]) {
        case EVENT_ARG_INT:
          // A label is written as the index of its command, counted from 0 in source order.
          rec->args[i].value = a.label.empty() ? a.value : labels_[a.label];
          break;
        case EVENT_ARG_EXPR: {
          CPairNode* head = new CPairNode;
          // An expression becomes a chain: a is an operand and b the operator between it and the
          // next node. For var[0] + 5 the head holds var[0] and +, and the second node holds 5.
          head->a = a.expr[0];
          CPairNode* term = head;
          // Takes the words after the first in pairs of operator and operand, so a single operand
          // makes no further node.
          for (size_t k = 1; k + 1 < a.expr.size(); k += 2) {
            term->b = a.expr[k];
            term->next = new CPairNode;
            term = term->next;
            term->a = a.expr[k + 1];
          }
          rec->args[i].expr = head;
          break;
        }
        case EVENT_ARG_TEXT:
          // The buffer has a fixed size, and ParseText keeps a text below kPackedTextReadLimit
          // bytes. If either constant changes, the longest text plus its terminating zero must
          // still fit.
          rec->args[i].text = new char[kEventTextBufferSize];
          std::memcpy(rec->args[i].text, a.text.c_str(), a.text.size() + 1);
          break;
      }
    }
    if (last) last->next = rec; else list = rec;
    last = rec;
  }
  *words = EncodeEventFile(triggerList, list);
  // Optional extra output for the caller, one entry per command in the same order as in the file.
  if (options_.listing) {
    options_.listing->clear();
    for (const CompiledCommand& c : commands_) {
      EventCommandListing l{c.line, c.opcode, {}, {}};
      for (const CompiledArg& a : c.args) {
        l.constants.push_back(a.label.empty() ? a.constant : std::optional<int64_t>(labels_[a.label]));
        l.texts.push_back(a.text);
      }
      options_.listing->push_back(std::move(l));
    }
  }
  // The words are encoded by now, so the temporary records can go. Either list may be empty.
  if (triggerList) triggerList->FreeList();
  if (list) list->FreeList();
  return true;
}

// Takes the text by value because leading labels are cut off the front until a command or nothing
// is left.
void Compiler::Line(int line, std::string text) {
  text = Trim(StripComment(text));
  const bool included = files_.size() > 1;
  // Leading labels: "name:".
  for (; !included;) {
    size_t n = 0;
    while (n < text.size() && IsIdentChar(text[n])) ++n;
    // Peels one label per round, so "a: b: end" gives both labels to the same command. In an
    // included file the loop does not run, and such a line falls through to the error for included
    // files.
    if (n == 0 || n >= text.size() || text[n] != ':' || !IsIdentStart(text[0])) break;
    std::string name = text.substr(0, n);
    if (labels_.count(name) || labelLines_.count(name)) {
      Err(line, "label '" + name + "' defined twice");
    } else {
      labelLines_[name] = line;
      // Waits for the next accepted command, which may be several lines below; define and on lines
      // in between do not use it up.
      pendingLabels_.push_back({name, line});
    }
    text = Trim(text.substr(n + 1));
  }
  if (text.empty()) return;
  size_t n = 0;
  while (n < text.size() && IsIdentChar(text[n])) ++n;
  std::string word = text.substr(0, n);
  std::string rest = Trim(text.substr(n));
  if (word.empty() || !IsIdentStart(word[0])) {
    Err(line, "expected a command");
    return;
  }
  // The two kinds of line allowed everywhere are tested first. Whatever remains in an included
  // file is refused, so labels, triggers and commands come from the script alone.
  if (word == "define") Define(line, rest);
  else if (word == "include") Include(line, rest);
  else if (included) Err(line, "an included file holds only define and include lines");
  else if (word == "on") Bind(line, rest);
  else Command(line, word, rest);
}

void Compiler::Include(int line, const std::string& rest) {
  // Demands exactly one pair of quotes with at least one character between them, so name[0] below
  // exists.
  if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"' ||
      rest.find('"', 1) != rest.size() - 1) {
    Err(line, "include takes a file name in double quotes");
    return;
  }
  std::string name = rest.substr(1, rest.size() - 2);
  const std::string& current = files_.back();
  size_t slash = current.rfind('/');
  // A relative name is looked up beside the including file: "defs.txt" included from "maps/a.txt"
  // becomes "maps/defs.txt". A name with a leading slash is used as it is.
  std::string path = name[0] == '/' || slash == std::string::npos ? name : current.substr(0, slash + 1) + name;
  // Compares path text with the files open right now, which stops a loop. A file included a second
  // time after it was closed gets past this, and its defines are then reported as repeated.
  for (const std::string& open : files_)
    if (open == path) {
      Err(line, "'" + name + "' includes itself");
      return;
    }
  // The list counts the script too, so eight levels of includes fit: with eight files open a ninth
  // is accepted, and with nine the next is refused.
  if (files_.size() > 8) {
    Err(line, "includes nested too deeply");
    return;
  }
  std::string text, why;
  // A caller can supply its own reader; without one the file is read from disk.
  bool ok = options_.readInclude ? options_.readInclude(path, &text, &why) : ReadTextFile(path, &text, &why);
  if (!ok) {
    Err(line, "cannot include '" + name + "': " + why);
    return;
  }
  // Pushed before its lines are read so that errors and defines carry this file's name, and popped
  // afterwards so that later errors name the including file.
  files_.push_back(path);
  Lines(text);
  files_.pop_back();
}

void Compiler::Define(int line, const std::string& rest) {
  size_t n = 0;
  while (n < rest.size() && IsIdentChar(rest[n])) ++n;
  std::string name = rest.substr(0, n);
  std::string value = Trim(rest.substr(n));
  if (!IsIdentifier(name) || value.empty()) {
    Err(line, "define takes a name and a value");
    return;
  }
  // ParseOperand knows these names by itself, and replacing one would change the meaning of lines
  // that use it.
  if (IsReservedName(name) || FindCommand(name)) {
    Err(line, "'" + name + "' is a built-in name");
    return;
  }
  if (defines_.count(name)) {
    const Where& w = defineWhere_[name];
    Err(line, "'" + name + "' defined twice (first at " + w.file + ":" + std::to_string(w.line) + ")");
    return;
  }
  std::vector<Token> tokens;
  std::string why;
  // Replaces earlier defines right away, so a define must stand above its first use. The tokens
  // are not parsed as a value here, because their meaning depends on the argument they end up in.
  if (!Expand(value, &tokens, &why)) {
    Err(line, why);
    return;
  }
  // A name for a variable (or any other writable game value): one name each.
  size_t pos = 0;
  int32_t word;
  bool literal;
  std::string ignored;
  // A failed parse is no error: "2 + 3" or a name known to one argument is still a valid define.
  // The one thing sought is a value that is exactly one writable place. Aliases count too: after
  // "define a var[3]", the line "define b a" expands to var[3] and is refused.
  if (ParseOperand(tokens, &pos, nullptr, &word, &literal, &ignored) && pos == tokens.size() &&
      !literal && IsWritableWord(word)) {
    auto it = storageNames_.find(word);
    if (it != storageNames_.end()) {
      Err(line, "'" + name + "' names " + OperandName(word) + ", which already has the name '" +
                    it->second.name + "' (" + it->second.file + ":" + std::to_string(it->second.line) + ")");
      return;
    }
    storageNames_[word] = {name, files_.back(), line};
  }
  // Tokens are pasted in without parentheses. With n defined as 2 + 3, the expression 2 * n
  // becomes 2 * 2 + 3 and gives 7.
  defines_[name] = tokens;
  defineWhere_[name] = {name, files_.back(), line};
}

// The stored id is base plus the character number, so "examine 5" is 205.
struct TriggerName {
  const char* name;
  int base;
  int lo, hi;  // character numbers allowed after the name; lo > hi for none
  bool bare;   // the name alone is a trigger too (base + 0)
};
// step and touch share base 100: step is 100 itself and touch takes 101..199, which is why touch
// cannot stand without a character.
const TriggerName kTriggers[] = {
    {"load", 0, 1, 0, true},      {"frame", 1, 1, 0, true},     {"interval", 2, 1, 0, true},
    {"step", 100, 1, 0, true},    {"touch", 100, 1, 99, false}, {"examine", 200, 1, 99, true},
    {"ignite", 400, 1, 98, true}, {"freeze", 500, 1, 98, true}, {"wind", 600, 1, 98, true},
    {"bomb", 700, 1, 98, true},
};

void Compiler::Bind(int line, const std::string& rest) {
  std::vector<std::string> parts;
  // Splits at blanks rather than commas, so the character must be written as one word without
  // spaces.
  for (size_t i = 0; i < rest.size();) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    size_t j = i;
    while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t') ++j;
    if (j > i) parts.push_back(rest.substr(i, j - i));
    i = j;
  }
  if (parts.size() < 2 || parts.size() > 3) {
    Err(line, "on takes a trigger, an optional character and a label");
    return;
  }
  const TriggerName* t = nullptr;
  for (const TriggerName& k : kTriggers)
    if (parts[0] == k.name) t = &k;
  if (!t) {
    Err(line, "unknown trigger '" + parts[0] + "'");
    return;
  }
  int id = t->base;
  if (parts.size() == 3) {
    if (t->lo > t->hi) {
      Err(line, "trigger '" + parts[0] + "' takes no character");
      return;
    }
    std::vector<Token> tokens;
    std::string why;
    int32_t c = 0;
    // Without an argument definition there are no names or flags, but defines still work: with
    // guard defined as 7, "on touch guard hit" binds id 107.
    if (!Expand(parts[1], &tokens, &why) || !ParseIntValue(nullptr, tokens, &c, &why)) {
      Err(line, why);
      return;
    }
    // Keeps the id inside its own block, so that it cannot run into the ids of the next trigger.
    if (c < t->lo || c > t->hi) {
      Err(line, "character " + std::to_string(c) + " is out of range for trigger '" +
                            parts[0] + "' (" + std::to_string(t->lo) + ".." + std::to_string(t->hi) + ")");
      return;
    }
    id += c;
  } else if (!t->bare) {
    Err(line, "trigger '" + parts[0] + "' needs a character");
    return;
  }
  const std::string& label = parts.back();
  if (!IsIdentifier(label)) {
    Err(line, "'" + label + "' is not a label");
    return;
  }
  // Whether the label exists is checked in Run, when all labels are known.
  triggers_.push_back({line, id, label});
}

void Compiler::Command(int line, const std::string& name, const std::string& rest) {
  const CommandDef* def = FindCommand(name);
  if (!def) {
    Err(line, "unknown command '" + name + "'");
    return;
  }
  std::vector<std::string> raw;
  // SplitArgs would turn an empty rest into one empty argument and break commands that take none.
  if (!rest.empty()) raw = SplitArgs(rest);
  if (raw.size() != def->args.size()) {
    Err(line, "'" + name + "' takes " + std::to_string(def->args.size()) + " argument" +
                          (def->args.size() == 1 ? "" : "s") + ", got " + std::to_string(raw.size()));
    return;
  }
  const int* row = gEventCommandSignatures[FindCommandSignature(def->opcode)];
  CompiledCommand cmd{line, def->opcode, {}, {}};
  cmd.args.resize(raw.size());
  bool ok = true;
  for (size_t i = 0; i < raw.size(); ++i) {
    const ArgDef& a = def->args[i];
    // Catches a change to one of the two tables without the other, before a value is written as
    // the wrong kind.
    if (row[1 + i] != KindOfRole(a.role)) {
      Err(line, "internal: argument kinds of '" + name + "' disagree with the signature table");
      return;
    }
    // Goes on after a bad argument so that one pass reports all of them.
    if (!ParseArg(line, a, int(i), raw[i], &cmd.args[i])) ok = false;
    if (a.role == Role::Label) cmd.labelArgs.push_back(int(i));
  }
  // An integer right after an expression must not read as one more operator.
  for (size_t i = 1; ok && i < raw.size(); ++i)
    if (row[i] == EVENT_ARG_EXPR && row[1 + i] == EVENT_ARG_INT &&
        def->args[i].role != Role::Label && IsEventOperator(cmd.args[i].value)) {
      // row is shifted by one, so row[i] is the kind of the argument before this one. Its integer
      // follows the expression's last operand directly in the file, exactly where an operator
      // would stand.
      Err(line, "argument " + std::to_string(i + 1) + " of '" + name +
                            "' would be read as an operator of the expression before it");
      ok = false;
    }
  // A refused command leaves its labels waiting. That does no harm to the output, since the error
  // already prevents any.
  if (!ok) return;
  // The size before the push is the index this command is about to get, so this must come before
  // push_back.
  for (auto& [label, l] : pendingLabels_) labels_[label] = int(commands_.size());
  pendingLabels_.clear();
  commands_.push_back(std::move(cmd));
}

bool Compiler::Expand(const std::string& raw, std::vector<Token>* tokens, std::string* why) {
  std::vector<Token> t;
  if (!Tokenize(raw, &t, why)) return false;
  // Cleared after tokenizing has succeeded; on failure the caller's tokens stay as they were.
  tokens->clear();
  for (const Token& k : t) {
    // One pass is enough, because Define stored these tokens already expanded.
    auto it = k.type == Token::Ident ? defines_.find(k.text) : defines_.end();
    if (it != defines_.end()) tokens->insert(tokens->end(), it->second.begin(), it->second.end());
    else tokens->push_back(k);
  }
  return true;
}

// A special check replaces the plain range altogether; lo and hi are then not looked at.
bool Compiler::CheckValue(const ArgDef& def, int64_t v, std::string* why) {
  std::string what = def.what;
  bool ok = true;
  std::string range;
  switch (def.check) {
    case Check::ItemId:
      ok = (v >= 0 && v <= 255) || (v >= 1024 && v <= 1151);
      range = "an item row 0..255 or a weapon 1024..1151";
      break;
    case Check::HelpLink:
      ok = (v >= 0 && v <= 383) || (v >= 1024 && v <= 1151) || v >= 2048;
      range = "0..383, 1024..1151 or 2048 and up";
      break;
    case Check::BattleCondition:
      // 0..18 and 32..50 pass: 50 % 32 is 18, while 51 % 32 is 19 and fails.
      ok = v >= 0 && v <= 63 && v % 32 <= 18;
      range = "0..63, conditions 0..18";
      break;
    case Check::None:
      // An empty range, as for the x of "text", lets every value through.
      if (def.lo <= def.hi) {
        ok = v >= def.lo && v <= def.hi;
        range = std::to_string(def.lo) + ".." + (def.hi == kAny ? std::string("") : std::to_string(def.hi));
      }
      break;
  }
  if (!ok) *why = "value " + std::to_string(v) + " is out of range for " + what + " (" + range + ")";
  return ok;
}

// Reads an integer that must be known now. Names of the argument are accepted, and '|' joins terms
// where the definition allows flags: quiet|uncapped gives 3.
bool Compiler::ParseIntValue(const ArgDef* def, const std::vector<Token>& t, int32_t* value,
                             std::string* why) {
  // term ('|' term)*, where a term is [-]number or a name of the argument.
  int64_t total = 0;
  size_t i = 0;
  int terms = 0;
  while (i < t.size()) {
    bool neg = false;
    if (t[i].type == Token::Sym && t[i].text == "-") {
      neg = true;
      ++i;
    }
    // A lone minus sign ends the loop here and is refused by the check on the last token below.
    if (i >= t.size()) break;
    int64_t v;
    if (t[i].type == Token::Num) {
      v = t[i].num;
    } else if (t[i].type == Token::Ident && i + 1 < t.size() && t[i + 1].type == Token::Sym &&
               (t[i + 1].text == "[" || t[i + 1].text == "(")) {
      *why = std::string("expected an integer") + (def ? std::string(" for ") + def->what : "") +
             ", found an operand";
      // Recognized apart so that var[3] is reported as an operand instead of an unknown name.
      return false;
    } else if (t[i].type == Token::Ident && def && def->names) {
      const NamedValue* found = nullptr;
      for (const NamedValue& n : *def->names)
        if (t[i].text == n.name) found = &n;
      if (!found) {
        *why = "unknown name '" + t[i].text + "' for " + def->what;
        return false;
      }
      v = found->value;
    } else {
      *why = std::string("expected an integer") + (def ? std::string(" for ") + def->what : "");
      return false;
    }
    if (neg) v = -v;
    ++i;
    ++terms;
    if (terms == 1) total = v;
    else total |= v;
    if (i < t.size()) {
      // Anything after the first term is refused unless the argument takes flags and the token is
      // '|', so "3 4" and "1 + 2" both fail here.
      if (!(def && def->flags && t[i].type == Token::Sym && t[i].text == "|")) {
        *why = std::string("expected a single integer") + (def ? std::string(" for ") + def->what : "");
        return false;
      }
      ++i;
      // A trailing '|' leaves the loop, and the check below sees a symbol as the last token.
      if (i >= t.size()) break;
    }
  }
  if (terms == 0 || (t.size() && t.back().type == Token::Sym)) {
    *why = std::string("expected an integer") + (def ? std::string(" for ") + def->what : "");
    return false;
  }
  if (total < INT32_MIN || total > INT32_MAX) {
    *why = "integer out of 32 bits";
    return false;
  }
  *value = int32_t(total);
  return true;
}

bool Compiler::ParseIndex(const std::vector<Token>& t, size_t* pos, const char* close, int64_t* n,
                          std::string* why) {
  int32_t w;
  bool literal;
  // Calls back into ParseOperand, which in turn calls this for brackets, so an index may be a
  // number or a constant form. Game values are not literal, so var[var[1]] is refused.
  if (!ParseOperand(t, pos, nullptr, &w, &literal, why)) return false;
  if (!literal || *pos >= t.size() || t[*pos].type != Token::Sym || t[*pos].text != close) {
    *why = std::string("an index is a number or a constant such as char(セリオ), closed by '") + close + "'";
    return false;
  }
  // Steps over the closing bracket, leaving pos at the token after the whole operand. The index
  // cannot be negative, since literals are not; the upper bound is left to the caller.
  ++*pos;
  *n = w;
  return true;
}

bool Compiler::ParseOperand(const std::vector<Token>& t, size_t* pos, const Names* names,
                            int32_t* word, bool* literal, std::string* why, const ConstantForm** form) {
  // An alias of the caller's position. It moves past the operand on success and may also have
  // moved on failure, so it is of use after success alone.
  size_t& i = *pos;
  *literal = false;
  // Cleared on every call, so a plain number after a named constant does not keep the earlier
  // form.
  if (form) *form = nullptr;
  if (i >= t.size()) {
    *why = "expected an operand";
    return false;
  }
  const Token& k = t[i];
  if (k.type == Token::Num) {
    *word = k.num;
    *literal = true;
    ++i;
    return true;
  }
  if (k.type != Token::Ident) {
    *why = "expected an operand, found '" + k.text + "'";
    return false;
  }
  ++i;
  bool bracket = i < t.size() && t[i].type == Token::Sym && t[i].text == "[";
  bool paren = i < t.size() && t[i].type == Token::Sym && t[i].text == "(";
  if (bracket || paren) {
    const char* close = bracket ? "]" : ")";
    ++i;
    bool neg = false;
    // operand(...) is the sole form that takes a minus sign, as it spells out a negative word
    // directly.
    if (paren && k.text == "operand" && i < t.size() && t[i].type == Token::Sym && t[i].text == "-") {
      neg = true;
      ++i;
    }
    const ConstantForm* named = nullptr;  // a form given a table name
    for (const ConstantForm& f : kConstantForms)
      if (paren && k.text == f.name && f.tables > 0 && i + 1 < t.size() && t[i].type == Token::Ident &&
          t[i + 1].type == Token::Sym && t[i + 1].text == close)
        named = &f;
    int64_t n = 0;
    if (named) {
      std::string firstWhy;
      bool found = false;
      // Tries the form's tables in turn and takes the first hit, so a name in both tables of
      // skill(...) means the skill.
      for (int kind = 0; kind < named->tables && !found; ++kind) {
        int id;
        std::string w;
        if (LookUpTableName(named->kinds[kind], t[i].text, &id, &w)) {
          n = id;
          found = true;
        } else if (kind == 0) {
          // If all tables fail, the message of the first one is shown, since it is the main kind
          // of the form.
          firstWhy = w;
        }
      }
      if (!found) {
        *why = firstWhy;
        return false;
      }
      i += 2;
    } else if (bracket) {
      if (!ParseIndex(t, &i, close, &n, why)) return false;
    } else {
      if (i + 1 >= t.size() || t[i].type != Token::Num || t[i + 1].type != Token::Sym ||
          t[i + 1].text != close) {
        *why = "'" + k.text + "(' needs a number or a name and ')'";
        return false;
      }
      n = t[i].num;
      i += 2;
    }
    if (bracket) {
      for (const IndexedOperand& o : kIndexedOperands)
        if (k.text == o.name) {
          // A larger index would still fit in the low 16 bits but would name nothing in this
          // family.
          if (n >= o.count) {
            *why = "index " + std::to_string(n) + " is out of range for " + o.name + " (0.." +
                   std::to_string(o.count - 1) + ")";
            return false;
          }
          *word = int32_t(o.base | uint32_t(n));
          return true;
        }
      *why = "unknown operand '" + k.text + "[]'";
      return false;
    }
    if (k.text == "operand") {
      if (neg) n = -n;
      // A non-negative word would be a literal, and an operator word here would break the
      // alternation of operands and operators. operand(-131069) is accepted and is the same word
      // as var[3].
      if (n >= 0 || IsEventOperator(int32_t(n))) {
        *why = "operand() holds a negative word that is not an operator";
        return false;
      }
      *word = int32_t(n);
      return true;
    }
    for (const ConstantForm& f : kConstantForms)
      if (k.text == f.name) {
        // Numbers found through a table name pass this check too, so a name cannot get around the
        // range of its form.
        if (n < f.lo || n > f.hi) {
          *why = "value " + std::to_string(n) + " is out of range for " + f.name + "() (" +
                 std::to_string(f.lo) + ".." + std::to_string(f.hi) + ")";
          return false;
        }
        *word = int32_t(n + f.offset);
        *literal = true;
        // Lets ParseArg turn the stored literal back into the number the form was given.
        if (form) *form = &f;
        return true;
      }
    *why = "unknown function '" + k.text + "()'";
    return false;
  }
  for (const SimpleOperand& s : kSimpleOperands)
    if (k.text == s.name) {
      *word = s.word;
      return true;
    }
  if (names)
    for (const NamedValue& n : *names)
      if (k.text == n.name) {
        // Stored as it is, a negative value would be taken for a game value.
        if (n.value < 0) {
          *why = "'" + k.text + "' is negative and cannot be an operand";
          return false;
        }
        *word = n.value;
        *literal = true;
        return true;
      }
  // Reached by a family name without brackets; it exists just to give a more helpful message than
  // "unknown name".
  for (const IndexedOperand& o : kIndexedOperands)
    if (k.text == o.name) {
      *why = "'" + k.text + "' needs an index, as in " + k.text + "[0]";
      return false;
    }
  *why = "unknown name '" + k.text + "'";
  return false;
}

// Returns 0 for other symbols, such as brackets or '|', and ParseExpression takes 0 as "no
// operator".
int32_t OperatorWord(const std::string& s) {
  if (s == "+") return kEventOpAdd;
  if (s == "-") return kEventOpSub;
  if (s == "*") return kEventOpMul;
  if (s == "/") return kEventOpDiv;
  if (s == "%") return kEventOpMod;
  return 0;
}

bool Compiler::ParseExpression(const ArgDef& def, const std::vector<Token>& t,
                               std::vector<int32_t>* words, std::optional<int64_t>* constant,
                               std::string* why, const ConstantForm** form) {
  // Evaluation runs strictly left to right without precedence or grouping: 2 + 3 * 4 folds to 5
  // and then to 20. A '(' where an operand is due is an error.
  words->clear();
  if (form) *form = nullptr;
  const ConstantForm* lastForm = nullptr;
  size_t i = 0;
  int32_t op = 0;  // operator before the current term, 0 for the first
  // Once a game value appears this stays false, value is no longer updated and the result has no
  // constant.
  bool allLiteral = true;
  int64_t value = 0;
  if (t.empty()) {
    *why = std::string("expected an expression for ") + def.what;
    return false;
  }
  for (;;) {
    bool negate = false;
    if (i < t.size() && t[i].type == Token::Sym && t[i].text == "-") {
      negate = true;
      ++i;
    }
    int32_t w;
    bool literal;
    if (!ParseOperand(t, &i, def.names, &w, &literal, why, &lastForm)) return false;
    // A negated operand is stored by turning the operator around; the format has
    // no negative literals (negative operand words name game values).
    int32_t storedOp = op;
    if (negate) {
      if (op == 0) {
        // A leading minus is stored as a subtraction from zero: -5 becomes the words 0, -, 5.
        words->push_back(0);
        storedOp = kEventOpSub;
        value = 0;
      } else if (op == kEventOpAdd) {
        // a + -b is stored as a - b, and in the next case a - -b as a + b.
        storedOp = kEventOpSub;
      } else if (op == kEventOpSub) {
        storedOp = kEventOpAdd;
      } else if (op == kEventOpMod) {
        storedOp = kEventOpMod;  // the remainder takes the dividend's sign either way
      } else {
        *why = std::string("a negated operand after '") + (op == kEventOpMul ? "*" : "/") +
               "' cannot be stored in an event file; reorder the expression";
        return false;
      }
    }
    if (storedOp != 0) words->push_back(storedOp);
    words->push_back(w);
    if (!literal) allLiteral = false;
    // Uses the operator as stored, after any turn for a minus sign, so the constant agrees with
    // the words written.
    if (allLiteral) value = storedOp == 0 ? w : Fold(value, storedOp, w);
    if (i >= t.size()) break;
    op = t[i].type == Token::Sym ? OperatorWord(t[i].text) : 0;
    // Two operands in a row, a bracket or a '|' all end up here.
    if (op == 0) {
      *why = "expected an operator (+ - * / %), found '" + t[i].text + "'";
      return false;
    }
    ++i;
    if (i >= t.size()) {
      *why = "expression ends with an operator";
      return false;
    }
  }
  // Gives ParseArg a value to check against the range, which it cannot do for a value known only
  // in the game.
  if (allLiteral) *constant = value;
  else constant->reset();
  // A lone named constant tells what kind of thing it counts.
  if (form && words->size() == 1) *form = lastForm;
  return true;
}

bool Compiler::ParseText(const std::string& raw, bool expand, std::string* cp932, std::string* why) {
  std::string utf8;
  size_t i = 0;
  // Several quoted pieces are joined without a gap: "ab" "cd" gives abcd. At least one is needed,
  // though it may be empty.
  int pieces = 0;
  while (i < raw.size()) {
    if (raw[i] == ' ' || raw[i] == '\t') {
      ++i;
      continue;
    }
    if (raw[i] != '"') {
      *why = "expected a text in double quotes";
      return false;
    }
    ++i;
    bool closed = false;
    while (i < raw.size()) {
      char c = raw[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c == '\\') {
        // A backslash at the very end leaves the piece open, and the error about the closing quote
        // follows.
        if (i >= raw.size()) break;
        char e = raw[i++];
        switch (e) {
          case 'n': utf8 += '\n'; break;
          case 'r': utf8 += '\r'; break;
          case 't': utf8 += '\t'; break;
          case '\\': utf8 += '\\'; break;
          case '"': utf8 += '"'; break;
          default:
            *why = std::string("unknown escape '\\") + e + "'";
            return false;
        }
      } else if ((unsigned char)c < 0x20) {
        *why = "control character in text";
        return false;
      } else {
        utf8 += c;
      }
    }
    if (!closed) {
      *why = "text without its closing quote";
      return false;
    }
    ++pieces;
  }
  if (pieces == 0) {
    *why = "expected a text in double quotes";
    return false;
  }
  // The limit below counts bytes of the converted text, so the conversion has to come first.
  if (!ToCp932(utf8, cp932, why)) return false;
  if (cp932->size() >= size_t(kPackedTextReadLimit)) {
    *why = "text too long: " + std::to_string(cp932->size()) + " bytes in Shift-JIS, at most " +
           std::to_string(kPackedTextReadLimit - 1);
    return false;
  }
  if (expand) {
    // Scans the converted bytes for the codes the game expands, so a bad code is found now and not
    // when the message is shown.
    const std::string& s = *cp932;
    for (size_t k = 0; k < s.size(); ++k) {
      unsigned char c = (unsigned char)s[k];
      // These ranges are the CP932 lead bytes; single-byte katakana between them stand alone.
      if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
        ++k;  // a two-byte character; its second byte is never '$'
        continue;
      }
      if (c != '$') continue;
      // A '$' at the end of the text yields 0 here and falls to the error below.
      char e = k + 1 < s.size() ? s[k + 1] : 0;
      if (e == 'n') {
        ++k;
      } else if (e == 'f') {
        size_t d = k + 2;
        int64_t n = 0;
        // Reads at most 32 digits. Without digits the number stays 0 and passes.
        while (d < s.size() && s[d] >= '0' && s[d] <= '9' && d - (k + 2) < 32) {
          n = n * 10 + (s[d++] - '0');
          // Capped so that a long row of digits cannot overflow; the capped number still fails the
          // test against 1024.
          if (n > 1000000) n = 1000000;
        }
        if (n >= 1024) {
          *why = "'$f' shows variable " + s.substr(k + 2, d - (k + 2)) + ", beyond the 1024 variables";
          return false;
        }
        // Stops on the last digit because the loop adds one more. For "$f12" at position 0, d ends
        // at 4 and k becomes 3.
        k = d - 1;
      } else {
        *why = "'$' in a message must be followed by n (the hero's name) or f and a variable number";
        return false;
      }
    }
  }
  return true;
}

bool Compiler::ParseArg(int line, const ArgDef& def, int index, const std::string& raw,
                        CompiledArg* out) {
  std::string why;
  std::string where = "argument " + std::to_string(index + 1) + " (" + def.what + "): ";
  // Reports the error with the argument's position and returns false, so a failing branch can
  // report and leave in one statement.
  auto fail = [&](const std::string& m) {
    Err(line, where + m);
    return false;
  };
  if (raw.empty()) return fail("missing");
  // Handled before defines are replaced, so a define has no effect inside or in place of a text.
  if (def.role == Role::Text) {
    if (raw[0] != '"') return fail("expected a text in double quotes");
    if (!ParseText(raw, def.expand, &out->text, &why)) return fail(why);
    return true;
  }
  if (raw[0] == '"') return fail("a text is not allowed here");
  // Labels are taken literally as well; a define with the same name does not redirect a jump.
  if (def.role == Role::Label) {
    if (!IsIdentifier(raw)) return fail("expected a label name");
    out->label = raw;
    return true;
  }
  std::vector<Token> t;
  if (!Expand(raw, &t, &why)) return fail(why);
  switch (def.role) {
    case Role::Int: {
      if (!ParseIntValue(&def, t, &out->value, &why)) return fail(why);
      if (!CheckValue(def, out->value, &why)) return fail(why);
      out->constant = out->value;
      return true;
    }
    case Role::RefWrite:
    case Role::RefRead: {
      size_t i = 0;
      int32_t w;
      bool literal;
      if (!ParseOperand(t, &i, nullptr, &w, &literal, &why)) return fail(why);
      // Leftover tokens mean an expression such as var[1] + 1, which does not name one place.
      if (i != t.size()) return fail("expected a single operand, such as var[3]");
      // Read-only values such as rand and plain numbers are stopped here when they stand as a
      // destination. A source takes any operand.
      if (def.role == Role::RefWrite && !IsWritableWord(w))
        return fail("'" + raw + "' cannot be written");
      out->value = w;
      return true;
    }
    case Role::Expr: {
      std::optional<int64_t> constant;
      const ConstantForm* form = nullptr;
      if (!ParseExpression(def, t, &out->expr, &constant, &why, &form)) return fail(why);
      // Applies when the whole argument is one constant form. A plain number is taken as already
      // counted the argument's way, so 3 and weapon(2) mean the same in join: 1026 - 1024 = 2, and
      // 2 + 1 = 3.
      if (def.accept != Accept::Any && form) {
        // The form's own number, then what this argument counts.
        const int64_t n = *constant - form->offset;
        const std::string kind = form->name;
        int64_t v = 0;
        switch (def.accept) {
          case Accept::JoinWeapon:
            if (kind != "weapon") return fail("expected a weapon, such as weapon(2), not " + kind + "()");
            v = n + 1;
            break;
          case Accept::JoinItem:
            if (kind != "item") return fail("expected an item, such as item(0), not " + kind + "()");
            v = n + 1;
            break;
          case Accept::EnemyNumber:
            if (kind != "enemy") return fail("expected an enemy, such as enemy(ツノウサギ), not " + kind + "()");
            // No shift is needed, because this argument counts enemies by the form's own number:
            // enemy(5) is 2665, and 2665 - 2660 = 5.
            v = n;
            break;
          case Accept::Any: break;
        }
        // Replaces the literal that ParseExpression stored, so the words and the constant keep
        // matching.
        out->expr = {int32_t(v)};
        constant = v;
      }
      // Comes after the conversion, since the range is given in the argument's own count:
      // weapon(127) becomes 128, the highest allowed.
      if (constant && !CheckValue(def, *constant, &why)) return fail(why);
      out->constant = constant;
      return true;
    }
    default:
      return fail("internal: unexpected role");
  }
}

// ---------------------------------------------------------------------------
// The disassembler.

std::string NameOfValue(const Names* names, bool flags, int32_t v) {
  // An empty result means "no name", and callers then fall back to another form or to the number.
  if (!names) return "";
  for (const NamedValue& n : *names)
    if (n.value == v) return n.name;
  // Tried after an exact match has failed: for give_item, 3 comes out as quiet|uncapped.
  if (flags && v > 0) {
    std::string s;
    int32_t rest = v;
    for (const NamedValue& n : *names)
      if (n.value > 0 && (rest & n.value) == n.value) {
        if (!s.empty()) s += "|";
        s += n.name;
        rest &= ~n.value;
      }
    // Bits without a name would be lost, so in that case the whole value is left to be printed as
    // a number.
    if (rest == 0) return s;
  }
  return "";
}

// Undoes the offsets of kConstantForms for arguments known to hold an item id or a help link. In
// other arguments 5 could be anything, so no form is suggested.
std::string HintForm(Check check, int32_t v) {
  auto form = [](const char* f, int64_t n) { return std::string(f) + "(" + std::to_string(n) + ")"; };
  if (check == Check::ItemId || check == Check::HelpLink) {
    if (v >= 0 && v <= 255) return form("item", v);
    if (v >= 1024 && v <= 1151) return form("weapon", v - 1024);
  }
  if (check == Check::HelpLink && v >= 2048) {
    int64_t h = int64_t(v) - 2048;
    // Abilities share these numbers and are printed as skill(...) too, which gives the same word.
    if (h <= 253) return form("skill", h);
    if (h >= 256 && h <= 319) return form("location", h - 256);
    // Enemy and topic numbers lie inside the range of pages, so both must be tested before page.
    if (h >= 613 && h <= 746) return form("enemy", h - 612);
    if (h >= 1024 && h <= 1086) return form("topic", h - 1024);
    if (h >= 384 && h - 256 <= 32767) return form("page", h - 256);
    // Catches the gaps between the ranges, such as 254 and 255. Anything above the limit of
    // help(...) is left as a number.
    if (h <= (1 << 24)) return form("help", h);
  }
  return "";
}

std::string QuoteText(const char* cp932, bool* faithful) {
  std::string utf8 = plat::Cp932ToUtf8(cp932);
  std::string back, why;
  // Converts back and compares, because bytes that do not survive the round trip would compile to
  // another text. The flag is just ever cleared here, so one flag can gather the result for many
  // texts.
  if (!ToCp932(utf8, &back, &why) || back != cp932) *faithful = false;
  std::string q = "\"";
  for (char c : utf8) {
    switch (c) {
      case '\n': q += "\\n"; break;
      case '\r': q += "\\r"; break;
      case '\t': q += "\\t"; break;
      case '\\': q += "\\\\"; break;
      case '"': q += "\\\""; break;
      default:
        // ParseText refuses raw control characters and has no escape for this one.
        if ((unsigned char)c < 0x20) *faithful = false;
        q += c;
    }
  }
  return q + "\"";
}

std::string TriggerSource(int id) {
  for (const TriggerName& t : kTriggers) {
    // The bare name is tested first, then the numbered range. 100 gives "step", 107 gives "touch
    // 7", and 499 lies outside ignite's 1..98 and gives an empty string.
    if (t.bare && id == t.base) return t.name;
    if (t.lo <= t.hi && id >= t.base + t.lo && id <= t.base + t.hi)
      return std::string(t.name) + " " + std::to_string(id - t.base);
  }
  return "";
}

}  // namespace

bool CompileEventScript(const std::string& source, const std::string& fileName,
                        std::vector<int32_t>* words, std::vector<std::string>* errors,
                        const EventCompileOptions& options) {
  Compiler c(fileName, options);
  words->clear();
  bool ok = c.Run(source, words);
  *errors = c.Errors();
  // Callers get either a complete file or no words at all.
  if (!ok) words->clear();
  return ok;
}

// Produces a script even when something could not be shown, with the reasons in problems; the
// result is true only when there are none.
bool DisassembleEventFile(const std::vector<uint8_t>& bytes, const std::string& fileName,
                          std::string* script, std::vector<std::string>* problems) {
  problems->clear();
  script->clear();
  auto problem = [&](const std::string& m) { problems->push_back(fileName + ": " + m); };

  // fmemopen takes a pointer to writable memory, and the input is const.
  std::vector<uint8_t> copy = bytes;
  // Empty input skips the reader and leaves both lists null, which the code below handles as empty
  // lists.
  FILE* f = copy.empty() ? nullptr : fmemopen(copy.data(), copy.size(), "rb");
  CPairNode* triggers = nullptr;
  CEventCommand* commands = nullptr;
  if (f) {
    ReadEventStream(f, &triggers, &commands);
    std::fclose(f);
  }
  // Encodes what was read and compares it with the input, which reveals words the reader skipped
  // or filled in.
  if (WordsToBytes(EncodeEventFile(triggers, commands)) != bytes)
    problem("the file holds words the script form cannot show (a missing terminator, a cut "
            "record or words after a record's arguments)");

  int count = 0;
  for (CEventCommand* c = commands; c; c = c->next) ++count;
  // Every index that needs a label line, from triggers as well as jumps. As a set it prints each
  // label once, however many places refer to it.
  std::set<int> targets;
  for (CPairNode* p = triggers; p; p = p->next) targets.insert(p->b);
  for (CEventCommand* c = commands; c; c = c->next)
    if (const CommandDef* def = FindCommandByOpcode(c->opcode))
      for (size_t i = 0; i < def->args.size(); ++i)
        if (def->args[i].role == Role::Label) targets.insert(c->args[i].value);
  for (int t : targets)
    if (t < 0 || t >= count) problem("target " + std::to_string(t) + " names no command");
  // A minus sign cannot be part of a label, so -3 becomes Lm3. Negating in 64 bits also covers the
  // lowest 32-bit value.
  auto label = [](int index) { return (index < 0 ? "Lm" + std::to_string(-int64_t(index)) : "L" + std::to_string(index)); };

  std::string out = "# " + fileName + "\n";
  for (CPairNode* p = triggers; p; p = p->next) {
    std::string name = TriggerSource(p->a);
    if (name.empty()) {
      problem("trigger id " + std::to_string(p->a) + " has no name");
      // A placeholder that keeps the binding visible in the output.
      name = "id_" + std::to_string(p->a);
    }
    out += "on " + name + " " + label(p->b) + "\n";
  }
  bool faithful = true;
  int index = 0;
  for (CEventCommand* c = commands; c; c = c->next, ++index) {
    if (targets.count(index)) out += "\n" + label(index) + ":\n";
    const CommandDef* def = FindCommandByOpcode(c->opcode);
    if (!def) {
      problem("command " + std::to_string(index) + " has opcode " + std::to_string(c->opcode) +
              ", which no command uses");
      // The arguments of an unknown command have no definition to print them by, so the opcode
      // alone is shown. The index still moves on, which keeps later labels right.
      out += "  opcode_" + std::to_string(c->opcode) + "\n";
      continue;
    }
    std::string line = std::string("  ") + def->name;
    for (size_t i = 0; i < def->args.size(); ++i) {
      const ArgDef& a = def->args[i];
      line += i == 0 ? " " : ", ";
      switch (a.role) {
        case Role::Label:
          line += label(c->args[i].value);
          break;
        case Role::Int: {
          std::string n = NameOfValue(a.names, a.flags, c->args[i].value);
          line += n.empty() ? std::to_string(c->args[i].value) : n;
          break;
        }
        case Role::RefWrite:
        case Role::RefRead: {
          std::string n = OperandName(c->args[i].value);
          if (n.empty()) {
            problem("command " + std::to_string(index) + " holds an operand that reads as an operator");
            n = "operand(" + std::to_string(c->args[i].value) + ")";
          }
          line += n;
          break;
        }
        case Role::Expr: {
          const CPairNode* t = c->args[i].expr;
          // Names and constant forms are tried for a lone literal alone; within a longer
          // expression the number says nothing about the whole value.
          if (t && !t->next && t->a >= 0) {
            // Flags are off because '|' is not an operator in expressions and could not be read
            // back.
            std::string n = NameOfValue(a.names, false, t->a);
            if (n.empty()) n = HintForm(a.check, t->a);
            if (!n.empty()) {
              line += n;
              break;
            }
          }
          // Prints the chain as it is stored. The operator in the last node is ignored, since no
          // operand follows it.
          for (; t; t = t->next) {
            std::string n = OperandName(t->a);
            if (n.empty()) {
              problem("command " + std::to_string(index) + " holds an operand that reads as an operator");
              n = "operand(" + std::to_string(t->a) + ")";
            }
            line += n;
            if (t->next) {
              const char* sym = t->b == kEventOpAdd ? " + " : t->b == kEventOpSub ? " - "
                              : t->b == kEventOpMul ? " * " : t->b == kEventOpDiv ? " / "
                              : t->b == kEventOpMod ? " % " : nullptr;
              if (!sym) {
                problem("command " + std::to_string(index) + " uses operator word " +
                        std::to_string(t->b) + ", which does nothing and has no source form");
                // Tokenize does not accept '?', so such a line cannot be compiled by mistake into
                // something else.
                sym = " ? ";
              }
              line += sym;
            }
          }
          break;
        }
        case Role::Text:
          line += QuoteText(c->args[i].text, &faithful);
          break;
      }
    }
    out += line + "\n";
  }
  // Reported once for the whole file, because the flag does not tell which text was affected.
  if (!faithful) problem("a text holds bytes that are not Shift-JIS text");
  if (triggers) triggers->FreeList();
  if (commands) commands->FreeList();
  *script = out;
  return problems->empty();
}

// Gives other code the command table with the stored kinds in place of the roles, so labels and
// references show up as integers.
std::vector<EventCommandInfo> EventCommandTable() {
  std::vector<EventCommandInfo> info;
  for (const CommandDef& c : Commands()) {
    EventCommandInfo e{c.opcode, c.name, int(c.args.size()), {}};
    for (const ArgDef& a : c.args) e.kinds.push_back(KindOfRole(a.role));
    info.push_back(e);
  }
  return info;
}

}  // namespace content
