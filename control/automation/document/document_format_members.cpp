// The IDocument members that hand out the format and setup objects: the numbering, footnote and
// page-reference formats, the default indent and tab stops and the correction setup.

#include <new>

#include "control/automation/document/default_stops_setup.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/formats/correction_setup.h"
#include "control/automation/formats/footnote_format.h"
#include "control/automation/formats/numbering_formats.h"
#include "control/automation/formats/page_refer_format.h"

namespace vlk {

namespace {

// The kept child, made with the control on first use, into the result; nothing when it cannot
// be made.
template <class Child>
void SetKeptChild(CVireonControl& control, plat::ComPtr<kelto::CDispatchPart>& kept, kelto::CMacroValue& result) {
    if (kept.Get() == nullptr) {
        auto* made = new (std::nothrow) Child(control);
        if (made == nullptr) return;
        kept = kelto::AdoptDispatch(made);
    }
    result.SetObject(kept.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace

void CVireonDocument::GetNumberingFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild<CNumberingFormats>(control_, numberingFormats_, result);
}

void CVireonDocument::GetFootnoteFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild<CFootnoteFormat>(control_, footnoteFormat_, result);
}

void CVireonDocument::GetPageReferFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild<CPageReferFormat>(control_, pageReferFormat_, result);
}

void CVireonDocument::GetIndentSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild<CIndentSetup>(control_, indentSetup_, result);
}

void CVireonDocument::GetTabSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild<CTabSetup>(control_, tabSetup_, result);
}

CCorrectionSetupObject* CVireonDocument::CorrectionSetupObject() const {
    if (correctionSetup_ == nullptr) {
        auto* made = new (std::nothrow) CCorrectionSetupObject();
        if (made == nullptr) return nullptr;
        correctionSetupRef_ = kelto::AdoptDispatch(made);
        correctionSetup_ = made;
        made->Load();
    }
    return correctionSetup_;
}

void CVireonDocument::GetCorrectionSetupObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (CorrectionSetupObject() != nullptr) result.SetObject(correctionSetupRef_.Get(), kelto::macro_ref::kAddRef);
}

bool CVireonDocument::GetCorrectionSetup(CCorrectionSetup& setup) const {
    const CCorrectionSetupObject* object = CorrectionSetupObject();
    if (object == nullptr) return false;
    setup = object->Values();
    return true;
}

}  // namespace vlk
