#pragma once
// The context through which the other subsystems read one text area: made for an area
// descriptor by the document model's factory, opened on its area, and asked for the area's
// geometry and resolved attributes. The base binds the references, keeps the page-layout style
// in force, the imposed paragraph style and the column set-up, and resolves through the levels
// of area_levels.h; the kinds add their own margins and area record.

#include <cstdint>
#include <memory>
#include <array>
#include <optional>
#include <utility>

#include "control/areas/area_geometry.h"
#include "control/areas/area_levels.h"
#include "control/areas/line_spacing.h"
#include "control/areas/page_style_of_page.h"
#include "control/areas/paragraph_cascade.h"
#include "control/areas/char_format_chain.h"
#include "control/areas/char_position.h"
#include "control/areas/field_walk_state.h"
#include "control/areas/outline_view_filter.h"
#include "control/textstore/char_attr_getters.h"
#include "control/textstore/area_descriptor.h"
#include "control/textstore/area_object.h"

namespace vlk {

class CFontTable;
class CLayoutStyleSheet;
class CTextFieldAccess;
class CTextStore;
class ITextDocument;
struct Code32Header;
struct TextMark;
struct CParaAttrData;
struct ParagraphTrial;


class CTextAreaContext : public CAreaObject {
public:
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kMaxColumnGaps = 9;

    CTextAreaContext(ITextDocument& model, const AreaDescriptor& area);
    ~CTextAreaContext() override;

    // Binds the context to its area's text store, the style sheet and the font table and puts
    // the style sheet's document page layout in force; 0 when any of them cannot be found.
    [[nodiscard]] virtual int32_t Open();
    // Back to the state right after the base's Open: no page style, no impositions, one
    // column; the references and a replaced document page layout stay.
    virtual void ResetState();

    // Puts the page-layout style id in force (0 or -1: none). An id the style sheet does not
    // know leaves no page style in force: the document page layout answers instead. Returns 1.
    virtual int32_t SetPageStyle(int32_t id);
    // Imposes a page-style record (the caller keeps it alive) until ResetState.
    virtual void SetPageStyleRecord(const CPageLayoutStyle& record);
    // Replaces the document page layout in force (the caller keeps it alive).
    virtual void SetDocPageLayout(const CDocPageLayout& record);
    // The paragraph style becomes the given record (the caller keeps it alive) until
    // ResetState.
    void ImposeParagraphStyle(const CTextLayoutStyle& style);
    // Paragraphs load as the trial would leave them (the caller keeps it alive) until
    // ResetState; the loaded paragraph is loaded again.
    void TryParagraphChange(const ParagraphTrial& trial);
    // Whether the trial in force concerns the loaded paragraph (a style trial only paragraphs
    // of its style); true without a trial.
    bool TrialTouchesParagraph() const;
    // Makes the paragraph that governs text position pos current: its attribute data and the
    // paragraph style that the data names (an imposed style wins; an id the style sheet does
    // not know leaves none). -1 unloads; 0 for other negative positions or when the data
    // cannot be allocated, else 1.
    [[nodiscard]] int32_t LoadParagraph(int32_t pos);
    int32_t GetParagraphPosition() const { return paraPosition_; }
    int32_t GetParaStyleId() const { return paraStyleId_; }
    // n + 1 columns, n in 0-9: 0 for n outside it (state unchanged), 1 otherwise.
    [[nodiscard]] int32_t SetColumnGapCount(int32_t n);

    // The levels the cascade walks, as they stand.
    AreaLevels Levels() const;
    // The same without the paragraph and character levels (the page-level answers).
    AreaLevels PageLevels() const;

    // Geometry of the area.
    virtual PageMargins GetMargins() const;
    int32_t GetPageSplitMode() const;
    virtual int32_t IsVertical() const;
    AreaSize GetPaperSize() const;
    PageFrame GetPageFrame() const;
    // Stores the line length from the current page set-up and returns it.
    int32_t CalcLineLength();
    int32_t GetLineLength() const { return lineLength_; }
    // The line length that line building uses, as the layout sets it for the box lines go into.
    void SetLineLength(int32_t length) { lineLength_ = length; }
    AreaSize GetTextAreaSize() const;
    const ColumnMetrics& GetColumnMetrics() const { return columns_; }
    int32_t GetColumnGapCount() const { return columnGapCount_; }

    // Pitch and spacing of the loaded paragraph.
    int32_t GetPitchMode() const;
    int32_t GetCharsPerLine() const;
    int32_t GetCharSize() const;
    int32_t GetCharWidth() const;
    SpacingPair GetCharSpace() const;
    int32_t GetHalfPitch() const;
    // The grid a character of the loaded paragraph is laid into.
    CharGrid GetCharGrid() const;
    // The space to leave after a character of the given shape (area_geometry.h).
    int32_t GetCharAdvanceGap(const CharShape& shape) const;
    // Changes whenever the paragraph, its format or the area geometry may have changed: answers
    // read from the paragraph level stay valid while it stays the same.
    uint32_t GetParagraphGeneration() const { return chain_.ParaGeneration(); }
    // The paragraph's tab stops, and the first stop after x (1/100 mm): relative stops and a
    // relative default width count in half pitches.
    TabStops GetTabStops() const;
    int32_t NextTabStop(int32_t x) const;
    // The same at page level.
    int32_t GetPageCharWidth() const;
    SpacingPair GetPageCharSpace() const;
    int32_t GetPageHalfPitch() const;
    // Gap and pitch of the two- and three-column set-up (k 0 or 1); 0x7FFFFFFF unset.
    int32_t GetBlockCharGap(int32_t k) const;
    int32_t GetBlockCharPitch(int32_t k) const;

    // Paragraph attributes of the loaded paragraph, each through the levels of the area with
    // the level it came from (paragraph_cascade.h). A mode pair gives {mode, value}: the mode
    // non-zero for an absolute value (1/100 mm), 0 for one relative to the character grid.
    Resolved<IndentSet> GetIndentSet() const;
    Resolved<SpacingPair> GetIndentHeadShiftBase() const;
    Resolved<SpacingPair> GetIndentEndShiftBase() const;
    Resolved<SpacingPair> GetIndentHead() const;
    Resolved<SpacingPair> GetIndentEnd() const;
    // The four indents {head shift base, end shift base, head, end} into the outputs, and the
    // mode; when the document page layout answers with an unset mode the outputs stay as they
    // are.
    int32_t GetIndents(int32_t& headShiftBase, int32_t& endShiftBase, int32_t& head, int32_t& end) const;
    // GetIndents with its result also stored through result.
    int32_t GetIndentsInto(int32_t& result, int32_t& headShiftBase, int32_t& endShiftBase, int32_t& head,
                           int32_t& end) const;
    // The alignment as the area shows it.
    Resolved<int32_t> GetAlignment() const;
    Resolved<int32_t> GetLineJustify() const;
    // With the character levels in front of the paragraph's.
    Resolved<int32_t> GetAreaFlag240() const;
    Resolved<int32_t> GetAreaValue320() const { return ResolveParaAttrHere(ParaAttr::AreaValue320); }
    Resolved<int32_t> GetAreaValue324() const { return ResolveParaAttrHere(ParaAttr::AreaValue324); }
    Resolved<int32_t> GetAbhesion() const { return ResolveParaAttrHere(ParaAttr::Abhesion); }
    Resolved<int32_t> GetHyphenation() const { return ResolveParaAttrHere(ParaAttr::Hyphenation); }
    Resolved<int32_t> GetWordwrap() const { return ResolveParaAttrHere(ParaAttr::Wordwrap); }
    Resolved<int32_t> GetHyphenationMargin() const { return ResolveParaAttrHere(ParaAttr::HyphenationMargin); }
    Resolved<int32_t> GetForbiddenMode() const { return ResolveParaAttrHere(ParaAttr::ForbiddenMode); }
    // 0 where the area leaves punctuation no room to hang.
    Resolved<int32_t> GetHangingMode() const;
    Resolved<int32_t> GetPackingMode() const { return ResolveParaAttrHere(ParaAttr::PackingMode); }
    Resolved<int32_t> GetParenOverlapOff() const { return ResolveParaAttrHere(ParaAttr::ParenOverlapOff); }
    Resolved<int32_t> GetAreaFlag348() const { return ResolveParaAttrHere(ParaAttr::AreaFlag348); }
    Resolved<int32_t> GetAreaFlag349() const { return ResolveParaAttrHere(ParaAttr::AreaFlag349); }
    // A layout box's format takes no part in this flag.
    Resolved<int32_t> GetAreaFlag350() const;
    Resolved<int32_t> GetAreaFlag351() const { return ResolveParaAttrHere(ParaAttr::AreaFlag351); }
    Resolved<SpacingPair> GetParaTopSpace() const { return ResolveParaSpace(Levels(), ParaSpaceSide::Top); }
    Resolved<SpacingPair> GetParaBottomSpace() const { return ResolveParaSpace(Levels(), ParaSpaceSide::Bottom); }
    // The same in 1/100 mm (relative ones in 1/1024 of the character size, rounded).
    int32_t GetParaTopSpaceLength() const;
    int32_t GetParaBottomSpaceLength() const;
    // The pitch mode with the level that decided it.
    Resolved<int32_t> ResolvePitchModeHere() const;

    // Switches of the paragraph alone (0 when neither the data nor the style sets them).
    int32_t GetChainedLine() const;
    int32_t GetCommentLine() const;
    // The paragraph style's content-line byte (0 without a style), and the paragraph's: the
    // data's value unless unset, else the style's unless unset, else 0.
    int32_t GetStyleContentLine() const;
    int32_t GetContentLine() const;
    // The page style's AutoExpand unless unset, else the document's; an area's own first.
    int32_t GetAutoExpand() const;

    // Tab stops and indent stops. The tab count of the paragraph: the data's when its tab
    // switch is set, else the style's when its TabPosMode is set, else 0.
    int32_t GetTabCount() const;
    // The default tab width through width; returns the unit (non-zero: 1/100 mm).
    int32_t GetTabWidth(int32_t& width) const;
    // The paragraph's tab stops into stops; the mode (1 absolute) through result and returned.
    int32_t GetTabStopsInto(int32_t& result, TabStops& stops) const;
    // The tab stops that the paragraph data or its style give: 1 with their mode through
    // result; 0 with result -1 and no stops when neither gives any.
    int32_t GetParaTabStops(int32_t& result, TabStops& stops) const;
    // The document page layout's body tab stops: the mode when it has any, else 0 (no stops).
    int32_t GetDocTabStops(TabStops& stops) const;
    // The document page layout's indent stops (at most 32): the position mode, or 0 with no
    // stops when the mode is unset.
    int32_t GetIndentStops(IndentStops& stops) const;
    // The same with all 32 positions whatever the count, and the mode even when unset.
    int32_t GetIndentStopTable(IndentStops& stops) const;
    // The indent-stop width through width (untouched when the unit is unset); returns the unit.
    int32_t GetIndentStopWidth(int32_t& width) const;
    // An indent, tab width or indent-stop width in 1/100 mm: a relative one x the half pitch.
    // The widths first put the page-layout style of page in force.
    int32_t GetIndentInPitch(IndentKind which) const;
    int32_t GetTabWidthInPitch(int32_t page);
    int32_t GetIndentStopWidthInPitch(int32_t page);

    // Line gap, spacing and pitch of the loaded paragraph. The line gap: the paragraph's own,
    // else the area's, else the page level's.
    SpacingPair RefreshLineGap() const;
    // The line gap's value through value; 1 when it is absolute.
    int32_t GetLineGap(int32_t& value) const;
    // The line gap in 1/100 mm.
    int32_t GetLineGapAbsolute() const;
    // The line spacing {type, value} and line space {mode, value}: the paragraph's own; when
    // neither sets a type, character height + line gap (type kept).
    LineSpacing GetLineSpacing() const;
    LineSpacing GetLineSpace() const;
    // The line spacing as a line pitch against the page line pitch.
    int32_t GetLinePitchLength() const;
    // The area's own gap when it gives one, else the page level's.
    SpacingPair GetLineGapFallback() const;
    // Characters per line within one column; relative character step within a column.
    int32_t GetCharsPerColumnLine() const { return columns_.CharsPerLine; }
    SpacingPair GetColumnCharStep() const;
    // The column gap of the current column set-up.
    int32_t GetColumnGap() const;
    // The characters that the line takes: the column's count when the paragraph gives no pitch
    // mode, width / half pitch in pitch mode, else the characters per line.
    int32_t GetLineFitChars() const;
    // The length of the line's whole characters and the rest of the available length (1 in
    // pitch mode).
    LineFit GetLineLengthAndPitch() const;
    // The same question of the area level: the column width and 1, the line length and 1 in
    // pitch mode, else half pitch x characters per line and the rest.
    LineFit GetLineFitSplit() const;
    // The space that the area's own character leaves in its cell (of a half cell when half).
    int32_t GetCellSpace(bool half) const;

    // Page-level values: the page style in force, else the document page layout; the area's
    // own record first for the size, ratios, fonts and alignment.
    int32_t GetPageCharSize() const;
    int32_t GetPageCharHRatio() const;  // per mille
    int32_t GetPageCharVRatio() const;  // per mille
    int32_t GetPageCharHeight() const;
    int32_t GetPagePitchMode() const;
    int32_t GetPageCharsPerLine() const;
    // Lines per page; a set-up in count mode that gives none has them derived from its line
    // space (remembered by the context).
    int32_t GetPageLineCount() const;
    // Font id of slot n (0-3) of the page level: -2 and -3 name slots 0 and 2, -1 none.
    int32_t GetPageFont(int32_t slot) const;
    int32_t GetPageAlignment() const;
    int32_t GetPageUnderLine() const;
    int32_t GetPagePattern() const;
    // Spaces before and after a paragraph at page level, in 1/100 mm.
    int32_t GetPageParaTopSpace() const;
    int32_t GetPageParaBottomSpace() const;
    void GetPageParaSpaces(int32_t& top, int32_t& bottom) const;
    // The page-level line gap of the page style (when its body gives a column type) or the
    // document page layout; in count mode the gap that spreads the lines over the text.
    SpacingPair GetPageLineGap() const;
    SpacingPair RefreshPageLineGap() const { return GetLineGapFallback(); }
    int32_t GetPageLineGapLength() const;
    // Pitch mode: page character height + page line gap; count mode: the text's extent across
    // its lines (its width in vertical writing) / lines per page.
    int32_t GetPageLinePitch() const;
    AreaSize CalcPageTextSize() const { return GetTextAreaSize(); }
    // {page half pitch, page character height + page line gap}.
    std::array<int32_t, 2> GetPagePitchPair() const;
    // Stores the line length of the text area (its height for vertical writing), then the
    // page pitch pair.
    std::array<int32_t, 2> RefreshLineLengthAndPitchPair();

    // Document-level values, from the document page layout alone.
    virtual int32_t GetDocCharSize() const;
    virtual int32_t GetDocCharHRatio() const;  // per mille
    virtual int32_t GetDocCharVRatio() const;  // per mille
    virtual int32_t GetDocPitchMode() const;
    virtual int32_t GetDocCharsPerLine() const;
    int32_t GetDocLineCount() const;
    virtual SpacingPair GetDocCharSpace() const;
    SpacingPair GetDocLineGap() const;
    SpacingPair RefreshDocLineGap() const { return GetDocLineGap(); }
    virtual int32_t GetDocParaTopSpace() const;
    virtual int32_t GetDocParaBottomSpace() const;
    void GetDocParaSpaces(int32_t& top, int32_t& bottom) const;
    int32_t GetDocHalfPitch() const;
    // The same from the document page layout alone.
    int32_t GetDocLinePitch() const;
    AreaSize CalcDocTextSize() const;
    // The whole-character part of the line and the rest under the document grid.
    LineFit GetLineFit() const;
    // How many characters of the document grid fit the line (line_spacing.h, CharsFitting).
    int32_t GetCharsFitting() const;

    // Page set-up reads: the page style in force unless its field is unset, else the document's.
    int32_t GetPaperKind() const;
    int32_t GetSpreadPrint() const;
    int32_t GetStartPage() const;
    int32_t GetPageFlag48() const;
    int32_t GetBlockValue3852() const;
    int32_t GetBlockValue3848() const;
    int32_t GetBlockColumnLine() const;
    // Puts the page-layout style in force that the page-layout manager gives page; none while
    // there is no manager. Returns 1.
    int32_t UsePageStyleOfPage(int32_t page);
    // Whether the loaded paragraph carries the anchor key of this area (anchored text only).
    virtual int32_t IsAnchorBitSet() const { return 0; }
    // 1 while the document's summary shows its abstract display (body text only), else 0.
    virtual int32_t IsSummaryStatusSet() const { return 0; }

    // ---- The current character ----
    // Paragraph-state flags, SelectPosition's answer.
    static constexpr uint32_t kPageStylePresent = 0x1;
    static constexpr uint32_t kAreaRecordPresent = 0x2;
    static constexpr uint32_t kParaStylePresent = 0x4;
    static constexpr uint32_t kParaDataPresent = 0x8;
    static constexpr uint32_t kCharStylePresent = 0x10;
    static constexpr uint32_t kCharNotBlank = 0x20;
    static constexpr uint32_t kRunRecordApplies = 0x40;
    static constexpr uint32_t kFieldRecordsApply = 0x80;
    // Layout flags of the character level.
    static constexpr uint32_t kPlainCharsFlag = 1u << 27;  // records and fields give no style
    static constexpr uint32_t kHyperlinkFlag = 1u << 29;   // inside a hyperlink field

    // Makes the element at pos current, following the fields between the old and the new
    // position; a negative or the same position changes nothing. Returns the flags.
    uint32_t SelectPosition(int32_t pos);
    uint32_t GetParaStateFlags() const;
    int32_t GetCurrentPosition() const { return currentPos_; }
    char16_t GetCurrentCode() const { return currentCode_; }
    const CTextAttrRecord& GetCurrentRecord() const { return currentRecord_; }
    // The character style the record or the innermost field names; 0xFFFF and null for none.
    int32_t GetCharStyleId() const { return charStyleId_; }
    const CTextLayoutStyle* GetCharStyle() const { return charStyle_; }
    // In-text item queries through the element block (code 0: read the unit at pos).
    int32_t ReadItemTypeAt(int32_t pos);
    int32_t GetItemTypeAt(int32_t pos, int32_t code);
    int32_t GetItemLengthAt(int32_t pos, int32_t code);
    int32_t GetItemLengthEndingAt(int32_t pos, int32_t code);
    // After the area's text changed: forget the current element and what was read around it.
    void InvalidateElementCaches();
    // Enters up to depth fields that enclose pos and selects pos; 0 for a negative pos, else 1.
    int32_t SetFieldNesting(int32_t pos, int32_t depth);
    int32_t GetFieldDepth() const { return charPosition_.Nesting().Depth(); }
    int32_t GetInnermostFieldKind() const { return charPosition_.Nesting().InnermostKind(); }
    // The area's field accessor, made on first use; null when it cannot be bound.
    CTextFieldAccess* GetFieldAccess() { return charPosition_.GetFieldAccess(); }
    // The record of the element at pos lies over the character level until the next call; 1
    // when it applies (not blank).
    int32_t ImposeRunRecordAt(int32_t pos);

    // ---- Field helpers of the layout's walk ----
    // The field state of the walk through nested fields, with its two stacks.
    CFieldWalkState& FieldWalk() { return fieldWalk_; }
    const CFieldWalkState& FieldWalk() const { return fieldWalk_; }
    // The area's base character size scaled by its horizontal ratio (per mille).
    int32_t GetCharSizeByField12() const;
    // The width of the field item of fixed width at pos: -1 when its flag word lacks bit 8;
    // else unit 5, in tenths of a character size unless flag bit 0x10 makes it absolute. The
    // size is half the scaled size when the character 5 units after pos has closeness 2 or 3,
    // else the current character size. 0 (width unchanged) when no field item starts at pos.
    [[nodiscard]] int32_t GetFieldItemWidth(int32_t pos, int32_t& width);
    // The four header values of the code-32 item at pos; 0 when none starts there.
    [[nodiscard]] int32_t ReadCode32ItemHeader(int32_t pos, Code32Header& header);
    // The kind of the innermost field whose code runs past pos; 0xFFFF when none does or the
    // area has no field access.
    uint16_t GetEnclosingFieldKind(int32_t pos);
    // Updates the result of the next computed field (class bit 0x80) from pos (after the field
    // header at pos unless headerGiven) up to end (lowered by 1 when positive), with value as
    // its page: pos moves to the field, result takes the update's answer and changed 1 when
    // the result changed. The document's modified bits stay as they were. 0 (both outputs 0)
    // when no such field lies there.
    [[nodiscard]] int32_t UpdateFieldAt(int32_t& pos, int32_t end, int32_t value, int32_t headerGiven, int32_t& changed,
                                        int32_t& result);

    // The character-format and effects chains, each level cached until its source changes.
    const CCharFormat& GetCharFormat() const;
    const CCharFormat& GetParaCharFormat() const;
    const CCharFormat& GetStyleCharFormat() const;
    const CCharFormat& GetPageCharFormat() const;
    const CCharFormat& GetDocCharFormat() const;
    const CCharEffects& GetCharEffects() const;
    const CCharEffects& GetParaCharEffects() const;
    const CCharEffects& GetStyleCharEffects() const;
    const CCharEffects& GetPageCharEffects() const;
    const CCharEffects& GetDocCharEffects() const;
    uint32_t GetCacheValidity() const { return chain_.Validity(); }
    // The character level with the current character's own record over it.
    CCharFormat GetCharFormatAt() const;
    // The short format of the current character; 1 when it has neither its own record nor
    // enclosing fields.
    int32_t GetCharFormat32(CShortCharFormat& out) const;
    CShortCharFormat GetPageCharFormat32() const;
    CDecorations GetDecorations() const;
    CDecorations GetParaDecorations() const;
    CCharLayout GetCharLayout() const;
    CCharLayout GetParaCharLayout() const;
    CCharLayout GetParaCharSizeLayout() const;
    // The head of the paragraph-level format with its fonts resolved for their switches.
    void ResolveCharFormat(CShortCharFormat& format, int16_t (&ids)[CCharFormat::kSlotCount]) const;
    int32_t GetCharHRatio() const;
    int32_t GetCharHeight() const;
    int32_t GetCharLevelSize() const { return GetCharFormat().CharSize; }

    // Fonts. code -1: the current character (its code through outCode).
    int16_t GetFontForChar(int32_t code, char16_t& outCode) const;
    int16_t GetFontId(int32_t slot) const;
    int16_t GetCharFontIdAt() const;
    int16_t GetParaFontForCode(char16_t code) const;
    // The font slot (0-3) a code takes in the loaded paragraph.
    int32_t GetCharClass(char16_t code) const { return ClassOf(code); }
    // The document's roman font, or its Japanese one when the roman names it; 1 for its own.
    int32_t GetDocRomanFont(int16_t& id) const;

    // Decorations of the paragraph level (paragraph data, then its style); all 0 while the
    // character format carries no decoration.
    int32_t GetPattern() const;
    int32_t GetUpperLine() const;
    int32_t GetStrikeThrough() const;
    int32_t GetUnderLine() const;
    int32_t GetCharBorder() const;
    int32_t GetPatternNumber() const;
    int32_t GetPatternDensity() const;
    int32_t HasPattern() const;
    int32_t GetReverse() const;
    int32_t GetAsideDot() const;
    int32_t GetDecoColor() const;
    // Effects of the paragraph level.
    int32_t GetParaCharColor() const { return GetParaCharEffects().CharColor; }
    int32_t GetParaShadow() const { return GetParaCharEffects().Shadow; }
    int32_t GetParaShadowColor() const { return GetParaCharEffects().ShadowColor; }
    int32_t GetParaOpenFaceEdge() const { return GetParaCharEffects().OpenFaceEdge; }
    int32_t GetParaOpenFacePattern() const { return GetParaCharEffects().OpenFacePattern; }
    // The same fields of the page level.
    int32_t GetPageCharColor() const { return GetPageCharEffects().CharColor; }
    int32_t GetPageShadow() const { return GetPageCharEffects().Shadow; }
    int32_t GetPageShadowColor() const { return GetPageCharEffects().ShadowColor; }
    int32_t GetPageOpenFaceEdge() const { return GetPageCharEffects().OpenFaceEdge; }
    int32_t GetPageOpenFacePattern() const { return GetPageCharEffects().OpenFacePattern; }
    void GetParaShadowPair(int32_t& kind, int32_t& color) const;

    // Attributes of one character (code: a break code answers 0): its own record, its
    // character style, the enclosing fields innermost first, then the character level.
    int32_t GetUnderLine(char16_t code) const;
    int32_t GetUpperLine(char16_t code) const;
    int32_t GetStrikeThrough(char16_t code) const;
    int32_t GetCharBorder(char16_t code) const;
    int32_t GetReverse(char16_t code) const;
    int32_t GetAsideDot(char16_t code) const;
    int32_t GetDecoColor(char16_t code) const;
    int32_t GetCloseness() const;
    // Attributes of the current character: its own record, else the character level.
    uint32_t GetCharColor() const;
    int32_t GetShadow() const;
    int32_t GetShadowColor() const;
    int32_t GetOpenFaceEdge() const;
    int32_t GetOpenFacePattern() const;
    int32_t GetCharVRatio() const;
    int32_t GetRotateAngle() const;
    int32_t GetBasePosition() const;
    // The base shift; returns 1 when it is absolute.
    int32_t GetBaseShift(int32_t& value) const;
    int32_t GetAdjustment() const;
    int32_t GetCloseSpacing() const;
    int32_t GetProhibitDivide() const;
    int32_t GetRunCharHRatio() const;
    int32_t GetRunCharSize() const;
    void GetShadowPair(int32_t& kind, int32_t& color) const;
    // The character spacing of the record, the character style or the fields, else the
    // paragraph's.
    SpacingPair GetCharSpaceAt() const;
    // The mark (1-3) of the element at pos; 0 for none or a blank record.
    int32_t GetElementMark(int32_t pos);
    // The space to leave after the current character (half: a half-width cell).
    int32_t GetCharGapAt(int32_t half) const;

    // Shading of a code-48 item of a caller's list (each entry the position right after its
    // item): info {pattern number, density, decoration colour, value 1, value 2}, differ 1 when
    // the two values differ. 0 when the entry, its record or the accessor is missing.
    [[nodiscard]] int32_t GetItemShading(std::span<const int32_t> itemEnds, int32_t index, int32_t (&info)[5],
                                         int32_t& differ);
    // The document's current mark; 0 without a mark table.
    [[nodiscard]] int32_t GetCurrentMark(TextMark& mark) const;
    int32_t IsHeadForbiddenChar(char16_t code) const;
    int32_t IsTailForbiddenChar(char16_t code) const;
    // The text-valued key of the block that governs pos.
    [[nodiscard]] int32_t SetParaTextAt(int32_t pos, const char16_t* units, const CTextAttrRecord* records, int32_t n,
                                        int32_t& delta);
    [[nodiscard]] int32_t GetParaTextAt(int32_t pos, char16_t* units, CTextAttrRecord* records, int32_t max);
    int32_t GetRankLevel() const;
    // 1 when the current paragraph is a comment line (its own switch, else its style's).
    int32_t CommentLineHere() const;
    int32_t IsCountGivenAt(int32_t pos) const;
    int32_t GetParaStyleIdAt(int32_t pos) const;
    // Decides whether the outline view shows the loaded paragraph (layout flags 25, 26, 28);
    // view null: no view settings, every paragraph shown.
    void ComputeParagraphVisibility(IOutlineViewFilter* view);
    static constexpr uint32_t kParaVisibleFlag = 1u << 25;
    static constexpr uint32_t kVisibilityComputedFlag = 1u << 26;
    static constexpr uint32_t kOutsideRangesFlag = 1u << 28;
    // The layout flags of the paragraph's visibility (the three above).
    uint32_t GetVisibilityFlags() const {
        return layoutFlags_ & (kParaVisibleFlag | kVisibilityComputedFlag | kOutsideRangesFlag);
    }
    void ClearChangedFlag() { layoutFlags_ &= ~kChangedFlag; }

    const AreaDescriptor& GetAreaDescriptor() const { return area_; }
    CTextStore* GetTextStore() const { return store_; }
    CLayoutStyleSheet* GetStyleSheet() const { return styleSheet_; }
    CFontTable* GetFontTable() const { return fontTable_; }
    const CPageLayoutStyle* GetPageStyleInForce() const { return pageStyle_; }
    int32_t GetPageStyleId() const { return pageStyleId_; }
    const CDocPageLayout* GetDocPageLayoutInForce() const { return docLayout_; }

    // The parity of the page being laid out: 1 a right-hand page, 0 a left-hand page. The
    // layout sets it for each page; the sub-area kinds make it 1 again at Open and ResetState.
    void SetPageParity(int32_t parity) { pageParity_ = parity; }
    int32_t GetPageParity() const { return pageParity_; }

    // The size of a frame's box; none for the areas that are not boxes.
    virtual AreaSize GetBoxSize() const { return {}; }
    // The layout flags masked to pitch mode and changed.
    virtual int32_t GetLayoutFlags() const { return static_cast<int32_t>(layoutFlags_ & kReportedLayoutFlags); }

protected:
    static constexpr uint32_t kPitchModeFlag = 0x20;
    static constexpr uint32_t kChangedFlag = 0x40;
    static constexpr uint32_t kReportedLayoutFlags = kPitchModeFlag | kChangedFlag;

    // The character spacing of the page style's set-up (the document's when the page style leaves
    // it), for characters of the given width.
    SpacingPair PageSetUpCharSpace(int32_t charWidth) const;

    // The area's own answers between the paragraph and the page level; a context without an
    // area record has none.
    virtual std::optional<int32_t> GetAreaPitchMode() const { return std::nullopt; }
    virtual std::optional<int32_t> GetAreaCharsPerLine() const { return std::nullopt; }
    virtual std::optional<SpacingPair> GetAreaCharSpace() const { return std::nullopt; }
    virtual std::optional<SpacingPair> GetAreaLineGap() const { return std::nullopt; }
    virtual std::optional<int32_t> GetAreaAutoExpand() const { return std::nullopt; }
    // The alignment as the area shows it (decoration areas mirror it on facing pages).
    virtual int32_t MirrorAlignment(int32_t alignment) const { return alignment; }
    // Whether punctuation may hang into the margin at a line's end (a box without that margin
    // has no room for it).
    virtual bool AllowsHanging() const { return true; }

    // The document the area belongs to.
    const ITextDocument& GetTextDocument() const { return model_; }
    // The area's own format record (sub-area kinds); null for the body.
    void SetAreaRecord(const CAreaFormat* record) { areaRecord_ = record; }

private:
    ColumnPitchRule ColumnRule(bool blockGapUsed) const;
    // Line length, then the column metrics, from the current set-up.
    void RefreshGeometry();

    ITextDocument& model_;
    AreaDescriptor area_;
    CTextStore* store_ = nullptr;
    CLayoutStyleSheet* styleSheet_ = nullptr;
    CFontTable* fontTable_ = nullptr;
    const CDocPageLayout* docLayout_ = nullptr;
    const CPageLayoutStyle* pageStyle_ = nullptr;
    int32_t pageStyleId_ = kNone;
    const CAreaFormat* areaRecord_ = nullptr;
    std::unique_ptr<CParaAttrData> paraData_;  // allocated on first use and kept
    bool paraDataPresent_ = false;
    int32_t paraPosition_ = kNone;
    const CTextLayoutStyle* paraStyle_ = nullptr;
    int32_t paraStyleId_ = kNone;
    const CTextLayoutStyle* imposedParaStyle_ = nullptr;
    const ParagraphTrial* paragraphTrial_ = nullptr;
    bool pageStyleImposed_ = false;
    int32_t columnGapCount_ = 0;
    int32_t lineLength_ = 0;
    ColumnMetrics columns_;
    mutable uint32_t layoutFlags_ = 0;
    // Paragraph and page caches
    // A line count derived for a set-up in count mode that gives none, with the record it
    // belongs to; the record itself is not written.
    struct DerivedLineCount {
        const void* Record = nullptr;
        int32_t Count = 0;
    };
    Resolved<int32_t> ResolveParaAttrHere(ParaAttr attr) const { return ResolveParaAttr(Levels(), attr); }
    // The page levels with the area's record, for the page-level size, ratios, fonts and
    // alignment.
    AreaLevels AreaPageLevels() const;
    // The page frame of the document page layout alone.
    PageFrame DocPageFrame() const;
    // The column gap of gap count n and whether it is the two- or three-column set-up's.
    std::pair<int32_t, bool> ColumnGapOf(int32_t n) const;
    // The line gap of a set-up body in pitch or count mode, deriving a missing line count.
    template <typename Body>
    SpacingPair SetUpLineGap(const Body& body, int32_t lineCount, const void* record, const PageFrame& frame,
                             int32_t charHeight, DerivedLineCount& derived) const;
    // A stored line count, or the one derived for its record when it is 0 or unset.
    int32_t LineCountOf(int32_t stored, const void* record) const;
    mutable DerivedLineCount derivedPageLines_;
    mutable DerivedLineCount derivedDocLines_;
    // Page parity
    int32_t pageParity_ = 1;
    // Character state
    static constexpr int32_t kNoCharStyleId = 0xFFFF;
    static constexpr int32_t kStyleIdNamingNone = 0xA000;  // a record's style id that names no style
    CharChainSources ChainSources() const;
    const CCharFormat& ChainFormat(CCharFormatChain::Level level) const;
    const CCharEffects& ChainEffects(CCharFormatChain::Level level) const;
    void ResetCharState();
    void InvalidateCharLevel() { chain_.Invalidate(CCharFormatChain::BitsFrom(CCharFormatChain::Level::kChar)); }
    void SyncHyperlinkFlag();
    void UpdateCharStyle();
    bool IsBreakCode(char16_t code) const;
    bool HasOwnRecord() const { return charNotBlank_; }
    int32_t ResolveStyledAttr(ECharAttr attr, char16_t code, int32_t chainValue) const;
    int32_t OwnOr(ECharAttr attr, int32_t chainValue) const;
    int32_t ParaDecorationSlot(int32_t CDecorations::*slot) const;
    int16_t FontVariant(int16_t id, uint8_t bold, uint8_t italic) const;
    int32_t ClassOf(char16_t code) const;
    // The spacing the record, the character style or an enclosing field gives the character;
    // ownOrStyle tells whether the record or the style gave it.
    std::optional<SpacingPair> CharLevelSpace(bool& ownOrStyle) const;
    int32_t ContentLineHere() const;

    CCharPosition charPosition_{model_, area_};
    CFieldWalkState fieldWalk_;
    int32_t currentPos_ = kNone;
    char16_t currentCode_ = 0;
    CTextAttrRecord currentRecord_ = CTextAttrRecord::Blank();
    bool charNotBlank_ = false;
    const CTextLayoutStyle* charStyle_ = nullptr;
    int32_t charStyleId_ = kNoCharStyleId;
    CTextAttrRecord runRecord_ = CTextAttrRecord::Blank();
    bool runRecordApplies_ = false;
    mutable CCharFormatChain chain_;
    mutable const CAreaFormat* chainAreaRecord_ = nullptr;  // the area record the chain was built with
};

}  // namespace vlk
