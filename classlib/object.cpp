/*
 * Gives CObject a record with no base, and answers kind-of questions by walking a record's chain
 * of bases up to CObject; a command target handles nothing by default.
 */
#include "classlib/object.h"

// The mark of this library's character form (see platform.h).
#ifdef UNICODE
extern "C" const int zm_classlib_form_w = 1;
#else
extern "C" const int zm_classlib_form_a = 1;
#endif

#include <cstring>

const CRuntimeClass CObject::classCObject = {"CObject", nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const {
  if (!pBase) return FALSE;
  for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
    if (p == pBase || std::strcmp(p->m_lpszClassName, pBase->m_lpszClassName) == 0) return TRUE;
  return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) { return HandleCommand(nID, nCode); }

BOOL CCmdTarget::HandleCommand(UINT, int) { return FALSE; }
