// Move-only handle owners and scoped selections into a drawing context: one
// owner per handle at any time, each handle closed once, and every
// selection put back when its scope ends, inner ones first.
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace {

// Copying is ruled out at compile time, because two owners of one handle would each close it when
// they go.
static_assert(!std::is_copy_constructible_v<CKernelHandle> &&
                  !std::is_copy_assignable_v<CKernelHandle>,
              "a copy would close its handle twice");
// Moving has to be declared noexcept, or the build fails here.
static_assert(std::is_nothrow_move_constructible_v<CKernelHandle>);

// Makes a handle of one kind and tells whether a handle of that kind is still open.
struct Kind {
  // Label shown by SCOPED_TRACE when a check for this kind fails.
  const char* what;
  // Creates a fresh handle of this kind, returned untyped so one Kind shape serves kernel objects,
  // menus and icons alike.
  std::function<void*()> make;
  // Asks the system whether the handle still names a live object; a closed handle must make it
  // answer false.
  std::function<bool(void*)> open;
};

// Holder must expose its handle type as H and offer Get, Release and Reset; the same steps run for
// each owner class.
template <class Holder>
void CheckOneOwner(const Kind& kind) {
  using H = typename Holder::H;
  // Two distinct handles are needed so the move assignment into c can be seen closing the one it
  // replaces.
  const H first = static_cast<H>(kind.make());
  const H second = static_cast<H>(kind.make());
  ASSERT_TRUE(first && second);
  {
    Holder a(first);
    // After the move only b names first; a, left empty, must close nothing when it goes at the
    // brace.
    Holder b(std::move(a));
    EXPECT_EQ(a.Get(), nullptr) << "the moved-from holder still names the handle";
    EXPECT_EQ(b.Get(), first);
    Holder c(second);
    c = std::move(b);  // c gives its own handle back and takes b's
    EXPECT_FALSE(kind.open(second)) << "the replaced handle was not closed";
    EXPECT_TRUE(kind.open(first)) << "closed by the move";
    EXPECT_EQ(b.Get(), nullptr);
    c = std::move(c);  // self-move keeps it
    EXPECT_TRUE(kind.open(first));
  }
  // Only c owned first at the end of the block, so leaving it must have closed first exactly once.
  EXPECT_FALSE(kind.open(first)) << "not closed when its owner went";

  const H kept = static_cast<H>(kind.make());
  {
    Holder d(kept);
    // Release hands the handle back and empties d, so d's destructor at the brace leaves kept
    // open.
    EXPECT_EQ(d.Release(), kept);
  }
  EXPECT_TRUE(kind.open(kept)) << "closed after it was given up";
  // A temporary owner takes kept again; Reset closes it at once, and the emptied temporary closes
  // nothing when it dies at the semicolon.
  Holder(kept).Reset();
  EXPECT_FALSE(kind.open(kept));
}

TEST(HandleOwners, MoveLeavesOneOwnerAndEachHandleIsClosedOnce) {
  // An event is a kernel handle; GetHandleInformation fails once the handle is closed, which
  // serves as the open test.
  const Kind kernel{
      "event", [] { return static_cast<void*>(::CreateEventA(nullptr, TRUE, FALSE, nullptr)); },
      [](void* h) {
        DWORD flags = 0;
        return ::GetHandleInformation(h, &flags) != FALSE;
      }};
  // IsMenu answers false for a destroyed menu.
  const Kind menu{"menu", [] { return static_cast<void*>(::CreatePopupMenu()); },
                  [](void* h) { return ::IsMenu(static_cast<HMENU>(h)) != FALSE; }};
  const Kind icon{
      "icon",
      [] {
        // Zeroed 32x32 monochrome masks: one bit per pixel gives 4 bytes per row, times 32 rows.
        static const BYTE andBits[32 * 4] = {}, xorBits[32 * 4] = {};
        return static_cast<void*>(::CreateIcon(nullptr, 32, 32, 1, 1, andBits, xorBits));
      },
      [](void* h) {
        ICONINFO info{};
        // GetIconInfo hands out bitmaps the caller must delete, so the probe deletes them to avoid
        // leaking one pair per check.
        if (!::GetIconInfo(static_cast<HICON>(h), &info)) return false;
        // A monochrome icon has no colour bitmap, so hbmColor can be null while the mask is there.
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        return true;
      }};
  {
    SCOPED_TRACE(kernel.what);
    CheckOneOwner<CKernelHandle>(kernel);
  }
  {
    SCOPED_TRACE(menu.what);
    CheckOneOwner<CMenuHandle>(menu);
  }
  {
    SCOPED_TRACE(icon.what);
    CheckOneOwner<CIconHandle>(icon);
  }
}

TEST(HandleOwners, InvalidHandleValueCountsAsNone) {
  // INVALID_HANDLE_VALUE is the failure value of some creation functions, so an owner given it
  // must test as empty, like a default-built one.
  CKernelHandle none(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(none);
  EXPECT_FALSE(CKernelHandle());
}

TEST(Selections, PutBackAtScopeEndInnerOnesFirst) {
  // A memory context compatible with the screen, so selections can be checked without any window.
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  auto current = [&](UINT type) { return ::GetCurrentObject(dc.GetSafeHdc(), type); };
  // The context's defaults are captured first, so the test can check that they come back after
  // each selection ends.
  const HGDIOBJ originalPen = current(OBJ_PEN);
  const HGDIOBJ originalFont = current(OBJ_FONT);
  const HGDIOBJ originalBrush = current(OBJ_BRUSH);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 3, RGB(0, 0, 255));
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, TEXT("굴림")));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 1, nullptr));
  // The memory context's default bitmap, which picture replaces until its scope ends.
  const HGDIOBJ originalBitmap = current(OBJ_BITMAP);
  {
    const CSelection outer(dc, red);
    EXPECT_EQ(current(OBJ_PEN), red.GetSafeHandle());
    {
      // Four selections of different object types in one scope; their destructors run in reverse
      // order of declaration, picture first.
      const CSelection inner(dc, blue);
      const CSelection text(dc, font);
      const CSelection stock(dc, ::GetStockObject(WHITE_BRUSH));
      const CSelection picture(dc, bitmap);
      EXPECT_EQ(current(OBJ_PEN), blue.GetSafeHandle());
      EXPECT_EQ(current(OBJ_FONT), font.GetSafeHandle());
      EXPECT_EQ(current(OBJ_BRUSH), ::GetStockObject(WHITE_BRUSH));
      EXPECT_EQ(current(OBJ_BITMAP), bitmap.GetSafeHandle());
    }
    // Ending inner put back red, the pen that outer selected, not the context's original pen.
    EXPECT_EQ(current(OBJ_PEN), red.GetSafeHandle())
        << "the inner selection did not give the outer one back";
    EXPECT_EQ(current(OBJ_FONT), originalFont);
    EXPECT_EQ(current(OBJ_BRUSH), originalBrush);
    EXPECT_EQ(current(OBJ_BITMAP), originalBitmap);
    // A selection that fails changes nothing, now or at its end.
    {
      // Selecting a null object fails, so the pen stays red and the end of none must put nothing
      // back.
      const CSelection none(dc, static_cast<HGDIOBJ>(nullptr));
      EXPECT_EQ(current(OBJ_PEN), red.GetSafeHandle());
    }
    EXPECT_EQ(current(OBJ_PEN), red.GetSafeHandle());
  }
  // Ending outer restores the pen the context started with.
  EXPECT_EQ(current(OBJ_PEN), originalPen);
  // Deselected, the objects can go: their deletion succeeds.
  EXPECT_TRUE(red.DeleteObject());
  EXPECT_TRUE(blue.DeleteObject());
  EXPECT_TRUE(font.DeleteObject());
  EXPECT_TRUE(bitmap.DeleteObject());
}

}  // namespace
