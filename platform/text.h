// Shift-JIS (Windows code page 932) text to UTF-8 for the font and the window title.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Never fails: a bad or cut byte sequence becomes U+FFFD and conversion goes on.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932; characters CP932 lacks become '?'.
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace plat
