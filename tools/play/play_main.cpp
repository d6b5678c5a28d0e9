// quillon_play: plays the game headless from a replay, or soaks it with random
// buttons. Exit code 0 when every checkpoint was met (or the soak found nothing).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/play/replay.h"
#include "tools/play/runner.h"
#include "tools/play/session.h"
#include "tools/play/soak.h"

namespace {

const char kUsage[] =
    "usage: quillon_play [options] REPLAY\n"
    "       quillon_play [options] --soak FRAMES [REPLAY | --save FILE]\n"
    "  REPLAY          a replay file (see the README); with --soak, where the soak starts\n"
    "  --soak FRAMES   random buttons for FRAMES frames (from the title unless told)\n"
    "  --save FILE     the save a soak starts from, or the file of a replay's start save\n"
    "  --seed N        random seed (default: the replay's, else 1)\n"
    "  --out DIR       folder for pictures (default: the current folder)\n"
    "  --data DIR      the built data folder\n"
    "  --run DIR       run folder, its saves emptied first and kept at the end\n"
    "                  (default: a temporary one, removed at the end)\n"
    "  --audio DRIVER  SDL audio driver (default: dummy)\n"
    "  --fail-slow     a soak frame over a second fails the soak\n"
    "  --verbose       report every step\n";

// Also serves --help, which passes null to print the text alone; the exit code is 1 there too.
int Usage(const char* why) {
  if (why) std::fprintf(stderr, "quillon_play: %s\n", why);
  std::fputs(kUsage, stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  play::SessionOptions session;
  session.dataDir = QUILLON_PLAY_DATA_DIR;
  play::RunOptions run;
  play::SoakOptions soak;
  std::string replayPath, savePath;
  bool soakMode = false, seedGiven = false;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i past the value so the loop doesn't read it as an argument of its own. The next word
    // is taken whatever it looks like, and null means the line ended.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--soak") {
      const char* v = value();
      // atoi gives 0 for a word that isn't a number, so this refuses those along with zero and
      // negative counts.
      if (!v || std::atoi(v) <= 0) return Usage("--soak needs a number of frames");
      soak.frames = std::atoi(v);
      soakMode = true;
    } else if (a == "--seed") {
      const char* v = value();
      if (!v) return Usage("--seed needs a number");
      // Base 0 accepts hex as well, so 0x10 is seed 16.
      session.seed = unsigned(std::strtoul(v, nullptr, 0));
      seedGiven = true;
    } else if (a == "--save" || a == "--out" || a == "--data" || a == "--run" || a == "--audio") {
      const char* v = value();
      if (!v) return Usage((a + " needs a value").c_str());
      if (a == "--save") savePath = v;
      if (a == "--out") run.outDir = v;
      if (a == "--data") session.dataDir = v;
      if (a == "--run") session.runDir = v;
      if (a == "--audio") session.audioDriver = v;
    } else if (a == "--fail-slow") {
      soak.failSlowFrames = true;
    } else if (a == "--verbose") {
      run.verbose = true;
    } else if (a == "--help" || a == "-h") {
      return Usage(nullptr);
    } else if (!a.empty() && a[0] == '-') {
      // Reached only after the known options have been tried, so a leading dash never becomes a
      // replay path.
      return Usage(("unknown option " + a).c_str());
    } else if (replayPath.empty()) {
      replayPath = a;
    } else {
      return Usage("one replay at a time");
    }
  }
  // A soak can do without a replay because a start is made up for it below.
  if (!soakMode && replayPath.empty()) return Usage("a replay is needed");

  play::Replay replay;
  std::string error;
  if (!replayPath.empty()) {
    if (!play::LoadReplay(replayPath, &replay, &error)) {
      std::fputs(error.c_str(), stderr);
      return 1;
    }
    if (!savePath.empty()) {
      // The first step is the replay's start, and only a start from a save has a file for --save
      // to replace.
      if (replay.steps[0].start != play::StartKind::kSave) return Usage("--save needs a replay that starts from a save");
      replay.steps[0].path = savePath;
    }
  } else {
    // A soak without a replay gets a one-line one, so both modes go through the same RunReplay
    // call.
    std::string text = savePath.empty() ? "start title\n" : "start save " + savePath + "\n";
    play::ParseReplay(text, "(soak start)", &replay, &error);
  }
  // A seed from the command line wins over the replay's. The result is copied to the session, the
  // replay and the soak, so all three agree.
  if (!seedGiven) session.seed = replay.seed;
  replay.seed = session.seed;
  soak.seed = session.seed;
  // Paths given on the command line are read after the game has changed folder.
  std::error_code ec;
  run.outDir = std::filesystem::absolute(run.outDir, ec).string();
  session.dataDir = std::filesystem::absolute(session.dataDir, ec).string();
  // An empty path is left empty, since such a start names no file to resolve.
  if (std::filesystem::path(replay.steps[0].path).is_relative() && !replay.steps[0].path.empty())
    replay.steps[0].path = std::filesystem::absolute(replay.steps[0].path, ec).string();

  play::InstallCrashReport();
  play::Session game;
  // On failure the program leaves without calling Stop or running any step.
  if (!game.Start(session, &error)) {
    std::fprintf(stderr, "quillon_play: %s\n", error.c_str());
    return 1;
  }
  play::RunResult result = play::RunReplay(game, replay, run, std::cout);
  bool ok = result.passed;
  // The soak carries on in the same session from where the replay ended, and is skipped if the
  // replay failed.
  if (ok && soakMode) ok = play::RunSoak(game, soak, std::cout);
  // Sends the report out before the session is shut down.
  std::cout.flush();
  game.Stop();
  return ok ? 0 : 1;
}
