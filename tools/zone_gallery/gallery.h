// The zone gallery (zm_zones.exe): a host window of ZMZone.dll that shows
// every family of zones on one 800 × 600 design layout and is driven by
// commands on standard input, one per line; it answers on standard output,
// one line per event. For people looking at the zones, for tests and for
// benchmarks.
//
// A family of zones is one small file: a CZoneFamily that builds its zones
// inside the area it is given, handles its own commands and tells the state
// of each zone for `dump`. Its factory goes in the list in families.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zmzone/zmzone.h"

class CGalleryWnd;

class CZoneFamily {
 public:
  virtual ~CZoneFamily() = default;
  // The first word of the family's dump lines and commands' errors.
  virtual const char* Name() const = 0;
  // Lines for --help, one per command, e.g. "label N TEXT  sets a label".
  virtual std::vector<std::string> Help() const { return {}; }
  // Creates the zones inside rcArea (design coordinates) and adds them with
  // CGalleryWnd::AddZone. The family owns its zones.
  virtual void Build(CGalleryWnd& wnd, const CRect& rcArea) = 0;
  // A command the gallery does not know (args[0] is its word); false when
  // it is not this family's either. The gallery answers "ok WORD", or
  // "error TEXT" when the family set strError.
  virtual bool Command(CGalleryWnd& wnd, const std::vector<std::string>& args,
                       std::string& strError) {
    (void)wnd;
    (void)args;
    (void)strError;
    return false;
  }
  // A message a zone sent the window (UM_ZONE_COMMAND, UM_TAB_CHANGE).
  virtual void OnZoneMessage(CGalleryWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wnd;
    (void)message;
    (void)wParam;
    (void)lParam;
  }
};

// One entry of the family list: how to make it and where it goes.
struct CFamilyEntry {
  std::unique_ptr<CZoneFamily> (*pfnMake)();
  RECT rcArea;
};
const std::vector<CFamilyEntry>& GalleryFamilies();

// The host window. Zones are added through AddZone so `dump` can tell them.
class CGalleryWnd : public CBaseWnd {
 public:
  CGalleryWnd();
  ~CGalleryWnd() override;

  // Builds every family of the list.
  void BuildFamilies();
  // Appends the zone to the host's list; dump prints a line for it:
  // "zone FAMILY NAME L T R B VISIBLE STATE" with STATE from the hook.
  void AddZone(CZoneObj* pZone, const std::string& family, const std::string& name,
               std::function<std::string()> state);
  // The zone added under that name (NAME or FAMILY.NAME), or nullptr.
  CZoneObj* FindZone(const std::string& name) const;

  // Runs one command line; returns its answer ("ok WORD ..." or "error ...").
  std::string RunCommand(const std::string& line);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Entry {
    CZoneObj* pZone;
    std::string family, name;
    std::function<std::string()> state;
  };
  void Dump();
  // Posts a mouse message at a design point as the window would get it.
  void PostMouse(UINT message, WPARAM wParam, int x, int y);
  void OnInputWake();
  void OnAck();

  std::vector<std::unique_ptr<CZoneFamily>> m_families;
  std::vector<Entry> m_entries;
  bool m_bBusy = false;         // a command's answer is still to come
  std::string m_strPendingAck;  // that answer
  int m_nAckRetries = 0;
};

// ---- shared helpers ----

// One line on standard output, flushed.
void Print(const std::string& line);
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// The words of a line, split at spaces; the rest of the line from word n on.
std::vector<std::string> SplitWords(const std::string& line);
std::string RestOfLine(const std::string& line, size_t nWord);
// A whole number, or false.
bool ParseInt(const std::string& s, int* pValue);
std::string RectText(const RECT& rc);
