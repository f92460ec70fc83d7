#pragma once
// The names that stand for font ids rather than fonts in the user's settings: the standard
// font (no font, -1), the Japanese font (-2) and the roman font (-3) of the same area.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

class CFontTable;

// The slots of a font set, in the order of the layout's font ids.
enum class FontSlot : uint8_t { kJapanese, kKana, kRoman, kNumeric };
inline constexpr size_t kFontSlotCount = 4;

inline constexpr std::u16string_view kStandardFontName = u"標準";
inline constexpr std::u16string_view kJapaneseFontName = u"和文ﾌｫﾝﾄ";
inline constexpr std::u16string_view kRomanFontName = u"欧文ﾌｫﾝﾄ";

inline constexpr int16_t kNoFontId = -1;
inline constexpr int16_t kAsJapaneseFontId = -2;
inline constexpr int16_t kAsRomanFontId = -3;

// The id a special name stands for; none for any other name.
inline std::optional<int16_t> SpecialFontId(std::u16string_view name) {
    if (name == kStandardFontName) return kNoFontId;
    if (name == kJapaneseFontName) return kAsJapaneseFontId;
    if (name == kRomanFontName) return kAsRomanFontId;
    return std::nullopt;
}

// The name of a font id: the special names for no font and the slots that follow another, else
// the face name in the table (empty for an id the table lacks, or without a table).
std::u16string FontNameOfId(const CFontTable* fonts, int16_t id);
// FontNameOfId, and for a table font drawn bold, italic or both the style after a comma
// ("face,太字", "face,斜体", "face,太字 斜体"): the name FontIdForSlot finds the same font by.
std::u16string StyledFontNameOfId(const CFontTable* fonts, int16_t id);
// The id a name gives a slot: a special name its id; a font of the table its id; a new font the
// id it is added under when it suits the slot (Japanese and kana slots a Japanese font, roman
// and numeric slots a roman one). None when the font cannot be had or does not suit.
std::optional<int16_t> FontIdForSlot(CFontTable* fonts, FontSlot slot, std::u16string_view name);

}  // namespace vlk
