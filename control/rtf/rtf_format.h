#pragma once
// The formats and output items of the RTF writer: the character, paragraph and page formats it
// resolves for the text, the flat list of items that its walk of the text builds, and the unit
// and colour conversions of the output.

#include <cstdint>
#include <string>

#include "platform/gfx/colour.h"

namespace vlk {

// Sizes in 0.01 mm.
struct RtfCharFormat {
    static constexpr uint32_t kBold = 1;
    static constexpr uint32_t kItalic = 2;
    static constexpr uint32_t kEmphasisDot = 4;
    static constexpr uint32_t kEmphasisComma = 8;
    static constexpr uint32_t kSuperscript = 0x10;
    static constexpr uint32_t kSubscript = 0x20;

    int32_t FontNumber = -1;  // position in the font table; -1 unknown
    uint16_t Size = 0;
    uint32_t Color = 0xFFFFFFFF;
    uint16_t HRatio = 0;
    uint16_t VRatio = 0;
    uint8_t SpacingKind = 255;  // 1 absolute
    int16_t Spacing = 0;
    uint8_t Underline = 0;
    uint8_t Strike = 0;
    int32_t Shadow = -1;
    uint8_t Outline = 0;
    uint8_t Shading = 0;  // 1-100 percent, 101-107 pattern
    uint8_t Border = 0;
    uint32_t DecoColor = 0xFFFFFFFF;
    uint32_t Flags = 0;

    friend bool operator==(const RtfCharFormat&, const RtfCharFormat&) = default;
};

struct RtfParaFormat {
    uint8_t Alignment = 255;
    uint8_t SpaceBeforeKind = 255;
    int32_t SpaceBefore = 0;
    uint8_t SpaceAfterKind = 255;
    int32_t SpaceAfter = 0;
    int32_t LeftIndent = 0;
    int32_t RightIndent = 0;
    int32_t FirstIndent = 0;
    bool HasLineSpacing = false;
    int32_t LineSpacing = 0;  // 0.01 mm; negative: at least (table cells)
};

struct RtfPageFormat {
    int32_t PaperWidth = 21000;
    int32_t PaperHeight = 29700;
    bool Landscape = false;
    int32_t MarginTop = 3000;
    int32_t MarginBottom = 3000;
    int32_t MarginLeft = 3000;
    int32_t MarginRight = 3000;
    int32_t ColumnGap = 700;
    bool SeparatorLine = false;
    bool Vertical = false;
};

// A border of a cell or a run: kind 1-15, colour or 0xFFFFFFFF.
struct RtfBorder {
    uint16_t Kind = 0;
    uint32_t Color = 0xFFFFFFFF;
    int32_t Spacing = -1;
};

struct RtfRowFormat {
    int32_t Left = 0;    // twips
    int32_t Height = 0;  // twips
};

struct RtfCellFormat {
    bool MergeFirst = false;
    bool MergeContinued = false;
    RtfBorder Top, Left, Bottom, Right;
    uint32_t ShadingColor = 0xFFFFFFFF;
    uint8_t ShadingPattern = 255;
    int32_t RightEdge = 0;  // twips
};

enum class RtfItemKind : int8_t {
    kText = 0,
    kParaFormat = 1,
    kSection = 2,
    kColumns = 3,
    kSectionAndColumns = 4,
    kParaEnd = 5,
    kPageBreak = 6,
    kColumnBreak = 7,
    kLineBreak = 8,
    kRowDefinition = 9,
    kCellDefinition = 10,
    kRowEnd = 11,
    kCellEnd = 12,
    kCellParaStart = 13,
    // A ruby field: the marker holds the ruby (Text, in Char's format), the base text's format
    // (Base) and the alignment and raise of the EQ field; the base runs follow, then kFieldEnd.
    kRubyStart = 14,
    kFieldEnd = 15,
};

// What a ruby marker writes beyond its ruby run.
struct RtfRubyFormat {
    RtfCharFormat Base;          // the first base run's format, for the group around the field
    uint16_t AlignmentFlags = 0;  // the base parameter's flags: 2 \ad, 8 \ac, 0x10 \ar, else \al
    int32_t RaisePoints = 0;
};

struct RtfItem {
    RtfItemKind Kind = RtfItemKind::kText;
    RtfCharFormat Char;
    std::u16string Text;  // a run's text
    RtfParaFormat Para;
    RtfPageFormat Page;
    int32_t Columns = 1;
    bool FirstSection = false;
    RtfRowFormat Row;
    RtfCellFormat Cell;
    RtfRubyFormat Ruby;
};

namespace rtf_units {
// 0.01 mm to twips: 2 × ((v × 720 + 1270) ÷ 2540), integer division.
constexpr int32_t Twips(int32_t v) { return 2 * static_cast<int32_t>((int64_t{v} * 720 + 1270) / 2540); }
// 0.01 mm to half-points.
constexpr int32_t HalfPoints(int32_t v) { return static_cast<int32_t>((int64_t{v} * 720 + 1270) / 12700); }
// The colour table's index (from 1) of a 0x00BBGGRR colour on the 27-entry grid.
constexpr int32_t ColorIndex(uint32_t color) {
    namespace gfx = plat::gfx;
    auto level = [](uint8_t c) { return c <= 64 ? 0 : c <= 192 ? 1 : 2; };
    return level(gfx::RedOf(color)) + 3 * level(gfx::GreenOf(color)) + 9 * level(gfx::BlueOf(color)) + 1;
}
}  // namespace rtf_units

}  // namespace vlk
