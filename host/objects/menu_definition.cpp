/*
 * Cuts a stored menubar text into views of its menus and their items, copying nothing, so the
 * results are good only while the text stays in place. The constructor splits at ";" and indexes
 * the names; the items stay one uncut piece until SplitMenuItems is called on them.
 */
#include "host/objects/menu_definition.h"

namespace khost {
namespace {

constexpr char16_t kMenuSeparator = u';';
constexpr char16_t kItemsMark = u':';
constexpr char16_t kItemSeparator = u',';

// An empty text gives no parts, but a trailing separator gives a last empty one: "a;" becomes "a"
// and "".
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

MenuDefinition::MenuDefinition(std::u16string_view text) {
    for (const std::u16string_view menu : SplitAt(text, kMenuSeparator)) {
        const size_t mark = menu.find(kItemsMark);
        // "File:Open,-" has its mark at 4, giving "File" and "Open,-"; without a mark, substr
        // takes the whole text as the name.
        Menu entry{menu.substr(0, mark), std::nullopt};
        if (mark != std::u16string_view::npos) entry.items = menu.substr(mark + 1);
        // try_emplace keeps the index of the earlier menu when a name comes twice.
        firstByName_.try_emplace(entry.name, menus_.size());
        menus_.push_back(entry);
    }
}

const MenuDefinition::Menu* MenuDefinition::Find(std::u16string_view name) const {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? nullptr : &menus_[found->second];
}

std::vector<std::u16string_view> SplitMenuItems(std::u16string_view items) { return SplitAt(items, kItemSeparator); }

}  // namespace khost
