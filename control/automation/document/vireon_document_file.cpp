// IDocument's save, backup, close and format-load members, and the names and file properties of
// the document's file.

#include "control/automation/document/document_backup_file.h"
#include "control/automation/document/document_name_resolver.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/fileio/engine_code_map.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/save_request.h"
#include "control/window/tiles/pane_state_keeper.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

namespace {

namespace fr = file_result;

// What the host reads as the name of a document kept by its container.
constexpr std::u16string_view kUnboundDocumentName = u"文書";
// LoadCopy returns this code as it stands when there is no file object. It does not pass through
// MessageCodeOf and NormalizeLoadResultCode like the results of Load and LoadFormat.
constexpr uint32_t kNoFileObjectLoadCopy = 0x1010838;
// A whole-document save into the document's own file by automation.
constexpr uint32_t kPlainSaveFlags = save_flag::kByAutomation | save_flag::kFast;
// Loading only the formats of a file, read-only.
constexpr uint32_t kFormatLoadFlags = load_flag::kReadOnly | load_flag::kModeFormats;
constexpr int32_t kPublicFootnoteText = 13;
// In this function mode, Save on an unbound document sets the modified mark a second time, after
// the container was told to store the object.
constexpr int32_t kFunctionModeHostEdit = 11;
constexpr std::u16string_view kTextTypeName = u"Text";
constexpr std::u16string_view kUnicodeCodeSet = u"Unicode";
constexpr std::u16string_view kUnicodeTextTypeName = u"UnicodeText";

// Whether a successful SaveAs of this type leaves the document saved: every type but the
// footnote text by its code (13). The footnote-text converter named by its name counts as a
// save of the document.
bool CountsAsSaved(const FileTypeValue& type) { return type.code != kPublicFootnoteText; }

}  // namespace

bool CVireonDocument::FileBound() const { return control_.IsFileBound(); }

// Zero means that no embedded item is being edited, and it is also the answer without a container
// link. The save members refuse to run on any other value and hand it to the file object as the
// error detail.
uint32_t CVireonDocument::EditingEmbeddedItemCode() const {
    return containerLink_ != nullptr ? containerLink_->EditingEmbeddedItemCode() : 0;
}

// With a container link every notice goes to the link. Without one only a rename gets out, as the
// control's own event; data-changed, saved and save-object notices are dropped.
void CVireonDocument::NotifyContainer(ContainerNotice notice) {
    if (containerLink_ != nullptr) {
        containerLink_->Notify(notice);
    } else if (notice == ContainerNotice::kRenamed) {
        control_.SendOnRename();
    }
}

// The other option bits keep their values. With bits 0101 and flag 0100, switching off gives 0001,
// and switching on again gives 0101.
void CVireonDocument::SetFileFlag(uint32_t flag, bool on) {
    file_.SetOptionBits(on ? file_.OptionBits() | flag : file_.OptionBits() & ~flag);
}

// Turns a file result into the reply of a save member, for early refusals as well as finished
// saves. The sub-results are copied and then cleared, so that the next reply does not carry those
// of this save.
DocumentSaveReply CVireonDocument::SaveReplyOf(uint16_t fileResult) {
    control_.FireGuidance(0);
    DocumentSaveReply reply;
    reply.code = file_.SaveMessageCodeOf(fileResult);
    if (file_.SubResultsSet()) {
        reply.subResults = std::array<int32_t, 2>{file_.GetSubResult(0), file_.GetSubResult(1)};
        file_.ClearSubResults();
    }
    return reply;
}

// The common path of Save, SaveBackUp and the saves to a named file. The busy word is set only
// around the file object's save, and the result is held in a local so that the word is back to 0
// before the caller acts on it. The pause lasts until the return.
uint16_t CVireonDocument::SaveThroughFileObject(std::u16string_view path, const SecretText& password, int32_t code,
                                                uint32_t flags, CLoadSaveOptions* options, uint32_t busy) {
    const PassedTimePause pause(*this);
    busyWord_ = busy;
    const uint16_t result = file_.Save(path, password, code, flags, options);
    busyWord_ = 0;
    return result;
}

DocumentSaveReply CVireonDocument::SaveAs(const kelto::CMacroArgs& args) {
    return SaveToNamedFile(args, SaveMember::kSaveAs);
}

DocumentSaveReply CVireonDocument::SaveCopyAs(const kelto::CMacroArgs& args) {
    return SaveToNamedFile(args, SaveMember::kSaveCopyAs);
}

DocumentSaveReply CVireonDocument::SaveSelectionAs(const kelto::CMacroArgs& args) {
    return SaveToNamedFile(args, SaveMember::kRangeSaveAs);
}

// The checks run from the cheapest refusal to the decoding of the arguments, and each failure
// returns before the converter name is touched. Only a save as needs a bound file and is subject
// to QamForbids; a copy or a range of an unbound document goes on.
DocumentSaveReply CVireonDocument::SaveToNamedFile(const kelto::CMacroArgs& args, SaveMember member) {
    // Only a save as moves the document to the new file; a copy and a range leave it where it is.
    const bool takesFile = member == SaveMember::kSaveAs;
    if (FileObject() == nullptr) return SaveReplyOf(fr::kNothingToDo);
    if (takesFile && QamForbids()) return SaveReplyOf(fr::kLoadCheckFailed);
    if (takesFile && !FileBound()) return SaveReplyOf(fr::kSaveCheckFailed);
    // Taken before the save, because a save as can change the kept path. The comparison afterwards
    // decides which notice the container gets.
    const std::optional<std::u16string> pathBefore = file_.GetKeptPath();
    if (const uint32_t editing = EditingEmbeddedItemCode(); editing != 0) {
        file_.SetErrorDetail(editing);
        return SaveReplyOf(fr::kControlError);
    }
    SaveRequest request;
    CDocumentNameResolver resolver;
    if (const uint16_t decoded = DecodeSaveArguments(resolver, args, member, request); decoded != fr::kOk) {
        return SaveReplyOf(decoded);
    }
    // A code without a converter of its own saves with none named: the file code answers for it.
    ConverterNameRecord converter{request.fileType.code, request.fileType.name};
    static_cast<void>(MakeConverterName(converter, false));
    file_.Converter()->SetConverterName(converter.name);
    // A copy or a range runs with the busy word too: the stream code then writes to its storage,
    // never to the document's own file.
    const uint16_t result = SaveThroughFileObject(request.fileName, request.password, request.saveCode,
                                                  request.saveFlags, &request.options, document_busy::kSaving);
    // Saving onto the same path reports changed data and a save; ending up on another path reports
    // a rename instead. A copy, a range or a failed save skips this whole block, so the modified
    // mark, the backup file and the pending state stay as they were.
    if (result == fr::kOk && takesFile) {
        if (file_.GetKeptPath() == pathBefore) {
            NotifyContainer(ContainerNotice::kDataChanged);
            NotifyContainer(ContainerNotice::kSaved);
        } else {
            NotifyContainer(ContainerNotice::kRenamed);
        }
        // With type code 13 the container is still notified, but the document stays modified and
        // keeps its backup file, since the text written is not the whole document.
        if (CountsAsSaved(request.fileType)) {
            DropBackupFile();
            control_.ClearModified();
            ChangeState(document_state::kBackupPending, false);
            file_.SetSavedAsDocument(true);
        }
        if (containerLink_ != nullptr) containerLink_->UpdateItems();
        // The saved file's information (its name, its save time) shows in the fields.
        RefreshFields(field_refresh::kDocumentInfo, field_refresh::kAllTexts, true, field_renewal::kNone);
    }
    return SaveReplyOf(result);
}

DocumentSaveReply CVireonDocument::Save() {
    if (QamForbids()) return SaveReplyOf(fr::kLoadCheckFailed);
    if (const uint32_t editing = EditingEmbeddedItemCode(); editing != 0) {
        file_.SetErrorDetail(editing);
        return SaveReplyOf(fr::kControlError);
    }
    // An unbound document has no file to write, so the container is asked to store it and the
    // reply is marked as none, with no result code. The modified mark is set before the notice
    // goes out.
    if (!FileBound()) {
        // The container stores the control's data with its own storage.
        control_.SetModified();
        NotifyContainer(ContainerNotice::kSaveObject);
        if (control_.GetFunctionMode() == kFunctionModeHostEdit) control_.SetModified();
        NotifyContainer(ContainerNotice::kDataChanged);
        DocumentSaveReply reply;
        reply.none = true;
        return reply;
    }
    if (FileObject() == nullptr) return SaveReplyOf(fr::kNothingToDo);
    const uint16_t result = SaveThroughFileObject(std::u16string_view(), SecretText(), format_code::kWriteBack,
                                                  kPlainSaveFlags, nullptr, document_busy::kSaving);
    // The backup is dropped only after the document's own file was written; after a failed save it
    // stays, as do the modified mark and the pending state.
    if (result == fr::kOk) {
        DropBackupFile();
        NotifyContainer(ContainerNotice::kDataChanged);
        NotifyContainer(ContainerNotice::kSaved);
        control_.ClearModified();
        ChangeState(document_state::kBackupPending, false);
        file_.SetSavedAsDocument(true);
    }
    return SaveReplyOf(result);
}

// Returns a message code, and 0 without writing anything where the container link has persistence
// enabled but backups are not allowed. That case also clears the pending state, so no backup
// remains due.
uint32_t CVireonDocument::SaveBackUp() {
    const bool persistence = containerLink_ != nullptr && containerLink_->PersistenceEnabled();
    if (persistence && !FileFlag(document_file_flag::kBackupAllowed)) {
        ChangeState(document_state::kBackupPending, false);
        return 0;
    }
    if (FileObject() == nullptr) return file_.SaveMessageCodeOf(fr::kNothingToDo);
    if (const uint32_t editing = EditingEmbeddedItemCode(); editing != 0) {
        file_.SetErrorDetail(editing);
        return file_.SaveMessageCodeOf(fr::kControlError);
    }
    // The path is chosen once and kept, so later backups go to the same file until DropBackupFile
    // clears it. If no path can be made, the member stays empty and the next call tries again.
    if (backupPath_.empty()) {
        const std::optional<std::u16string> path = NewBackupFilePath(Name());
        if (!path) return file_.SaveMessageCodeOf(fr::kNoFileName);
        backupPath_ = *path;
    }
    file_.Converter()->SetConverterName(converter_name::kVersion8);
    const uint16_t result = SaveThroughFileObject(backupPath_, SecretText(), format_code::kWriteBack,
                                                  save_flag::kBackup, nullptr, document_busy::kSaving);
    // A failed backup leaves the pending state set, so Backuped goes on answering false where
    // backups are allowed.
    if (result == fr::kOk) ChangeState(document_state::kBackupPending, false);
    // A backup answers its code only: sub-results recorded by it are not reported.
    file_.ClearSubResults();
    return file_.SaveMessageCodeOf(result);
}

// Clearing the path matters as much as removing the file: the next SaveBackUp then picks a new one
// from the document's current name.
void CVireonDocument::DropBackupFile() {
    RemoveBackupFile(backupPath_);
    backupPath_.clear();
}

uint32_t CVireonDocument::Close() { return file_.MessageCodeOf(file_.CloseKept()); }

// An ordinary Load with the copy flag set for its duration. The file object is tested first
// because Load would answer its absence with a different code and still send its guidance and
// rename notices.
int32_t CVireonDocument::LoadCopy(const kelto::CMacroArgs& args) {
    if (FileObject() == nullptr) return static_cast<int32_t>(kNoFileObjectLoadCopy);
    SetFileFlag(document_file_flag::kLoadingAsCopy, true);
    const int32_t result = Load(args);
    SetFileFlag(document_file_flag::kLoadingAsCopy, false);
    if (qam_) control_.SetModified();
    return result;
}

// Reads only the formats of the named file into the current document. Unlike Load, it never calls
// ResetPanes on the keeper. The argument list must hold both a file name and a password item.
int32_t CVireonDocument::LoadFormat(const kelto::CMacroArgs& args) {
    if (FileObject() == nullptr) return static_cast<int32_t>(NormalizeLoadResultCode(file_.MessageCodeOf(fr::kNothingToDo)));
    CPaneStateKeeper keeper(control_);
    const CUndoSuspension suspension(control_.GetUndoJournal());
    std::u16string name;
    SecretText password;
    CLoadSaveOptions options;
    InitFileOptions(options);
    CDocumentNameResolver resolver;
    uint16_t result = DecodeFileNameArgument(resolver, *args.GetItem(0), name, options.fileHandle);
    // Only running out of memory while decoding the password stops the load; any other outcome
    // lets it go on with the password as decoded.
    if (result == fr::kOk && DecodePasswordArgument(*args.GetItem(1), password) == fr::kNoMemory) result = fr::kNoMemory;
    if (result == fr::kOk) {
        file_.Converter()->SetConverterName(converter_name::kAuto);
        const PassedTimePause pause(*this);
        result = file_.Load(name, password, format_code::kByConverterName, kFormatLoadFlags, &options);
    }
    // The content stays but its formats changed, so the document counts as modified, and the undo
    // steps recorded before the change are dropped. A failed load keeps them.
    if (result == fr::kOk) {
        control_.SetModified();
        if (CUndoJournal* journal = control_.GetUndoJournal()) journal->Clear();
        RefreshPrinterStatusFlag(control_);
    }
    return static_cast<int32_t>(NormalizeLoadResultCode(file_.MessageCodeOf(result)));
}

int32_t CVireonDocument::ReplaceDocumentInformation(const kelto::CMacroArgs& args) {
    const uint16_t result = FileObject() != nullptr ? file_.ReplaceDocumentInformation(args) : fr::kNothingToDo;
    return static_cast<int32_t>(NormalizeLoadResultCode(file_.MessageCodeOf(result)));
}

// Failed initialization gives an empty name, and an unbound document the fixed one. With qam_ set
// only the file name is given, without its folder, in line with Path answering empty then.
std::u16string CVireonDocument::FullName() const {
    if (initResult_ != fr::kOk) return {};
    if (!FileBound()) return std::u16string(kUnboundDocumentName);
    return (qam_ ? file_.GetKeptName() : file_.GetKeptPath()).value_or(std::u16string());
}

std::u16string CVireonDocument::Name() const {
    if (initResult_ != fr::kOk) return {};
    if (!FileBound()) return std::u16string(kUnboundDocumentName);
    return file_.GetKeptName().value_or(std::u16string());
}

std::u16string CVireonDocument::Path() const {
    if (initResult_ != fr::kOk || qam_ || !FileBound()) return {};
    const std::u16string path = DocumentPath();
    // Both slash kinds count, and the separator itself is cut off: "C:\docs\a.txt" gives
    // "C:\docs", "C:\a.txt" gives "C:", and a bare "a.txt" gives an empty path.
    const size_t separator = path.find_last_of(u"/\\");
    return separator == std::u16string::npos ? std::u16string() : path.substr(0, separator);
}

// No value is returned unless the converter holds a kept storage. Text is split by its code set:
// "Text" with "Unicode" becomes "UnicodeText", while "Text" with any other code set stays "Text".
std::optional<std::u16string> CVireonDocument::Type() const {
    const CDocConverterBase* converter = file_.Converter();
    if (initResult_ != fr::kOk || converter == nullptr || converter->KeptStorage() == plat::kNoHandle) {
        return std::nullopt;
    }
    if (converter->KeptConverterName() == kTextTypeName && converter->KeptCodeSetName() == kUnicodeCodeSet) {
        return std::u16string(kUnicodeTextTypeName);
    }
    return converter->KeptConverterName();
}

// No value means there was no file to ask: initialization failed, the path is empty or the file
// could not be opened. Once opened, the file is closed on both outcomes of the check.
std::optional<bool> CVireonDocument::HasPassword() const {
    const std::u16string path = DocumentPath();
    if (initResult_ != fr::kOk || path.empty()) return std::nullopt;
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    if (plat::Failed(library.OpenFile(path, false, file))) return std::nullopt;
    bool has = false;
    const bool answered = plat::Succeeded(library.HasPassword(file, has));
    library.CloseFile(file);
    // A file whose password check cannot be read counts as protected.
    return answered ? has : true;
}

std::u16string CVireonDocument::TextCodeSet() const {
    const CDocConverterBase* converter = file_.Converter();
    return converter != nullptr ? converter->KeptCodeSetName() : std::u16string();
}

bool CVireonDocument::IsNew() const { return (file_.State() & doc_file_state::kNewUntitled) != 0; }

bool CVireonDocument::ForceEditing() const { return (file_.State() & doc_file_state::kForcedEdit) != 0; }

bool CVireonDocument::Template() const { return (file_.State() & doc_file_state::kTemplateReadOnly) != 0; }

// False only when backups are allowed and one is still pending. Where they are not allowed the
// answer is true, though no backup was written.
bool CVireonDocument::Backuped() const {
    return !FileFlag(document_file_flag::kBackupAllowed) || !HasState(document_state::kBackupPending);
}

}  // namespace vlk
