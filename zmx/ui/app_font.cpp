// Built into ZMX.exe itself (it reads the application object): the account
// list writes its selected item in the application's font.
#include "zmx/app/zmx_app.h"
#include "zmx/ui/zm_combobox.h"

namespace {

HFONT AppFont() { return static_cast<HFONT>(ZmxApp().m_fontApp); }

[[maybe_unused]] const bool registered = (CZMComboBox::SetAppFontSource(&AppFont), true);

}  // namespace
