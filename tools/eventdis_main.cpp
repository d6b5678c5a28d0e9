// quillon_eventdis EVENTFILE [OUTPUT]: writes the script of an event file to
// OUTPUT or standard output. Problems go to standard error and give exit code 1.
#include <cstdio>

#include "platform/files.h"
#include "tools/event_script.h"
#include "tools/tool_io.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: quillon_eventdis EVENTFILE [OUTPUT]\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  std::fclose(f);
  if (!plat::ReadWholeFile(argv[1], bytes)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  std::string script;
  std::vector<std::string> problems;
  bool ok = content::DisassembleEventFile(bytes, argv[1], &script, &problems);
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (argc == 3) {
    std::string why;
    if (!content::WriteFileAtomically(argv[2], std::vector<uint8_t>(script.begin(), script.end()), &why)) {
      std::fprintf(stderr, "%s: %s\n", argv[2], why.c_str());
      return 1;
    }
  } else {
    std::fwrite(script.data(), 1, script.size(), stdout);
  }
  return ok ? 0 : 1;
}
