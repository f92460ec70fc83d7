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
#include "control/automation/document/page_grid_arguments.h"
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

namespace vlk {
namespace {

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

// Where the calculator's settings stand among the arguments.
constexpr PageGridArgumentPositions kGridArguments{
    kPaperWidthArg, kPaperHeightArg, kTextFlowArg,
    kTopMarginArg, kBottomMarginArg, kLeftMarginArg, kRightMarginArg, kCenterMarginArg,
    kCharPitchArg, kLinePitchArg, kCharCountArg, kLineCountArg, kDoubleLeafArg,
    kBlock2CharCountArg, kBlock2CharPitchArg, kBlock2ColumnGapArg,
    kBlock3CharCountArg, kBlock3CharPitchArg, kBlock3ColumnGapArg,
};

using StyleArguments = CPageSettingArguments;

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
    MarkBlockForms(style, kGridArguments, layout.Block2CharGap, layout.Block2CharPitch, layout.Block3CharGap,
                   layout.Block3CharPitch);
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
    const PageGridCharacter character{target->Body.CharSize, target->Body.CharVRatio, target->Body.CharHRatio,
                                      target->Body.ColumnType};
    WriteCalculatorSettings(style, kGridArguments, character, *calculator.Block());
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
    // A list entry's page-number text is not touched.
    if (style.Given(kPageNumberDecorationArg) && !IsListEntry()) {
        std::u16string text = PageSetupTextArgument(style.Value(kPageNumberDecorationArg));
        if (PageNumberText(*target) != text) pageNumberText = std::move(text);
    }

    CDocumentModel* model = GetDocumentModel(control_);
    const CDocPageLayout* current = WorkingCopy();
    const CDocTextStores* stores = LayoutStores();
    const bool same = current != nullptr && model != nullptr && model->GetFontTable() != nullptr && stores != nullptr &&
                      EqualDocPageLayout(*target, *current, *model->GetFontTable(), *stores);
    held_ = false;
    if (same && !pageNumberText) return;
    *record_ = *target;
    rebuilt_ = true;
    rebuiltPageNumberText_ = std::move(pageNumberText);
    result.SetBool(1);
}

}  // namespace vlk
