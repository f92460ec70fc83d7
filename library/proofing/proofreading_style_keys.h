#pragma once
// The registry keys of the proofreading style store and the names that select the built-in
// defaults: the current-style key, the list of style names (slots 1 to 7, "" a free slot) and
// each style's key of check items.

#include <cstdint>
#include <string>
#include <string_view>

namespace klib {

inline constexpr std::u16string_view kPelmoStyleStateKey = u"\\Common\\Pelmo\\PelmoStyle";
inline constexpr std::u16string_view kPelmoStyleListKey = u"\\Common\\Pelmo\\PelmoStyle\\Styles";
inline constexpr std::u16string_view kPelmoCurrentSuffix = u"\\Current";
inline constexpr char16_t kRepairPelmoStyleKey[] = u"RepairPelmoRegKey";
inline constexpr char16_t kRepairPelmoZeroStyleKey[] = u"RepairPelmoRegKey2";

inline constexpr int32_t kPelmoStyleSlots = 7;

// The four built-in styles in list order (which differs from the column order of the defaults).
inline constexpr std::u16string_view kPelmoBuiltInStyles[] = {u"論文・報告書", u"公用文", u"手紙", u"全部"};
// The name whose defaults are all zero.
inline constexpr std::u16string_view kPelmoOtherStyle = u"その他";

// "\Common\Pelmo\PelmoStyle\" + name: the style's own key, deleted with the style.
std::u16string PelmoStyleFolderKey(std::u16string_view name);
// The style's key of check items: its folder key + "\Current".
std::u16string PelmoStyleItemsKey(std::u16string_view name);
bool IsBuiltInPelmoStyle(std::u16string_view name);

}  // namespace klib
