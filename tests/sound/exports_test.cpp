// The shared library exports its interface and nothing else of ours.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Symbols every shared object carries that the linker itself defines.
const std::set<std::string> kLinkerSymbols = {"_init", "_fini", "__bss_start", "_edata", "_end"};

// Runs nm on the library's dynamic symbol table and keeps one demangled name per defined symbol.
// If the pipe can't be opened or prints nothing, the set is empty, and the test below treats that
// as an unreadable library.
std::set<std::string> ExportedNames(const std::string& library) {
  std::set<std::string> names;
  // c++filt turns mangled members into signatures with parameter types but no return type, which
  // is the spelling the expected list uses. Plain C names and gSound pass through unchanged.
  std::string cmd = "nm -D --defined-only '" + library + "' | c++filt";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // "address type name": the name is everything after the second space.
    size_t a = s.find(' ');
    // For "0000000000001130 T Tonvox_Play" the spaces are at 16 and 18, so the name starts at 19.
    // Cutting at the second space rather than the last keeps signatures such as
    // "CTonvox::Play(int, bool)" whole.
    size_t b = a == std::string::npos ? a : s.find(' ', a + 1);
    if (b == std::string::npos) continue;
    std::string name = s.substr(b + 1);
    // Sanitizer builds add their own bookkeeping symbols next to each global.
    if (kLinkerSymbols.count(name) || name.rfind("__odr_asan", 0) == 0) continue;
    names.insert(name);
  }
  pclose(p);
  return names;
}

TEST(Exports, ExactlyTheInterface) {
  const std::set<std::string> expected = {
      "CTonvox::CTonvox()",
      "CTonvox::operator=(CTonvox const&)",
      "CTonvox::Initialize(bool)",
      "CTonvox::Deinitialize()",
      "CTonvox::Load(int, char const*, bool, char const*)",
      "CTonvox::Unload(int)",
      "CTonvox::Play(int, bool)",
      "CTonvox::Stop(int)",
      "CTonvox::StopAll()",
      "CTonvox::Pause(int)",
      "CTonvox::Resume(int)",
      "CTonvox::PauseAll()",
      "CTonvox::ResumeAll()",
      "CTonvox::CtrlVolume(int, int)",
      "CTonvox::CtrlPan(int, int)",
      "CTonvox::GetVolume(int)",
      "CTonvox::GetPan(int)",
      "CTonvox::CallByFrame()",
      "CTonvox::GetPlayingTimeByMSec(int)",
      "CTonvox::SeekToTime(int, unsigned long)",
      "CTonvox::GetAudioName(int)",
      "CTonvox::RegisterAudioFormat(char const*, CQaAudioFile&)",
      "CTonvox::SetFrequency(int, int)",
      "CTonvox::GetFrequency(int)",
      "gSound",
      "Tonvox_Initialize",
      "Tonvox_Deinitialize",
      "Tonvox_Load",
      "Tonvox_Load_UsePlugin",
      "Tonvox_Unload",
      "Tonvox_Play",
      "Tonvox_Stop",
      "Tonvox_StopAll",
      "Tonvox_Pause",
      "Tonvox_Resume",
      "Tonvox_PauseAll",
      "Tonvox_ResumeAll",
      "Tonvox_CtrlVolume",
      "Tonvox_CtrlPan",
      "Tonvox_GetVolume",
      "Tonvox_GetPan",
      "Tonvox_CallByFrame",
      "Tonvox_GetPlayingTimeByMSec",
      "Tonvox_SeekToTime",
      "Tonvox_GetAudioName",
      "Tonvox_RegisterAudioFormat",
      "Tonvox_SetFrequency",
      "Tonvox_GetFrequency",
  };
  // A set drops duplicates, so a name entered twice would shrink it. The 48 are 24 CTonvox
  // members, gSound and 23 plain functions; change this number together with the list.
  ASSERT_EQ(expected.size(), 48u);
  std::set<std::string> got = ExportedNames(TONVOX_LIBRARY_PATH);
  // Stops here on an empty set, which would otherwise be reported as 48 missing names.
  ASSERT_FALSE(got.empty()) << "could not read " << TONVOX_LIBRARY_PATH;
  // The two loops check both directions, so a failure names the exact symbol that was lost or
  // added.
  for (const std::string& name : expected) EXPECT_TRUE(got.count(name)) << "missing: " << name;
  for (const std::string& name : got) EXPECT_TRUE(expected.count(name)) << "exported but not ours to export: " << name;
}

}  // namespace
