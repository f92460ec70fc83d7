#include "host/objects/project_object.h"

#include "common/runtime/macro_error_report.h"
#include "host/objects/host_value.h"
#include "host/objects/project_element_object.h"
#include "host/objects/project_errors.h"
#include "platform/util/file_io.h"
#include "platform/util/path_map.h"

namespace khost {

void RaiseProjectError(uint32_t errorClass, int32_t number) {
    kelto::MacroErrorReport report;
    report.category = errorClass;
    report.number = number;
    report.status = static_cast<int32_t>(0x800A0000u | static_cast<uint32_t>(number));
    report.message = u"project error";
    kelto::RaiseDescribedMacroError(std::move(report));
}

std::optional<std::string> LocalProjectFile(std::u16string_view fileName) {
    const plat::PathMapper& mapper = plat::ProcessPathMapper();
    auto local = mapper.ToLocalAbsolute(fileName);
    if (!local) local = mapper.ToLocal(fileName);
    if (local && local->empty()) return std::nullopt;
    return local;
}

CProjectObject::CProjectObject(ProjectImage image, std::u16string fileName, bool readOnly)
    : image_(std::move(image)),
      elements_(kelto::AdoptDispatch(new CProjectElementsObject(std::move(image_.elements)))),
      fileName_(std::move(fileName)),
      readOnly_(readOnly) {
    image_.elements.clear();
}

void CProjectObject::RequireOpen() const {
    if (closed_) RaiseProjectError(project_failure::kAccessClass, project_failure::kClosed);
}

void CProjectObject::Write() {
    const auto local = LocalProjectFile(fileName_);
    if (!local) RaiseProjectError(project_failure::kFileClass, project_failure::kBadPath);
    image_.elements = static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Images();
    const std::vector<uint8_t> bytes = EncodeProject(image_);
    image_.elements.clear();
    // A failed write leaves the old file whole.
    if (plat::ReplaceFileAtomically(*local, bytes, plat::NewFileAccess::Shared) != 0) {
        RaiseProjectError(project_failure::kAccessClass, project_failure::kReadOnly);
    }
}

void CProjectObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    SetResultText(result, image_.name);
}

void CProjectObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.Copy(*image_.caption);
}

void CProjectObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.caption->Clear();
    image_.caption->Copy(kelto::Dereferenced(*args.GetItem(0)));
}

void CProjectObject::GetMajorVersion(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetLong(image_.majorVersion);
}
void CProjectObject::PutMajorVersion(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.majorVersion = args.GetItem(0)->ToLong();
}
void CProjectObject::GetMinorVersion(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetLong(image_.minorVersion);
}
void CProjectObject::PutMinorVersion(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.minorVersion = args.GetItem(0)->ToLong();
}
void CProjectObject::GetRevision(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetLong(image_.revision);
}
void CProjectObject::PutRevision(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    image_.revision = args.GetItem(0)->ToLong();
}

void CProjectObject::GetReadOnly(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(readOnly_ ? -1 : 0);
}

void CProjectObject::GetFileName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    SetResultText(result, fileName_);
}

void CProjectObject::GetArea(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    const CProjectElementObject* element =
        static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Find(ArgumentText(args, 0));
    if (element == nullptr) RaiseProjectError(project_failure::kElementClass, project_failure::kMissingElement);
    result.SetObject(&element->Stored().DispatchPart(), kelto::macro_ref::kAddRef);
}

void CProjectObject::DeleteArea(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    const CProjectElementObject* element =
        static_cast<CProjectElementsObject*>(elements_->GetOuterObject())->Find(ArgumentText(args, 0));
    if (element != nullptr) element->Stored().SetText({});
}

void CProjectObject::GetElements(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetObject(elements_.Get(), kelto::macro_ref::kAddRef);
}

void CProjectObject::Save(kelto::CMacroArgs&, kelto::CMacroValue&) {
    RequireOpen();
    if (readOnly_ || fileName_.empty()) RaiseProjectError(project_failure::kAccessClass, project_failure::kReadOnly);
    Write();
}

void CProjectObject::SaveAs(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RequireOpen();
    fileName_ = ArgumentText(args, 0);
    readOnly_ = false;
    Write();
}

void CProjectObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) { MarkClosed(); }

void CProjectObject::LoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(libraries_.Load(ArgumentText(args, 0)) ? -1 : 0);
}

void CProjectObject::UnLoadLibrary(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(libraries_.Unload(ArgumentText(args, 0)) ? -1 : 0);
}

void CProjectObject::IsLibraryLoaded(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RequireOpen();
    result.SetBool(libraries_.IsLoaded(ArgumentText(args, 0)) ? -1 : 0);
}

}  // namespace khost
