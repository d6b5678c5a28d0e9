// quillon_mapc SOURCE OUTPUT: builds a map file from a map source.
#include "tools/data_builders.h"
#include "tools/tool_io.h"

namespace {
bool Build(const std::string& source, const std::string& name, const std::string&,
           std::vector<uint8_t>* out, std::vector<std::string>* errors) {
  std::vector<int32_t> words;
  if (!content::BuildMap(source, name, &words, errors)) return false;
  *out = content::WordsToBytes(words);
  return true;
}
}  // namespace

int main(int argc, char** argv) { return content::RunBuildTool("quillon_mapc", argc, argv, Build); }
