#pragma once
// The records that cross between the HTML conversion and its run-time libraries: the parser
// "vlhp.dll" (HP_ entries), the document model "zirev32.dll" (Hte entries) and the table layout
// library "vlntb32.dll" (Ntb entries). All three are our own modules (html_parser_library.h,
// html_model_library.h, html_table_library.h); the control calls them only through the run-time
// library table, by entry name, with machine-word arguments.
//
// Texts are UTF-16 and zero-terminated. A text the libraries hand out is a C-heap buffer that
// the receiver frees with std::free; a text inside a record that a tag-data handle owns stays
// the handle's and is freed with it.
//
// Positions are code-unit offsets into the body text as it stands at the call: the model keeps
// its own positions in step with the document through HteInsertText and HteDeleteText.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/modules/html/html_tag_data.h"
#include "platform/modules/module_table.h"

namespace plat::html {

// ---------------------------------------------------------------------------------------------
// Parser: the three data blocks of a parsed page, selected with HP_ChangeBlock and copied out
// with HP_GetHtmlData, in this order, then handed together to HteSetupDocument.
inline constexpr uint32_t kHeadBlock = 0x7f000001;  // the head: title, keywords, base, kept head elements
inline constexpr uint32_t kBodyAttributesBlock = 0x7f000010;  // the body element's attributes
inline constexpr uint32_t kBodyTextBlock = 0x7f000100;        // the body's text and structure

// One block (32 bytes in the original layout): a C-heap text (null when the block has none),
// its length in units, and six tag-data handles (0 = none) that the model reads and that
// HteGlobalFreeTagUniqueDataALL frees. The text of the body-text block is the body text: one
// unit 10 ends each paragraph, and each solid stands as one unit (kSolidUnit) at its position.
struct HtmlDataBlock {
    char16_t* text = nullptr;
    uint32_t length = 0;
    std::array<uint32_t, 6> tagData{};
};

inline constexpr char16_t kSolidUnit = 0xFFFC;
inline constexpr char16_t kParagraphEnd = 10;

// HP_CheckHtmlType's type values.
inline constexpr int32_t kHtmlTypePage = 1;
inline constexpr int32_t kHtmlTypeFrameSet = 2;

// ---------------------------------------------------------------------------------------------
// Model: paragraphs (HteGetParaStyle, the writer's HteSetParaStyle), six 32-bit fields.
// Element codes: 1 P, 3-8 H1-H6, 9 ADDRESS, 10 DD, 11 DT; list items 12 OL decimal, 13 OL "a",
// 14 OL "A", 15 OL "i", 16 OL "I", 17-19 UL/MENU/DIR; 20 a block holding a placeholder or a
// table cell's text. Alignment: 10 left (also justify), 5 centre, 11 right. Indents are whole
// steps (one per BLOCKQUOTE, DD or list level). listCounter is the item's number - 1 for the
// element kinds 12-16 (the value before the reader adds 1).
struct HtmlParaRecord {
    int32_t element = 1;
    int32_t reserved = 0;
    int32_t alignment = 10;
    int32_t leftIndent = 0;
    int32_t rightIndent = 0;
    int32_t wideSpacing = 0;
};
inline constexpr int32_t kAlignLeft = 10;
inline constexpr int32_t kAlignCentre = 5;
inline constexpr int32_t kAlignRight = 11;

// HteGetParaStyle's answer: the record, the paragraph's first position and its list counter.
struct HtmlParaInfo {
    HtmlParaRecord record;
    int32_t start = 0;        // first unit of the paragraph
    int32_t listCounter = 0;  // list items: number - 1
};

// Character flags (HteGetCharStyle, the writer's HteSetCharStyle): fifteen 32-bit flags, 1 = on.
struct HtmlCharStyle {
    int32_t bold = 0, cite = 0, code = 0, dfn = 0, em = 0, italic = 0, kbd = 0, samp = 0,
            strike = 0, strong = 0, superscript = 0, subscript = 0, tt = 0, underline = 0, var = 0;
    bool operator==(const HtmlCharStyle&) const = default;
};

// The character record of table text (HteGetExtractCharAttr): the flags, the HTML size 1-7 (0
// none), the colour 0x00BBGGRR (-1 none) and the FONT FACE list (commas between names; C-heap,
// null when none: the receiver frees it).
struct HtmlCharRecord {
    HtmlCharStyle style;
    int32_t size = 0;
    int32_t colour = -1;
    char16_t* faces = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Solids: embedded elements, by type (HteGetSolidCount, HteGetSolidStartDP, HteGetSolid,
// HteRemoveSolid). HteGetSolid copies the first solid of a type into an HtmlSolidRecord and
// gives the tag-data handle that owns its texts.
inline constexpr int32_t kSolidApplet = 500;
inline constexpr int32_t kSolidAnchor = 400;
inline constexpr int32_t kSolidLineBreak = 504;
inline constexpr int32_t kSolidNote = 506;
inline constexpr int32_t kSolidPlugIn = 507;
inline constexpr int32_t kSolidRule = 508;
inline constexpr int32_t kSolidPicture = 509;
inline constexpr int32_t kSolidMarquee = 512;
inline constexpr int32_t kSolidScript = 515;
inline constexpr int32_t kSolidStyle = 516;
inline constexpr int32_t kSolidKept = 599;

// Words of a solid record. Word 0 is the type; texts are const char16_t* (null when absent).
// Sizes: a value with its unit (1 pixels, 2 percent, 0 not given).
struct HtmlSolidRecord {
    std::array<ModuleWord, 18> words{};
};
namespace solid_word {
inline constexpr int kType = 0;
inline constexpr int kAlignment = 1;  // pictures, controls, rules: the ALIGN code (below)
// 509 picture or movie
inline constexpr int kWidth = 2, kWidthUnit = 3, kHeight = 4, kHeightUnit = 5;
inline constexpr int kPictureSource = 11;  // SRC
inline constexpr int kMovieSource = 14;    // DYNSRC; null for a plain picture
inline constexpr int kMapName = 15;        // USEMAP without '#'
// 400 anchor: NAME
inline constexpr int kAnchorName = 2;
// 506 note: its text
inline constexpr int kNoteText = 1;
// 508 rule: WIDTH and its unit, SIZE, NOSHADE (1), COLOR 0x00RRGGBB (-1 none)
inline constexpr int kRuleWidth = 2, kRuleWidthUnit = 3, kRuleSize = 4, kRuleNoShade = 5, kRuleColour = 6;
// 599 kept element: 1 when it is a field of kind 74 (a kept element of the head), its source
inline constexpr int kKeptHead = 1, kKeptText = 2;
// 515, 516: the element's attributes as source text, then its content
inline constexpr int kScriptAttributes = 1, kScriptContent = 2;
// 500 applet (sizes as 509): CODE, CODEBASE, and the PARAM elements as source text
inline constexpr int kAppletCode = 8, kAppletCodeBase = 9, kAppletParams = 10;
// 507 plug-in (EMBED; sizes as 509): SRC
inline constexpr int kPlugInSource = 8;
// 512 marquee: BEHAVIOR (1 scroll, 2 slide, 3 alternate), DIRECTION (1 left, 2 right), SCROLLAMOUNT,
// SCROLLDELAY, LOOP (-1 infinite), WIDTH/HEIGHT with units, BGCOLOR and the text colour
// 0x00RRGGBB (-1 none), the text
inline constexpr int kMarqueeBehaviour = 2, kMarqueeDirection = 3, kMarqueeAmount = 4, kMarqueeDelay = 5,
                     kMarqueeLoop = 6, kMarqueeWidth = 7, kMarqueeWidthUnit = 8, kMarqueeHeight = 9,
                     kMarqueeHeightUnit = 10, kMarqueeBackColour = 13, kMarqueeForeColour = 14,
                     kMarqueeText = 15;
}  // namespace solid_word

// ALIGN codes of solids: 1 top, 3 middle, 5 centre, 7 bottom, 9 baseline, 10 left, 11 right,
// 0 none.

// ---------------------------------------------------------------------------------------------
// Clickable maps (HteDoesHaveClickableMapData, HteGetClickableMapData; the writer's
// HteSetClickableMapData). The structure belongs to one tag-data handle.
struct HtmlMapAreaEntry {
    int32_t number = 0;              // 1-based
    const char16_t* coords = nullptr;  // numbers separated by commas, in pixels
    const char16_t* link = nullptr;
    int32_t noLink = 0;
    int32_t shape = 0;  // 1 rectangle, 2 circle, 3 polygon, 4 default
    int32_t reserved1 = 0, reserved2 = 0;
    const char16_t* target = nullptr;
};
struct HtmlMapAreaList {
    int32_t count = 0;
    HtmlMapAreaEntry* entries = nullptr;
};
struct HtmlMapElement {
    int32_t code = 511;
    const char16_t* name = nullptr;
    HtmlMapAreaList* areas = nullptr;
    int32_t last = 0;
};
struct HtmlMapData {
    int32_t one = 1, zero = 0, minusOne = -1, code = 511;
    HtmlMapElement* element = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Tables (HteGetTableCount, HteGetTableData) and their layout (Ntb entries). HteGetTableData
// gives the first remaining table of the model: a tag-data handle owning an HtmlTableModel and
// the table's text range [start, end] in the body text. Cell texts are ranges of that text,
// counted from its start (each ends before its paragraph end unit 10; the last cell of the table
// ends the range).
struct HtmlTableCellModel {
    int32_t row = 0, column = 0;  // the cell's first row and column in the grid
    int32_t rowSpan = 1, columnSpan = 1;
    int32_t textStart = 0, textEnd = 0;  // [start, end) in the table's text
    int32_t width = 0, widthUnit = 0;    // WIDTH: pixels (1) or percent (2), 0 not given
    int32_t backColour = -1;             // 0x00BBGGRR, -1 none
    int32_t alignment = 10;              // 5, 10, 11
    int32_t header = 0;                  // TH
};
struct HtmlTableModel {
    int32_t border = 0;  // BORDER width in pixels; 0 no borders
    int32_t borderColour = -1;
    int32_t width = 0, widthUnit = 0;
    int32_t backColour = -1;
    int32_t rows = 0, columns = 0;
    int32_t cellCount = 0;
    const HtmlTableCellModel* cells = nullptr;  // in row order, then column order
};
// NtbGetTableData's 60-byte cell data: fifteen 32-bit fields.
struct HtmlTableCellData {
    int32_t header = 0;
    int32_t textStart = 0, textEnd = 0;  // in the table's text
    int32_t columns = 0;                 // width in character columns
    int32_t unused = 0;
    int32_t backColour = -1;  // COLORREF, -1 none
    int32_t alignment = 10;   // 5 centre, 10 left, 11 right
    std::array<int32_t, 4> borderKind{-1, -1, -1, -1};   // top, bottom, left, right; -1 none
    std::array<int32_t, 4> borderColour{0, 0, 0, 0};
};
static_assert(sizeof(HtmlTableCellData) == 60);

}  // namespace plat::html
