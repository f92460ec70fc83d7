#pragma once
// A stored menubar definition read once: top-level menus separated by ";", each its name, then
// ":" and its command items separated by "," (a separator item is "-"). The menus are found by
// name without reading the text again, so filling every submenu of a menubar reads the
// definition once.

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace khost {

// The item that stands for a separator.
inline constexpr std::u16string_view kStoredSeparatorItem = u"-";

class MenuDefinition {
public:
    struct Menu {
        std::u16string_view name;
        // The command items after ":"; none when the menu has no ":".
        std::optional<std::u16string_view> items;
    };

    // Views into `text`, which must outlive the definition unchanged.
    explicit MenuDefinition(std::u16string_view text);

    const std::vector<Menu>& Menus() const { return menus_; }
    // The first menu of that name; null when there is none.
    const Menu* Find(std::u16string_view name) const;

private:
    std::vector<Menu> menus_;
    std::unordered_map<std::u16string_view, size_t> firstByName_;
};

// The command items of a menu's item text; none for an empty text.
std::vector<std::u16string_view> SplitMenuItems(std::u16string_view items);

}  // namespace khost
