// The footnote format object (see footnote_format.h).

#include "control/automation/formats/footnote_format.h"

#include <string>
#include <vector>

#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/link_format_support.h"
#include "control/editing/name_record.h"
#include "control/links/footnote_manager.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The values of the two standard footnote styles: character ratios and base shift, the area's
// own values kept.
constexpr uint16_t kFootnoteCharRatio = 50;
constexpr int16_t kFootnoteBaseShift = -50;

// The comparison is exact, and either name is accepted for either place, so the mark in the text
// may be given the area's style.
bool IsStandardFootnoteName(std::u16string_view name) {
    return name == CLayoutStyleSheet::kFootnoteStyleNames[0] || name == CLayoutStyleSheet::kFootnoteStyleNames[1];
}

}  // namespace

// The lookup is repeated at each call and the pointer is not kept. It is null when the control has
// no text document, so each caller tests it first. Because the settings are requested with
// kMakeSettings, even a plain read can create them.
CFootnoteManager* CFootnoteFormat::Settings() {
    ITextDocument* document = link_format::TextDocumentOf(live_.Get());
    return document != nullptr ? document->GetFootnoteSettings(link_format::kMakeSettings) : nullptr;
}

void CFootnoteFormat::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CFootnoteFormat::GetParent(CMacroArgs&, CMacroValue& result) { link_format::SetControlParent(live_.Get(), result); }

void CFootnoteFormat::GetFormat(CMacroArgs&, CMacroValue& result) {
    // Without settings the result is left untouched.
    if (CFootnoteManager* settings = Settings()) link_format::SetText(result, settings->GetFormatString());
}

void CFootnoteFormat::PutFormat(CMacroArgs& args, CMacroValue&) {
    const std::u16string text = link_format::TextOf(*args.GetPutValue());
    CFootnoteManager* settings = Settings();
    // Putting the format already in force ends here, so it costs neither an undo step nor a
    // relayout.
    if (settings == nullptr || settings->GetFormatString() == text) return;
    // The step is opened after the last early return and before the first change, so a put that
    // changes nothing leaves no empty step behind.
    link_format::OpenUndoStep(live_.Get());
    static_cast<void>(settings->SetFormatString(text));  // always 1: a bad tail keeps what was parsed
    link_format::ApplySettings(live_.Get(), field_settings::kFootnote, field_settings::kRelayoutChanged);
}

void CFootnoteFormat::GetStyleSheetName(CMacroArgs&, CMacroValue& result) {
    if (CFootnoteManager* settings = Settings()) link_format::SetText(result, settings->GetStyleSheetName(false));
}

void CFootnoteFormat::PutStyleSheetName(CMacroArgs& args, CMacroValue&) { PutStyleName(args, false); }

void CFootnoteFormat::GetStyleSheetNameInFootnote(CMacroArgs&, CMacroValue& result) {
    if (CFootnoteManager* settings = Settings()) link_format::SetText(result, settings->GetStyleSheetName(true));
}

void CFootnoteFormat::PutStyleSheetNameInFootnote(CMacroArgs& args, CMacroValue&) { PutStyleName(args, true); }

// Serves both style puts; inFootnote chooses the area's number (true) or the mark in the text
// (false). A standard name has its styles made if there is a style sheet, and any other name must
// already belong to a text style.
void CFootnoteFormat::PutStyleName(CMacroArgs& args, bool inFootnote) {
    const std::u16string name = link_format::TextOf(*args.GetPutValue());
    CVireonControl& control = live_.Get();
    CFootnoteManager* settings = Settings();
    if (settings == nullptr || settings->GetStyleSheetName(inFootnote) == name) return;
    if (IsStandardFootnoteName(name)) {
        CLayoutStyleSheet* sheet = link_format::StyleSheetOf(control);
        // The name is stored even when a style cannot be made: the fields then keep no style.
        if (sheet != nullptr) {
            static_cast<void>(sheet->AddFootnoteStyles(kFootnoteCharRatio, kFootnoteCharRatio, kFootnoteBaseShift, true));
        }
    } else if (!link_format::HasTextStyle(control, name)) {
        // An unknown name is refused before the undo step is opened, so neither the settings nor
        // the journal change.
        return;
    }
    link_format::OpenUndoStep(control);
    static_cast<void>(settings->SetStyleSheetName(name, inFootnote));  // always 1
    link_format::ApplySettings(control, field_settings::kFootnote, field_settings::kRelayoutSettled);
}

void CFootnoteFormat::GetValue(CMacroArgs&, CMacroValue&) {}

void CFootnoteFormat::PutValue(CMacroArgs& args, CMacroValue&) {
    const int32_t magic = args.GetItem(0)->ToLong();
    CMacroValue array;
    CFootnoteManager* settings = Settings();
    // The array and its length are both checked before the undo step, so a wrong value cannot
    // leave the three settings partly replaced.
    if (!link_format::PutArray(args, array) || settings == nullptr) return;
    const std::vector<const CMacroValue*> values = link_format::ArrayElements(array);
    if (values.size() != 3) return;
    CVireonControl& control = live_.Get();
    // There is no comparison with the current settings here: a well-formed array opens a step even
    // when it repeats them.
    link_format::OpenUndoStep(control);
    static_cast<void>(settings->SetFormatString(link_format::TextOf(*values[0])));
    // Unlike PutStyleName, an unknown style name does not stop the put; it is replaced by the
    // standard name of its place, entry 0 for the mark and entry 1 for the area. With two unknown
    // names, the format is still set and both styles fall back.
    static_cast<void>(settings->SetStyleSheetName(
        link_format::NameOrFallback(control, link_format::TextOf(*values[1]), CLayoutStyleSheet::kFootnoteStyleNames[0]),
        false));
    static_cast<void>(settings->SetStyleSheetName(
        link_format::NameOrFallback(control, link_format::TextOf(*values[2]), CLayoutStyleSheet::kFootnoteStyleNames[1]),
        true));
    // With any other magic number the settings are stored but not applied to the footnotes by this
    // call.
    if (magic == link_format::kApplyNow) {
        link_format::ApplySettings(control, field_settings::kFootnote, field_settings::kRelayoutChanged);
    }
}

void CFootnoteFormat::GetInitialized(CMacroArgs&, CMacroValue& result) { result.SetBool(1); }

}  // namespace vlk
