#pragma once
// The converters' resolver of the effective format of a place in a text: it loads a paragraph's
// attribute block and text-layout style, and answers each character and paragraph attribute
// through the cascade character record, character style, paragraph block, paragraph style,
// document defaults. Without a style sheet only the text's own values and fixed defaults count.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "control/textstore/para_attr_data.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CFontTable;
struct CConvCellRange;
class CLayoutStyleSheet;
class CTextFieldAccess;
class CTextStore;
struct CDocPageLayout;
struct CPageLayoutStyle;
struct CTextLayoutStyle;

class CConvAttrResolver {
public:
    static constexpr int32_t kDefaultCharSize = 353;
    // Script classes of a character: the slot of its font in a font set.
    enum Script : int32_t { kJapanese = 0, kKana = 1, kRoman = 2, kNumeric = 3 };

    CConvAttrResolver(CTextStore& text, CLayoutStyleSheet* styles);

    // Loads the paragraph whose attribute block starts at blockPos; false (nothing loaded) when
    // no sound block starts there.
    [[nodiscard]] bool LoadParagraph(int32_t blockPos);
    // Back to no paragraph: only the styles and defaults count.
    void ClearParagraph();
    // The raw values of the loaded block (reset values without one).
    const CParaAttrData& Paragraph() const { return paragraph_; }

    static Script ScriptOf(char16_t unit);

    // ---- character attributes of a character with its record ----
    // The document font id, -1 when no level names one.
    int16_t Font(const CTextAttrRecord& record, Script script) const;
    int32_t CharSize(const CTextAttrRecord& record) const;
    uint32_t CharColor(const CTextAttrRecord& record) const;  // 0xFFFFFFFF unset
    uint16_t HRatio(const CTextAttrRecord& record) const;     // 0 unset
    uint16_t VRatio(const CTextAttrRecord& record) const;
    uint8_t Underline(const CTextAttrRecord& record) const;   // 0 none
    uint8_t Strike(const CTextAttrRecord& record) const;
    uint8_t CharBorder(const CTextAttrRecord& record) const;
    uint8_t Shading(const CTextAttrRecord& record) const;     // 0 none, 1-100 percent, 101-107 pattern
    // Tri-states: nullopt when no level sets it.
    std::optional<bool> Bold(const CTextAttrRecord& record, Script script) const;
    std::optional<bool> Italic(const CTextAttrRecord& record, Script script) const;

    // ---- paragraph attributes ----
    // The character pitch in 0.01 mm: the text width divided by the characters per line that
    // the paragraph, its style or the document give, else the character size.
    int32_t CharPitch(int32_t charSize) const;
    uint8_t Alignment() const;  // 255 unset
    // The line-spacing kind (255 unset) and value.
    uint8_t LineSpacingKind() const;
    int32_t LineSpacingValue() const;
    // Indents in 0.01 mm (characters multiplied by pitch): left, right, first line (relative
    // to left); false when no level sets them.
    bool Indents(int32_t pitch, int32_t& left, int32_t& right, int32_t& first) const;
    // Space before and after: kind 1 absolute, 0 per mille of the line pitch, 255 unset.
    uint8_t SpaceBefore(int32_t& value) const;
    uint8_t SpaceAfter(int32_t& value) const;

    // ---- the paragraph as an HTML block (conv_attr_resolver_paragraph.cpp) ----
    // The name of the loaded paragraph's text-layout style; empty without one.
    std::u16string_view ParaStyleName() const;
    // The element code that the paragraph's style still stands for, given the code its name
    // names (3-8 H1-H6, 9 ADDRESS, 10 DD, 11 DT): DD and DT as they are; a heading only in
    // bold "ＭＳ ゴシック" at the heading's own size, ADDRESS only in italic "ＭＳ 明朝" (faces
    // and simulations of the document's fonts; none without them); 0 when the style no longer
    // looks like its element or names none.
    int32_t ParaElement(int32_t namedCode, CFontTable* fonts) const;
    // The HTML alignment of the paragraph: 10 left (also justified and distributed), 5 centre,
    // 11 right; 0 when no level sets one.
    int32_t HtmlAlignment() const;
    // The head and end indents in whole steps of 925 (the shift bases, relative values taken
    // times pitch; values below 1 give 0); false when no level sets indents.
    bool IndentSteps(int32_t pitch, int32_t& left, int32_t& right) const;
    // Whether the space before the paragraph exceeds 140 (relative values times charHeight /
    // 1024).
    bool IsWideSpacing(int32_t charHeight) const;

    // ---- page ----
    // The document's page layout; null without a style sheet. In footnote mode its body
    // carries the footnote area's character size, fonts and ratios where that area sets them.
    const CDocPageLayout* PageLayout() const;
    // Footnote text: its document level is the footnote area's character format over the
    // body's; the page geometry stays the document's. Off by default.
    void SetFootnoteMode(bool on);
    bool FootnoteMode() const { return footnoteLayout_ != nullptr; }
    // Selects the page-layout style whose values come before the document's (none for an id
    // that names no style).
    void SetPageStyle(uint16_t id);
    const CPageLayoutStyle* PageStyle() const { return pageStyle_; }
    // A value of the page: the page style's when it sets one, else the document's.
    int32_t PageValue(int32_t CPageLayoutStyle::*styleField, int32_t CDocPageLayout::*documentField,
                      int32_t fallback) const;
    // Vertical writing on the page.
    bool VerticalPage() const;
    // The text width of the page in 0.01 mm.
    int32_t TextWidth() const;

    // ---- columns ----
    // The column setting v: v + 1 columns (0 one column).
    void SetColumns(uint32_t setting);
    int32_t Columns() const { return columns_; }
    // The width of one column in 0.01 mm (at least 1): the text width less the gaps, shared
    // among the columns; the text width without columns.
    int32_t ColumnWidth() const;
    // The characters of one column (at least 1), from the column's width and the pitch of the
    // paragraph's style, the column set-up, the page style or the document.
    int32_t ComputedCharsPerLine() const;
    // The length of a line: the column width with columns, else the text width.
    int32_t LineWidth() const;
    // The characters per line: the paragraph's or its style's count, else the column's, else
    // the line width over the pitch.
    int32_t CharsPerLine(int32_t charSize) const;

    // ---- cells of ruled-line tables ----
    // The format of a cell's ranges: the alignment code (0-4) of the first range with text
    // whose cell marker, paragraph or paragraph style gives one, and the shading colour and
    // percentage (1-100 percent, above 100 a pattern) of the first that gives a shading; the
    // values passed in stay where none does. A range without its block or marker record ends
    // the walk. The paragraph level is cleared afterwards.
    void FormatOfRanges(std::span<const CConvCellRange> ranges, int32_t& alignment, uint32_t& colour,
                        int32_t& percent);
    // An alignment code as the HTML export's alignment: 10 left (codes 0, 3, 4), 5 centre (1),
    // 11 right (2), 0 for any other code.
    static int32_t AlignmentOfCode(int32_t code);

    // ---- questions of the HTML export's runs (conv_attr_resolver_html.cpp) ----
    // The name of the record's character style; false when it has none.
    [[nodiscard]] bool CharStyleName(const CTextAttrRecord& record, std::u16string& name) const;
    // Whether the record's character style still looks like the phrase element it is named
    // after (1 CITE ... 9 VAR): its first font given and the second "same as the first", and
    // the face and simulation the element implies ("ＭＳ 明朝" italic for CITE, DFN, EM; "ＭＳ 明朝"
    // bold for STRONG; "ＭＳ ゴシック" for the others).
    [[nodiscard]] bool CharStyleLooksLike(const CTextAttrRecord& record, int32_t element, CFontTable& fonts) const;
    // A size the character level (record, then character style) gives; 0 none.
    [[nodiscard]] int32_t CharStyleSize(const CTextAttrRecord& record) const;
    // Half-size characters (both ratios 50, no size of their own) placed as superscript or
    // subscript by their position kind and offset.
    [[nodiscard]] bool IsSuperscriptForm(const CTextAttrRecord& record) const;
    [[nodiscard]] bool IsSubscriptForm(const CTextAttrRecord& record) const;
    // Decorations HTML has no form for (edges, outline, reverse, upper line, border, shading,
    // shadow, emphasis marks): of a character, and of the loaded paragraph.
    [[nodiscard]] bool HasCharDecoration(const CTextAttrRecord& record) const;
    [[nodiscard]] bool HasParaDecoration() const;
    // The character colour that the record, its character style, the paragraph or its style
    // sets; 0xFFFFFFFF none (the document's default colour does not count).
    [[nodiscard]] uint32_t SetCharColor(const CTextAttrRecord& record) const;
    // The width of the tab or space field (kinds 9 and 21) at pos of text (the bound text or a
    // copy of part of it) in 0.01 mm and in characters, the relative form scaled to the
    // reference width; none when no field of those kinds starts there.
    struct LineFieldWidth {
        int32_t Length = 0;
        int32_t Characters = 0;
    };
    [[nodiscard]] std::optional<LineFieldWidth> LineFieldLength(CTextFieldAccess& fields, int32_t pos,
                                                                int32_t reference) const;
    // The horizontal rule that the tab or space field at pos stands for when it is drawn as a
    // line with nothing but fields of kinds 21 and 73, the pair fields 65 and 66 and end marks
    // after it up to the next break: its alignment (10 left, 5 centre, 11 right), width in
    // percent of the reference width (100 in the full-width form, which also takes the line
    // styles 0 and 200 as 1), size and colour 0xRRGGBB.
    struct LineRule {
        int32_t Alignment = 10;
        int32_t Width = 100;
        int32_t Size = 1;
        int32_t Colour = 0;
    };
    [[nodiscard]] std::optional<LineRule> LineFieldRule(CTextFieldAccess& fields, int32_t pos, int32_t reference,
                                                        bool fullWidth) const;
    // The rule thickness of a line style.
    [[nodiscard]] static int32_t RuleSizeOfStyle(int32_t style);

private:
    const CTextLayoutStyle* CharStyle(const CTextAttrRecord& record) const;
    // A character value past the record's own: the first one set of the record's character
    // style, the paragraph and the paragraph's style; `fallback` when none sets it.
    template <class Value>
    Value Inherited(const CTextAttrRecord& record, Value CTextLayoutStyle::*styleField, Value styleUnset,
                    Value CParaAttrData::*paraField, Value paraUnset, Value fallback) const;
    const CTextLayoutStyle* ParaStyle() const { return paraStyle_; }
    // Half characters per line that the paragraph or its style set; 0 none.
    int64_t ParagraphHalfCharacters() const;
    // The gap between two of the columns in 0.01 mm.
    int32_t ColumnGap() const;
    // The character width of the page's text: its size times its width ratio.
    int32_t PageCharWidth() const;

    CTextStore& text_;
    CLayoutStyleSheet* styles_;
    CParaAttrData paragraph_{};
    const CTextLayoutStyle* paraStyle_ = nullptr;
    const CPageLayoutStyle* pageStyle_ = nullptr;
    std::shared_ptr<const CDocPageLayout> footnoteLayout_;  // footnote mode only
    int32_t columns_ = 1;
};

}  // namespace vlk
