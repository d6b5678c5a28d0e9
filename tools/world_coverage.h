// What the world's battles and hand-outs add up to, for the content check: which of
// the battle actions an enemy or a party member can show, which battle conditions
// some battle meets, how many enemies with pictures of their own are fought, and how
// many of the goods the scripts hand out.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace content {

// Gathered from the scripts while the content check reads them.
struct WorldFacts {
  struct Battle {
    std::string file;
    int line = 0;
    int map = 0;                     // the map whose script starts it
    std::vector<int> enemies;        // enemy numbers, 1..134
    std::optional<int64_t> condition;  // the condition argument, when it is a constant
    std::optional<int64_t> field;      // the battlefield, when it is a constant
  };
  std::vector<Battle> battles;
  std::set<int> goods;             // ItemIndex values of gifts, chests and what newcomers bring
  std::set<int> members{0};        // characters who are in the party at some time (the hero always)
  std::set<int> snowyMaps;         // maps whose script starts a weather
  std::set<int> darkMaps;          // maps whose script darkens the field (the spotlight)
  std::map<int, std::set<int>> locations;  // map -> locations its script sets
};

struct CoverageReport {
  std::vector<std::string> notes;  // one line per kind of coverage
  std::vector<std::string> gaps;   // "file:line: message", failures when coverage is required
};

// Reads the sources of the enemies the battles meet (contentDir/enemy) and their
// picture recipes (contentDir/art/monsters.txt and people.txt).
CoverageReport WorldCoverage(const WorldFacts& facts, const std::string& contentDir);

// Enemies with pictures of their own the world must fight.
constexpr int kEnemiesNeeded = 25;

}  // namespace content
