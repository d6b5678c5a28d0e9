// quillon_helpc SOURCE OUTPUT: builds a help file; OUTPUT's name (item03,
// skill1, help24) says which entries it holds.
#include "tools/data_builders.h"
#include "tools/tool_io.h"

namespace {
bool Build(const std::string& source, const std::string& name, const std::string& output,
           std::vector<uint8_t>* out, std::vector<std::string>* errors) {
  return content::BuildHelp(source, name, output, out, errors);
}
}  // namespace

int main(int argc, char** argv) { return content::RunBuildTool("quillon_helpc", argc, argv, Build); }
