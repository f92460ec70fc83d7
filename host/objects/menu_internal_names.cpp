/*
 * Maps the Japanese captions of the known top-level menus to internal names by a linear search,
 * and uses the same table to choose the text a menu is stored under.
 */
#include "host/objects/menu_internal_names.h"

namespace khost {
namespace {

struct MenuName {
    std::u16string_view caption;
    std::u16string_view name;
};

constexpr MenuName kMenuNames[] = {
    {u"ファイル", u"File"},   {u"編集", u"Edit"}, {u"表示", u"View"},         {u"挿入", u"Insert"},
    {u"書式", u"Format"},     {u"ツール", u"Tools"}, {u"ウィンドウ", u"Window"}, {u"ヘルプ", u"Help"},
};

}  // namespace

std::optional<std::u16string_view> InternalMenuName(std::u16string_view caption) {
    for (const MenuName& menu : kMenuNames) {
        if (menu.caption == caption) return menu.name;
    }
    return std::nullopt;
}

std::u16string_view StoredMenuText(std::u16string_view name, std::u16string_view caption) {
    // An unknown caption yields nullopt, which equals no name, so the name is stored; "File" with
    // the caption "ファイル" is stored as "ファイル".
    return InternalMenuName(caption) == name ? caption : name;
}

}  // namespace khost
