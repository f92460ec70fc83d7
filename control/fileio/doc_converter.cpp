/*
 * Moves a document's content between a storage and a format handler, and keeps track of which
 * storage is open. An operation works on the current storage: ChooseHandler makes the handler and
 * asks it for a channel, then MoveContent runs the transfer by path, storage or data stream, so it
 * needs a successful ChooseHandler first. KeepLoaded turns the current storage into the kept one,
 * while Close and AbandonOperation let storages go. The overridable steps that only answer success
 * are neutral defaults for a derived converter.
 */
#include "control/fileio/doc_converter.h"

#include "control/fileio/doc_file.h"
#include "control/fileio/file_data_interface.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/legacy_format_handler.h"

namespace vlk {

namespace {

namespace fr = file_result;

// Handlers of codes from 100 other than these are external converters.
constexpr int32_t kRtfCode = 102;
constexpr int32_t kHtmlCode = 105;
constexpr int32_t kFirstExternalCode = 100;

// Resets the document's working storage when a transfer ends, whichever way it ends.
class WorkingStorageScope {
public:
    // The document may be null; the scope then does nothing at either end.
    WorkingStorageScope(IDocFileOwner* document, int32_t storage) : document_(document) {
        if (document_ != nullptr) document_->SetDataSource(storage);
    }
    ~WorkingStorageScope() {
        if (document_ != nullptr) document_->ResetDataHandle();
    }
    // A copy would reset the document's data handle a second time, possibly while the transfer
    // still runs.
    WorkingStorageScope(const WorkingStorageScope&) = delete;
    WorkingStorageScope& operator=(const WorkingStorageScope&) = delete;

private:
    IDocFileOwner* document_;
};

// The family kNone passes neither check. Every value other than kForeign and kNone counts as
// native.
uint16_t RequireFamily(int32_t family, bool native) {
    const bool isNative = family != format_family::kForeign && family != format_family::kNone;
    const bool isForeign = family == format_family::kForeign;
    return (native ? isNative : isForeign) ? fr::kOk : fr::kGeneralFailure;
}

}  // namespace

CDocConverterBase::CDocConverterBase() : library_(plat::TheConversionLibrary()) {}

CDocConverterBase::~CDocConverterBase() {
    // The current storage goes first: Close(false) compares it with the kept handle to avoid
    // closing a shared storage. With the kept one closed first, that comparison would fail and the
    // same handle would be closed twice.
    CDocConverterBase::Close(false);
    CDocConverterBase::Close(true);
}

// ChooseHandler reports a null handler as kNoMemory, so a derived converter has to supply the
// handlers of the internal codes.
std::unique_ptr<CFormatHandler> CDocConverterBase::NewHandler(int32_t) { return nullptr; }

uint16_t CDocConverterBase::RequireNative(bool kept) { return RequireFamily(kept ? keptFamily_ : family_, true); }

uint16_t CDocConverterBase::RequireForeign(bool kept) { return RequireFamily(kept ? keptFamily_ : family_, false); }

std::u16string_view CDocConverterBase::GetBackupExtension(int32_t) { return {}; }

uint16_t CDocConverterBase::Initialize(CDocFileBase* fileObject) {
    // The file object must not be null and, as only its pointer is stored, must outlive its use
    // here.
    fileObject_ = fileObject;
    document_ = fileObject->Document();
    if (const plat::ConverterDescription* native = fileObject->NativeDescription()) nativeDescription_ = *native;
    elementInfo_ = fileObject->ElementInfo();
    // The handles are overwritten without being closed, so this belongs before any storage is
    // opened.
    currentStorage_ = plat::kNoHandle;
    keptStorage_ = plat::kNoHandle;
    return fr::kOk;
}

uint16_t CDocConverterBase::NewDocument() { return fr::kOk; }

uint16_t CDocConverterBase::Close(bool kept) {
    if (kept) {
        if (keptStorage_ != plat::kNoHandle) library_.CloseStorage(keptStorage_);
        keptStorage_ = plat::kNoHandle;
        keptCode_ = -1;
        keptFamily_ = -1;
        keptOpenState_ = 0;
        return fr::kOk;
    }
    openState_ = 0;
    // A save into the kept storage itself has it as its current storage: that stays open.
    if (currentStorage_ != plat::kNoHandle && currentStorage_ != keptStorage_) library_.CloseStorage(currentStorage_);
    currentStorage_ = plat::kNoHandle;
    code_ = -1;
    family_ = -1;
    return fr::kOk;
}

void CDocConverterBase::AbandonOperation() {
    // The handler is dropped before the storage it worked on is reverted or closed.
    handler_.reset();
    // Equal handles mean that a save was writing into the kept storage itself. This has to be
    // tested before Close(false), which clears the current handle and leaves the shared storage
    // open.
    if (currentStorage_ != plat::kNoHandle && currentStorage_ == keptStorage_) {
        static_cast<void>(library_.RevertStorage(keptStorage_));  // nothing more to do when it cannot
    }
    Close(false);
    // A kept storage that the failed save opened on its own target is closed too, while one that
    // was open before the save stays.
    if (keptOpenedForSave_) Close(true);
    keptOpenedForSave_ = false;
}

uint16_t CDocConverterBase::SaveDocumentToStorage(plat::IStorage*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

uint16_t CDocConverterBase::LoadDocumentFromStorage(plat::IStorage*, int32_t, uint32_t, CLoadSaveOptions*) {
    return fr::kNotSupported;
}

bool CDocConverterBase::MakeBackup() { return true; }
uint16_t CDocConverterBase::UseKeptSaveSettings() { return fr::kOk; }
uint16_t CDocConverterBase::DetectLoadFormat(const FormatInformation&) { return fr::kOk; }
uint16_t CDocConverterBase::BeforeLoad() { return fr::kOk; }
uint16_t CDocConverterBase::CheckClass(int32_t) { return fr::kOk; }
uint16_t CDocConverterBase::DetectSaveFormat(const FormatInformation&) { return fr::kOk; }
uint16_t CDocConverterBase::BeforeSave() { return fr::kOk; }
uint16_t CDocConverterBase::CommitCurrent() { return fr::kOk; }

uint16_t CDocConverterBase::GetLoadConverterSpec(plat::ConverterDescription& out) {
    out = {};
    return fr::kOk;
}

uint16_t CDocConverterBase::GetSaveConverterSpec(plat::ConverterDescription& out) {
    out = {};
    return fr::kOk;
}

uint16_t CDocConverterBase::KeepLoaded() {
    // A kept storage that is not the one being kept is closed, so that neither it nor its lock
    // outlives its handle.
    if (keptStorage_ != plat::kNoHandle && keptStorage_ != currentStorage_) library_.CloseStorage(keptStorage_);
    // The current state is copied before it is cleared further down. The storage handle changes
    // owner without being closed, so afterwards only the kept side holds it.
    keptOpenState_ = openState_;
    keptCode_ = code_;
    keptFamily_ = family_;
    keptStorage_ = currentStorage_;
    plat::ClassInformation info;
    // Cleared before the query, so that a failed query leaves no name behind from the previously
    // kept file.
    keptConverterName_.clear();
    if (plat::Succeeded(library_.GetStorageClassInformation(keptStorage_, info))) {
        keptConverterName_ = info.converterName.substr(0, plat::kMaxClassTextUnits);
    }
    keptCodeSetName_ = codeSetName_;
    currentStorage_ = plat::kNoHandle;
    code_ = -1;
    family_ = -1;
    codeSetName_.clear();
    openState_ = 0;
    channel_ = converter_channel::kNone;
    origin_ = StorageOrigin::kOpened;
    converterName_.clear();
    return fr::kOk;
}

void CDocConverterBase::SetConverterName(std::u16string_view name) {
    // Cut to the same length as the name that KeepLoaded takes from the class information; a
    // shorter name is stored whole.
    converterName_ = name.substr(0, plat::kMaxClassTextUnits);
}

// The converter takes over the storage handle and will close it. The fields are filled as an
// operation would leave them, so that KeepLoaded can do the exchange, including closing the old
// kept storage.
uint16_t CDocConverterBase::AdoptStorage(int32_t storage, uint16_t openState, int32_t code, int32_t family) {
    currentStorage_ = storage;
    origin_ = StorageOrigin::kOpened;
    openState_ = openState;
    code_ = code;
    family_ = family;
    return KeepLoaded();
}

uint16_t CDocConverterBase::SetInformationCallback(int32_t storage) {
    // The callback captures the document pointer and not the converter, so it does not depend on
    // the converter's lifetime, but the document must live as long as the callback can be called.
    IDocFileOwner* document = document_;
    const plat::HRESULT hr = library_.SetInformationCallback(storage, [document](uint32_t item) {
        return document != nullptr ? document->AnswerInformation(item) : plat::library_error::kNoAnswer;
    });
    return MapLibraryResult(hr);
}

void CDocConverterBase::CloseOwnFile(int32_t file) {
    // A handle that came in with the options record belongs to the caller and stays open.
    const bool fromOptions = options_ != nullptr && options_->fileHandle == file;
    if (file != plat::kNoHandle && !fromOptions) library_.CloseFile(file);
}

uint16_t CDocConverterBase::ChooseHandler(int32_t code, bool forSave) {
    // For example, 12, 102 and 105 go to NewHandler, while 100, 101 and 103 get the external
    // converter handler.
    const bool ownHandler = code < kFirstExternalCode || code == kRtfCode || code == kHtmlCode;
    std::unique_ptr<CFormatHandler> handler = ownHandler ? NewHandler(code) : NewExternalConverterHandler();
    if (!handler) return fr::kNoMemory;
    if (const uint16_t attached = handler->Attach(this, options_); attached != fr::kOk) return attached;
    if (!ownHandler) {
        // The cast holds because this branch is reached only with a handler from
        // NewExternalConverterHandler. Create follows Attach, so the handler already has its
        // converter and options.
        if (const uint16_t created = static_cast<CExtConverterHandler&>(*handler).Create(code, 0); created != fr::kOk) {
            return created;
        }
    }
    const uint16_t channel =
        forSave ? handler->SaveChannel(code, saveFlags_, options_) : handler->LoadChannel(code, loadFlags_);
    if (channel == converter_channel::kNone) {
        channel_ = converter_channel::kNone;
        return fr::kNotSupported;
    }
    // The member is replaced only after every check has passed; on the earlier returns the new
    // handler is destroyed and handler_ stays as it was.
    handler_ = std::move(handler);
    // A save carries over the name-differs bit already set in channel_, which
    // NameDiffersFromVersion reads; a load drops it.
    channel_ = static_cast<uint16_t>(channel | (forSave ? channel_ & converter_channel::kNameDiffersFromVersion : 0));
    return fr::kOk;
}

uint16_t CDocConverterBase::MoveContent(bool forSave) {
    // Set up before the preparing step, so the document's data handle is reset on every return
    // below, failures included.
    WorkingStorageScope scope(document_, currentStorage_);
    if (const uint16_t before = forSave ? BeforeSave() : BeforeLoad(); before != fr::kOk) return before;
    // The name-differs bit is a mark beside the channel and is masked off, or a save carrying it
    // would match no case.
    switch (channel_ & ~converter_channel::kNameDiffersFromVersion) {
        case converter_channel::kPath: {
            std::u16string path;
            if (const plat::HRESULT hr = library_.GetFullPath(currentStorage_, path); plat::Failed(hr)) {
                return MapLibraryResult(hr);
            }
            return forSave ? handler_->SaveToPath(path, code_, saveFlags_, options_)
                           : handler_->LoadFromPath(path, code_, loadFlags_, options_);
        }
        case converter_channel::kStorage:
            // A storage transfer requires a native family and a data transfer a foreign one; a
            // mismatch ends the operation before the handler runs.
            if (const uint16_t native = RequireNative(false); native != fr::kOk) return native;
            return TransferThroughStorage(forSave);
        case converter_channel::kData:
            if (const uint16_t foreign = RequireForeign(false); foreign != fr::kOk) return foreign;
            return TransferThroughData(forSave);
        default:
            return fr::kNotSupported;
    }
}

uint16_t CDocConverterBase::TransferThroughStorage(bool forSave) {
    plat::ComPtr<plat::IStorage> storage;
    if (plat::Failed(library_.GetStorageInterface(currentStorage_, storage))) return fr::kGeneralFailure;
    // The storage is the library's own document: it reaches the file when the library commits
    // it, so the handler's result is all there is to it here.
    if (!forSave) return handler_->LoadFromStorage(storage.Get(), code_, loadFlags_, options_);
    // A derived target starts empty: a fast save, which rewrites a storage in place and leaves
    // the carried-over elements where they are, would leave them out of it.
    const uint32_t flags = origin_ == StorageOrigin::kDerived ? saveFlags_ & ~save_flag::kFast : saveFlags_;
    return handler_->SaveToStorage(storage.Get(), code_, flags, options_);
}

uint16_t CDocConverterBase::TransferThroughData(bool forSave) {
    // MakeBackup is asked only for a save, because the condition stops at forSave for a load.
    const std::u16string_view backup = forSave && MakeBackup() ? GetBackupExtension(code_) : std::u16string_view{};
    plat::ComPtr<plat::IStream> data;
    // A load reads the file in the code set the detection chose.
    const std::u16string_view codeSet = forSave ? std::u16string_view{} : std::u16string_view(codeSetName_);
    if (plat::Failed(OpenFileDataInterface(library_, currentStorage_, forSave ? DataAccess::kWrite : DataAccess::kRead,
                                           backup, codeSet, data))) {
        return fr::kGeneralFailure;
    }
    if (!forSave) return handler_->LoadFromData(data.Get(), code_, loadFlags_, options_);
    const uint16_t result = handler_->SaveToData(data.Get(), code_, saveFlags_, options_);
    // A failed handler returns before the commit, so its partial output is not committed to the
    // target.
    if (result != fr::kOk) return result;
    // The commit of the data interface writes the target file: a file of this kind holds no
    // storage for the save's commit to write.
    return MapLibraryResult(data->Commit(0));
}

CVireonControl* CDocConverterBase::DocumentControl() const {
    return document_ != nullptr ? document_->GetControl() : nullptr;
}

void CDocConverterBase::SetErrorDetail(uint32_t messageCode) {
    // Before Initialize there is no file object, and the message code is dropped.
    if (fileObject_ != nullptr) fileObject_->SetErrorDetail(messageCode);
}

}  // namespace vlk
