/*
 * Opens a file through the conversion library and answers questions about it through the handle in
 * file_. OpenPath closes the previous file, then fills info_ and summary_; later members read
 * those or ask the library again. With no file open they answer with empty texts or 0, except the
 * path handle, which reads -1. A failure state does not always mean closed: after kDamaged or a
 * refused edit access the handle stays open until Close, the next open or the destructor.
 */
#include "host/objects/document_information_object.h"

#include <unistd.h>

#include "common/runtime/macro_array.h"
#include "host/objects/host_value.h"
#include "platform/convlib/conversion_library.h"
#include "platform/convlib/library_results.h"
#include "platform/storage/storage_result.h"
#include "platform/util/utf16_string.h"

namespace khost {
namespace {

namespace state {
inline constexpr int32_t kOpened = 0;
inline constexpr int32_t kNotFound = 1;
inline constexpr int32_t kCannotOpen = -1;
inline constexpr int32_t kDamaged = -2;
inline constexpr int32_t kInUse = -14;
inline constexpr int32_t kFolderReadOnly = -15;
inline constexpr int32_t kReadOnly = -16;
}  // namespace state

constexpr std::u16string_view kNativeApplication = u"VL Kelto";
constexpr int32_t kNewestNativeVersion = 8;

// Called only with a failed result. Whatever is neither in use nor a read-only file is reported as
// a read-only folder.
int32_t StateOfAccess(plat::HRESULT hr) {
    if (hr == plat::library_error::kInUse) return state::kInUse;
    if (hr == plat::library_error::kReadOnlyFile) return state::kReadOnly;
    return state::kFolderReadOnly;
}

int32_t OptionalLong(const kelto::CMacroArgs& args, uint32_t index) {
    const kelto::CMacroValue& value = *args.GetItem(index);
    return kelto::IsEmptyValue(value) ? 0 : value.ToLong();
}

}  // namespace

CDocumentInformationObject::~CDocumentInformationObject() { CloseFile(); }

// Resets all three fields together, so no getter can report the class or summary of a file already
// closed. A repeated call finds -1 and closes nothing, which lets the destructor and OpenPath call
// it in any state.
void CDocumentInformationObject::CloseFile() {
    if (file_ >= 0) plat::TheConversionLibrary().CloseFile(file_);
    file_ = -1;
    info_ = plat::ClassInformation();
    summary_ = plat::DocumentSummary();
}

void CDocumentInformationObject::Open(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Only the value 1 asks for edit access; an empty argument reads as 0 and opens for reading.
    result.SetLong(OpenPath(ArgumentText(args, 0), OptionalLong(args, 1) == 1));
}

int32_t CDocumentInformationObject::OpenPath(const std::u16string& path, bool edit) {
    CloseFile();
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = -1;
    const plat::HRESULT opened = library.OpenFile(path, false, file);
    if (plat::Failed(opened)) return opened == plat::STG_E_FILENOTFOUND ? state::kNotFound : state::kCannotOpen;
    // Stored only after success, so a failed open leaves the object closed.
    file_ = file;
    // A file without class information is plain text.
    const plat::HRESULT classRead = library.GetFileClassInformation(file_, info_);
    // Only the not-found code means plain text; other failures mean damage. The reset clears
    // whatever the failed read may have left in info_.
    if (classRead == plat::STG_E_FILENOTFOUND) {
        info_ = plat::ClassInformation();
        info_.className = u"Text";
        info_.converterName = u"Text";
    } else if (plat::Failed(classRead)) {
        // Leaves before the summary is read, so summary_ stays empty although file_ is open.
        return state::kDamaged;
    }
    summary_ = plat::ReadDocumentSummary(library, file_);
    if (edit) {
        // Asked last, so when another user holds the file the caller gets -14 but can still read
        // its type and title.
        const plat::HRESULT access = library.SetFileAccess(file_, plat::FileAccess::kEdit);
        if (plat::Failed(access)) return StateOfAccess(access);
    }
    return state::kOpened;
}

void CDocumentInformationObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) { CloseFile(); }

void CDocumentInformationObject::DocClose(kelto::CMacroArgs&, kelto::CMacroValue&) {
    if (file_ < 0) return;
    // Read access holds no lock, so it cannot fail on a file that is open.
    static_cast<void>(plat::TheConversionLibrary().SetFileAccess(file_, plat::FileAccess::kRead));
}

void CDocumentInformationObject::GetFullName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::u16string path;
    // On failure the path is cleared, so a partly written one is never shown.
    if (file_ >= 0 && plat::Failed(plat::TheConversionLibrary().GetFullPath(file_, path))) path.clear();
    SetResultText(result, path);
}

void CDocumentInformationObject::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetResultText(result, file_ >= 0 ? info_.converterName : std::u16string());
}

void CDocumentInformationObject::GetHasPassword(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    bool has = false;
    if (file_ >= 0 && plat::Failed(plat::TheConversionLibrary().HasPassword(file_, has))) has = false;
    result.SetLong(has ? 1 : 0);
}

void CDocumentInformationObject::CheckPassword(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    bool matches = false;
    // The password argument is read only while a file is open, and a failed check counts as no
    // match.
    if (file_ >= 0 && plat::Failed(plat::TheConversionLibrary().CheckPassword(file_, ArgumentText(args, 0), matches))) {
        matches = false;
    }
    result.SetLong(matches ? 1 : 0);
}

void CDocumentInformationObject::GetReadOnly(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    std::u16string path;
    bool readOnly = false;
    if (file_ >= 0 && !plat::Failed(plat::TheConversionLibrary().GetFullPath(file_, path))) {
        // Asks the system about the file as it is now, whatever access Open asked for. Any failure
        // of access() counts, so a file deleted since reads as 1 too.
        readOnly = ::access(plat::Utf16ToUtf8(path).c_str(), W_OK) != 0;
    }
    result.SetLong(readOnly ? 1 : 0);
}

void CDocumentInformationObject::GetBeforeConvertType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.MakeArray();
    kelto::MacroArray& array = *result.GetArray();
    SetResultText(array.Slot(kelto::MacroArray::Key{std::u16string(u"APPLICATION")}), info_.className);
    array.Slot(kelto::MacroArray::Key{std::u16string(u"MAJOR")}).SetLong(info_.version);
}

void CDocumentInformationObject::GetFileSystemInfo(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(0);
}

void CDocumentInformationObject::GetPathHandle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // The object still owns the handle: it ends with the next CloseFile, so a holder must be done
    // with it by then.
    result.SetLong(file_);
}

void CDocumentInformationObject::CheckTargetFilekind(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    constexpr int32_t kTakenKind = 3;
    result.SetLong(file_ >= 0 ? kTakenKind : 0);
}

void CDocumentInformationObject::IsEnableRead(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const bool readable =
        ArgumentText(args, 0) == kNativeApplication && args.GetItem(1)->ToLong() <= kNewestNativeVersion;
    result.SetLong(readable ? 1 : 0);
}

}  // namespace khost
