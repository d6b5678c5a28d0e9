// quillon_eventc SOURCE OUTPUT: compiles an event script into an event file.
#include "tools/event_script.h"
#include "tools/tool_io.h"

namespace {
bool Build(const std::string& source, const std::string& name, const std::string&,
           std::vector<uint8_t>* out, std::vector<std::string>* errors) {
  std::vector<int32_t> words;
  if (!content::CompileEventScript(source, name, &words, errors)) return false;
  *out = content::WordsToBytes(words);
  return true;
}
}  // namespace

int main(int argc, char** argv) { return content::RunBuildTool("quillon_eventc", argc, argv, Build); }
