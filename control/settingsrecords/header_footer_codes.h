#pragma once
// The texts of header and footer areas against the parts of the header and footer records. In
// a record the fields of the text are two-character codes: a percent sign (U+0025 or U+FF05)
// and a letter (ASCII or full-width, either case): D date, T time, P page number, F the
// document's file name, M its title. Separator fields (kind 21) divide an area's text into its
// left, centre and right parts; in the texts here they are tabs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {
class CTextStore;
}

namespace vlk::settings_records {

// The document-information items that codes F and M stand for, and their current texts.
inline constexpr std::u16string_view kFileNameItem = u"ﾌｧｲﾙ名";
inline constexpr std::u16string_view kTitleItem = u"見出し";
struct HeaderFooterItemTexts {
    std::u16string fileName;
    std::u16string title;
};

// The text of the store up to its first line end, split at its separator fields (a separator
// right after another counts once) into at most three parts, later separators joining the
// third part. Date, time and page-number fields and document-information fields of the two
// items become their full-width codes; other fields leave the texts they show; other items go.
// False when the text cannot be read or memory runs out.
[[nodiscard]] bool SplitHeaderFooterText(CTextStore& store, std::vector<std::u16string>& parts);

// A part in code page 932, unit by unit: a unit without a form is left out, the text ends at a
// line end and before a unit that would pass 50 bytes.
std::string PartToCp932(std::u16string_view part);

// How wide the fields made from codes are: characters x character pitch x 20 / unit, the pitch
// being half the character size plus the character spacing (both in the size's unit), or 102
// without a size. No unit: no width.
struct FieldWidthRule {
    int32_t charSize = 0;
    int32_t spacing = 0;
    int32_t unit = 0;
};
int32_t CodeFieldWidth(int32_t characters, const FieldWidthRule& rule);

// Replaces the store's text by the text: tabs become separator fields and codes fields, the
// document-information fields showing the item texts; other units below U+0020 and U+FFFF are
// left out. A percent sign before any other letter
// stays text. kOk, or kNoMemory when an insertion fails (the store may then hold part of it).
[[nodiscard]] int32_t BuildHeaderFooterText(CTextStore& store, std::u16string_view text,
                                            const HeaderFooterItemTexts& items, const FieldWidthRule& widths);

}  // namespace vlk::settings_records
