// Base pieces of the class library: the text type of the character form in
// use, the root object and the command target.
#pragma once

#include "classlib/platform.h"

#include <string>
#include <string_view>

// Texts of the library in the form it is built for: CP949 bytes in the
// 8-bit form, UTF-16 in the UNICODE form.
using TString = std::basic_string<TCHAR>;
using TStringView = std::basic_string_view<TCHAR>;

// The name of a class and of its base, for "is this object of that kind"
// questions about objects handed across modules. Classes compare by name,
// since each module links its own copy of this library and so has its own
// record for the classes the library defines.
struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;  // null for CObject
  // True when this class is pBase or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* pBase) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
// In a class body: the class's record and its GetRuntimeClass.
#define DECLARE_RUNTIMECLASS(class_name)        \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  const CRuntimeClass* GetRuntimeClass() const override;
// In one source file of the module that defines the class.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name)                             \
  const CRuntimeClass class_name::class##class_name = {#class_name,                     \
                                                       RUNTIME_CLASS(base_class_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const {                            \
    return &class_name::class##class_name;                                              \
  }

// Root of every class with virtual operations.
class CObject {
 public:
  CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  BOOL IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
  }

  static const CRuntimeClass classCObject;
};

// Something that takes commands (menu items, accelerators, control
// notifications). OnCmdMsg is the route a command takes; HandleCommand is
// this object's own handlers. Both return TRUE when the command was handled.
class CCmdTarget : public CObject {
 public:
  // The route: the base offers the command only to this object's own
  // handlers. A frame offers it to its pane first (CFrameWnd).
  virtual BOOL OnCmdMsg(UINT nID, int nCode);

 protected:
  // This object's own command handlers; the base handles nothing.
  // nCode is 0 for menu items, 1 for accelerators, otherwise the
  // control's notification code (BN_CLICKED, CBN_SELCHANGE, ...).
  virtual BOOL HandleCommand(UINT nID, int nCode);
};
