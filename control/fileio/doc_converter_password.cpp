// The password checks of a load: a given password is checked against the document's own check
// and set on the file for its next save; a protected file given no password asks the owner.

#include <vector>

#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_converter_class_info.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/legacy_companion_files.h"
#include "control/fileio/secret_text.h"
#include "platform/convlib/document_items.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

namespace fr = file_result;
namespace item = plat::document_item;

}  // namespace

uint16_t CDocConverterBase::CheckPassword(int32_t file, const SecretText& password) {
    return password.Empty() ? fr::kOk : CheckGivenPassword(file, password);
}

uint16_t CDocConverterBase::InquirePassword(int32_t) { return fr::kOk; }

uint16_t CDocConverterBase::CheckGivenPassword(int32_t file, const SecretText& password) {
    bool matches = false;
    if (const plat::HRESULT hr = library_.CheckPassword(file, password.View(), matches); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    if (!matches) return fr::kWrongPassword;
    // The document's verifier is one of this password: the next save keeps it, with no second hash.
    if (const plat::HRESULT hr = library_.KeepDocumentPassword(file); plat::Failed(hr)) return MapLibraryResult(hr);
    return CopyKeptPasswordSetting(file);
}

uint16_t CDocConverterBase::KeepPassword(int32_t file, const SecretText& password) {
    if (const plat::HRESULT hr = library_.SetPassword(file, password.View()); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    return CopyKeptPasswordSetting(file);
}

uint16_t CDocConverterBase::CopyKeptPasswordSetting(int32_t file) {
    if ((loadFlags_ & load_flag::kCopyPasswordSetting) == 0) return fr::kOk;
    return MapLibraryResult(library_.CopyPasswordSetting(keptStorage_, file));
}

uint16_t CDocConverter::CheckPassword(int32_t file, const SecretText& password) {
    if ((LoadFlags() & load_flag::kSkipPasswordCheck) != 0) return fr::kOk;
    if (password.Empty()) {
        std::vector<uint8_t> protection;
        const plat::HRESULT hr = Library().GetItem(file, item::kProtection, protection);
        if (hr == plat::STG_E_FILENOTFOUND) return fr::kOk;  // no protection item: no password
        if (plat::Failed(hr)) return MapLibraryResult(hr);
        uint32_t word = 0;
        const bool read = plat::LoadAt<plat::ByteOrder::kLittle>(protection, 0, word);
        return read && (word & item::kProtectionPasswordSet) != 0 ? InquirePassword(file) : fr::kOk;
    }
    bool hasCheck = false;
    if (const plat::HRESULT hr = Library().HasPassword(file, hasCheck); plat::Failed(hr)) return MapLibraryResult(hr);
    if (hasCheck) return CheckGivenPassword(file, password);
    // A version-3 document keeps its password in companion files beside it; one without them
    // has none to check. Any other document without a check needs none. The given password is
    // kept for the next save like a checked one.
    plat::ClassInformation info;
    const plat::HRESULT hr = Library().GetFileClassInformation(file, info);
    if (plat::Failed(hr) && hr != plat::STG_E_FILENOTFOUND) return MapLibraryResult(hr);
    if (plat::Succeeded(hr) && info.className == file_class::kKelto && info.version == 3) {
        std::u16string path;
        if (plat::Failed(Library().GetFullPath(file, path))) return fr::kNoMemory;
        const uint16_t companion = CheckCompanionPassword(path, password.View());
        if (companion != fr::kOk && companion != fr::kCompanionFileAbsent) return fr::kWrongPassword;
    }
    return KeepPassword(file, password);
}

uint16_t CDocConverter::InquirePassword(int32_t file) {
    IDocFileOwner* owner = Document();
    if (owner == nullptr) return fr::kNoMemory;
    CDocFileBase& fileObject = *FileObject();
    fileObject.SetOptionBits(fileObject.OptionBits() | doc_file_option::kPasswordPending);
    SecretText answer;
    const uint16_t asked = owner->InquirePassword(answer);
    // The host cancels either by its answer or by clearing the pending bit.
    const bool cancelled = (fileObject.OptionBits() & doc_file_option::kPasswordPending) == 0;
    fileObject.SetOptionBits(fileObject.OptionBits() & ~doc_file_option::kPasswordPending);
    if (asked != fr::kOk) return asked;
    if (cancelled) return fr::kCancelled;
    // The host's password is checked like a given one; an empty one opens nothing.
    return answer.Empty() ? fr::kWrongPassword : CheckPassword(file, answer);
}

}  // namespace vlk
