// Looking up the world's table names, so that scripts and enemy sources can name
// characters, items, weapons, battle actions, abilities and enemies instead of
// giving bare numbers.
#pragma once
#include <string>

namespace content {

enum class TableKind { Character, Item, Weapon, Skill, Ability, Enemy };

// What a kind is called in messages ("item", "weapon", ...).
const char* TableKindName(TableKind kind);

// The row (characters, items, weapons), id (skills 0..126, abilities 127..253) or
// enemy number (1..134) whose table name is the UTF-8 name. False, with the reason,
// when no row has that name or when two rows share it.
bool LookUpTableName(TableKind kind, const std::string& utf8Name, int* id, std::string* why);

}  // namespace content
