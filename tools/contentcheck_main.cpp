// quillon_contentcheck CONTENT DATA [--require-coverage]: checks the world's sources
// beside the data built from them; prints what the world covers, then every fault
// as "file:line: message", and exits 1 when there is one.
#include <cstdio>
#include <cstring>

#include "tools/content_check.h"

int main(int argc, char** argv) {
  content::ContentCheckOptions o;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--require-coverage") == 0) o.requireCoverage = true;
    else if (positional == 0) o.contentDir = argv[i], ++positional;
    else if (positional == 1) o.dataDir = argv[i], ++positional;
    else positional = 3;
  }
  if (positional != 2) {
    std::fprintf(stderr, "usage: quillon_contentcheck CONTENT DATA [--require-coverage]\n");
    return 2;
  }
  content::ContentCheckReport r = content::CheckContent(o);
  for (const std::string& n : r.notes) std::printf("%s\n", n.c_str());
  for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
  std::printf("content check: %zu fault%s\n", r.errors.size(), r.errors.size() == 1 ? "" : "s");
  return r.errors.empty() ? 0 : 1;
}
