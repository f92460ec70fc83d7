// __SetDocumentStyle: the whole page layout rebuilt from its settings. A fresh copy of the stored
// layout goes through the page-grid calculator (control/frames/print_param_holder.h) with the
// paper, margins, pitches and counts given, and takes the settings that bypass it, the fonts of
// the font objects and the decorations of __PageDecos; the result replaces the working copy for
// Reflect to apply.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "control/automation/document/font_setup.h"
#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setup_object.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frames/print_param_holder.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_table.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/print/page_setup_block.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

using plat::PageSetupPosition;

// The settings in their interface order.
enum DocumentStyleArgument : uint32_t {
    kPaperNameArg, kPaperWidthArg, kPaperHeightArg, kCharSizeArg, kTextFlowArg,
    kTopMarginArg, kBottomMarginArg, kLeftMarginArg, kRightMarginArg, kCenterMarginArg,
    kCharPitchArg, kLinePitchArg, kCharCountArg, kLineCountArg,
    kJustificationArg, kWordwrapArg, kHyphnationArg, kAbhesionArg, kJESpaceArg,
    kForbiddenModeArg, kHangingModeArg, kPackingModeArg, kDoubleLeafArg, kSpreadPrintArg,
    kStartPageBothSideArg, kFootNoteArg, kFootNoteMarginArg, kFootNotePositionArg, kFootNoteNumberArg,
    kHeadForbiddenCharArg, kTailForbiddenCharArg, kIndentColumnArg, kBasePositionArg,
    kHyphnationMarginArg, kParenOverlapArg, kPrintNetArg, kBlockColumnGapArg, kBlockColumnLineArg,
    kBlock2CharCountArg, kBlock2CharPitchArg, kBlock2ColumnGapArg,
    kBlock3CharCountArg, kBlock3CharPitchArg, kBlock3ColumnGapArg,
    kPageNumberDecorationArg, kColumnTypeArg, kStartPageNumberArg, kAutoExpandArg,
    kMarginUnitArg, kInterCharUnitArg, kCharSizeUnitArg, kHalfParenFontArg,
};

// The inter-character unit that makes both spacings relative.
constexpr uint8_t kRelativeInterCharUnit = 4;

// The arguments as layout values; one not given leaves its target as it is.
class StyleArguments {
public:
    explicit StyleArguments(kelto::CMacroArgs& args) : args_(args) {}

    bool Given(uint32_t index) const {
        return index < args_.GetCount() && !kelto::IsEmptyValue(*args_.GetItem(index));
    }
    const kelto::CMacroValue& Value(uint32_t index) const { return *args_.GetItem(index); }

    template <class Field>
    void Byte(uint32_t index, Field& target, int32_t shift = 0) const {
        if (Given(index)) target = HeldToPageSetupByte(Value(index).ToLong() + shift);
    }
    void Switch(uint32_t index, uint8_t& target, uint8_t on = 1) const {
        if (Given(index)) target = Value(index).ToBool() ? on : 0;
    }
    void Length(uint32_t index, int32_t& target) const {
        if (Given(index)) target = MillimetresToHundredths(Value(index).ToDouble());
    }
    void Number(uint32_t index, int32_t& target) const {
        if (Given(index)) target = Value(index).ToLong();
    }
    // Into a value of the calculator.
    void BlockLength(uint32_t index, plat::PageSetupBlock& block, PageSetupPosition position) const {
        if (Given(index)) plat::SetPageSetupValue(plat::PageSetupValueAt(block, position), MillimetresToHundredths(Value(index).ToDouble()));
    }
    void BlockNumber(uint32_t index, plat::PageSetupBlock& block, PageSetupPosition position, int32_t shift = 0) const {
        if (Given(index)) {
            plat::SetPageSetupValue(plat::PageSetupValueAt(block, position), plat::SaturateInt32(int64_t{Value(index).ToLong()} + shift));
        }
    }

private:
    kelto::CMacroArgs& args_;
};

int32_t ScaledByRatio(int32_t size, int32_t ratioTenths) {
    return plat::SaturateInt32(int64_t{size} * (ratioTenths / 10) / 100);
}

bool SizeSet(const FontSetupValues& font) { return font.size != kFontSizeNotSet; }
bool RatiosSet(const FontSetupValues& font) {
    return font.verticalRatio != kFontRatioNotSet && font.horizontalRatio != kFontRatioNotSet;
}

// A font object's settings into an area format: ids, size, ratios in per cent.
template <class Format>
void WriteFontValues(const FontSetupValues& font, Format& format) {
    for (size_t slot = 0; slot < kFontSlotCount; ++slot) format.FontIds[slot] = font.ids[slot];
    if (SizeSet(font)) format.CharSize = font.size;
    if (RatiosSet(font)) {
        format.CharVRatio = static_cast<uint16_t>(std::clamp(font.verticalRatio / 10, 0, 0xFFFF));
        format.CharHRatio = static_cast<uint16_t>(std::clamp(font.horizontalRatio / 10, 0, 0xFFFF));
    }
}

// A block form (2 or 3 columns) is asked for by its character pitch: the layout marks the form
// as set (its values then come back from the calculator), or, for a pitch of 0, as absent.
void MarkBlockForm(const StyleArguments& style, uint32_t pitchArg, int32_t& layoutGap, int32_t& layoutPitch) {
    if (!style.Given(pitchArg)) return;
    if (MillimetresToHundredths(style.Value(pitchArg).ToDouble()) != 0) {
        layoutPitch = 0;
        if (layoutGap == kNoBlocks) layoutGap = 0;
        return;
    }
    layoutGap = kNoBlocks;
    layoutPitch = kNoBlocks;
}

// The calculator's block form takes the pitch, count and gap of a form asked for.
void ApplyBlockForm(const StyleArguments& style, int32_t columns, uint32_t countArg, uint32_t pitchArg, uint32_t gapArg,
                    plat::PageSetupBlock& block) {
    if (!style.Given(pitchArg)) return;
    const int32_t pitch = MillimetresToHundredths(style.Value(pitchArg).ToDouble());
    if (pitch == 0 || !plat::SelectPageSetupColumns(block, columns)) return;
    plat::PageSetupColumnForm& form = plat::SelectedColumnForm(block);
    plat::SetPageSetupValue(form.unit, pitch);
    if (style.Given(countArg)) plat::SetPageSetupValue(form.count, style.Value(countArg).ToLong());
    if (style.Given(gapArg)) plat::SetPageSetupValue(form.gap, MillimetresToHundredths(style.Value(gapArg).ToDouble()));
}

// What decides how the calculator's results are read back into the layout: the character (from
// the body's font object), the grid mode, whether the spacings are absolute (every inter-character
// unit but the relative one), and which block forms the layout has.
void PrepareReadBack(const StyleArguments& style, const FontSetupValues& body, CDocPageLayout& layout) {
    WriteFontValues(body, layout.Body);
    if (style.Given(kColumnTypeArg)) layout.Body.ColumnType = style.Value(kColumnTypeArg).ToBool() ? 1 : 0;
    style.Byte(kInterCharUnitArg, layout.InterCharUnit);
    const uint8_t absolute = layout.InterCharUnit != kRelativeInterCharUnit ? 1 : 0;
    layout.Body.CharSpaceMode = absolute;
    layout.Body.LineSpaceMode = absolute;
    MarkBlockForm(style, kBlock2CharPitchArg, layout.Block2CharGap, layout.Block2CharPitch);
    MarkBlockForm(style, kBlock3CharPitchArg, layout.Block3CharGap, layout.Block3CharPitch);
}

// The calculator, loaded from the layout, takes the settings given: paper, character height and
// width, text flow, margins, pitches, counts, split, grid mode and the block forms.
void WriteCalculatorSettings(const StyleArguments& style, const CDocPageLayout& layout, plat::PageSetupBlock& block) {
    style.BlockLength(kPaperWidthArg, block, PageSetupPosition::PaperWidth);
    style.BlockLength(kPaperHeightArg, block, PageSetupPosition::PaperHeight);
    const int32_t size = layout.Body.CharSize;
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, PageSetupPosition::CharSizeScaled),
                            ScaledByRatio(size, int32_t{layout.Body.CharVRatio} * 10));
    plat::SetPageSetupValue(plat::PageSetupValueAt(block, PageSetupPosition::CharWidthScaled),
                            ScaledByRatio(size, int32_t{layout.Body.CharHRatio} * 10));
    style.BlockNumber(kTextFlowArg, block, PageSetupPosition::VerticalWriting, -1);
    style.BlockLength(kTopMarginArg, block, PageSetupPosition::TopMargin);
    style.BlockLength(kBottomMarginArg, block, PageSetupPosition::BottomMargin);
    style.BlockLength(kLeftMarginArg, block, PageSetupPosition::LeftMargin);
    style.BlockLength(kRightMarginArg, block, PageSetupPosition::RightMargin);
    style.BlockLength(kCenterMarginArg, block, PageSetupPosition::SplitGap);
    style.BlockLength(kCharPitchArg, block, PageSetupPosition::CharPitch);
    style.BlockLength(kLinePitchArg, block, PageSetupPosition::LinePitch);
    style.BlockNumber(kCharCountArg, block, PageSetupPosition::CharsPerLine);
    style.BlockNumber(kLineCountArg, block, PageSetupPosition::LinesPerPage);
    style.BlockNumber(kDoubleLeafArg, block, PageSetupPosition::SplitMode);
    plat::SetPageSetupGridFlag(block, layout.Body.ColumnType == 1 ? 1 : 0);
    ApplyBlockForm(style, 2, kBlock2CharCountArg, kBlock2CharPitchArg, kBlock2ColumnGapArg, block);
    ApplyBlockForm(style, 3, kBlock3CharCountArg, kBlock3CharPitchArg, kBlock3ColumnGapArg, block);
}

// The settings that the calculator does not take.
void WriteDirectSettings(const StyleArguments& style, CDocPageLayout& layout) {
    style.Length(kBlockColumnGapArg, layout.ColumnGaps[0]);
    style.Byte(kBlockColumnLineArg, layout.BlockColumnLine);
    style.Byte(kJustificationArg, layout.Body.LineJustify);
    style.Byte(kWordwrapArg, layout.Body.Wordwrap);
    style.Byte(kHyphnationArg, layout.Body.Hyphenation);
    style.Byte(kAbhesionArg, layout.Body.Abhesion);
    style.Byte(kJESpaceArg, layout.JESpace);
    style.Byte(kForbiddenModeArg, layout.ForbiddenMode);
    style.Byte(kHangingModeArg, layout.HangingMode);
    style.Byte(kAutoExpandArg, layout.AutoExpand);
    style.Switch(kPackingModeArg, layout.PackingMode, kPackingOn);
    style.Byte(kSpreadPrintArg, layout.SpreadPrint);
    style.Byte(kSpreadPrintArg, layout.SpreadPrintStyle);
    if (style.Given(kParenOverlapArg)) {
        const bool overlap = style.Value(kParenOverlapArg).ToBool();
        layout.DocFlag4359 = overlap ? 1 : 0;
        const uint8_t parenBytes = overlap ? 0 : kParenOverlapOffValue;
        layout.ParenOverlapOff = parenBytes;
        layout.DocFlag4879 = parenBytes;
        layout.DocFlag4880 = parenBytes;
        layout.DocFlag4882 = overlap ? 0 : kParenOverlapOffTail;
    }
    style.Byte(kPrintNetArg, layout.PrintNet, -1);
    style.Byte(kFootNoteArg, layout.FootNote);
    style.Byte(kFootNotePositionArg, layout.FootNotePosition, -1);
    style.Byte(kFootNoteNumberArg, layout.FootNoteNumber, -1);
    style.Length(kFootNoteMarginArg, layout.FootNoteMargin);
    style.Byte(kStartPageBothSideArg, layout.StartPage, -1);
    if (style.Given(kIndentColumnArg)) {
        layout.Body.AreaValues28[0] = style.Value(kIndentColumnArg).ToLong();
        layout.Body.AreaValues28[2] = layout.Body.AreaValues28[0];
    }
    if (style.Given(kHalfParenFontArg)) {
        const int32_t half = style.Value(kHalfParenFontArg).ToLong();
        if (half == 1 || half == 2) layout.DocFlag4881 = static_cast<uint8_t>(half - 1);
    }
    if (style.Given(kHeadForbiddenCharArg)) {
        SetForbiddenChars(layout.HeadForbiddenChars, PageSetupTextArgument(style.Value(kHeadForbiddenCharArg)));
    }
    if (style.Given(kTailForbiddenCharArg)) {
        SetForbiddenChars(layout.TailForbiddenChars, PageSetupTextArgument(style.Value(kTailForbiddenCharArg)));
    }
    style.Byte(kMarginUnitArg, layout.MarginUnit);
    style.Byte(kCharSizeUnitArg, layout.CharSizeUnit);
    style.Byte(kBasePositionArg, layout.Body.BasePosition);
    style.Length(kHyphnationMarginArg, layout.Body.HyphenationMargin);
    style.Number(kStartPageNumberArg, layout.StartPageNumber);
}

}  // namespace

void CPageSetupObject::SetDocumentStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetBool(0);
    auto target = std::make_unique<CDocPageLayout>();
    if (!LoadFreshCopy(*target)) return;
    // Font objects and decorations not filled yet stand for the stored layout.
    if (!fontsFilled_) FillFontObjects(*target);
    if (decos_ == nullptr) DecosObject().SetValues(PageDecorationsOf(*target));
    const StyleArguments style(args);

    if (style.Given(kPaperNameArg)) static_cast<void>(SetPaperByName(*target, PageSetupTextArgument(style.Value(kPaperNameArg))));

    const uint8_t storedCharSpaceMode = target->Body.CharSpaceMode;
    const uint8_t storedLineSpaceMode = target->Body.LineSpaceMode;
    PrepareReadBack(style, FontObject(FontPart::kBody).Values(), *target);
    CPrintParamHolder calculator;
    calculator.FromDocPageLayout(*target);
    WriteCalculatorSettings(style, *target, *calculator.Block());
    static_cast<void>(plat::RecomputePageSetup(*calculator.Block()));
    // A spacing whose pitch was not given stays as stored: going through a pitch in 0.01 mm
    // would round it.
    const bool modesKept =
        target->Body.CharSpaceMode == storedCharSpaceMode && target->Body.LineSpaceMode == storedLineSpaceMode;
    const int32_t charSpace = target->Body.CharSpace;
    const int32_t lineSpace = target->Body.LineSpace;
    static_cast<void>(calculator.ToDocPageLayout(*target));
    if (modesKept && !style.Given(kCharPitchArg)) target->Body.CharSpace = charSpace;
    if (modesKept && !style.Given(kLinePitchArg)) target->Body.LineSpace = lineSpace;

    WriteDirectSettings(style, *target);
    WriteFontValues(FontObject(FontPart::kFootnote).Values(), target->FootnoteArea);
    WriteFontValues(FontObject(FontPart::kPageNumber).Values(), target->HeaderFooter[CHeaderFooterRecord::kPageNumberArea].Format);
    WritePageDecorations(DecosObject().Values(), *target);

    // The page-number text: changed only when it differs from the stored one.
    std::optional<std::u16string> pageNumberText;
    if (style.Given(kPageNumberDecorationArg)) {
        std::u16string text = PageSetupTextArgument(style.Value(kPageNumberDecorationArg));
        if (PageNumberText(*target) != text) pageNumberText = std::move(text);
    }

    CDocumentModel* model = GetDocumentModel(control_);
    const CDocPageLayout* current = WorkingCopy();
    const bool same = current != nullptr && model != nullptr && model->GetFontTable() != nullptr &&
                      model->GetTextStores() != nullptr &&
                      EqualDocPageLayout(*target, *current, *model->GetFontTable(), *model->GetTextStores());
    held_ = false;
    if (same && !pageNumberText) return;
    *record_ = *target;
    rebuilt_ = true;
    rebuiltPageNumberText_ = std::move(pageNumberText);
    result.SetBool(1);
}

}  // namespace vlk
