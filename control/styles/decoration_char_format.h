#pragma once
// The character format of page-decoration texts: a character-attribute record with the four
// font slots of the decoration fonts, and the formatting of a decoration store's text with it.

#include <cstdint>
#include <string_view>

#include "control/textstore/text_attr_record.h"

namespace vlk {

struct CDocPageLayout;
class CFontTable;
class CTextStore;

struct CDecoCharFormat {
    CTextAttrRecord Attrs;    // given to every unit
    int16_t FontIds[4];       // Japanese, kana, roman, numeric; -1 none, -2/-3 as another slot
    int32_t OneFont;          // 1 when the four slots name the same font
    int32_t BracketFlag;      // brackets take the slot of their class rather than the roman one
    int32_t CharSize;
};

// The font slot (0 Japanese, 1 kana, 2 roman, 3 numeric) that draws a unit.
int32_t CharClassOf(char16_t unit, bool bracketFlag);

// The decoration fonts ("JFont", "RFont", "NFont") and the attribute record ("AttrInfo") of
// the page-decoration key. When any of them is absent or unusable the four font ids are -1.
void LoadDecorationCharFormat(CFontTable& fonts, CDecoCharFormat& format);
// The slots resolved to real fonts where they name another slot (kana always the Japanese
// font's), the one-font flag, and the bracket flag and character size of the page layout.
void CompleteDecorationCharFormat(CDecoCharFormat& format, const CDocPageLayout& layout);
// LoadDecorationCharFormat, then CompleteDecorationCharFormat.
CDecoCharFormat MakeDecorationCharFormat(CFontTable& fonts, const CDocPageLayout& layout);

// Inserts text at position (0 .. the store's text length), 512 units at a time, every unit with
// the format's record and the font of its class. The number of units inserted: less than the
// text's length when a step is not inserted whole (the units before it stay), 0 for a position
// outside the text.
[[nodiscard]] int32_t InsertDecoratedText(CTextStore& store, int32_t position, std::u16string_view text,
                                          const CDecoCharFormat& format);

// Gives every plain unit of the store's first `length` units (clamped to its text) the format;
// in-text items and end marks are stepped over whole. False when a read or write fails.
[[nodiscard]] bool ReformatDecorationStore(CTextStore& store, int32_t length, const CDecoCharFormat& format);

}  // namespace vlk
