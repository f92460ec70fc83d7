#pragma once
// The sources an area context resolves an attribute through, nearest first: the current
// character's record and its character style, the records of the enclosing fields, the
// paragraph's attribute data and its style, the area's own format, the page-layout style in
// force and the document page layout. Every source but the last may be absent.

#include <cstdint>
#include <span>

namespace vlk {

struct CAreaFormat;
struct CDocPageLayout;
struct CPageLayoutStyle;
struct CParaAttrData;
struct CTextAttrRecord;
struct CTextLayoutStyle;

// Where a resolved attribute was found.
enum class AttrSource : uint8_t {
    CharRecord,      // the current character's own record
    CharStyle,       // the character style the record names
    EnclosingField,  // the record of an enclosing field
    ParaData,        // the paragraph's attribute data
    ParaStyle,       // the paragraph style
    AreaRecord,      // the area's own format (sub-areas)
    PageStyle,       // the page-layout style in force
    DocPageLayout,   // the document page layout
};

struct AreaLevels {
    const CTextAttrRecord* CharRecord = nullptr;  // null or blank: no character level
    const CTextLayoutStyle* CharStyle = nullptr;
    std::span<const CTextAttrRecord> FieldRecords;  // outermost first
    const CParaAttrData* ParaData = nullptr;
    const CTextLayoutStyle* ParaStyle = nullptr;
    const CAreaFormat* AreaRecord = nullptr;
    const CPageLayoutStyle* PageStyle = nullptr;
    const CDocPageLayout* DocLayout = nullptr;  // always set in an opened context
    // Whether the area's format carries a character colour (a layout box's does; the footnote
    // area's and a decoration's do not).
    bool AreaRecordColours = false;
};

template <typename T>
struct Resolved {
    T Value;
    AttrSource Source;
};

// An absolute or relative spacing: absolute in 1/100 mm, relative in the unit its attribute
// names.
struct SpacingPair {
    int32_t Absolute = 0;  // 1 absolute, 0 relative
    int32_t Value = 0;
};

// The tab stops of a paragraph, in ascending order as stored.
struct TabStops {
    static constexpr int32_t kMax = 32;
    int32_t Count = 0;  // at most kMax
    bool Absolute = false;  // positions in 1/100 mm, else in half-width characters
    uint8_t Kinds[kMax] = {};
    int32_t Positions[kMax] = {};
};

}  // namespace vlk
