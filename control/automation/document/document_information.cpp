// IDocument Information: the information object made from the document's file as it stands.

#include <unistd.h>

#include <filesystem>

#include "control/automation/document/document_information_view.h"
#include "control/automation/document/vireon_document.h"
#include "platform/convlib/document_items.h"
#include "platform/util/utf16_string.h"

namespace vlk {

namespace {

// Whether a save may write the file at path: an existing file that can be written, or a missing
// one in a folder that can.
bool SaveMayWrite(const std::string& path) {
    if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

}  // namespace

void CVireonDocument::GetInformation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    if (FileObject() == nullptr) return;
    DocumentInformationValues values;
    values.fullName = FullName();
    values.name = Name();
    values.path = Path();
    values.title = InformationText(plat::document_item::kTitle);
    values.keyword = InformationText(plat::document_item::kKeyword);
    // bad information data shows as a new document's
    if (!file_.GetDocumentInformation(values.properties)) values.properties = plat::DocumentInformation();
    if (FileBound() && !IsNew()) {
        const std::string local = plat::Utf16ToUtf8(FullName());
        values.readOnly = ::access(local.c_str(), F_OK) == 0 && ::access(local.c_str(), W_OK) != 0;
        values.editable = SaveMayWrite(local);
    }
    auto* made = new (std::nothrow) CDocumentInformationView(std::move(values));
    if (made == nullptr) return;
    const plat::ComPtr<kelto::CDispatchPart> object = kelto::AdoptDispatch(made);
    result.SetObject(object.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace vlk
