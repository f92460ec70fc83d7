#pragma once
// The internal names of the host's top-level menus: programs find a menu by its Name ("File",
// "Window"), while the menu shows its Japanese text as Caption and is stored under that text.

#include <optional>
#include <string_view>

namespace khost {

// The internal name of a top-level menu of that caption; none for a caption the host does not
// know.
std::optional<std::u16string_view> InternalMenuName(std::u16string_view caption);
// The text a top-level menu is stored under: the caption of a menu that carries the internal
// name of that caption, else its name.
std::u16string_view StoredMenuText(std::u16string_view name, std::u16string_view caption);

}  // namespace khost
