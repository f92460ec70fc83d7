// The page-reference format object (see page_refer_format.h).

#include "control/automation/formats/page_refer_format.h"

#include <string>
#include <vector>

#include "control/automation/formats/content_formats.h"
#include "control/automation/formats/link_format_support.h"
#include "control/editing/name_record.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_document.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Lets automation read and write the document's page-reference format, a format string and a style
// name. The settings are fetched anew for each access and are null without a text document; the
// gets then leave their result as it is and the puts change nothing. A put of one value compares
// it with the stored one, opens an undo step, stores and applies to the fields, in that order. The
// Value put stores both without comparing and applies them on request.
CPageRefManager* CPageReferFormat::Settings() {
    ITextDocument* document = link_format::TextDocumentOf(live_.Get());
    return document != nullptr ? document->GetPageReferSettings(link_format::kMakeSettings) : nullptr;
}

void CPageReferFormat::GetApplication(CMacroArgs&, CMacroValue& result) { StoreApplicationObject(result); }
void CPageReferFormat::GetParent(CMacroArgs&, CMacroValue& result) { link_format::SetControlParent(live_.Get(), result); }

void CPageReferFormat::GetFormat(CMacroArgs&, CMacroValue& result) {
    if (CPageRefManager* settings = Settings()) link_format::SetText(result, settings->GetFormat());
}

void CPageReferFormat::PutFormat(CMacroArgs& args, CMacroValue&) {
    const std::u16string text = link_format::TextOf(*args.GetPutValue());
    CPageRefManager* settings = Settings();
    // Equal text ends the put before the undo step, so repeating a value costs neither a step nor
    // a relayout.
    if (settings == nullptr || settings->GetFormat() == text) return;
    link_format::OpenUndoStep(live_.Get());
    // A format stopped by a backslash keeps what came before it.
    static_cast<void>(settings->SetFormat(text));
    // Applied whatever SetFormat answered, because a format that was cut short has still changed
    // the stored text.
    link_format::ApplySettings(live_.Get(), field_settings::kPageReference, field_settings::kRelayoutChanged);
}

void CPageReferFormat::GetStyleSheetName(CMacroArgs&, CMacroValue& result) {
    if (CPageRefManager* settings = Settings()) link_format::SetText(result, settings->GetStyleSheetName());
}

void CPageReferFormat::PutStyleSheetName(CMacroArgs& args, CMacroValue&) {
    const std::u16string name = link_format::TextOf(*args.GetPutValue());
    CPageRefManager* settings = Settings();
    // A name that no style has is dropped here, before an undo step is opened.
    if (settings == nullptr || !link_format::IsStyleNameTaken(live_.Get(), name) ||
        settings->GetStyleSheetName() == name) {
        return;
    }
    link_format::OpenUndoStep(live_.Get());
    settings->SetStyleSheetName(name);
    link_format::ApplySettings(live_.Get(), field_settings::kPageReference, field_settings::kRelayoutSettled);
}

void CPageReferFormat::GetValue(CMacroArgs&, CMacroValue&) {}

void CPageReferFormat::PutValue(CMacroArgs& args, CMacroValue&) {
    const int32_t magic = args.GetItem(0)->ToLong();
    CMacroValue array;
    CPageRefManager* settings = Settings();
    if (!link_format::PutArray(args, array) || settings == nullptr) return;
    const std::vector<const CMacroValue*> values = link_format::ArrayElements(array);
    // The length must be exactly two, and it is tested before the undo step opens, so an array of
    // another length leaves no trace.
    if (values.size() != 2) return;
    CVireonControl& control = live_.Get();
    link_format::OpenUndoStep(control);
    static_cast<void>(settings->SetFormat(link_format::TextOf(*values[0])));
    // The Value put replaces an unknown style name with the standard style, where the put of the
    // name alone would have ignored it.
    settings->SetStyleSheetName(
        link_format::NameOrFallback(control, link_format::TextOf(*values[1]), link_format::kStandardName));
    // Without kApplyNow both values are stored, but this call does not update the page references.
    if (magic == link_format::kApplyNow) {
        link_format::ApplySettings(control, field_settings::kPageReference, field_settings::kRelayoutChanged);
    }
}

void CPageReferFormat::GetInitialized(CMacroArgs&, CMacroValue& result) { result.SetBool(1); }

}  // namespace vlk
