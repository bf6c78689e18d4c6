/*
 * Converts between UTF-8 bytes and UTF-16 code units without ever failing: each ill-formed
 * sequence and each unpaired surrogate becomes U+FFFD. Decode reads a lead byte to learn the
 * sequence length and the allowed range of the second byte, adds six payload bits per continuation
 * byte, and splits code points above U+FFFF into a surrogate pair. Encode does the reverse,
 * joining a well-formed surrogate pair into one code point before writing one to four bytes.
 * Neither function keeps state between calls.
 */
#include "packet/utf8.h"

namespace zm::utf8 {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::u16string Decode(std::string_view in) {
  std::u16string out;
  // Each input byte yields at most one UTF-16 unit (a four-byte sequence yields two), so this
  // reservation is never exceeded.
  out.reserve(in.size());
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte (which rules out
    // overlong forms, surrogates and values above U+10FFFF).
    size_t len = 0;
    // E0 narrows the second byte to A0..BF (no overlong forms), ED to 80..9F (no surrogates), F0
    // to 90..BF and F4 to 80..8F (nothing above U+10FFFF); e.g. ED A0 80, which would be U+D800,
    // stops at its second byte.
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      // Bytes 80..C1 and F5..FF cannot start a sequence; each gives one replacement and consumes
      // one byte.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < len && i + k < n; ++k) {
      const unsigned char c = s[i + k];
      if (k == 1 ? (c < lo || c > hi) : !IsContinuation(c)) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    // E.g. E2 82 41 stops at k = 2, gives one U+FFFD, and 41 is decoded next as 'A'; a sequence
    // cut off by the end of input is handled the same way.
    if (k < len) {  // the maximal valid prefix becomes one replacement
      out.push_back(kReplacement);
      i += k;
      continue;
    }
    // E.g. F0 9F 98 80 gives 0x1F600; minus 0x10000 is 0xF600, so the pair is D83D, DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string Encode(std::u16string_view in) {
  std::string out;
  // The reservation is a guess, since one unit can need three bytes; the string grows past it as
  // needed.
  out.reserve(in.size() * 3 / 2 + 1);
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
        in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // The replacement then goes out as the three bytes EF BF BD.
      cp = kReplacement;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace zm::utf8
