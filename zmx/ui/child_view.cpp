/*
 * Builds and runs the login view. OnCreate makes the login-step controls visible and creates the
 * account-step controls hidden, loads both backgrounds and starts the auto-login timer. When the
 * timer fires, OnTimer checks both boxes, fills and hides the login edits, draws the notice and
 * calls OnLogin. OnLogin and OnAccount read their fields and stop at the first empty one by
 * focusing it; otherwise they build a stack packet and pass its address to the frame through
 * SendOwnMessage. ShowAccountStep swaps which controls are shown, selects the configured account,
 * and with exactly one account sends the account request at once.
 */
#include "zmx/ui/child_view.h"

#include "drawing/memory_dc.h"
#include "zmx/app/resource.h"
#include "zmx/gateway/gateway_core.h"
#include "zmx/ui/own_message.h"

namespace {

constexpr COLORREF kLoginEditBack = RGB(238, 238, 238);
constexpr COLORREF kNoticeBack = RGB(216, 216, 216);
// Covers the three login edits and the login button, e.g. the button spans 327..409 by 157..237.
constexpr RECT kNoticeRect{170, 156, 415, 241};
constexpr UINT kExitCommand = 32772;

// Buttons keep these sizes when their picture is missing.
constexpr SIZE kLoginButtonSize{82, 80};
constexpr SIZE kRegisterButtonSize{83, 52};

// RectAt(327, 157, kLoginButtonSize) gives left 327, top 157, right 409, bottom 237.
CRect RectAt(int x, int y, SIZE size) { return CRect(x, y, x + size.cx, y + size.cy); }

TString TextOf(const CWnd& wnd) { return wnd.GetWindowText(); }

}  // namespace

// ---- the view ----

BOOL CChildView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  // Redraw on resize, double-clicks, arrow cursor, window colour. The
  // frame's border request is dropped.
  cs.lpszClass =
      RegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  cs.style &= ~static_cast<DWORD>(WS_BORDER);
  // A failed class registration leaves lpszClass null, so window creation is aborted.
  return cs.lpszClass != nullptr;
}

HWND CChildView::MainWindow() const { return ::GetParent(m_hWnd); }

int CChildView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;

  // Load results are not checked; PaintView fills with the window colour when a bitmap cannot be
  // drawn.
  m_bmpLogin.LoadBitmap(IDB_LOGIN_BG);
  m_bmpAccount.LoadBitmap(IDB_ACCOUNT_BG);

  // Only the login-step controls get WS_VISIBLE; the account-step controls below stay hidden until
  // ShowAccountStep.
  const DWORD edit = WS_VISIBLE;
  m_editId.Create(edit, CRect(172, 159, 315, 179), this, IDC_LOGIN_ID);
  m_editId.SetBackColor(kLoginEditBack);
  m_editPwd.Create(edit | ES_PASSWORD, CRect(172, 188, 315, 208), this, IDC_LOGIN_PWD);
  m_editPwd.SetBackColor(kLoginEditBack);
  m_editCert.Create(edit | ES_PASSWORD, CRect(172, 216, 315, 236), this, IDC_LOGIN_CERT);
  m_editCert.SetBackColor(kLoginEditBack);

  m_chkSaveId.Create("아이디저장", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                     CRect(158, 260, 241, 280), this, IDC_SAVE_ID);
  m_chkAutoLogin.Create("자동로그인", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                        CRect(299, 260, 382, 280), this, IDC_AUTO_LOGIN);

  m_btnLogin.Create("LOGIN", WS_VISIBLE | WS_TABSTOP, RectAt(327, 157, kLoginButtonSize), this,
                    IDC_LOGIN_BUTTON);
  m_btnLogin.SetImage(IDB_LOGIN_BUTTON);

  // 100 pixels high with its list, whatever the closed box shows.
  m_cboAccount.Create(0, CRect(191, 198, 318, 221), this, IDC_ACCOUNT_LIST);
  m_editAccountPwd.Create(ES_PASSWORD, CRect(192, 227, 317, 248), this, IDC_ACCOUNT_PWD);

  m_btnRegister.Create("등록", 0, RectAt(327, 198, kRegisterButtonSize), this, IDC_REGISTER_BUTTON);
  m_btnRegister.SetImage(IDB_REGISTER_BUTTON);

  m_chkSaveAccountPwd.Create("거래비밀번호저장", BS_AUTOCHECKBOX, CRect(157, 261, 282, 282), this,
                             IDC_SAVE_ACCOUNT_PWD);

  // A one-shot timer in effect: OnTimer kills it on its first tick.
  SetTimer(kAutoLoginTimer, kAutoLoginDelay);
  return 0;
}

BOOL CChildView::OnEraseBkgnd(CDC*) { return TRUE; }  // the paint covers everything

void CChildView::OnPaint() {
  CPaintDC dc(this);
  PaintView(&dc);
}

LRESULT CChildView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Printing asks for the same picture as WM_PAINT, drawn onto the DC passed in wParam.
  if (message == WM_PRINTCLIENT) {
    CBorrowedDC dc(reinterpret_cast<HDC>(wParam));
    PaintView(&dc);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CChildView::PaintView(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CMemoryDC mem(pDC, &rc);
  // Only the value 1 selects the account background; any other value shows the login one.
  CBitmap& bg = m_bAccountStep == 1 ? m_bmpAccount : m_bmpLogin;
  if (!mem.DrawBitmap(&bg, 0, 0, rc.Width(), rc.Height()))
    mem.FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
  DrawAutoLoginNotice(&mem);
}

void CChildView::DrawAutoLoginNotice(CDC* pDC) {
  // The notice shows only while auto-login is checked and the login step is still shown, since the
  // account password edit is visible only in the account step.
  if (!pDC || m_chkAutoLogin.GetCheck() != BST_CHECKED) return;
  if (m_editAccountPwd.IsWindowVisible()) return;
  RECT rc = kNoticeRect;
  pDC->FillSolidRect(&rc, kNoticeBack);
  pDC->DrawText("자동로그인 중...", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CChildView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kAutoLoginTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kAutoLoginTimer);
  m_chkSaveId.SetCheck(BST_CHECKED);
  m_chkAutoLogin.SetCheck(BST_CHECKED);
  // The placeholders let OnLogin's emptiness checks pass for password and certificate; the ID edit
  // is not filled, so OnLogin stops there when it is empty.
  m_editPwd.SetWindowText("*********");
  m_editCert.SetWindowText("*********");
  m_editId.ShowWindow(SW_HIDE);
  m_editPwd.ShowWindow(SW_HIDE);
  m_editCert.ShowWindow(SW_HIDE);
  {
    // Drawn at once instead of waiting for WM_PAINT; the scope releases the DC before OnLogin
    // runs.
    CClientDC dc(this);
    DrawAutoLoginNotice(&dc);
  }
  OnLogin();
}

void CChildView::OnLogin() {
  const TString id = TextOf(m_editId);
  if (id.empty()) {
    m_editId.SetFocus();
    return;
  }
  const TString pwd = TextOf(m_editPwd);
  if (pwd.empty()) {
    m_editPwd.SetFocus();
    return;
  }
  const TString cert = TextOf(m_editCert);
  if (cert.empty()) {
    m_editCert.SetFocus();
    return;
  }
  Packet login(1);
  login.AddString("ZME_ID", id);
  login.AddString("ZME_PWD", pwd);
  login.AddString("ZME_CERT", cert);
  login.AddInt64("ZME_IDSAVE", m_chkSaveId.GetCheck() == BST_CHECKED ? 1 : 0);
  login.AddInt64("ZME_AUTOLOGIN", m_chkAutoLogin.GetCheck() == BST_CHECKED ? 1 : 0);
  // The packet lives on this stack frame; SendOwnMessage returns only after the frame has handled
  // it, and sends nothing when MainWindow is null or belongs to another thread.
  SendOwnMessage(MainWindow(), UM_PACKET, kLoginRequest, reinterpret_cast<LPARAM>(&login));
}

void CChildView::OnAccount() {
  // With nothing selected (an empty list) the account is sent empty; the
  // server's check refuses it.
  const int sel = m_cboAccount.GetCurSel();
  // CB_ERR means no selection, so the account goes out as an empty string.
  const TString account = sel == CB_ERR ? TString() : m_cboAccount.GetLBText(sel);
  const TString pwd = TextOf(m_editAccountPwd);
  if (pwd.empty()) {
    m_editAccountPwd.SetFocus();
    return;
  }
  Packet request(2);
  request.AddString("ACCT", account);
  request.AddString("ACCTPWD", pwd);
  request.AddInt64("SAVEYN", m_chkSaveAccountPwd.GetCheck() == BST_CHECKED ? 1 : 0);
  SendOwnMessage(MainWindow(), UM_PACKET, kAccountRequest, reinterpret_cast<LPARAM>(&request));
}

void CChildView::ShowAccountStep() {
  // Set before the redraw below so PaintView picks the account background.
  m_bAccountStep = 1;
  for (CWnd* w : {static_cast<CWnd*>(&m_editId), static_cast<CWnd*>(&m_editPwd),
                  static_cast<CWnd*>(&m_editCert), static_cast<CWnd*>(&m_chkSaveId),
                  static_cast<CWnd*>(&m_chkAutoLogin), static_cast<CWnd*>(&m_btnLogin)})
    w->ShowWindow(SW_HIDE);
  for (CWnd* w : {static_cast<CWnd*>(&m_cboAccount), static_cast<CWnd*>(&m_editAccountPwd),
                  static_cast<CWnd*>(&m_chkSaveAccountPwd), static_cast<CWnd*>(&m_btnRegister)})
    w->ShowWindow(SW_SHOW);

  const int count = m_cboAccount.GetCount();
  if (count > 0) {
    // Item 0 is the default; an entry matching the configured ACCT replaces it.
    m_cboAccount.SelectItem(0);
    const std::string wanted = m_pConfig ? m_pConfig->GetString("ACCT", "") : std::string();
    // Exact and case-sensitive, unlike the list's own search.
    for (int i = 0; i < count; ++i) {
      if (m_cboAccount.GetLBText(i) == wanted) {
        m_cboAccount.SelectItem(i);
        break;
      }
    }
  }
  // The placeholder makes OnAccount's emptiness check pass.
  m_editAccountPwd.SetWindowText("*****");
  // Exactly one account: the request is sent with no user step.
  if (count == 1) {
    m_chkSaveAccountPwd.SetCheck(BST_CHECKED);
    OnAccount();
  }
  // RDW_UPDATENOW repaints immediately with the new background, without waiting for the next paint
  // cycle.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CChildView::HandleCommand(UINT nID, int nCode) {
  if (nCode == BN_CLICKED && nID == IDC_LOGIN_BUTTON) {
    OnLogin();
    return TRUE;
  }
  if (nCode == BN_CLICKED && nID == IDC_REGISTER_BUTTON) {
    OnAccount();
    return TRUE;
  }
  return CWnd::HandleCommand(nID, nCode);
}

BOOL CChildView::PreTranslateMessage(MSG* pMsg) {
  // Escape goes to the frame as the exit command and is not passed on.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    ::PostMessage(MainWindow(), WM_COMMAND, kExitCommand, 0);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    // Enter acts on whichever step is shown, then continues to dialog-key handling below.
    if (m_editCert.IsWindowVisible())
      OnLogin();
    else if (m_editAccountPwd.IsWindowVisible())
      OnAccount();
  }
  // Only clicks on the view's own background, not on its child controls.
  if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_hWnd) {
    // Dragging the background moves the borderless frame; a non-client
    // message carries the cursor in screen coordinates.
    ::PostMessage(MainWindow(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pMsg->pt.x, pMsg->pt.y));
  }
  // Tab and the like among the view's controls.
  if ((pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) && IsDialogMessage(pMsg))
    return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}
