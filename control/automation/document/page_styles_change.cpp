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
enum StyleChangeSetting : uint32_t {
    // The values are argument indexes counted from 0: kStyleNameSetting is 0,
    // kStyleCharPitchSetting is 6 and kStyleBlock3CharCountSetting is 40. A name added or moved in
    // the middle shifts those after it, and settings.Given and settings.Value would then read the
    // wrong argument.
    kStyleNameSetting, kStylePaperNameSetting, kStyleTextFlowSetting, kStyleColumnTypeSetting, kStyleCharCountSetting, kStyleLineCountSetting,
    kStyleCharPitchSetting, kStyleLinePitchSetting, kStyleInterUnitSetting, kStylePaperWidthSetting, kStylePaperHeightSetting,
    kStyleTopMarginSetting, kStyleBottomMarginSetting, kStyleLeftMarginSetting, kStyleRightMarginSetting, kStyleCenterMarginSetting,
    kStyleDoublePrintSetting, kStyleStartPageSetting, kStyleSpreadPrintSetting, kStyleJustificationSetting, kStyleWordwrapSetting,
    kStyleHyphenationSetting, kStyleHyphenationMarginSetting, kStyleAbhesionSetting, kStyleJESpaceSetting, kStyleForbiddenModeSetting,
    kStyleHangingModeSetting, kStylePackingModeSetting, kStyleParenOverlapSetting, kStyleBasePositionSetting, kStyleTabWidthSetting,
    kStyleTabUnitSetting, kStyleAutoExpandSetting, kStyleBlockColumnGapSetting, kStyleBlockColumnLineSetting,
    kStyleBlock2CharGapSetting, kStyleBlock2CharPitchSetting, kStyleBlock2CharCountSetting,
    kStyleBlock3CharGapSetting, kStyleBlock3CharPitchSetting, kStyleBlock3CharCountSetting,
};

// The order here follows the members of PageGridArgumentPositions, not the interface. For blocks 2
// and 3 the count comes first here, while the enum starts with the gap, so the two lists cannot be
// copied from one another.
constexpr PageGridArgumentPositions kStyleGridSettings{
    kStylePaperWidthSetting, kStylePaperHeightSetting, kStyleTextFlowSetting,
    kStyleTopMarginSetting, kStyleBottomMarginSetting, kStyleLeftMarginSetting, kStyleRightMarginSetting, kStyleCenterMarginSetting,
    kStyleCharPitchSetting, kStyleLinePitchSetting, kStyleCharCountSetting, kStyleLineCountSetting, kStyleDoublePrintSetting,
    kStyleBlock2CharCountSetting, kStyleBlock2CharPitchSetting, kStyleBlock2CharGapSetting,
    kStyleBlock3CharCountSetting, kStyleBlock3CharPitchSetting, kStyleBlock3CharGapSetting,
};

// The line-breaking bytes: kept beside the body format by the document page layout, inside it
// by a page style.
struct LineRuleBytes {
    // The members refer straight into the record, so a write through them changes it at once, and
    // the struct must not outlive the record it was made from.
    uint8_t& jeSpace;
    uint8_t& forbiddenMode;
    uint8_t& hangingMode;
    uint8_t& packingMode;
    uint8_t& parenOverlap;
    // Pointers, because an array cannot hold references. These three bytes and parenTail run
    // opposite to parenOverlap: they are 0 while the overlap is on.
    uint8_t* parenBytes[3];
    uint8_t& parenTail;
};

LineRuleBytes LineRulesOf(CDocPageLayout& layout) {
    return {layout.JESpace, layout.ForbiddenMode, layout.HangingMode, layout.PackingMode, layout.DocFlag4359,
            {&layout.ParenOverlapOff, &layout.DocFlag4879, &layout.DocFlag4880}, layout.DocFlag4882};
}

// The style keeps the three bytes and the tail side by side in AreaFlags347, indexes 0 to 2 and
// then 3; the document layout has a separate field for each.
LineRuleBytes LineRulesOf(CPageLayoutStyle& style) {
    CAreaFormat& body = style.Body;
    return {body.JESpace, body.ForbiddenMode, body.HangingMode, body.PackingMode, body.ParenOverlap,
            {&body.AreaFlags347[0], &body.AreaFlags347[1], &body.AreaFlags347[2]}, body.AreaFlags347[3]};
}

// The document layout holds the value in two fields that are written together; a page style has
// one. The overloads let the shared template write either record.
void SetSpreadPrint(CDocPageLayout& layout, uint8_t value) {
    layout.SpreadPrint = value;
    layout.SpreadPrintStyle = value;
}

void SetSpreadPrint(CPageLayoutStyle& style, uint8_t value) { style.SpreadPrint = value; }

// The record's type picks the overload at compile time, so that WriteGridSettings is written once
// for both kinds of record.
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
void WriteStyleDirectSettings(const CPageSettingArguments& settings, const FontSetupValues& font, Record& record) {
    // The paper name comes before the grid step, so the calculator loads a record that already has
    // this paper, and a width or height given in the same call is applied after it. The result is
    // dropped: a name that cannot be applied does not stop the Change.
    if (settings.Given(kStylePaperNameSetting)) {
        static_cast<void>(SetPaperByName(record, PageSetupTextArgument(settings.Value(kStylePaperNameSetting))));
    }
    settings.Byte(kStyleStartPageSetting, record.StartPage, -1);
    if (settings.Given(kStyleSpreadPrintSetting)) SetSpreadPrint(record, HeldToPageSetupByte(settings.Value(kStyleSpreadPrintSetting).ToLong()));
    settings.Byte(kStyleJustificationSetting, record.Body.LineJustify);
    settings.Byte(kStyleWordwrapSetting, record.Body.Wordwrap);
    settings.Byte(kStyleHyphenationSetting, record.Body.Hyphenation);
    settings.Length(kStyleHyphenationMarginSetting, record.Body.HyphenationMargin);
    settings.Byte(kStyleAbhesionSetting, record.Body.Abhesion);
    // The const covers the references, not the bytes behind them, so the calls below still write
    // into the record.
    const LineRuleBytes rules = LineRulesOf(record);
    settings.Byte(kStyleJESpaceSetting, rules.jeSpace);
    settings.Byte(kStyleForbiddenModeSetting, rules.forbiddenMode);
    settings.Byte(kStyleHangingModeSetting, rules.hangingMode);
    settings.Switch(kStylePackingModeSetting, rules.packingMode, kPackingOn);
    // Five bytes have to agree. Overlap on stores 1 in parenOverlap and 0 in the other four;
    // overlap off stores 0 there, kParenOverlapOffValue in the three paren bytes and
    // kParenOverlapOffTail in the tail. Not given, all five stay as they were.
    if (settings.Given(kStyleParenOverlapSetting)) {
        const bool overlap = settings.Value(kStyleParenOverlapSetting).ToBool();
        rules.parenOverlap = overlap ? 1 : 0;
        for (uint8_t* paren : rules.parenBytes) *paren = overlap ? 0 : kParenOverlapOffValue;
        rules.parenTail = overlap ? 0 : kParenOverlapOffTail;
    }
    settings.Byte(kStyleBasePositionSetting, record.Body.BasePosition);
    settings.Byte(kStyleAutoExpandSetting, record.AutoExpand);
    settings.Length(kStyleBlockColumnGapSetting, record.ColumnGaps[0]);
    settings.Byte(kStyleBlockColumnLineSetting, record.BlockColumnLine);
    // The fonts go in before WriteGridSettings, which reads the character size and ratios back
    // from the body for its grid arithmetic.
    WriteFontValues(font, record.Body);
}

// The paper, margins and character grid through the calculator. A spacing whose pitch and unit
// were not given stays as stored: going through a pitch in 0.01 mm would round it.
template <class Record>
void WriteGridSettings(const CPageSettingArguments& settings, Record& record) {
    // The column type and the spacing modes are set before the calculator is loaded, because it
    // takes its starting values from the record.
    if (settings.Given(kStyleColumnTypeSetting)) record.Body.ColumnType = settings.Value(kStyleColumnTypeSetting).ToBool() ? 1 : 0;
    // One setting drives both directions, and any nonzero number counts as 1: an argument of -1
    // stores 1 in both modes.
    if (settings.Given(kStyleInterUnitSetting)) {
        const uint8_t absolute = settings.Value(kStyleInterUnitSetting).ToLong() != 0 ? 1 : 0;
        record.Body.CharSpaceMode = absolute;
        record.Body.LineSpaceMode = absolute;
    }
    // This takes the block gaps and pitches of the record itself, so it has to run before
    // LoadCalculator copies the record.
    MarkBlockForms(settings, kStyleGridSettings, record.Block2CharGap, record.Block2CharPitch, record.Block3CharGap,
                   record.Block3CharPitch);
    CPrintParamHolder calculator;
    LoadCalculator(calculator, record);
    const PageGridCharacter character{record.Body.CharSize, record.Body.CharVRatio, record.Body.CharHRatio,
                                      record.Body.ColumnType};
    // The given settings are laid over the values loaded from the record, then the block is
    // recomputed, then read back. Reading back before the recompute would miss what follows from
    // the new settings.
    WriteCalculatorSettings(settings, kStyleGridSettings, character, *calculator.Block());
    static_cast<void>(plat::RecomputePageSetup(*calculator.Block()));
    const bool unitKept = !settings.Given(kStyleInterUnitSetting);
    // Both spacings are saved here because ReadCalculator overwrites them. With only a character
    // pitch given, CharSpace comes from the calculator and LineSpace is put back. With the unit
    // given, neither is put back, since a number stored under the old mode would be read under the
    // new one.
    const int32_t charSpace = record.Body.CharSpace;
    const int32_t lineSpace = record.Body.LineSpace;
    ReadCalculator(calculator, record);
    if (unitKept && !settings.Given(kStyleCharPitchSetting)) record.Body.CharSpace = charSpace;
    if (unitKept && !settings.Given(kStyleLinePitchSetting)) record.Body.LineSpace = lineSpace;
}

// The direct settings must come first: the grid step works from the paper, fonts and body values
// they leave in the record.
template <class Record>
void RebuildRecord(const CPageSettingArguments& settings, const CPageStyleObject& scratch, Record& record) {
    WriteStyleDirectSettings(settings, scratch.Font().Values(), record);
    WriteGridSettings(settings, record);
    // The page-number record stays as it is.
    WritePageDecorations(scratch.Decorations(), record, 1);
}

}  // namespace

// Works on copies and touches the scratch after the sheet has accepted the change, so a refused or
// failed call leaves the scratch as it was and the caller can try again with other settings.
void CPageStylesObject::Change(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    CLayoutStyleSheet* sheet = Sheet();
    if (sheet == nullptr) {
        result.SetLong(kPageSetupStoreFailed);
        return;
    }
    const CPageSettingArguments settings(args);
    const uint16_t id = scratch_->Id();
    // This branch belongs to the document's collection. In the system file's collection an id of 0
    // goes on to ModifyPageStyle like any other id.
    if (id == 0 && system_ == nullptr) {
        // The document's own page layout: the style sheet checks the new layout against the
        // pages and refuses one they cannot take.
        auto layout = std::make_unique<CDocPageLayout>();
        // The base is the layout as the sheet holds it now, not the scratch's record; what comes
        // from the scratch here is its fonts and decorations.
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
        // The scratch is read again from the stored layout, with its name and id kept. The change
        // is already in the sheet, so a failed read does not alter the result.
        static_cast<void>(LoadDocumentLayout(true));
        result.SetLong(0);
        return;
    }
    // The scratch shows the record with the document's fonts; the sheet keeps its own.
    auto shown = std::make_unique<CPageLayoutStyle>();
    CopyPageLayoutStyle(*shown, scratch_->Record());
    RebuildRecord(settings, *scratch_, *shown);
    // Two records are needed because the fonts differ: shown keeps the document's fonts for the
    // scratch, record gets those of the sheet. In the document's collection ToSheetFonts changes
    // nothing and both stay alike.
    auto record = std::make_unique<CPageLayoutStyle>();
    CopyPageLayoutStyle(*record, *shown);
    ToSheetFonts(*record);
    // Add leaves the scratch with an empty name, so a Change right after it skips both the layout
    // check and the new layout of the pages.
    const bool existing = !scratch_->Name().empty();
    // The system file's styles are on no page.
    CALayoutManager* manager = system_ == nullptr ? GetLayoutManager(control_) : nullptr;
    // The check comes before ModifyPageStyle, so that a refusal leaves the sheet unchanged.
    if (existing && manager != nullptr && manager->CheckPageStyleChange(id, *record) == 0) {
        result.SetLong(kPageStyleChangeRefused);
        return;
    }
    // An absent name and an empty one differ: without the setting the sheet receives no name at
    // all, while a given empty text is passed on as a name.
    std::optional<std::u16string> name;
    if (settings.Given(kStyleNameSetting)) name = PageSetupTextArgument(settings.Value(kStyleNameSetting));
    if (sheet->ModifyPageStyle(id, record.get(), name, 0) == 0) {
        result.SetLong(kPageSetupStoreFailed);
        return;
    }
    // The scratch takes the record with the document's fonts, not the one handed to the sheet.
    // Without a given name it keeps its old one.
    scratch_->Load(*shown, id, name.value_or(scratch_->Name()));
    if (existing && manager != nullptr) RelayOutFromCaret(control_);
    result.SetLong(0);
}

}  // namespace vlk
