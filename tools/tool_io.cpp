/*
 * Carries a content source from disk to a built output file, with the text helpers that builders
 * need in between. RunBuildTool drives the path: it reads the whole source, calls the build
 * function, prints its errors and writes the output only after a successful build. ReadTextFile
 * and ToCp932 return false with the reason in why, which the caller can put into its own message.
 */
#include "tools/tool_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"

namespace content {

void Diagnostics::Error(int line, const std::string& message) {
  messages_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
}

// Goes into the same list as Error, so a fault in an included file also makes Ok false.
void Diagnostics::ErrorIn(const std::string& file, int line, const std::string& message) {
  messages_.push_back(file + ":" + std::to_string(line) + ": " + message);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // After a final newline start equals the size and nothing is added: "a\n" gives one line,
      // "a\n\n" gives two.
      if (start < text.size()) lines.emplace_back(text.substr(start));
      break;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

namespace {

// Length of the UTF-8 sequence at s[i], or 0 when it is not well formed.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  unsigned char c = (unsigned char)s[i];
  // The lead byte's top bits give the length: 0xE3 >> 4 is 14, so three bytes. A continuation byte
  // such as 0x81 fits no case and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if (((unsigned char)s[i + k] & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

// Converts one character at a time so that the message can name the one that failed. On failure
// cp932 keeps the characters converted before it.
bool ToCp932(std::string_view utf8, std::string* cp932, std::string* why) {
  cp932->clear();
  for (size_t i = 0; i < utf8.size();) {
    size_t n = Utf8SequenceLength(utf8, i);
    if (n == 0) {
      *why = "text is not valid UTF-8";
      return false;
    }
    std::string_view ch = utf8.substr(i, n);
    std::string enc = plat::Utf8ToCp932(ch);
    // A character Shift-JIS lacks comes back as '?' and does not decode to itself.
    if (enc.empty() || plat::Cp932ToUtf8(enc) != ch) {
      *why = "character '" + std::string(ch) + "' has no Shift-JIS form";
      return false;
    }
    cp932->append(enc);
    i += n;
  }
  return true;
}

// Writes value only on success.
bool ParseInt(std::string_view s, int32_t* value) {
  if (s.empty()) return false;
  bool neg = false;
  size_t i = 0;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  int base = 10;
  // A digit must follow the prefix: a bare "0x" stays decimal and fails at the x.
  if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d = c >= '0' && c <= '9' ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
    if (d < 0) return false;
    // The limit is tested after each digit, so v cannot overflow 64 bits however long the text is.
    // Decimal allows one past INT32_MAX here so that -2147483648 gets through; the range test
    // below rejects it without the minus.
    v = v * base + d;
    // Hexadecimal words may use all 32 bits (0xFFFFFFFF is -1).
    if (v > (base == 16 ? int64_t(0xFFFFFFFF) : int64_t(INT32_MAX) + 1)) return false;
  }
  // Hexadecimal without a minus is taken as a bit pattern: 0x80000000 becomes -2147483648. With a
  // minus it goes through the range test like a decimal.
  if (base == 16 && !neg) {
    *value = int32_t(uint32_t(v));
    return true;
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = int32_t(v);
  return true;
}

// Low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
std::vector<uint8_t> WordsToBytes(const std::vector<int32_t>& words) {
  std::vector<uint8_t> b;
  b.reserve(words.size() * 4);
  for (int32_t w : words)
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(w) >> (8 * i)));
  return b;
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* why) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *why = std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  text->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
  // fread returns 0 both at the end and on an error, so the stream has to be asked before it is
  // closed.
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) *why = "read error";
  return ok;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* why) {
  return plat::WriteFileReplacing(path, bytes, why);
}

// Returns 2 for wrong usage, 1 for a failed read, build or write, and 0 on success.
int RunBuildTool(const char* toolName, int argc, char** argv, BuildFunction build) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", toolName);
    return 2;
  }
  std::string sourcePath = argv[1], outputPath = argv[2];
  std::string source, why;
  if (!ReadTextFile(sourcePath, &source, &why)) {
    std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), why.c_str());
    return 1;
  }
  std::vector<uint8_t> out;
  std::vector<std::string> errors;
  bool ok = build(source, sourcePath, outputPath, &out, &errors);
  // Printed before the result is looked at, so messages from a build that succeeded are shown too.
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!ok) {
    if (errors.empty()) std::fprintf(stderr, "%s: failed\n", sourcePath.c_str());
    return 1;
  }
  if (!WriteFileAtomically(outputPath, out, &why)) {
    std::fprintf(stderr, "%s: %s\n", outputPath.c_str(), why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace content
