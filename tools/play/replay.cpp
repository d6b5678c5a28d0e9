/*
 * Parses replay text into a flat list of steps and holds the table that ties key names to buttons
 * and virtual keys. LoadReplay reads a file and passes its text to ParseReplay, which runs a
 * Parser over it: Text splits the lines, Line turns a line into at most one Step. An include calls
 * Text again on the same Parser, so defines, errors, the seed and the step list are shared by the
 * files. Loops stay flat too, until and end holding each other's index. The caller's Replay is
 * written only when the whole parse succeeds.
 */
#include "tools/play/replay.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "framework/framework.h"

namespace play {

namespace {

// Counts includes below the top file: eight may nest and the ninth is refused, which also stops a
// file that includes itself.
constexpr int kMaxIncludeDepth = 8;

// Splits at any white space, so the '\r' of a CRLF line vanishes, and a path or name cannot
// contain a space.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Keeps the slash so that a file name can be appended directly: "a/b.txt" gives "a/", and a bare
// "b.txt" gives "".
std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Resolve(const std::string& base, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return Folder(base) + path;
}

struct Parser {
  Replay* replay;
  // Shared with includes: a word defined in an included file holds for the lines after the
  // include, and a second define replaces the first.
  std::map<std::string, int> defines;
  std::string errors;
  int depth = 0;
  std::vector<size_t> open;  // indices of the until steps still waiting for their end
  size_t fileLoops = 0;      // how many of them the files around the current one opened

  // Only collects the message. Parsing goes on, so one run can report the faults of many lines.
  void Error(const std::string& file, int line, const std::string& why) {
    errors += file + ":" + std::to_string(line) + ": " + why + "\n";
  }

  bool Number(const std::string& w, int* out) const { return ParseNumber(w, defines, out); }

  // Splits "... timeout N" off the end of the words.
  bool TakeTimeout(std::vector<std::string>* w, int* timeout, std::string* why) const {
    // Without a "timeout" word here, both the words and the caller's preset timeout stay as they
    // are. "5 timeout 90" is cut down to "5".
    if (w->size() >= 2 && (*w)[w->size() - 2] == "timeout") {
      if (!Number(w->back(), timeout) || *timeout <= 0) {
        *why = "timeout needs a positive number of frames";
        return false;
      }
      w->resize(w->size() - 2);
    }
    return true;
  }

  // Returns false after an error is recorded. The step is appended at the very end, so a line that
  // fails leaves no half-filled step; seed, define and include return earlier and add no step of
  // their own.
  bool Line(const std::string& file, int lineNo, std::string raw) {
    // Cut before the words are split, so a '#' starts a comment even in the middle of a word.
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::vector<std::string> w = Words(raw);
    if (w.empty()) return true;
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) raw.pop_back();
    size_t lead = raw.find_first_not_of(" \t");
    Step s;
    s.file = file;
    s.line = lineNo;
    s.text = raw.substr(lead == std::string::npos ? 0 : lead);
    std::string why;
    const std::string cmd = w[0];
    std::vector<std::string> args(w.begin() + 1, w.end());
    auto fail = [&](const std::string& m) {
      Error(file, lineNo, m);
      return false;
    };
    // Checks the index itself and leaves the button alone when the word is missing or unknown.
    auto key = [&](size_t i, int* button) {
      const KeyName* k = i < args.size() ? FindKey(args[i]) : nullptr;
      if (!k) return false;
      *button = k->button;
      return true;
    };

    if (cmd == "seed") {
      int v = 0;
      if (args.size() != 1 || !Number(args[0], &v)) return fail("seed needs a number");
      replay->seed = unsigned(v);
      // Lets the caller tell a written "seed 1" from the default of 1.
      replay->seedGiven = true;
      return true;
    }
    if (cmd == "define") {
      int v = 0;
      if (args.size() != 2 || !Number(args[1], &v)) return fail("define needs a word and a number");
      defines[args[0]] = v;
      return true;
    }
    if (cmd == "include") {
      if (args.size() != 1) return fail("include needs one file");
      if (depth >= kMaxIncludeDepth) return fail("includes nest too deep");
      std::string path = Resolve(file, args[0]);
      std::ifstream in(path, std::ios::binary);
      if (!in) return fail("cannot read " + path);
      std::stringstream text;
      text << in.rdbuf();
      ++depth;
      // The included steps land at this point of the shared list. Faults are already recorded
      // under the inner file's name, so only the result is passed up.
      bool ok = Text(text.str(), path);
      --depth;
      return ok;
    }
    if (cmd == "start") {
      s.kind = StepKind::kStart;
      if (args.empty()) return fail("start needs title, new or save");
      if (args[0] == "title") {
        if (args.size() != 1) return fail("start title takes nothing more");
        s.start = StartKind::kTitle;
      } else if (args[0] == "new") {
        s.start = StartKind::kNewGame;
        size_t i = 1;
        // Both words are optional and taken in order: "new female" sets the sex and leaves the
        // name empty, while a first word that is neither sex is the name of a male hero.
        if (i < args.size() && (args[i] == "male" || args[i] == "female")) s.male = args[i++] == "male";
        if (i < args.size()) s.name = args[i++];
        if (i < args.size()) return fail("start new [male|female] [NAME]");
      } else if (args[0] == "save") {
        s.start = StartKind::kSave;
        if (args.size() != 2 && !(args.size() == 4 && args[2] == "slot"))
          return fail("start save FILE [slot N]");
        s.path = Resolve(file, args[1]);
        if (args.size() == 4 && (!Number(args[3], &s.slot) || s.slot < 0 || s.slot > 5))
          return fail("the slot is 0 to 5");
      } else {
        return fail("start needs title, new or save");
      }
    } else if (cmd == "press") {
      s.kind = StepKind::kPress;
      if (args.empty() || args.size() > 2 || !key(0, &s.button)) return fail("press KEY [N]");
      if (args.size() == 2 && (!Number(args[1], &s.count) || s.count < 1)) return fail("press KEY [N]");
    } else if (cmd == "hold") {
      s.kind = StepKind::kHold;
      if (args.size() != 2 || !key(0, &s.button) || !Number(args[1], &s.count) || s.count < 1)
        return fail("hold KEY FRAMES");
    } else if (cmd == "down" || cmd == "up") {
      s.kind = cmd == "down" ? StepKind::kDown : StepKind::kUp;
      if (args.size() != 1 || !key(0, &s.button)) return fail(cmd + " KEY");
    } else if (cmd == "wait" || cmd == "at") {
      s.kind = cmd == "wait" ? StepKind::kWait : StepKind::kAt;
      if (args.size() != 1 || !Number(args[0], &s.count) || s.count < 0) return fail(cmd + " FRAMES");
    } else if (cmd == "walk") {
      s.kind = StepKind::kWalk;
      if (!TakeTimeout(&args, &s.timeout, &why)) return fail(why);
      // The arrows are recognised by value, as the buttons up to BTN_RIGHT; renumbering the
      // buttons would break this test.
      if (args.size() != 2 || !key(0, &s.button) || s.button > BTN_RIGHT || !Number(args[1], &s.count) ||
          s.count < 1)
        return fail("walk up|down|left|right TILES [timeout FRAMES]");
      // Zero can only mean that no timeout was given, since TakeTimeout refuses it. Three tiles
      // get 60 * 3 + 120 = 300 frames.
      if (s.timeout == 0) s.timeout = 60 * s.count + 120;
    } else if (cmd == "next") {
      s.kind = StepKind::kNext;
      s.timeout = kDefaultTimeout;
      if (!TakeTimeout(&args, &s.timeout, &why)) return fail(why);
      if (args.size() > 1 || (args.size() == 1 && (!Number(args[0], &s.count) || s.count < 1)))
        return fail("next [N] [timeout FRAMES]");
    } else if (cmd == "name") {
      s.kind = StepKind::kName;
      if (args.size() != 1) return fail("name needs one word of katakana");
      s.name = args[0];
    } else if (cmd == "wait_for" || cmd == "check") {
      s.kind = cmd == "check" ? StepKind::kCheck : StepKind::kWaitFor;
      s.timeout = kDefaultTimeout;
      // Only wait_for strips a timeout; for a check, all words go to the condition parser.
      if (s.kind == StepKind::kWaitFor && !TakeTimeout(&args, &s.timeout, &why)) return fail(why);
      if (!ParseCondition(args, defines, &s.cond, &why)) return fail(why);
    } else if (cmd == "until") {
      s.kind = StepKind::kUntil;
      s.count = kDefaultRounds;
      // The limit has to come off first, because everything left in args is read as the condition.
      if (args.size() >= 2 && args[args.size() - 2] == "max") {
        if (!Number(args.back(), &s.count) || s.count < 1) return fail("max needs a positive number of rounds");
        args.resize(args.size() - 2);
      }
      if (!ParseCondition(args, defines, &s.cond, &why)) return fail(why);
      // The index this step is about to get; nothing after this can fail before it is appended.
      open.push_back(replay->steps.size());
    } else if (cmd == "end") {
      s.kind = StepKind::kEnd;
      if (!args.empty()) return fail("end takes nothing more");
      // With one until open around an include, fileLoops is 1 inside it, so an end there with no
      // until of its own is refused.
      if (open.size() <= fileLoops) return fail("end without an until");
      // An until at step 2 whose end is step 5 gets jump 5, and the end gets jump 2. The size of
      // the list is the end's own index, as it is appended below.
      s.jump = int(open.back());
      replay->steps[open.back()].jump = int(replay->steps.size());
      open.pop_back();
    } else if (cmd == "shot") {
      s.kind = StepKind::kShot;
      if (args.size() != 1) return fail("shot FILE.png|FILE.bmp");
      const std::string& p = args[0];
      // Needs at least one character before the extension, which must be in lower case.
      auto ends = [&](const char* e) { return p.size() > 4 && p.compare(p.size() - 4, 4, e) == 0; };
      if (!ends(".png") && !ends(".bmp")) return fail("a picture is a .png or a .bmp file");
      // Not resolved against the replay file, unlike include and save paths; the runner places it
      // under its output folder.
      s.path = p;
    } else {
      return fail("unknown step '" + cmd + "'");
    }
    replay->steps.push_back(std::move(s));
    return true;
  }

  // A file's loops end in the same file, so an include never closes a loop it did
  // not open.
  bool Text(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    int lineNo = 0;
    bool ok = true;
    const size_t outer = fileLoops;
    fileLoops = open.size();
    // Line stands first in the && so that it still runs after an earlier line has failed.
    for (std::string line; std::getline(in, line);) ok = Line(file, ++lineNo, line) && ok;
    for (size_t i = fileLoops; i < open.size(); ++i) {
      const Step& u = replay->steps[open[i]];
      Error(u.file, u.line, "until without an end");
      ok = false;
    }
    // Drops only this file's unclosed loops; those of the including file wait on for their end.
    open.resize(fileLoops);
    fileLoops = outer;
    return ok;
  }
};

const std::vector<KeyName> kKeys = {
    {"down", BTN_DOWN, 0x28}, {"left", BTN_LEFT, 0x25}, {"up", BTN_UP, 0x26},
    {"right", BTN_RIGHT, 0x27}, {"c", BTN_C, 0x43},     {"z", BTN_Z, 0x5A},
    {"x", BTN_X, 0x58},         {"a", BTN_A, 0x41},     {"s", BTN_S, 0x53},
    {"d", BTN_D, 0x44},         {"space", BTN_SPACE, 0x20}, {"esc", BTN_ESC, 0x1B},
    {"f", BTN_F, 0x46},         {"g", BTN_G, 0x47},
};

}  // namespace

const std::vector<KeyName>& KeyNames() { return kKeys; }

// Matches the exact spelling and returns null for an unknown name. The pointer leads into the
// constant table, so nobody frees it.
const KeyName* FindKey(const std::string& name) {
  for (const KeyName& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

const char* ButtonName(int button) {
  for (const KeyName& k : kKeys)
    if (k.button == button) return k.name;
  return "?";
}

bool ParseReplay(const std::string& text, const std::string& name, Replay* out, std::string* error) {
  Replay r;
  // Filled by position, so the values must follow the order of Parser's fields.
  Parser p{&r, {}, {}, 0, {}, 0};
  bool ok = p.Text(text, name);
  // Seed and define lines make no step and may stand before the start. This is tested only after a
  // clean parse, so it never piles onto other errors.
  if (ok && (r.steps.empty() || r.steps[0].kind != StepKind::kStart)) {
    p.Error(name, 1, "a replay begins with a start step");
    ok = false;
  }
  // Included steps count as well: a replay with its own start can be included only where that
  // start becomes step 0.
  for (size_t i = 1; ok && i < r.steps.size(); ++i)
    if (r.steps[i].kind == StepKind::kStart) {
      p.Error(r.steps[i].file, r.steps[i].line, "only the first step is a start");
      ok = false;
    }
  if (!ok) {
    if (error) *error = p.errors;
    return false;
  }
  *out = std::move(r);
  return true;
}

bool LoadReplay(const std::string& path, Replay* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path + "\n";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseReplay(text.str(), path, out, error);
}

}  // namespace play
