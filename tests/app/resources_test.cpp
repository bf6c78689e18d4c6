// The resources built into ZMX.exe, read from the program file itself: the
// tray menu, the start-up failure texts, the icon and the pictures of the
// login screen with the sizes the view places its controls by.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "zmx/app/resource.h"

namespace {

class ZmxResources : public ::testing::Test {
 protected:
  // Runs once for the whole suite: the directory of the test executable is cut from its own path
  // after the last backslash, and the program file there is mapped as data and image resources
  // only, so its resources are read without running its code.
  static void SetUpTestSuite() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir = path;
    dir.resize(dir.rfind('\\') + 1);
    module_ = LoadLibraryExA((dir + "ZMX.exe").c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  static void TearDownTestSuite() {
    if (module_) FreeLibrary(module_);
  }
  // Asserting here makes each test report the missing file instead of passing a null module to the
  // loaders.
  void SetUp() override { ASSERT_NE(module_, nullptr) << "ZMX.exe not beside the test"; }

  static HMODULE module_;
};

HMODULE ZmxResources::module_ = nullptr;

TEST_F(ZmxResources, TrayMenuHasTheOneExitItem) {
  HMENU menu = LoadMenuA(module_, MAKEINTRESOURCEA(IDR_TRAY_MENU));
  ASSERT_NE(menu, nullptr);
  // The menu bar's first item is the popup; the popup holds the exit command.
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);
  char name[64] = "";
  // The top-level item's text is the resource name "ID_TRAY", checked below.
  GetMenuStringA(menu, 0, name, sizeof name, MF_BYPOSITION);
  EXPECT_STREQ(name, "ID_TRAY");
  ASSERT_EQ(GetMenuItemCount(popup), 1);
  EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(ID_TRAY_EXIT));
  char item[64] = "";
  GetMenuStringA(popup, 0, item, sizeof item, MF_BYPOSITION);
  EXPECT_STREQ(item, "주마로 종료");
  DestroyMenu(menu);
}

TEST_F(ZmxResources, StartUpFailureTextsInTheAnsiCodePage) {
  struct Case {
    UINT id;
    const char* text;
  } const cases[] = {
      {IDP_OLE_INIT_FAILED,
       "OLE를 초기화할 수 없습니다.  OLE 라이브러리 버전이 올바른지 확인하십시오."},
      {IDP_SOCKETS_INIT_FAILED, "Windows 소켓을 초기화하지 못했습니다."},
  };
  for (const Case& c : cases) {
    char text[256] = "";
    // LoadStringA converts the stored UTF-16 text into the ANSI code page, which is what the
    // narrow literals are compared with.
    LoadStringA(module_, c.id, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.id;
  }
}

TEST_F(ZmxResources, IconAndPicturesHaveTheirSizes) {
  for (int size : {16, 32}) {
    // With an explicit size the loader picks the icon image made for that size; both 16 and 32
    // must load.
    HANDLE icon = LoadImageA(module_, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0);
    EXPECT_NE(icon, nullptr) << "icon " << size;
    if (icon) DestroyIcon(static_cast<HICON>(icon));
  }
  struct Case {
    UINT id;
    LONG width, height;
  } const cases[] = {
      {IDB_LOGIN_BG, 520, 360},      {IDB_ACCOUNT_BG, 520, 360}, {IDB_LOGIN_BUTTON, 82, 80},
      {IDB_REGISTER_BUTTON, 83, 52}, {IDB_COMBO_ARROW, 18, 18},
  };
  for (const Case& c : cases) {
    // A width and height of 0 keep the bitmap's stored size, so GetObjectA reports its real
    // dimensions.
    HANDLE bmp =
        LoadImageA(module_, MAKEINTRESOURCEA(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    ASSERT_NE(bmp, nullptr) << c.id;
    BITMAP info{};
    GetObjectA(bmp, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, c.width) << c.id;
    // A bitmap loaded this way can be deleted once its size has been checked.
    EXPECT_EQ(info.bmHeight, c.height) << c.id;
    DeleteObject(bmp);
  }
}

}  // namespace
