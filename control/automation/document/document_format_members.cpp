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

// The maker uses the nothrow form of new, so it yields null instead of throwing when memory runs
// out. The four getters after this one follow the same pattern, each with a member of its own to
// keep its child in.
void CVireonDocument::GetNumberingFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(numberingFormats_, result, [this] { return new (std::nothrow) CNumberingFormats(control_); });
}

void CVireonDocument::GetFootnoteFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(footnoteFormat_, result, [this] { return new (std::nothrow) CFootnoteFormat(control_); });
}

void CVireonDocument::GetPageReferFormat(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(pageReferFormat_, result, [this] { return new (std::nothrow) CPageReferFormat(control_); });
}

void CVireonDocument::GetIndentSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(indentSetup_, result, [this] { return new (std::nothrow) CIndentSetup(control_); });
}

void CVireonDocument::GetTabSetup(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetKeptChild(tabSetup_, result, [this] { return new (std::nothrow) CTabSetup(control_); });
}

// Makes the object on the first request and answers the same one afterwards, from macros and from
// GetCorrectionSetup alike. A failed allocation leaves both members unset, so the next call tries
// again.
CCorrectionSetupObject* CVireonDocument::CorrectionSetupObject() const {
    if (correctionSetup_ == nullptr) {
        auto* made = new (std::nothrow) CCorrectionSetupObject();
        if (made == nullptr) return nullptr;
        // The reference keeps the object alive, while correctionSetup_ is only a typed pointer to
        // it. The two must change together, or the pointer would dangle.
        correctionSetupRef_ = kelto::AdoptDispatch(made);
        correctionSetup_ = made;
        // Load runs just once, when the object is made; later calls return it without loading
        // again.
        made->Load();
    }
    return correctionSetup_;
}

void CVireonDocument::GetCorrectionSetupObject(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // Without an object the result stays as it came in. The added reference is the caller's, and
    // the document keeps its own.
    if (CorrectionSetupObject() != nullptr) result.SetObject(correctionSetupRef_.Get(), kelto::macro_ref::kAddRef);
}

// Copies the current values out, making the object first if no macro has asked for it yet. On
// false, setup is untouched.
bool CVireonDocument::GetCorrectionSetup(CCorrectionSetup& setup) const {
    const CCorrectionSetupObject* object = CorrectionSetupObject();
    if (object == nullptr) return false;
    setup = object->Values();
    return true;
}

}  // namespace vlk
