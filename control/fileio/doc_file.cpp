/*
 * Holds a document's converter together with the connection to the conversion library, and runs
 * loads and saves through them. Open connects the library, then makes the element information and
 * the converter, and the later calls answer with a result code when there is no converter. A load
 * or save goes through an exception guard; on success it passes the converter's own flags to a
 * virtual hook. CDocFile overrides the factory, connection and hook methods to use its own
 * converter, hold a description of the native format and track the document's state word.
 */
#include "control/fileio/doc_file.h"

#include <new>

#include "control/fileio/doc_converter_class_info.h"
#include "control/fileio/format_codes.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace fr = file_result;

}  // namespace

CDocFileBase::CDocFileBase() = default;

// The order matters: the converter closes its kept storage through the library, so it goes before
// the connection is closed. The connection is closed only if this object still has it open.
CDocFileBase::~CDocFileBase() {
    if (converter_) converter_->Close(true);
    converter_.reset();
    plat::TheConversionLibrary().SetOwnerWindow(0);
    if (connectionOpen_) plat::TheConversionLibrary().CloseConnection();
    elementInfo_.reset();
}

std::unique_ptr<CDocConverterBase> CDocFileBase::CreateConverter() {
    return std::unique_ptr<CDocConverterBase>(new (std::nothrow) CDocConverterBase());
}

// A non-null document_ marks the object as open and makes a second Open fail. A failure sets it
// back to null, so Open can be called again.
uint16_t CDocFileBase::Open(IDocFileOwner* owner, IDocFileOwner* document, bool createNew) {
    if (document_ != nullptr) return fr::kAlreadyOpen;
    owner_ = owner;
    document_ = document;
    connectionOpen_ = false;
    uint16_t result = ConnectLibrary();
    if (result == fr::kOk) {
        // Either allocation may yield null instead of throwing; both cases end as a null
        // converter_ and so as kNoMemory.
        elementInfo_.reset(new (std::nothrow) CDocElementInfo());
        converter_ = elementInfo_ ? CreateConverter() : nullptr;
        if (!converter_) result = fr::kNoMemory;
    }
    if (result == fr::kOk) result = converter_->Initialize(this);
    if (result == fr::kOk && createNew) result = converter_->NewDocument();
    if (result != fr::kOk) {
        converter_.reset();
        document_ = nullptr;
    }
    return result;
}

uint16_t CDocFileBase::NewDocument() { return converter_ ? converter_->NewDocument() : fr::kNothingToDo; }

// Turns the two caught exception types into a result code, after the converter has abandoned the
// half-done operation; other exceptions pass through. It uses converter_ unchecked, so callers
// test it first.
template <class Operation>
uint16_t CDocFileBase::Guarded(Operation operation) {
    try {
        return operation();
    } catch (const plat::CException&) {
    } catch (const std::bad_alloc&) {
    }
    converter_->AbandonOperation();
    return fr::kClassLibraryException;
}

uint16_t CDocFileBase::Load(std::u16string_view path, const SecretText& password, int32_t requestedCode,
                            uint32_t loadFlags, CLoadSaveOptions* options) {
    if (!converter_) return fr::kNothingToDo;
    const uint16_t result =
        Guarded([&] { return converter_->Load(path, password, requestedCode, loadFlags, options); });
    if (result != fr::kOk) return result;
    const uint32_t flags = converter_->LoadFlags();
    AfterLoad(flags);
    const uint32_t mode = flags & load_flag::kModeMask;
    const bool templateAsNewDocument =
        (flags & load_flag::kTemplate) != 0 && (flags & load_flag::kTemplateForEditing) == 0;
    // A lock that was not kept counts only in mode 0. A template not opened for editing is marked
    // read-only in any mode.
    const bool readOnly = mode == load_flag::kModeInsertion || mode == load_flag::kModeFormats ||
                          (mode == 0 && (converter_->KeptOpenState() & open_state::kLockNotKept) != 0) ||
                          templateAsNewDocument;
    // The mark only tells the views; a kept storage that refuses it stays as it is.
    static_cast<void>(plat::TheConversionLibrary().SetReadOnlyMark(converter_->KeptStorage(), readOnly));
    return fr::kOk;
}

uint16_t CDocFileBase::Save(std::u16string_view path, const SecretText& password, int32_t code, uint32_t saveFlags,
                           CLoadSaveOptions* options) {
    if (!converter_) return fr::kNothingToDo;
    const uint16_t result = Guarded([&] { return converter_->Save(path, password, code, saveFlags, options); });
    // The hook gets the flags as the save left them, not the argument: the converter may add
    // kCopyBack or drop kFast on the way.
    if (result == fr::kOk) AfterSave(converter_->SaveFlags());
    return result;
}

uint16_t CDocFileBase::CloseKept() {
    if (!converter_) return fr::kNothingToDo;
    savedAsDocument_ = false;
    optionBits_ = 0;
    return converter_->Close(true);
}

// If closing fails, no new document is made, though CloseKept has already cleared the option bits.
uint16_t CDocFileBase::Renew() {
    const uint16_t closed = CloseKept();
    return closed == fr::kOk ? NewDocument() : closed;
}

// Any connection kind but 1 fails before a connection is tried. connectionOpen_ is set last, so
// the destructor never closes a connection that failed to open.
uint16_t CDocFileBase::ConnectLibrary() {
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    if (library.ConnectionKind() != 1 || plat::Failed(library.OpenConnection())) return fr::kGeneralFailure;
    library.SetOwnerWindow(owner_ != nullptr ? owner_->TopLevelWindow() : 0);
    connectionOpen_ = true;
    return fr::kOk;
}

void CDocFileBase::AfterLoad(uint32_t) {}

uint32_t CDocFileBase::AfterSave(uint32_t) { return 0; }

uint16_t CDocFileBase::KeepCurrent() { return fr::kOk; }

uint16_t CDocFileBase::CommitCurrent() { return fr::kOk; }

std::optional<std::u16string> CDocFileBase::GetKeptName() const {
    std::u16string name;
    if (!converter_ || plat::Failed(plat::TheConversionLibrary().GetName(converter_->KeptStorage(), name))) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::u16string> CDocFileBase::GetKeptPath() const {
    std::u16string path;
    if (!converter_ || plat::Failed(plat::TheConversionLibrary().GetFullPath(converter_->KeptStorage(), path))) {
        return std::nullopt;
    }
    return path;
}

// oneShot points into this object, so the returned state must not outlive it.
FileMessageState CDocFileBase::MessageState() {
    FileMessageState state;
    state.errorDetail = errorDetail_;
    state.oneShot = &loadNotices_;
    if (converter_) {
        state.loadFlags = converter_->LoadFlags();
        state.saveFlags = converter_->SaveFlags();
        state.keptOpenState = converter_->KeptOpenState();
    }
    return state;
}

uint32_t CDocFileBase::MessageCodeOf(uint16_t fileResult) {
    FileMessageState state = MessageState();
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    return vlk::MessageCodeOf(fileResult, state);
}

uint32_t CDocFileBase::SaveMessageCodeOf(uint16_t fileResult) {
    FileMessageState state = MessageState();
    return vlk::GetMessageCode(fileResult, state);
}

void CDocFileBase::ClearSubResults() {
    subResults_[0] = -1;
    subResults_[1] = -1;
    subResultsSet_ = false;
}

// An index other than 0 or 1 stores nothing, yet is returned unchanged. Reading such an index
// gives -1, the same value as a cleared entry.
int32_t CDocFileBase::SetSubResult(int32_t index, int32_t value) {
    if (index == 0 || index == 1) {
        subResults_[index] = value;
        subResultsSet_ = true;
    }
    return index;
}

int32_t CDocFileBase::GetSubResult(int32_t index) const { return index == 0 || index == 1 ? subResults_[index] : -1; }

void CDocFileBase::FireGuidance(int32_t code) {
    if (owner_ != nullptr) owner_->FireGuidance(code);
}

// Runs before the base destructor, so the description is released while the library connection is
// still open.
CDocFile::~CDocFile() {
    if (connectionOpen_) nativeDescription_.reset();
}

std::unique_ptr<CDocConverterBase> CDocFile::CreateConverter() {
    return std::unique_ptr<CDocConverterBase>(new (std::nothrow) CDocConverter());
}

// The old description is dropped first, so a failed connection cannot leave a stale one behind.
uint16_t CDocFile::ConnectLibrary() {
    nativeDescription_.reset();
    if (const uint16_t connected = CDocFileBase::ConnectLibrary(); connected != fr::kOk) return connected;
    const std::optional<FormatInformation> native = TargetFormatInformation(converter_name::kVersion8);
    if (!native) {
        // Without the native description no document can be made: the connection ends here.
        plat::TheConversionLibrary().CloseConnection();
        // Cleared so that the destructor does not close the connection a second time.
        connectionOpen_ = false;
        return fr::kGeneralFailure;
    }
    nativeDescription_ = plat::ConverterDescription{std::u16string(converter_name::kVersion8),
                                                        ToClassInformation(*native, converter_name::kVersion8)};
    return fr::kOk;
}

// A whole load of a non-template replaces the state, dropping earlier bits; a read-only template
// adds its bit to the old state. Other modes keep the state. Loading a plain document whole with
// kReadOnly thus gives kDocument plus kReadOnly.
void CDocFile::AfterLoad(uint32_t loadFlags) {
    uint16_t state = State();
    if ((loadFlags & load_flag::kModeMask) == load_flag::kModeWhole) {
        if ((loadFlags & load_flag::kTemplate) == 0) {
            state = doc_file_state::kDocument;
        } else if ((loadFlags & load_flag::kTemplateForEditing) != 0) {
            state = doc_file_state::kTemplateForEditing;
        } else {
            state |= doc_file_state::kTemplateReadOnly;
        }
    }
    if ((loadFlags & load_flag::kReadOnly) != 0) state |= doc_file_state::kReadOnly;
    if ((loadFlags & load_flag::kForced) != 0) state |= doc_file_state::kForcedEdit;
    SetState(state);
}

uint32_t CDocFile::AfterSave(uint32_t saveFlags) {
    const uint32_t mode = saveFlags & save_flag::kModeMask;
    // A range, or a mode 0 save with a kNotKeptSaves bit, leaves the open document as it was, so
    // its state stays. Any other save resets it to kDocument, which drops earlier template and
    // forced-edit bits.
    const bool leavesKeptFile =
        mode == save_flag::kModeRange || (mode == 0 && (saveFlags & save_flag::kNotKeptSaves) != 0);
    uint16_t state = leavesKeptFile ? State() : doc_file_state::kDocument;
    if ((saveFlags & save_flag::kReadOnly) != 0) state |= doc_file_state::kReadOnly;
    SetState(state);
    return mode;
}

uint16_t CDocFile::KeepCurrent() {
    if (!Converter()) return fr::kNothingToDo;
    // The old kept storage is closed before the loaded one takes its place; in the reverse order
    // the close would hit the storage just kept.
    Converter()->Close(true);
    Converter()->KeepLoaded();
    SetState(doc_file_state::kClosed);
    return fr::kOk;
}

uint16_t CDocFile::CommitCurrent() { return Converter() ? Converter()->CommitCurrent() : fr::kNothingToDo; }

}  // namespace vlk
