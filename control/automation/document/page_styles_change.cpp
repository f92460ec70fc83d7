// IPageStyles Change: the scratch style's record rebuilt from the settings through the page-grid
// calculator (control/frames/print_param_holder.h), with the fonts of its font object and the
// decorations of its PageDecos, and stored in the style sheet for the scratch's id. The
// scratch's id 0 stands for the document's own page layout, which takes the same settings.

#include <memory>
#include <optional>
#include <string>

#include "control/automation/document/font_setup.h"
#include "control/automation/document/page_grid_arguments.h"
#include "control/automation/document/page_layout_refresh.h"
#include "control/automation/document/page_setup_arguments.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/page_setup_values.h"
#include "control/automation/document/page_style_object.h"
#include "control/automation/document/page_styles_object.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_engine.h"
#include "control/frames/print_param_holder.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"

namespace vlk {
namespace {

// The settings in their interface order.
enum ChangeArgument : uint32_t {
    kStyleNameArg, kPaperNameArg, kTextFlowArg, kColumnTypeArg, kCharCountArg, kLineCountArg,
    kCharPitchArg, kLinePitchArg, kInterUnitArg, kPaperWidthArg, kPaperHeightArg,
    kTopMarginArg, kBottomMarginArg, kLeftMarginArg, kRightMarginArg, kCenterMarginArg,
    kDoublePrintArg, kStartPageArg, kSpreadPrintArg, kJustificationArg, kWordwrapArg,
    kHyphenationArg, kHyphenationMarginArg, kAbhesionArg, kJESpaceArg, kForbiddenModeArg,
    kHangingModeArg, kPackingModeArg, kParenOverlapArg, kBasePositionArg, kTabWidthArg,
    kTabUnitArg, kAutoExpandArg, kBlockColumnGapArg, kBlockColumnLineArg,
    kBlock2CharGapArg, kBlock2CharPitchArg, kBlock2CharCountArg,
    kBlock3CharGapArg, kBlock3CharPitchArg, kBlock3CharCountArg,
};

constexpr PageGridArgumentPositions kGridArguments{
    kPaperWidthArg, kPaperHeightArg, kTextFlowArg,
    kTopMarginArg, kBottomMarginArg, kLeftMarginArg, kRightMarginArg, kCenterMarginArg,
    kCharPitchArg, kLinePitchArg, kCharCountArg, kLineCountArg, kDoublePrintArg,
    kBlock2CharCountArg, kBlock2CharPitchArg, kBlock2CharGapArg,
    kBlock3CharCountArg, kBlock3CharPitchArg, kBlock3CharGapArg,
};

// The line-breaking bytes: kept beside the body format by the document page layout, inside it
// by a page style.
struct LineRuleBytes {
    uint8_t& jeSpace;
    uint8_t& forbiddenMode;
    uint8_t& hangingMode;
    uint8_t& packingMode;
    uint8_t& parenOverlap;
    uint8_t* parenBytes[3];
    uint8_t& parenTail;
};

LineRuleBytes LineRulesOf(CDocPageLayout& layout) {
    return {layout.JESpace, layout.ForbiddenMode, layout.HangingMode, layout.PackingMode, layout.DocFlag4359,
            {&layout.ParenOverlapOff, &layout.DocFlag4879, &layout.DocFlag4880}, layout.DocFlag4882};
}

LineRuleBytes LineRulesOf(CPageLayoutStyle& style) {
    CAreaFormat& body = style.Body;
    return {body.JESpace, body.ForbiddenMode, body.HangingMode, body.PackingMode, body.ParenOverlap,
            {&body.AreaFlags347[0], &body.AreaFlags347[1], &body.AreaFlags347[2]}, body.AreaFlags347[3]};
}

void SetSpreadPrint(CDocPageLayout& layout, uint8_t value) {
    layout.SpreadPrint = value;
    layout.SpreadPrintStyle = value;
}

void SetSpreadPrint(CPageLayoutStyle& style, uint8_t value) { style.SpreadPrint = value; }

void LoadCalculator(CPrintParamHolder& calculator, const CDocPageLayout& layout) { calculator.FromDocPageLayout(layout); }
void LoadCalculator(CPrintParamHolder& calculator, const CPageLayoutStyle& style) { calculator.FromPageStyle(style); }
void ReadCalculator(CPrintParamHolder& calculator, CDocPageLayout& layout) {
    static_cast<void>(calculator.ToDocPageLayout(layout));
}
void ReadCalculator(CPrintParamHolder& calculator, CPageLayoutStyle& style) {
    static_cast<void>(calculator.ToPageStyle(style));
}

// The settings that the calculator does not take, and the fonts.
template <class Record>
void WriteDirectSettings(const CPageSettingArguments& settings, const FontSetupValues& font, Record& record) {
    if (settings.Given(kPaperNameArg)) {
        static_cast<void>(SetPaperByName(record, PageSetupTextArgument(settings.Value(kPaperNameArg))));
    }
    settings.Byte(kStartPageArg, record.StartPage, -1);
    if (settings.Given(kSpreadPrintArg)) SetSpreadPrint(record, HeldToPageSetupByte(settings.Value(kSpreadPrintArg).ToLong()));
    settings.Byte(kJustificationArg, record.Body.LineJustify);
    settings.Byte(kWordwrapArg, record.Body.Wordwrap);
    settings.Byte(kHyphenationArg, record.Body.Hyphenation);
    settings.Length(kHyphenationMarginArg, record.Body.HyphenationMargin);
    settings.Byte(kAbhesionArg, record.Body.Abhesion);
    const LineRuleBytes rules = LineRulesOf(record);
    settings.Byte(kJESpaceArg, rules.jeSpace);
    settings.Byte(kForbiddenModeArg, rules.forbiddenMode);
    settings.Byte(kHangingModeArg, rules.hangingMode);
    settings.Switch(kPackingModeArg, rules.packingMode, kPackingOn);
    if (settings.Given(kParenOverlapArg)) {
        const bool overlap = settings.Value(kParenOverlapArg).ToBool();
        rules.parenOverlap = overlap ? 1 : 0;
        for (uint8_t* paren : rules.parenBytes) *paren = overlap ? 0 : kParenOverlapOffValue;
        rules.parenTail = overlap ? 0 : kParenOverlapOffTail;
    }
    settings.Byte(kBasePositionArg, record.Body.BasePosition);
    settings.Byte(kAutoExpandArg, record.AutoExpand);
    settings.Length(kBlockColumnGapArg, record.ColumnGaps[0]);
    settings.Byte(kBlockColumnLineArg, record.BlockColumnLine);
    WriteFontValues(font, record.Body);
}

// The paper, margins and character grid through the calculator. A spacing whose pitch and unit
// were not given stays as stored: going through a pitch in 0.01 mm would round it.
template <class Record>
void WriteGridSettings(const CPageSettingArguments& settings, Record& record) {
    if (settings.Given(kColumnTypeArg)) record.Body.ColumnType = settings.Value(kColumnTypeArg).ToBool() ? 1 : 0;
    if (settings.Given(kInterUnitArg)) {
        const uint8_t absolute = settings.Value(kInterUnitArg).ToLong() != 0 ? 1 : 0;
        record.Body.CharSpaceMode = absolute;
        record.Body.LineSpaceMode = absolute;
    }
    MarkBlockForms(settings, kGridArguments, record.Block2CharGap, record.Block2CharPitch, record.Block3CharGap,
                   record.Block3CharPitch);
    CPrintParamHolder calculator;
    LoadCalculator(calculator, record);
    const PageGridCharacter character{record.Body.CharSize, record.Body.CharVRatio, record.Body.CharHRatio,
                                      record.Body.ColumnType};
    WriteCalculatorSettings(settings, kGridArguments, character, *calculator.Block());
    static_cast<void>(plat::RecomputePageSetup(*calculator.Block()));
    const bool unitKept = !settings.Given(kInterUnitArg);
    const int32_t charSpace = record.Body.CharSpace;
    const int32_t lineSpace = record.Body.LineSpace;
    ReadCalculator(calculator, record);
    if (unitKept && !settings.Given(kCharPitchArg)) record.Body.CharSpace = charSpace;
    if (unitKept && !settings.Given(kLinePitchArg)) record.Body.LineSpace = lineSpace;
}

template <class Record>
void RebuildRecord(const CPageSettingArguments& settings, const CPageStyleObject& scratch, Record& record) {
    WriteDirectSettings(settings, scratch.Font().Values(), record);
    WriteGridSettings(settings, record);
    // The page-number record stays as it is.
    WritePageDecorations(scratch.Decorations(), record, 1);
}

}  // namespace

void CPageStylesObject::Change(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CLayoutStyleSheet* sheet = Sheet();
    if (sheet == nullptr) {
        result.SetLong(kPageSetupStoreFailed);
        return;
    }
    const CPageSettingArguments settings(args);
    const uint16_t id = scratch_->Id();
    if (id == 0) {
        // The document's own page layout: the style sheet checks the new layout against the
        // pages and refuses one they cannot take.
        auto layout = std::make_unique<CDocPageLayout>();
        if (sheet->GetDocPageLayout(*layout) == 0) {
            result.SetLong(kPageSetupStoreFailed);
            return;
        }
        RebuildRecord(settings, *scratch_, *layout);
        if (sheet->SetDocPageLayout(*layout, 0) == 0) {
            result.SetLong(kPageStyleChangeRefused);
            return;
        }
        RefreshPrinterStatusFlag(control_);
        RelayOutFromCaret(control_);
        static_cast<void>(LoadDocumentLayout(true));
        result.SetLong(0);
        return;
    }
    auto record = std::make_unique<CPageLayoutStyle>();
    CopyPageLayoutStyle(*record, scratch_->Record());
    RebuildRecord(settings, *scratch_, *record);
    const bool existing = !scratch_->Name().empty();
    CALayoutManager* manager = GetLayoutManager(control_);
    if (existing && manager != nullptr && manager->CheckPageStyleChange(id, *record) == 0) {
        result.SetLong(kPageStyleChangeRefused);
        return;
    }
    std::optional<std::u16string> name;
    if (settings.Given(kStyleNameArg)) name = PageSetupTextArgument(settings.Value(kStyleNameArg));
    if (sheet->ModifyPageStyle(id, record.get(), name, 0) == 0) {
        result.SetLong(kPageSetupStoreFailed);
        return;
    }
    scratch_->Load(*record, id, name.value_or(scratch_->Name()));
    if (existing) RelayOutFromCaret(control_);
    result.SetLong(0);
}

}  // namespace vlk
