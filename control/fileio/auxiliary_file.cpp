/*
 * Loads and saves index-entry and page-setup files through the conversion library. Load and Save
 * follow one path: open the file, deal with its password, obtain a target storage, turn its class
 * into a format code, make the handler of the type, ask it for a channel and let MoveContent
 * transfer through that channel. targetStorage_ lasts for one call, while keptStorage_ survives
 * between calls: a successful load leaves its target there and a save derives its own target from
 * it. Init comes before either, since it sets the owner that the handlers work for.
 */
#include "control/fileio/auxiliary_file.h"

#include <memory>
#include <new>
#include <utility>

#include "control/fileio/file_data_interface.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/format_detection.h"
#include "control/fileio/load_save_options.h"

namespace vlk {

namespace {

namespace fr = file_result;

// The save flag that makes a new file's element rather than opening the one there.
constexpr uint32_t kCreateNewElement = 0x8000000;
// The backup extension of a text file's save.
constexpr std::u16string_view kTextBackupExtension = u"BAK";
// The "VL Kelto" versions that have format codes of their own: 3 to 8 give 1 to 6.
constexpr uint16_t kFirstKeltoVersion = 3;
constexpr uint16_t kLastKeltoVersion = 8;

// The description of a new file of the type: a text file for index entries, a compound file of
// the unknown class for page setups. False for another type.
bool DescribeNewFile(int32_t type, plat::ConverterDescription& out) {
    // PrepareSaveTarget uses one description both to make the kept storage and to derive the
    // target, so the class set here is asked for at both steps.
    switch (type) {
        case aux_file_type::kIndexEntries:
            out = {std::u16string(converter_name::kText), {}};
            out.targetClass.className = file_class::kText;
            return true;
        case aux_file_type::kPageSetups:
            // This is the compound class that AuxiliaryFormatCode answers with the type itself, so
            // a target reported under it is handled as a page-setup file.
            out = {std::u16string(converter_name::kVersion8), {}};
            out.targetClass.className = kUnknownCompoundClass;
            return true;
        default: return false;
    }
}

}  // namespace

// The class name is tested before the compound flag, which counts only when the name is empty.
// With kVersion3 as 1, version 8 gives 1 + (8 - 3) = 6, while version 9 falls outside the range
// and gives the type.
int32_t AuxiliaryFormatCode(const plat::ClassInformation& info, bool compound, int32_t type) {
    if (info.className == file_class::kKelto) {
        if (info.version >= kFirstKeltoVersion && info.version <= kLastKeltoVersion) {
            return format_code::kVersion3 + (info.version - kFirstKeltoVersion);
        }
        return type;
    }
    if (info.className == file_class::kText) return format_code::kText;
    if (info.className == kUnknownCompoundClass || (compound && info.className.empty())) return type;
    return -1;
}

int32_t CAuxFile::Init(IAuxFileOwner* owner) {
    // The flag keeps a second Init from opening the connection again and tells Close whether there
    // is one to give back. A failed opening is not reported; it only leaves the flag false.
    if (!connectionOpened_ && library_.ConnectionKind() == 1) connectionOpened_ = plat::Succeeded(library_.OpenConnection());
    owner_ = owner;
    return 0;
}

std::unique_ptr<CFormatHandler> CAuxFile::MakeHandler(int32_t type, std::u16string_view password,
                                                      uint16_t& result) const {
    // The options hold a view of the password, not a copy, so the caller's text must outlive the
    // handler. Load and Save both destroy the handler before they return.
    const CAuxFileOptions options{owner_, password};
    std::unique_ptr<CFormatHandler> handler;
    switch (type) {
        case aux_file_type::kIndexEntries: handler.reset(new (std::nothrow) CIndexFileHandler(options)); break;
        case aux_file_type::kPageSetups: handler.reset(new (std::nothrow) CStyleFileHandler(options)); break;
        default: result = fr::kNotSupported; return nullptr;
    }
    // The non-throwing new turns a lack of memory into a result code, so the callers still reach
    // their own clean-up.
    result = handler != nullptr ? fr::kOk : fr::kNoMemory;
    return handler;
}

uint16_t CAuxFile::CheckPassword(int32_t file, std::u16string_view password) {
    bool protectedFile = false;
    // A file that is no compound file holds no password check.
    if (plat::Failed(library_.HasPassword(file, protectedFile)) || !protectedFile) return fr::kOk;
    bool matches = false;
    // A check that could not run gives the library's mapped error, which stays distinct from a
    // password that ran through the check and did not match.
    if (const plat::HRESULT hr = library_.CheckPassword(file, password, matches); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    return matches ? fr::kOk : fr::kWrongPassword;
}

uint16_t CAuxFile::Load(std::u16string_view path, std::u16string_view password, int32_t type, uint32_t loadFlags,
                        CLoadSaveOptions* options) {
    int32_t file = plat::kNoHandle;
    if (path.empty() || plat::Failed(library_.OpenFile(path, false, file))) return fr::kFileNotFound;
    uint16_t result = CheckPassword(file, password);
    plat::ClassInformation info;
    // From here a failure is carried in result instead of returned, so that the file handle is
    // closed below whichever step failed.
    if (result == fr::kOk) {
        const plat::ConverterDescription native{std::u16string(converter_name::kVersion8), {}};
        if (plat::Failed(library_.OpenStorage(file, native, targetStorage_, info))) result = fr::kUnhandledClass;
    }
    if (result == fr::kOk) {
        plat::ComPtr<plat::IStorage> storage;
        // Only the success of this request matters: it shows that the storage is a compound one.
        // The interface itself is released at the end of the block.
        const bool compound = plat::Succeeded(library_.GetStorageInterface(targetStorage_, storage));
        formatCode_ = AuxiliaryFormatCode(info, compound, type);
        if (formatCode_ < 0) result = fr::kNotSupported;
    }
    // The storage holds what it needs of the file.
    library_.CloseFile(file);
    std::unique_ptr<CFormatHandler> handler;
    if (result == fr::kOk) handler = MakeHandler(type, password, result);
    if (handler != nullptr) {
        static_cast<void>(handler->Attach(nullptr, options));
        // The channel must be asked for before the move, because the index handler records the
        // code here and its path load relies on the record. Channel 0 means that the handler does
        // not take this code.
        channel_ = handler->LoadChannel(formatCode_, loadFlags);
        result = channel_ == 0 ? fr::kNotSupported : MoveContent(*handler, false, path, loadFlags, options);
    }
    // Only the new target is dropped, so the storage kept from an earlier load stays usable after
    // a failed one.
    if (result != fr::kOk) {
        CloseTarget();
        return result;
    }
    // The earlier kept storage is given up only once the new content has been moved. The exchange
    // then hands the handle over, leaving CloseTarget nothing to close twice.
    if (keptStorage_ != plat::kNoHandle) library_.CloseStorage(keptStorage_);
    keptStorage_ = std::exchange(targetStorage_, plat::kNoHandle);
    return fr::kOk;
}

uint16_t CAuxFile::Save(std::u16string_view path, std::u16string_view password, int32_t type, uint32_t saveFlags,
                        CLoadSaveOptions* options) {
    int32_t file = plat::kNoHandle;
    if (path.empty() || plat::Failed(library_.OpenFile(path, true, file))) return fr::kFileNotFound;
    uint16_t result = fr::kOk;
    // Edit access comes first, so a file that cannot be locked ends the save before its password
    // or storage is touched.
    if (!TakeEditAccess(file)) result = fr::kFileNotFound;
    if (result == fr::kOk && !password.empty()) result = MapLibraryResult(library_.SetPassword(file, password));
    if (result == fr::kOk) result = PrepareSaveTarget(file, type, saveFlags);
    // The target holds the file's lock.
    library_.CloseFile(file);
    std::unique_ptr<CFormatHandler> handler;
    if (result == fr::kOk) handler = MakeHandler(type, password, result);
    if (handler != nullptr) {
        static_cast<void>(handler->Attach(nullptr, options));
        channel_ = handler->SaveChannel(formatCode_, saveFlags, options);
        result = channel_ == 0 ? fr::kNotSupported : MoveContent(*handler, true, path, saveFlags, options);
    }
    // The target is closed after success and failure alike. The kept storage stays open, even one
    // that PrepareSaveTarget has just made, and the next save derives from it.
    CloseTarget();
    return result;
}

bool CAuxFile::TakeEditAccess(int32_t file) {
    const plat::HRESULT hr = library_.SetFileAccess(file, plat::FileAccess::kEdit);
    if (plat::Succeeded(hr)) return true;
    // The kept storage of this object may hold the lock of the same file.
    int32_t other = 1;
    // A file in use is accepted only if this object's kept storage is on the same file, which the
    // comparison reports as 0. Starting from 1 makes an unwritten answer count as a different
    // file.
    return hr == plat::library_error::kInUse && keptStorage_ != plat::kNoHandle &&
           plat::Succeeded(library_.CompareWithStorage(keptStorage_, file, other)) && other == 0;
}

uint16_t CAuxFile::PrepareSaveTarget(int32_t file, int32_t type, uint32_t saveFlags) {
    plat::ConverterDescription described;
    if (!DescribeNewFile(type, described)) return fr::kNotSupported;
    plat::ClassInformation info;
    int32_t targetFile = file;
    // With a kept storage the target is derived onto the given file. Without one, the kept storage
    // is first made on that file, and passing no handle then derives the target onto it.
    if (keptStorage_ == plat::kNoHandle) {
        const plat::HRESULT made = (saveFlags & kCreateNewElement) != 0
                                       ? library_.CreateStorage(file, described, keptStorage_, info)
                                       : library_.OpenStorage(file, described, keptStorage_, info);
        if (plat::Failed(made)) return fr::kUnhandledClass;
        targetFile = plat::kNoHandle;  // the target is derived onto the storage's own file
    }
    if (plat::Failed(library_.DeriveStorage(keptStorage_, targetFile, described, targetStorage_, info))) {
        return fr::kUnhandledClass;
    }
    plat::ComPtr<plat::IStorage> storage;
    // The derivation has overwritten info, so the code follows the class of the target and not
    // that of the kept storage.
    formatCode_ = AuxiliaryFormatCode(info, plat::Succeeded(library_.GetStorageInterface(targetStorage_, storage)), type);
    return formatCode_ < 0 ? fr::kNotSupported : fr::kOk;
}

uint16_t CAuxFile::MoveContent(CFormatHandler& handler, bool forSave, std::u16string_view path, uint32_t flags,
                               CLoadSaveOptions* options) {
    // Both the storage commit and the data interface receive this extension; for a code other than
    // text it is empty.
    const std::u16string_view backup = formatCode_ == format_code::kText ? kTextBackupExtension : std::u16string_view{};
    switch (channel_) {
        case converter_channel::kPath:
            // A save through the path moves nothing here.
            return forSave ? fr::kOk : handler.LoadFromPath(path, formatCode_, flags, options);
        case converter_channel::kStorage: {
            plat::ComPtr<plat::IStorage> storage;
            if (plat::Failed(library_.GetStorageInterface(targetStorage_, storage))) return fr::kGeneralFailure;
            if (!forSave) return handler.LoadFromStorage(storage.Get(), formatCode_, flags, options);
            // A failed transfer leaves the file as it was: nothing half-written is committed.
            const uint16_t result = handler.SaveToStorage(storage.Get(), formatCode_, flags, options);
            if (result != fr::kOk) return result;
            return plat::Failed(library_.CommitStorage(targetStorage_, backup)) ? fr::kCallerResult74 : fr::kOk;
        }
        case converter_channel::kData: {
            plat::ComPtr<plat::IStream> data;
            // The backup extension is given at opening because the later Commit on the stream has
            // no parameter for it.
            if (plat::Failed(OpenFileDataInterface(library_, targetStorage_, forSave ? DataAccess::kWrite : DataAccess::kRead,
                                                   backup, {}, data))) {
                return fr::kGeneralFailure;
            }
            if (!forSave) return handler.LoadFromData(data.Get(), formatCode_, flags, options);
            const uint16_t result = handler.SaveToData(data.Get(), formatCode_, flags, options);
            if (result != fr::kOk) return result;
            // The data interface's commit writes the file: a text file has no storage to commit.
            return plat::Failed(data->Commit(0)) ? fr::kCallerResult74 : fr::kOk;
        }
        default: return fr::kNotSupported;
    }
}

void CAuxFile::CloseTarget() {
    if (targetStorage_ != plat::kNoHandle) library_.CloseStorage(targetStorage_);
    // Resetting the handle makes a repeated call do nothing.
    targetStorage_ = plat::kNoHandle;
}

void CAuxFile::CloseElements() {
    if (keptStorage_ != plat::kNoHandle) library_.CloseStorage(keptStorage_);
    keptStorage_ = plat::kNoHandle;
    CloseTarget();
    formatCode_ = -1;
}

void CAuxFile::Close() {
    // The storages belong to the library's connection, so they are closed before it. Clearing the
    // flag afterwards lets the destructor run Close again without closing the connection twice.
    CloseElements();
    if (connectionOpened_) library_.CloseConnection();
    connectionOpened_ = false;
}

}  // namespace vlk
