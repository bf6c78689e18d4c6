// Move-only owners of platform handles that are not GDI objects (those are
// CGdiObject's): the handle is closed when the owner goes, never twice.
#pragma once

#include "classlib/platform.h"

#include <utility>

// Traits: the handle type and how to close it.
template <class Traits>
class CHandleT {
 public:
  using H = typename Traits::Type;

  CHandleT() = default;
  explicit CHandleT(H h) : m_h(h) {}
  ~CHandleT() { Reset(); }
  CHandleT(const CHandleT&) = delete;
  CHandleT& operator=(const CHandleT&) = delete;
  CHandleT(CHandleT&& other) noexcept : m_h(other.Release()) {}
  CHandleT& operator=(CHandleT&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  H Get() const { return m_h; }
  // Null and the invalid-handle value both mean "none".
  bool IsValid() const { return m_h && m_h != reinterpret_cast<H>(INVALID_HANDLE_VALUE); }
  explicit operator bool() const { return IsValid(); }
  // Closes the handle held (if any) and takes h.
  void Reset(H h = nullptr) {
    if (IsValid()) Traits::Close(m_h);
    m_h = h;
  }
  // Gives the handle up without closing it.
  H Release() { return std::exchange(m_h, nullptr); }

 private:
  H m_h = nullptr;
};

struct CKernelHandleTraits {
  using Type = HANDLE;
  static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct CMenuHandleTraits {
  using Type = HMENU;
  static void Close(HMENU h) { ::DestroyMenu(h); }
};
struct CIconHandleTraits {
  using Type = HICON;
  static void Close(HICON h) { ::DestroyIcon(h); }
};
struct CHookHandleTraits {
  using Type = HHOOK;
  static void Close(HHOOK h) { ::UnhookWindowsHookEx(h); }
};

using CKernelHandle = CHandleT<CKernelHandleTraits>;  // events, mutexes, snapshots, processes
using CMenuHandle = CHandleT<CMenuHandleTraits>;
using CIconHandle = CHandleT<CIconHandleTraits>;  // icons made by LoadImage or CreateIcon
using CHookHandle = CHandleT<CHookHandleTraits>;
