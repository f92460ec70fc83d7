#pragma once
// The popup menus of the drawing toolbox's cascade buttons: the variants of a shape (rectangles,
// circles, ellipses), of the figure selection and of the stacking order. Each menu is built
// once, with captions of the edition running, and opens where the mouse cursor is.

#include <cstdint>
#include <span>
#include <string_view>

namespace klib {

inline constexpr char16_t kRectVariantMenu[] = u"SakuzuRect";
inline constexpr char16_t kCircleVariantMenu[] = u"SakuzuEn";
inline constexpr char16_t kOvalVariantMenu[] = u"SakuzuDaen";
inline constexpr char16_t kFigureSelectMenu[] = u"SakuzuFigRsv";
inline constexpr char16_t kStackingOrderMenu[] = u"SakuzuZukei";

struct DrawingVariantItem {
    std::u16string_view menu;
    std::u16string_view command;
    // Captions in the standard edition and the two school editions.
    std::u16string_view captions[3];
    // The command name whose help text the item shows in the status bar.
    std::u16string_view helpName;
};

// The items of a menu in their order; none for a name that is no variant menu.
std::span<const DrawingVariantItem> DrawingVariantItems(std::u16string_view menu);
// The caption of an item in an edition (GETMYPROCESS: 1 standard, 2 and 3 the school
// editions); any other edition takes the standard caption.
std::u16string_view CaptionInEdition(const DrawingVariantItem& item, int32_t edition);

// Opens the menu at the mouse cursor (ToolbarCursorPosition): the host's menubar of that name,
// made first when MenuBars has none (a popup menubar with the menu's items, each running its
// command with its help text as the message). An existing menubar is used as it is.
void ShowDrawingVariantMenu(std::u16string_view menu);

}  // namespace klib
