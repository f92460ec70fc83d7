#pragma once
// What the line decorator and the decorations read of one item of a drawn line (the item view),
// the line's items with their break positions and tag records (the line view), and the look a
// text item is drawn with (CCharLook). The line view is built from the layout's loaded items and
// the text store's resolved character attributes (deco_line_builder.h); tests build it by hand.
// Coordinates are line coordinates (0.01 mm, before the line context's turn).

#include <cstdint>
#include <vector>

#include "platform/gfx/colour.h"
#include "platform/gfx/geometry.h"
#include "platform/text/font_description.h"
#include "platform/util/word_packing.h"

namespace vlk {

// Item kinds (16-bit) the decorator tells apart.
namespace deco_kind {
inline constexpr int16_t kText = 0;      // a character
inline constexpr int16_t kObject = 1;    // an inline object: no text run
inline constexpr int16_t kSecond = 2;    // a second-level item (drawn by the line after the text)
inline constexpr int16_t kMark = 3;      // an emphasis mark item
inline constexpr int16_t kMarkAlt = 5;   // an emphasis mark item without its own character
inline constexpr int16_t kOutRect = 6;   // an item whose rectangle the caller asks for
}  // namespace deco_kind

// Bits of an item's flag word.
namespace deco_flag {
inline constexpr uint32_t kNoText = 0x400;            // not a text item; ends all runs
inline constexpr uint32_t kBreakMarkAlt = 0x2000;     // the line's break marks take their second form
inline constexpr uint32_t kNoJoin = 0x40000;          // never joins a pending run, never extends one
inline constexpr uint32_t kMarkerPlain = 0x100000;    // a marker line of the plain kind
inline constexpr uint32_t kMarkerRed = 0x200000;      // a marker line of the red kind
inline constexpr uint32_t kChosen = 0x400000;         // the item of the first entry flag's choice
inline constexpr uint32_t kOverflow = 0x1000000;      // text past the area: overflow line
inline constexpr uint32_t kNoStyleMark = 0x2000000;   // character type 53 draws no marker line
inline constexpr uint32_t kMarkOverflow = 0x4000000;  // marks past the area: ">" at the end
inline constexpr uint32_t kSpacing = 0x80000000u;     // a spacing item: extends, never feeds
}  // namespace deco_flag

// Character types the decorator and the looks single out.
namespace deco_type {
inline constexpr int16_t kPlain = -1;        // ordinary text
inline constexpr int16_t kMacroButton = 34;
inline constexpr int16_t kTagged = 0x3F;     // an item with a tag record
inline constexpr int16_t kTagItem = 0x40;
inline constexpr int16_t kGreenA = 0x4A;
inline constexpr int16_t kGreenB = 0x4B;
inline constexpr int16_t kKeepsUnderline = 72;  // keeps its underline without attribute marks
inline constexpr int16_t kNoSpacing65 = 65;  // run rectangles leave the spacings out
inline constexpr int16_t kNoSpacing66 = 66;
}  // namespace deco_type

// The character attributes of a text item as the text store resolves them (0 = none).
struct CCharAttributes {
    int32_t patternKind = 0;
    int32_t densityKind = 0;     // per mille towards white is kind / 10 percent
    int32_t underlineKind = 0;
    int32_t strikeKind = 0;
    int32_t overlineKind = 0;
    int32_t borderKind = 0;
    int32_t reverse = 0;
    int32_t emphasisDotKind = 0;  // 1 a comma dot, 2 a full stop dot
    int32_t summaryLevel = 0;
    plat::gfx::Colour charColour = 0;
    plat::gfx::Colour lineColour = 0;
    plat::gfx::Colour backgroundColour = 0;
    int16_t fontKind = 0;         // the item's font value
    plat::FontDescription font;   // the face the item's font value names
    int32_t height = 0;           // character size (0.01 mm)
    int32_t width = 0;
    int32_t turnAngle = 0;        // tenths of a degree
    int32_t slantH = 0;           // the two transform words that also widen a run (overhang)
    int32_t slantV = 0;
    int32_t outlineKind = 0;      // open-face edge kind; 0 none
    plat::gfx::Colour outlineColour = 0;
    int32_t shadow = 0;           // shadow kind; 0 none
    plat::gfx::Colour shadowColour = 0;
    int32_t raise = 0;            // raise offset (vertical offset of the glyph)

    friend bool operator==(const CCharAttributes&, const CCharAttributes&) = default;
};

// The emphasis mark an item of kind 3 or 5 carries.
struct CItemEmphasis {
    int32_t index = 0;             // 1-15 line marks, 100-102 and 200 glyph marks
    plat::gfx::Colour colour = 0;  // 0: the current block's character colour
    int32_t positionType = 0;      // 1 top, 3 bottom, others middle
};

// One item of a drawn line.
struct CDecoItem {
    int32_t pos = 0;             // text position; -1 for filler items
    int32_t x = 0;               // line coordinates of the item's box
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t leftSpacing = 0;
    int32_t rightSpacing = 0;
    int16_t kind = deco_kind::kText;
    int16_t charType = deco_type::kPlain;
    uint32_t flags = 0;          // deco_flag
    char16_t code = 0;
    int32_t baseline = 0;        // the y of the item's base line
    uint8_t placement[2] = {0, 0};  // [0] 1: centred across; [1] 0: on the base line, else by its box
    bool breaksRuns = false;     // the item ends every run (a cell boundary, an object)
    bool lineMarked = false;     // the line iterator marks the item (a break shown in its second form)
    uint32_t borderSides = 0;    // low 16 bits: the border starts here; high 16 bits: it ends here
    CItemEmphasis emphasis;      // kinds 3 and 5
    int32_t attributeIndex = -1; // the item's entry in the line's attribute source; -1 none

    plat::gfx::Rect Rect() const { return {x, y, x + width, y + height}; }
    bool BorderStarts() const { return plat::LowHalf(borderSides) != 0; }
    bool BorderEnds() const { return plat::HighHalf(borderSides) != 0; }
};

// A record of the layout's tag list: the item kind byte and the position the record ends at.
struct CTagRecord {
    uint8_t kind = 0;  // 0, 1, 2 give tag kinds 1, 2, 3
    int32_t end = 0;
};

// The items of one line with its break positions, attribute source and tag records. The
// iterator stands on one item at a time.
class CDecoLine {
public:
    std::vector<CDecoItem> items;
    std::vector<int32_t> breakPositions;  // ascending text positions where every run ends
    // The line's character-attribute table (neighbouring items of one look share an entry);
    // empty when the line has none (hasAttributes false).
    std::vector<CCharAttributes> attributes;
    bool hasAttributes = false;
    bool markedWhole = false;   // every item counts as visible
    std::vector<CTagRecord> tags;
    // The look source of items without an attribute entry (the area's base font and colours).
    CCharAttributes base;

    // The iterator: false when there is no item (no more items).
    bool MoveFirst() { current_ = 0; return !items.empty(); }
    bool MoveNext() { return ++current_ < static_cast<int32_t>(items.size()); }
    bool OnItem() const { return current_ >= 0 && current_ < static_cast<int32_t>(items.size()); }
    const CDecoItem* Current() const { return OnItem() ? &items[static_cast<size_t>(current_)] : nullptr; }
    int32_t CurrentIndex() const { return current_; }

    // The resolved attributes of an item; null without an attribute source or entry.
    const CCharAttributes* AttributesOf(const CDecoItem& item) const {
        if (!hasAttributes || item.attributeIndex < 0 ||
            item.attributeIndex >= static_cast<int32_t>(attributes.size())) {
            return nullptr;
        }
        return &attributes[static_cast<size_t>(item.attributeIndex)];
    }
    // What an item's look is built from: its attribute entry, else the line's base.
    const CCharAttributes& LookSourceOf(const CDecoItem& item) const {
        const CCharAttributes* own = AttributesOf(item);
        return own != nullptr ? *own : base;
    }
    // The first tag record that ends after the position; null when none does.
    const CTagRecord* TagAt(int32_t pos) const {
        for (const CTagRecord& tag : tags) {
            if (tag.end > pos) return &tag;
        }
        return nullptr;
    }

private:
    int32_t current_ = -1;
};

// The font a look is drawn with: the text library's font description with the graphics words
// that the call sites name. Two looks draw alike when their descriptors are equal.
struct CLookFont {
    plat::FontDescription description;
    int32_t height = 0;          // character size (0.01 mm)
    int32_t width = 0;
    int32_t turnAngle = 0;       // tenths of a degree
    int32_t transform[4] = {0, 0, 0, 0};  // [0], [1] slants (overhang words)
    int32_t vertical = 0;        // the line runs vertically
    int32_t alignment = 0;       // 24 on the base line, 128 or 0 by the box; +96 centred across
    int32_t outlineKind = 0;
    plat::gfx::Colour outlineColour = 0;
    plat::gfx::Colour textColour = 0;
    plat::gfx::Colour backgroundColour = 0;

    friend bool operator==(const CLookFont&, const CLookFont&) = default;
};

// The font kind of the edit-mark font.
inline constexpr int32_t kEditMarkFontKind = -4;

// The look of one text item.
struct CCharLook {
    CLookFont font;
    int32_t fontKind = 0;        // kEditMarkFontKind for marks, else the item's font value
    char16_t code = 0;           // the character, or the mark code of the edit-mark font
    int32_t width = 0;
    int32_t height = 0;
    int32_t markRatio = 0;      // marks 54 and 77: width * 1000 / height (turned: the inverse)
    uint8_t placement[2] = {0, 0};
    plat::gfx::Colour charColour = 0;
    plat::gfx::Colour lineColour = 0;
    plat::gfx::Colour backgroundColour = 0;
    int32_t reverse = 0;
    int32_t patternKind = 0;
    int32_t densityKind = 0;
    int32_t underlineKind = 0;
    int32_t strikeKind = 0;
    int32_t overlineKind = 0;
    int32_t borderKind = 0;
    int32_t emphasisDotKind = 0;
    int32_t summaryLevel = 0;
    int32_t shadow = 0;
    plat::gfx::Colour shadowColour = 0;
    int32_t raise = 0;

    // The three overhang words: the descriptor's two slants and the italic byte of the face.
    bool HasOverhang() const {
        return font.transform[0] != 0 || font.transform[1] != 0 || font.description.italic != 0;
    }
    bool IsEditMark() const { return fontKind == kEditMarkFontKind; }
    // Whether the text of both looks is drawn alike (one text run): same font, font kind and
    // shadow, whatever the character and its box.
    bool DrawsLike(const CCharLook& other) const {
        return font == other.font && fontKind == other.fontKind && shadow == other.shadow &&
               shadowColour == other.shadowColour;
    }
    friend bool operator==(const CCharLook&, const CCharLook&) = default;
};

}  // namespace vlk
