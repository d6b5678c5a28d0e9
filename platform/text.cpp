#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

std::string Convert(std::string_view in, const char* to, const char* from, std::string_view bad) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) {
    // No converter: pass ASCII through, replace the rest.
    for (unsigned char c : in) out += c < 0x80 ? std::string(1, char(c)) : std::string(bad);
    return out;
  }
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[1024];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, size_t(dst - buf));
    if (r == (size_t)-1) {
      if (errno == E2BIG) continue;
      // EILSEQ (a bad sequence) or EINVAL (cut at the end): replace one byte.
      out += bad;
      ++src;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buf;
  size_t room = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf, size_t(dst - buf));
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  return Convert(cp932, "UTF-8", "CP932", "\xEF\xBF\xBD");
}

std::string Utf8ToCp932(std::string_view utf8) { return Convert(utf8, "CP932", "UTF-8", "?"); }

}  // namespace plat
