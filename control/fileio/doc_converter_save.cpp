#include "control/fileio/doc_converter.h"

#include "control/fileio/doc_converter_class_info.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "platform/convlib/media_copy.h"

namespace vlk {

namespace {

namespace fr = file_result;
namespace lib = plat::library_error;

}  // namespace

uint16_t CDocConverterBase::Save(std::u16string_view path, const SecretText& password, int32_t requestedCode,
                                 uint32_t saveFlags, CLoadSaveOptions* options) {
    saveFlags_ = saveFlags;
    options_ = options;
    keptOpenedForSave_ = false;
    requestedSaveCode_ = requestedCode;
    openState_ = 0;
    uint16_t result = PrepareTarget(path, password);
    if (result == fr::kOk) result = CheckRoomAndFastSave();
    if (result == fr::kOk) {
        result = ChooseHandler(code_, true);
        if (result == fr::kOk) result = MoveContent(true);
        // A data channel's target was written by the commit of its data interface.
        const uint16_t channel = channel_ & ~converter_channel::kNameDiffersFromVersion;
        if (result == fr::kOk && channel == converter_channel::kStorage) result = CommitTarget();
    }
    if (result == fr::kOk) {
        FinishSave();
        keptOpenedForSave_ = false;
    } else {
        // Nothing of the target reached the file: the old file stays as it was.
        AbandonOperation();
    }
    handler_.reset();
    return result;
}

uint16_t CDocConverterBase::PrepareTarget(std::u16string_view path, const SecretText& password) {
    int32_t file = plat::kNoHandle;
    const bool backup = (saveFlags_ & save_flag::kBackup) != 0;
    if (requestedSaveCode_ == format_code::kWriteBack) {
        if (keptStorage_ == plat::kNoHandle) return fr::kNoKeptStorage;
        if (!backup) {
            if (const uint16_t kept = UseKeptSaveSettings(); kept != fr::kOk) return kept;
        }
    }
    if (backup) {
        // A backup goes to a file of its own, never into the kept file: the document's file
        // changes only when the user saves it.
        if (path.empty()) return fr::kNoFileName;
        if (const plat::HRESULT hr = library_.OpenFile(path, true, file); plat::Failed(hr)) {
            return MapLibraryResult(hr);
        }
    } else if (requestedSaveCode_ != format_code::kWriteBack) {
        file = options_ != nullptr ? options_->fileHandle : plat::kNoHandle;
        if (file == plat::kNoHandle) {
            if (path.empty()) return fr::kNoFileName;
            if (const plat::HRESULT hr = library_.OpenFile(path, true, file); plat::Failed(hr)) {
                return MapLibraryResult(hr);
            }
        }
    }
    uint16_t result = file == plat::kNoHandle ? fr::kOk : CheckTargetAccess(file);
    if (result == fr::kOk && file != plat::kNoHandle) result = SetTargetPassword(file, password);
    if (result == fr::kOk) result = ReadTargetLocation(file);
    if (result == fr::kOk) result = CreateTargetStorage(file);
    if (result == fr::kOk) result = WriteInformationItems();
    CloseOwnFile(file);
    // A failure leaves the target to the save's abandonment, which also reverts the items that
    // were written when the target is the kept storage itself.
    return result;
}

uint16_t CDocConverterBase::CheckTargetAccess(int32_t file) {
    // A target on slow media is written locally and copied back after the commit. The local
    // copy is locked like any target: the library writes only what a save holds the lock of.
    if ((plat::TheMediaCopier().MediaBits(library_, file) & plat::kMediaCopyBack) != 0) {
        saveFlags_ |= save_flag::kCopyBack;
    }
    const plat::HRESULT hr = library_.SetFileAccess(file, plat::FileAccess::kEdit);
    if (plat::Succeeded(hr)) {
        openState_ |= open_state::kOpened | open_state::kEditing;
        return fr::kOk;
    }
    if (hr != lib::kInUse || keptStorage_ == plat::kNoHandle) return MapLibraryResult(hr);
    // In use by this document itself: the kept storage holds the lock of the same file.
    int32_t answer = 1;
    const plat::HRESULT compared = library_.CompareWithStorage(keptStorage_, file, answer);
    if (plat::Failed(compared)) return MapLibraryResult(compared);
    if (answer == 1) return MapLibraryResult(hr);
    openState_ |= open_state::kOpened | open_state::kEditing;
    return fr::kOk;
}

uint16_t CDocConverterBase::CreateTargetStorage(int32_t file) {
    if ((saveFlags_ & save_flag::kIntoKeptStorage) != 0) {
        currentStorage_ = keptStorage_;
        origin_ = StorageOrigin::kOpened;
        code_ = format_code::kVersion8;
        family_ = format_family::kVersions7And8;
        return fr::kOk;
    }
    plat::ConverterDescription converter;
    if (const uint16_t spec = GetSaveConverterSpec(converter); spec != fr::kOk) return spec;
    plat::ClassInformation info;
    if (keptStorage_ != plat::kNoHandle) {
        // The library's derivation takes no mode word: the word's effect here is on the flags.
        uint32_t modeWord = 0;
        if (const uint16_t mode = GetSaveMode(modeWord, file); mode != fr::kOk) return mode;
    } else {
        int32_t opened = plat::kNoHandle;
        if (const plat::HRESULT hr = library_.OpenStorage(file, converter, opened, info); plat::Failed(hr)) {
            return MapLibraryResult(hr);
        }
        keptStorage_ = opened;
        keptOpenedForSave_ = true;
        file = plat::kNoHandle;  // the target is derived from the storage just opened on it
    }
    if (const plat::HRESULT hr = library_.DeriveStorage(keptStorage_, file, converter, currentStorage_, info);
        plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    origin_ = StorageOrigin::kDerived;
    if (const uint16_t callback = SetInformationCallback(currentStorage_); callback != fr::kOk) return callback;
    const FormatInformation format = ToFormatInformation(info);
    if (const uint16_t detected = DetectSaveFormat(format); detected != fr::kOk) return detected;
    return StampElementInformation(format);
}

uint16_t CDocConverterBase::CommitTarget() {
    const std::u16string_view backup = MakeBackup() ? GetBackupExtension(code_) : std::u16string_view{};
    if (const plat::HRESULT hr = library_.CommitStorage(currentStorage_, backup); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    if ((plat::TheMediaCopier().MediaBits(library_, currentStorage_) & plat::kMediaCopyBack) == 0) return fr::kOk;
    return CopyBackWithMeter(currentStorage_);
}

void CDocConverterBase::FinishSave() {
    if (currentStorage_ == keptStorage_) {  // written into the kept storage itself
        KeepLoaded();
        return;
    }
    const uint32_t mode = saveFlags_ & save_flag::kModeMask;
    const bool targetKept = mode == 0 && (saveFlags_ & save_flag::kNotKeptSaves) == 0;
    if (targetKept) {
        // The kept storage now holds the saved document, under the target's file and lock.
        if (plat::Succeeded(library_.MergeIntoSource(currentStorage_))) {
            keptOpenState_ = openState_;
            keptCode_ = code_;
            keptFamily_ = family_;
            keptConverterName_ = converterName_;
            keptCodeSetName_ = codeSetName_;
            currentStorage_ = plat::kNoHandle;
        }
    }
    Close(false);
    // A copy or a range saved by a document without a kept file leaves it without one.
    if (!targetKept && keptOpenedForSave_) Close(true);
    channel_ = converter_channel::kNone;
    origin_ = StorageOrigin::kOpened;
    codeSetName_.clear();
}

}  // namespace vlk
