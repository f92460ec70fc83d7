#pragma once
// Shortcut menus: the menu for what lies under the mouse in the document window, chosen by the
// context kind the document control reports (a selected frame by its kind and link, the zoom
// button by the pane's screen type, an SGML tag by its type), made once from the menu definition
// file's element of the same name in full-width characters, and popped up at the mouse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The context kinds the choice looks further at, and those shown as the dedicated popup.
namespace shortcut_kind {
inline constexpr int32_t kSelectedFrame = 18;
inline constexpr int32_t kKeyTable = 22;
inline constexpr int32_t kZoomButton = 23;
inline constexpr int32_t kDisplayDetail = 25;
inline constexpr int32_t kRankFilter = 37;
inline constexpr int32_t kSgmlTag = 41;
}  // namespace shortcut_kind

// The menu name of a context kind that needs no further look; empty for a kind without a menu
// and for the kinds chosen by the document (18, 23, 41).
std::u16string_view FixedShortcutMenuName(int32_t kind);
// The menu of a selected frame: its ProgID, whether it is a clickable map and whether the
// present position holds a hyperlink.
std::u16string_view FrameShortcutMenuName(std::u16string_view progId, bool clickableMap, bool hyperlink);
// The menu of the zoom button by the pane's screen type, of an SGML tag by its type (none for a
// type without one).
std::u16string_view ZoomShortcutMenuName(int32_t screenType);
std::optional<std::u16string_view> TagShortcutMenuName(int32_t tagType);

// Adds the menubar of that name to the host's MenuBars as a popup, read from the menu definition
// file's element of the name in full-width characters; the file is closed on every way out.
void LoadShortcutMenu(std::u16string_view name);

// The menu code's preparation of the zoom-button and rank-filter menus before their pop-up: it
// gets the menubar and the mouse's y, which it may move. Set once by the library object; until
// it is set those two menus raise the not-implemented error.
using ShortcutMenuPreparer = void (*)(kelto::CDispatchPart& bar, int32_t& y);
void SetShortcutMenuPreparer(ShortcutMenuPreparer preparer);

// SHOWSHORTCUTMENU(count, context): the context's items 1 to 3 are the kind and the mouse's x
// and y.
void ShowShortcutMenuProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
