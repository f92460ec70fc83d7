#pragma once
// What the page setup object (IPageSetup) and a page style (IPageStyle) show of a page layout: the fields it reads
// as they are, and the character grid it computes from paper, margins, character size and
// spacing. Lengths of the layout are in 0.01 mm and shown in millimetres; the character size is
// shown in points. Every computation runs in 64-bit integers, and a pitch of 0 or below gives
// a count of 0, so no layout value can overflow or divide by zero.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vlk {

struct CDocPageLayout;
struct CPageLayoutStyle;

// The plain fields, one line each: X(handler, field of `layout`). Lengths in millimetres:
#define VLK_PAGE_SETUP_LENGTHS(X)                       \
    X(GetPaperWidth, layout.PaperWidth)                 \
    X(GetPaperHeight, layout.PaperHeight)               \
    X(GetTopMargin, layout.TopMargin)                   \
    X(GetBottomMargin, layout.BottomMargin)             \
    X(GetLeftMargin, layout.LeftMargin)                 \
    X(GetRightMargin, layout.RightMargin)               \
    X(GetCenterMargin, layout.CenterMargin)             \
    X(GetFootNoteMargin, layout.FootNoteMargin)         \
    X(GetBlockColumnGap, layout.ColumnGaps[0])          \
    X(GetHyphnationMargin, layout.Body.HyphenationMargin)

// Bytes shown as shorts.
#define VLK_PAGE_SETUP_SWITCHES(X)                  \
    X(GetJustification, layout.Body.LineJustify)    \
    X(GetWordwrap, layout.Body.Wordwrap)            \
    X(GetHyphnation, layout.Body.Hyphenation)       \
    X(GetAbhesion, layout.Body.Abhesion)            \
    X(GetJESpace, layout.JESpace)                   \
    X(GetForbiddenMode, layout.ForbiddenMode)       \
    X(GetHangingMode, layout.HangingMode)           \
    X(GetFootNote, layout.FootNote)                 \
    X(GetColorPrint, layout.ColorPrint)             \
    X(GetLockPrint, layout.LockPrint)               \
    X(GetSimplePrint, layout.SimplePrint)           \
    X(GetBasePosition, layout.Body.BasePosition)    \
    X(GetBlockColumnLine, layout.BlockColumnLine)   \
    X(GetSpreadPrint, layout.SpreadPrint)           \
    X(GetAutoExpand, layout.AutoExpand)             \
    X(GetMarginUnit, layout.MarginUnit)             \
    X(GetCharSizeUnit, layout.CharSizeUnit)         \
    X(GetInterCharUnit, layout.InterCharUnit)       \
    X(GetPackingMode, layout.PackingMode == kPackingOn ? 1 : 0)           \
    X(GetParenOverlap, layout.ParenOverlapOff == 0 ? 1 : 0)               \
    X(GetColumnType, layout.Body.ColumnType == 1 ? 1 : 0)                 \
    X(GetPrintNet, layout.PrintNet + 1)                                   \
    X(GetHalfParenFont, HalfParenFontShown(layout.DocFlag4881))

// Longs.
#define VLK_PAGE_SETUP_NUMBERS(X)                                              \
    X(GetTextFlow, layout.TextFlow + 1)                                        \
    X(GetStartPageBothSide, layout.StartPage + 1)                              \
    X(GetDoubleLeaf, layout.DoublePrint == 3 ? 0 : layout.DoublePrint)         \
    X(GetHeadForbidCharCount, layout.HeadForbidCharCount)                      \
    X(GetTailForbidCharCount, layout.TailForbidCharCount)                      \
    X(GetPrintStartPage, layout.PrintStartPage)                                \
    X(GetPrintEndPage, layout.PrintEndPage)                                    \
    X(GetPrintCopy, layout.PrintCopy)                                          \
    X(GetIndentColumn, layout.Body.AreaFlag24 != 0 ? 0 : layout.Body.AreaValues28[0])

// The packing byte when packing is on.
inline constexpr uint8_t kPackingOn = 7;
// A block value that says the layout has no such blocks.
inline constexpr int32_t kNoBlocks = 0x7FFFFFFF;

// The half-width parenthesis byte as shown: 0 → 1, 1 → 2, anything else 0.
inline int32_t HalfParenFontShown(uint8_t value) { return value == 0 ? 1 : value == 1 ? 2 : 0; }

// A forbidden-character list up to its NUL, never past its field.
template <size_t N>
std::u16string_view ForbiddenCharsView(const char16_t (&chars)[N]) {
    const std::u16string_view field(chars, N);
    return field.substr(0, field.find(u'\0'));
}

// 0.01 mm as millimetres, and a character size in 0.01 mm as points.
double HundredthsToMillimetres(int64_t hundredths);
double HundredthsToPoints(int64_t hundredths);
// Millimetres as 0.01 mm, rounded half up on the thousandths (value × 1000, + 5, ÷ 10), held
// to the 32-bit range; not-a-number gives 0.
int32_t MillimetresToHundredths(double millimetres);

// Millimetres as 0.01 mm truncated toward zero and held to the 32-bit range (a decoration's
// margin); none for not-a-number.
std::optional<int32_t> MillimetresToHundredthsTruncated(double millimetres);

// The character grid of a layout. Pitches in 0.01 mm, counts of characters or lines.
struct PageGrid {
    int64_t linePitch = 0;
    int64_t charPitch = 0;
    int64_t lineCount = 0;
    int64_t charCount = 0;
    int64_t block2CharCount = 0;  // 0 without two blocks
    int64_t block3CharCount = 0;
    int64_t block2CharPitch = 0;
    int64_t block3CharPitch = 0;
};
// For the document page layout and for a page-layout style (whose fields carry the same names).
template <class Layout>
PageGrid ComputePageGrid(const Layout& layout);
extern template PageGrid ComputePageGrid(const CDocPageLayout& layout);
extern template PageGrid ComputePageGrid(const CPageLayoutStyle& layout);

}  // namespace vlk
