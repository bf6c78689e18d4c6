// The wide-string forms of the conversions, over the UTF-16 ones: a wide
// string holds one UTF-16 code unit per element.
#include "packet/codepage.h"

namespace zm::codepage {
namespace {

std::u16string_view AsUtf16(std::wstring_view text, std::u16string& buffer) {
  if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
  } else {
    buffer.assign(text.begin(), text.end());
    return buffer;
  }
}

std::wstring ToWide(const std::u16string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::wstring AnsiToWide(std::string_view ansi) { return ToWide(AnsiToUtf16(ansi)); }

std::string WideToAnsi(std::wstring_view text) {
  std::u16string buffer;
  return Utf16ToAnsi(AsUtf16(text, buffer));
}

std::wstring Utf8ToWide(std::string_view utf8) { return ToWide(Utf8ToUtf16(utf8)); }

std::string WideToUtf8(std::wstring_view text) {
  std::u16string buffer;
  return Utf16ToUtf8(AsUtf16(text, buffer));
}

}  // namespace zm::codepage
