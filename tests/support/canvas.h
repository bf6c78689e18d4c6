// Pixels to test against: a top-down 32-bit picture with its own memory
// context, drawn into by the code under test or copied from a window's
// client area as the display shows it, and read back colour by colour.
#pragma once

#include "classlib/classlib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace zmtest {

// A colour as "(r,g,b)", readable in failure messages.
inline std::string Rgb(COLORREF c) {
  std::ostringstream out;
  out << "(" << int(GetRValue(c)) << "," << int(GetGValue(c)) << "," << int(GetBValue(c)) << ")";
  return out.str();
}

class Canvas {
 public:
  // A picture of width × height, black until drawn on.
  Canvas(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    dc.CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap.Attach(::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    m_bits = static_cast<const std::uint32_t*>(bits);
    m_sel.emplace(dc, m_bitmap);
  }
  // A picture of width × height filled with c.
  Canvas(int width, int height, COLORREF c) : Canvas(width, height) { Fill(c); }
  // A copy of the client area of wnd as it is on the display now.
  explicit Canvas(CWnd& wnd) : Canvas(ClientSize(wnd).cx, ClientSize(wnd).cy) { CopyClient(wnd); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Fills with a brush, leaving the context's colours as they were.
  void Fill(COLORREF c) {
    const CRect rc(0, 0, m_width, m_height);
    CBrush brush(c);
    dc.FillRect(&rc, &brush);
  }
  // Copies the client area of wnd, as the display shows it, to the top left.
  void CopyClient(CWnd& wnd) {
    const CSize size = ClientSize(wnd);
    CClientDC src(&wnd);
    ::BitBlt(dc, 0, 0, size.cx, size.cy, src, 0, 0, SRCCOPY);
  }

  COLORREF At(int x, int y) const {
    ::GdiFlush();
    return Pixel(x, y);
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // Pixels of rc (clipped to the picture) for which pred holds.
  int CountIf(const RECT& rc, const std::function<bool(COLORREF)>& pred) const {
    ::GdiFlush();
    int n = 0;
    for (int y = std::max<int>(rc.top, 0); y < std::min<int>(rc.bottom, m_height); ++y)
      for (int x = std::max<int>(rc.left, 0); x < std::min<int>(rc.right, m_width); ++x)
        n += pred(Pixel(x, y)) ? 1 : 0;
    return n;
  }
  // Pixels of rc that have colour c, and that do not.
  int Count(const RECT& rc, COLORREF c) const {
    return CountIf(rc, [c](COLORREF p) { return p == c; });
  }
  int CountNot(const RECT& rc, COLORREF c) const {
    return CountIf(rc, [c](COLORREF p) { return p != c; });
  }

  // The same size and every pixel the same.
  friend bool operator==(const Canvas& a, const Canvas& b) {
    ::GdiFlush();
    return a.m_width == b.m_width && a.m_height == b.m_height &&
           std::memcmp(a.m_bits, b.m_bits, sizeof(std::uint32_t) * a.m_width * a.m_height) == 0;
  }

  CDC dc;

 private:
  static CSize ClientSize(CWnd& wnd) {
    CRect rc;
    wnd.GetClientRect(&rc);
    return rc.Size();
  }
  COLORREF Pixel(int x, int y) const {
    const std::uint32_t p = m_bits[y * m_width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

  int m_width, m_height;
  CBitmap m_bitmap;
  const std::uint32_t* m_bits = nullptr;
  std::optional<CSelection> m_sel;  // the picture's bitmap, while the picture lives
};

}  // namespace zmtest
