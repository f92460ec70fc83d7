// The document's SGML members: the SGML library's object and the SGML mode (see
// vireon_document.h).

#include <new>
#include <utility>

#include "control/automation/sgml/sgml_control.h"
#include "control/automation/document/vireon_document.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/format_codes.h"

namespace vlk {

// The SGML object is made on the first read and kept in sgml_ for later ones. When the library
// does not connect, the member is emptied before Detach runs, so the document no longer points at
// the object being given up and the next read tries again with a new one. On either failure the
// result is left as it came.
void CVireonDocument::GetSgml(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (sgml_ == nullptr) {
        sgml_ = new (std::nothrow) CSGMLControl(&control_, this);
        if (sgml_ == nullptr) return;
        if (sgml_->ConnectLibrary() == 0) {
            std::exchange(sgml_, nullptr)->Detach();
            return;
        }
    }
    sgml_->GetLibraryObject(result);
}

void CVireonDocument::GetSgmlModeValue(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(sgmlMode_); }

// The mode is kept and shown through a static call, so this works before any SGML object exists.
void CVireonDocument::PutSgmlModeValue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    sgmlMode_ = args.GetPutValue()->ToShort();
    CSGMLControl::ShowMode(control_, sgmlMode_, true);
    // The SGML modes convert as foreign text.
    if (sgmlMode_ != 2 && sgmlMode_ != 3) return;
    CDocFile* file = FileObject();
    if (file != nullptr && file->Converter() != nullptr) file->Converter()->SetCurrentFamily(format_family::kForeign);
}

// Passes the mode on only to an SGML object already made; setting a mode does not load the
// library.
void CVireonDocument::SetSgmlMode(int16_t mode) {
    sgmlMode_ = mode;
    if (sgml_ != nullptr) sgml_->UpdateModeFlags(mode);
}

plat::HRESULT CVireonDocument::QueryDocumentInterface(const plat::IID& iid, void** out) {
    if (out == nullptr) return plat::E_POINTER;
    *out = nullptr;
    // Only the interface id of the document's own member table gets through; other ids are refused
    // even where ExternalQueryInterface might know them.
    if (iid != *kMembers.iid) return plat::E_NOINTERFACE;
    return ExternalQueryInterface(iid, out);
}

}  // namespace vlk
