// Shared helpers of the content tools: reading sources, checked text conversion,
// error lists and writing an output so that it is never left half written.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Errors of one source, each kept as "file:line: message".
class Diagnostics {
 public:
  explicit Diagnostics(std::string file) : file_(std::move(file)) {}
  void Error(int line, const std::string& message);
  // An error in another file that this source draws on (an included file).
  void ErrorIn(const std::string& file, int line, const std::string& message);
  bool Ok() const { return messages_.empty(); }
  const std::vector<std::string>& Messages() const { return messages_; }
  const std::string& File() const { return file_; }

 private:
  std::string file_;
  std::vector<std::string> messages_;
};

// The source split into lines (LF or CRLF), without their line ends.
std::vector<std::string> SplitLines(std::string_view text);

std::string Trim(std::string_view s);

// UTF-8 to Shift-JIS (CP932). False, with the reason, when the text is not
// UTF-8 or holds a character Shift-JIS lacks.
bool ToCp932(std::string_view utf8, std::string* cp932, std::string* why);

// Parses a whole decimal (or 0x hexadecimal) integer, optionally signed, that fits
// in 32 bits.
bool ParseInt(std::string_view s, int32_t* value);

std::vector<uint8_t> WordsToBytes(const std::vector<int32_t>& words);

bool ReadTextFile(const std::string& path, std::string* text, std::string* why);

// Writes the bytes to a temporary file beside path and renames it into place, so
// that path holds either its old contents or all of the new ones. Creates the
// parent folders.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* why);

// The shared shape of a build tool's main: read the source, build, write the
// output; errors go to standard error and give exit code 1.
using BuildFunction = bool (*)(const std::string& source, const std::string& sourceName,
                               const std::string& outputPath, std::vector<uint8_t>* out,
                               std::vector<std::string>* errors);
int RunBuildTool(const char* toolName, int argc, char** argv, BuildFunction build);

}  // namespace content
