// The event script language: a readable source, one command a line, compiled to
// an event file and disassembled back.
//
//   # comment
//   define ELDER 3                  a name for a number or an operand
//   on load start                   trigger binding: trigger [character] label
//   on examine ELDER elder_talk
//   start:                          a label names the next command
//     lock talk
//     text 0, center, 320, 400, screen, "こんにちは、$nさん。\n$f12個あります。"
//     wait key
//     set var[12], var[12] + 1
//     jump_if start, var[12], 3, lt, true
//     end
//
// Arguments are separated by commas and come in the order the event file keeps
// them. Expressions are operands joined by + - * / %, applied strictly from left
// to right (no precedence, no parentheses); a minus before an operand is stored
// by turning the operator around (the file has no negative literals).
//
// include "world.txt"             the defines of a shared file (path relative to
//                                  this file); an included file holds only define,
//                                  include and comment lines. A name is defined once,
//                                  and a variable has one name, across all files.
//
// Triggers: load, frame, interval (every 30 iterations), step, touch N, examine,
// examine N, ignite [N], freeze [N], wind [N], bomb [N] (N a map character).
// Operands: numbers 0..0x7FFFFFFF; rand money leader party_size donations
// hero_male fixed_members; var[0..1023] mapvar[0..31] owned_item[0..255]
// owned_weapon[0..127] innate[r] available[r] in_party[r] (r a character row);
// char_px char_py char_dir char_tx char_ty char_dx char_dy arrived sprite_of
// [0..99]; reserve[0..7]; operand(N) for any other negative word.
// Constants: item(row) weapon(row) (item ids and detail links), and the help
// links skill(id) location(n) page(p) topic(t) enemy(n) help(id); char(row)
// a character. item, weapon, skill, ability, enemy and char also take the table
// name, as in item(革の胸当て) or char(セリオ); an unknown name is refused. Where a
// command wants a weapon row + 1, an item + 1 or an enemy number (join, battle),
// weapon(), item() and enemy() give what it wants.
// Texts: "..." with \n \r \t \\ \" escapes; adjacent texts join. A message
// (command text) may use $n (the hero's name) and $fN (variable N).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "field/event_signatures.h"

namespace content {

// One compiled command as the content check sees it: where it stands, its opcode
// and, per argument, its value when the value is known without running the game
// (an integer, or an expression of constants), and its text.
struct EventCommandListing {
  int line;
  int opcode;
  std::vector<std::optional<int64_t>> constants;
  std::vector<std::string> texts;  // Shift-JIS, by argument; "" for arguments that are no text
};

struct EventCompileOptions {
  // Reads an included file by the path the include line gives, joined to the folder
  // of the including file. Unset: read from the disk.
  std::function<bool(const std::string& path, std::string* text, std::string* why)> readInclude;
  // When set, filled with the commands in file order.
  std::vector<EventCommandListing>* listing = nullptr;
};

// Compiles a script. On success the words of the event file; on failure the
// errors, each "file:line: message", and no words.
bool CompileEventScript(const std::string& source, const std::string& fileName,
                        std::vector<int32_t>* words, std::vector<std::string>* errors,
                        const EventCompileOptions& options = {});

// A script that compiles back to exactly these bytes. Problems (words the script
// form cannot show, targets naming no command) are listed and make it answer
// false; the text is still the best reading of the file.
bool DisassembleEventFile(const std::vector<uint8_t>& bytes, const std::string& fileName,
                          std::string* script, std::vector<std::string>* problems);

// What the script language knows of each opcode (exposed for checks).
struct EventCommandInfo {
  int opcode;
  const char* name;
  int argCount;
  // Kind each argument must have in the signature table: 0 integer, 1 expression, 2 text.
  std::vector<int> kinds;
};
std::vector<EventCommandInfo> EventCommandTable();

}  // namespace content
