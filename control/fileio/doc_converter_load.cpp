/*
 * Opens a file for viewing or editing and, for a load, moves its content into the document. Load
 * and OpenOnly both go through OpenForLoad, which settles access and password before it opens the
 * storage and detects the format, and both end in FinishOpening, which closes or keeps the result.
 * loadFlags_ and openState_ carry decisions between the steps: the access checks add bits that
 * later steps read, so the order of the calls matters. A failed step passes its result code on,
 * and the steps that depend on it are skipped.
 */
#include "control/fileio/doc_converter.h"

#include <vector>

#include "control/fileio/doc_converter_class_info.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/load_questions.h"
#include "control/fileio/secret_text.h"
#include "platform/convlib/document_items.h"
#include "platform/convlib/media_copy.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

namespace fr = file_result;
namespace lib = plat::library_error;

// In a load with mode 0, a location kind outside this list sets kLockNotKept, which also costs the
// load its kFast flag.
constexpr uint32_t kLocationKindsThatKeepLocks[] = {3, 4};
// Codes whose whole load also gives the views their default settings again.
constexpr int32_t kCodesThatResetViews[] = {format_code::kLinkText1, format_code::kLinkText2, format_code::kText,
                                            format_code::kUnicodeText};
// The media kind of the attribute word, and the kinds from which a file is read as it is.
constexpr uint16_t kMediaKindMask = 0xF000;
// Compared after masking: attributes 0x6123 give kind 0x6000 and skip the request for read access,
// while 0x5FFF gives 0x5000 and makes it.
constexpr uint16_t kMediaKindWithoutReadAccess = 0x6000;
// The visual-list page in the version key.
constexpr size_t kVersionKeyVisualListPageOffset = 10;
// The guidance that an in-use reload could not lock the kept file again.
constexpr int32_t kGuidanceRelockFailed = 13;

// Partial loads read into the open document, so they skip its reset and the renewal mark for
// templates, and their storage is closed at the end.
bool IsPartialMode(uint32_t mode) { return mode == load_flag::kModeInsertion || mode == load_flag::kModeFormats; }

template <class Value, size_t Count>
bool IsOneOf(Value value, const Value (&values)[Count]) {
    for (const Value candidate : values) {
        if (candidate == value) return true;
    }
    return false;
}

// Holds the password of a load or an open for the operation's steps; none once it ends.
class OperationPassword {
public:
    // Stores the address of the password, not a copy, so the password must outlive this object.
    OperationPassword(const SecretText*& slot, const SecretText& password) : slot_(slot) { slot_ = &password; }
    // Sets the slot to null on every way out of the operation, and not back to an earlier value,
    // so two of these must not nest on one slot.
    ~OperationPassword() { slot_ = nullptr; }
    // A copy would clear the slot at its own end, while the operation still needs the password.
    OperationPassword(const OperationPassword&) = delete;
    OperationPassword& operator=(const OperationPassword&) = delete;

private:
    const SecretText*& slot_;
};

// The lock problem bit and the questions (normal and forced edit) of a lock error; none for an
// error that is no lock problem.
struct LockProblem {
    plat::HRESULT error;
    uint16_t bit;
    uint32_t question;
    uint32_t forcedQuestion;
    // Returned in place of a question when the forced edit came with kForcedNoQuestion.
    uint16_t forcedResult;
};

constexpr LockProblem kLockProblems[] = {
    {lib::kInUse, open_state::kInUseElsewhere, load_question::kInUse, load_question::kInUse, fr::kForcedEditRefused},
    {lib::kReadOnlyFile, open_state::kReadOnlyFile, load_question::kReadOnlyFile, load_question::kReadOnlyFile,
     fr::kForcedEditRefused},
    {lib::kReadOnlyFolder, open_state::kReadOnlyFolder, load_question::kReadOnlyFolder,
     load_question::kReadOnlyFolderNoForcedEdit, fr::kReadOnlyFolder},
    {lib::kWriteProtected, open_state::kWriteProtected, load_question::kWriteProtected,
     load_question::kWriteProtectedNoForcedEdit, fr::kForcedEditRefused},
};

// The pointer leads into the constant table and stays valid; null tells the caller to map the
// error as an ordinary library result.
const LockProblem* FindLockProblem(plat::HRESULT error) {
    for (const LockProblem& problem : kLockProblems) {
        if (problem.error == error) return &problem;
    }
    return nullptr;
}

}  // namespace

// The members are set before OpenForLoad because its checks read them. Once the file is open, the
// load adjusts its flags, picks a handler by the detected code, resets the document for a load
// that is not partial, and moves the content.
uint16_t CDocConverterBase::Load(std::u16string_view path, const SecretText& password, int32_t requestedCode,
                                 uint32_t loadFlags, CLoadSaveOptions* options) {
    const OperationPassword held(loadPassword_, password);
    loadFlags_ = loadFlags;
    requestedLoadCode_ = requestedCode;
    options_ = options;
    uint16_t result = OpenForLoad(path);
    const uint32_t mode = loadFlags_ & load_flag::kModeMask;
    if (result == fr::kOk) {
        if (IsPartialMode(mode)) {
            // CheckLoadAccess has already used kReadOnly and kForced to choose the file access, so
            // clearing them here affects only the steps that follow.
            loadFlags_ &= ~(load_flag::kFast | load_flag::kReadOnly | load_flag::kForced);
        } else if (mode == 0) {
            if (!IsOneOf(location_.kind, kLocationKindsThatKeepLocks)) openState_ |= open_state::kLockNotKept;
            // kFast needs an edit lock that is kept. Kind 3 opened for editing can hold on to the
            // flag; kind 2 gets kLockNotKept above and loses it even when kEditing is set.
            if ((openState_ & open_state::kEditing) == 0 || (openState_ & open_state::kLockNotKept) != 0) {
                loadFlags_ &= ~load_flag::kFast;
            }
        }
        if ((loadFlags_ & load_flag::kTemplate) != 0 && (loadFlags_ & load_flag::kTemplateForEditing) == 0) {
            loadFlags_ &= ~load_flag::kFast;
        }
        result = ChooseHandler(code_, false);
        if (result == fr::kOk && !IsPartialMode(mode) && document_ != nullptr) {
            const bool untitled = fileObject_->State() == doc_file_state::kNewUntitled;
            // The argument is true for the four text codes in any document, and for other codes
            // unless the document is new and untitled. An RTF file loaded into a new untitled
            // document therefore passes false.
            document_->ResetDocumentForLoad(IsOneOf(code_, kCodesThatResetViews) || !untitled);
        }
        if (result == fr::kOk) {
            // Announced only once a handler has been found, directly before the content moves.
            if (document_ != nullptr) document_->ContentMoving();
            result = MoveContent(false);
        }
    }
    // Runs after a failure too, since it also closes what the load opened.
    result = FinishOpening(result);
    handler_.reset();
    return result;
}

// Runs the same opening steps as Load but chooses no handler and moves no content. With options_
// null there is no caller's file handle, so the path must name the file.
uint16_t CDocConverterBase::OpenOnly(std::u16string_view path, const SecretText& password, uint32_t loadFlags) {
    const OperationPassword held(loadPassword_, password);
    loadFlags_ = loadFlags;
    requestedLoadCode_ = -1;
    options_ = nullptr;
    return FinishOpening(OpenForLoad(path));
}

uint16_t CDocConverterBase::FinishOpening(uint16_t result) {
    const uint32_t mode = loadFlags_ & load_flag::kModeMask;
    const bool templateAsNewDocument =
        (loadFlags_ & load_flag::kTemplate) != 0 && (loadFlags_ & load_flag::kTemplateForEditing) == 0;
    // Covers failures and successful loads of another mode alike: the storage is closed and the
    // result goes back unchanged, so kOk can be returned here with nothing kept.
    if (result != fr::kOk || mode != load_flag::kModeWhole) {
        Close(false);
        return result;
    }
    if (!templateAsNewDocument) {
        // The storage kept so far is given up before KeepLoaded takes over the new one.
        Close(true);
        return KeepLoaded();
    }
    // The template's content stays in the document under a new untitled file.
    Close(false);
    const bool untitled = (fileObject_->State() & doc_file_state::kNewUntitled) != 0;
    // A document that is already untitled needs no other file. Otherwise the kept one is given up
    // and NewDocument puts an untitled file in its place.
    if (untitled || (fileObject_->OptionBits() & doc_file_option::kSkipLoadChecks) != 0) return fr::kOk;
    Close(true);
    return NewDocument();
}

uint16_t CDocConverterBase::OpenForLoad(std::u16string_view path) {
    // A handle from the options wins over the path, which may then be empty.
    int32_t file = options_ != nullptr ? options_->fileHandle : plat::kNoHandle;
    if (file == plat::kNoHandle) {
        if (path.empty()) return fr::kNoFileName;
        if (const plat::HRESULT hr = library_.OpenFile(path, false, file); plat::Failed(hr)) {
            return MapLibraryResult(hr);
        }
    }
    uint16_t result = CheckLoadAccess(file);
    if (result == fr::kOk) {
        // Stands in when no operation holds a password. Both branches of the choice below are
        // lvalues of one type, so choosing makes no extra copy of the password.
        const SecretText none;
        result = CheckPassword(file, loadPassword_ != nullptr ? *loadPassword_ : none);
    }
    if (result != fr::kOk) {
        // CheckLoadAccess may have set kOpened or kEditing before the password check failed, and
        // no storage is open to match those bits.
        openState_ = 0;
        CloseOwnFile(file);
        return result;
    }
    const uint32_t mode = loadFlags_ & load_flag::kModeMask;
    plat::ConverterDescription converter;
    result = GetLoadConverterSpec(converter);
    // Accepts mode 0 and the two partial modes; any other mode fails here, before a storage is
    // opened.
    if (result == fr::kOk && mode != 0 && !IsPartialMode(mode)) result = fr::kGeneralFailure;
    plat::ClassInformation info;
    if (result == fr::kOk) {
        // The stand-in reads a partial load's file into a storage of its own, which is closed
        // afterwards like a derived one.
        origin_ = IsPartialMode(mode) ? StorageOrigin::kDerived : StorageOrigin::kOpened;
        result = MapLibraryResult(library_.OpenStorage(file, converter, currentStorage_, info));
    }
    if (result == fr::kOk) result = SetInformationCallback(currentStorage_);
    // Needs currentStorage_ open, because the detection may ask the library for the path of that
    // storage.
    if (result == fr::kOk) result = DetectLoadFormat(ToFormatInformation(info));
    if (result == fr::kOk) result = MapLibraryResult(library_.GetLocation(file, location_));
    // The storage just opened holds the file's document: its items need no second read of the file.
    if (result == fr::kOk) TakeVisualListPage(currentStorage_);
    CloseOwnFile(file);
    // FinishOpening calls Close(false) again for the failed result, so Close must bear a second
    // call with nothing left open.
    if (result != fr::kOk) Close(false);
    return result;
}

uint16_t CDocConverterBase::CheckLoadMedia(int32_t file) {
    uint16_t attributes = 0;
    if (const plat::HRESULT hr = library_.GetFileAttributes(file, attributes); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    const uint16_t kind = attributes & kMediaKindMask;
    if (kind < plat::kMediaFixedDisk) {
        if (const plat::HRESULT hr = library_.SetFileAccess(file, plat::FileAccess::kPrepare); plat::Failed(hr)) {
            return MapLibraryResult(hr);
        }
    }
    // A file on slow media is read from a local copy, made with the meter.
    if (kind <= plat::kMediaFixedDisk && (plat::TheMediaCopier().MediaBits(library_, file) & plat::kMediaCopyIn) != 0) {
        loadFlags_ |= load_flag::kCopiedIn;
        if (const uint16_t copied = CopyInWithMeter(file); copied != fr::kOk) return copied;
    }
    // Read again because preparing the file or copying it in may have changed its attributes.
    if (const plat::HRESULT hr = library_.GetFileAttributes(file, attributes); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    if ((attributes & kMediaKindMask) >= kMediaKindWithoutReadAccess) return fr::kOk;
    return MapLibraryResult(library_.SetFileAccess(file, plat::FileAccess::kRead));
}

// The page is a little-endian 16-bit value at bytes 10 and 11 of the version key: bytes 02 01 give
// 0x0102, page 258. A failed read sets page 0, so the page of an earlier document does not linger.
void CDocConverterBase::TakeVisualListPage(int32_t document) {
    if (document_ == nullptr) return;
    std::vector<uint8_t> versionKey;
    uint16_t page = 0;
    const bool read = plat::Succeeded(library_.GetItem(document, plat::document_item::kVersionKey, versionKey)) &&
                      plat::LoadAt<plat::ByteOrder::kLittle>(versionKey, kVersionKeyVisualListPageOffset, page);
    document_->SetVisualListPage(read ? page : 0);
}

// Settles the access in a fixed order: media first, then the template bit, then read-only or edit
// access. On kOk openState_ holds kOpened, with kEditing only if the edit lock was granted.
uint16_t CDocConverterBase::CheckLoadAccess(int32_t file) {
    if (const uint16_t media = CheckLoadMedia(file); media != fr::kOk) return media;
    const uint32_t mode = loadFlags_ & load_flag::kModeMask;
    plat::ClassInformation info;
    // A class that cannot be read counts as no template here and does not stop the load.
    if (plat::Succeeded(library_.GetFileClassInformation(file, info)) && (info.flags & kClassFlagTemplate) != 0) {
        loadFlags_ |= load_flag::kTemplate;
        const bool untitled = (fileObject_->State() & doc_file_state::kNewUntitled) != 0;
        if (!untitled && (loadFlags_ & load_flag::kTemplateForEditing) == 0 && !IsPartialMode(mode)) {
            fileObject_->SetRenewAfterLoad(true);
        }
    }
    // Worked out only now, since the class check above may have added kTemplate.
    const bool templateAsNewDocument =
        (loadFlags_ & load_flag::kTemplate) != 0 && (loadFlags_ & load_flag::kTemplateForEditing) == 0;
    if ((loadFlags_ & load_flag::kReadOnly) != 0 || templateAsNewDocument) {
        openState_ |= open_state::kOpened;
        return MapLibraryResult(library_.SetFileAccess(file, plat::FileAccess::kRead));
    }
    const bool forced = (loadFlags_ & (load_flag::kForcedNoQuestion | load_flag::kForced)) != 0;
    // Any failure of the check, a library error included, means no edit lock: a forced edit is
    // refused, and other loads go on with read access.
    if (CheckClass(file) != fr::kOk) {
        openState_ |= open_state::kClassNotLockable;
        if (forced) return fr::kForcedEditRefused;
        openState_ |= open_state::kOpened;
        return MapLibraryResult(library_.SetFileAccess(file, plat::FileAccess::kRead));
    }
    plat::HRESULT hr = library_.SetFileAccess(file, forced ? plat::FileAccess::kForcedEdit : plat::FileAccess::kEdit);
    if (!forced && hr == lib::kInUse) {
        const uint16_t retried = RetryInUse(file);
        // kInUse means that the retry changed nothing for the caller, so the question about the
        // lock follows. Any other result is final, whether the lock was gained or a library call
        // failed.
        if (retried != fr::kInUse) {
            if (retried == fr::kOk) openState_ |= open_state::kOpened | open_state::kEditing;
            return retried;
        }
    }
    if (plat::Succeeded(hr)) {
        openState_ |= open_state::kOpened | open_state::kEditing;
        return fr::kOk;
    }
    const LockProblem* problem = FindLockProblem(hr);
    // A forced edit of a read-only file returns the library's error directly, without a state bit
    // or a question.
    if (problem == nullptr || (forced && problem->error == lib::kReadOnlyFile)) return MapLibraryResult(hr);
    openState_ |= problem->bit;
    if (forced && (loadFlags_ & load_flag::kForcedNoQuestion) != 0) return problem->forcedResult;
    // kOk from the question means going on with read access; any other answer ends the load.
    const uint16_t answer = AskAboutLock(forced ? problem->forcedQuestion : problem->question);
    if (answer != fr::kOk) return answer;
    // Goes on without the edit lock.
    openState_ |= open_state::kOpened;
    return MapLibraryResult(library_.SetFileAccess(file, plat::FileAccess::kRead));
}

// Handles the case where this converter's own kept storage is what holds the file. It compares the
// two, makes sure that no changes are pending, gives the kept storage up and asks for the edit
// lock again.
uint16_t CDocConverterBase::RetryInUse(int32_t file) {
    if (keptStorage_ == plat::kNoHandle) return fr::kInUse;
    // Starts as "different", so only an explicit 0 from the library counts as the same file.
    int32_t answer = 1;
    if (const plat::HRESULT hr = library_.CompareWithStorage(keptStorage_, file, answer); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    // Only the kept file itself may be given up; any other answer leaves the file in use.
    if (answer != 0) return fr::kInUse;
    bool pending = false;
    if (const plat::HRESULT hr = library_.HasPendingChanges(keptStorage_, pending); plat::Failed(hr)) {
        return MapLibraryResult(hr);
    }
    // Giving up the kept storage now would lose these changes.
    if (pending) return fr::kInUse;
    // The file is the kept file without changes: it is given up and locked again for this load.
    Close(true);
    const plat::HRESULT hr = library_.SetFileAccess(file, plat::FileAccess::kEdit);
    if (plat::Succeeded(hr)) return fr::kOk;
    if (FindLockProblem(hr) == nullptr) return MapLibraryResult(hr);
    // The kept storage is already closed here, so the user is told before the caller carries on
    // with the in-use question.
    if (document_ != nullptr) document_->FireGuidance(kGuidanceRelockFailed);
    return fr::kInUse;
}

// Without kAskLockProblems or a document nobody is asked, and kOk lets the load go on with read
// access.
uint16_t CDocConverterBase::AskAboutLock(uint32_t questionCode) {
    if ((loadFlags_ & load_flag::kAskLockProblems) == 0 || document_ == nullptr) return fr::kOk;
    return document_->AskLoadQuestion(questionCode, (loadFlags_ & load_flag::kOwnMessageBox) != 0);
}

}  // namespace vlk
