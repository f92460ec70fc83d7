#pragma once
// The converter of a document file object: it opens files through the conversion library,
// detects their format, picks a format handler and lets it move the content between the file
// and the control's document, and keeps one file open between operations: the kept storage,
// which the document's own stream code, its name and path queries and a plain save use.
//
// CDocConverterBase gives the defaults; CDocConverter is the one the file object makes. Results
// are 16-bit file result codes (file_results.h); library errors are mapped where they occur.
//
// Between operations the converter holds only the kept storage with its file, code, family,
// converter name, code-set name and open state. During a load or a save it holds a current
// storage, a handler and a channel; at the end the current storage is kept (the previous kept
// storage closed first), merged back into the kept storage, or closed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "control/fileio/doc_element_info.h"
#include "control/fileio/format_detection.h"
#include "control/fileio/format_handler.h"
#include "platform/convlib/conversion_library.h"
#include "platform/convlib/document_information.h"

namespace vlk {

class CDocFileBase;
class CVireonControl;
class IDocFileOwner;
class SecretText;
struct CLoadSaveOptions;

// The open state of the current and the kept file. Low byte: how it is open; high byte: the lock
// problems that the opening met.
namespace open_state {
inline constexpr uint16_t kOpened = 0x1;
inline constexpr uint16_t kEditing = 0x2;            // opened for editing: the edit lock is held
inline constexpr uint16_t kLockNotKept = 0x8;        // the location does not allow keeping the lock
inline constexpr uint16_t kInUseElsewhere = 0x100;
inline constexpr uint16_t kReadOnlyFolder = 0x200;
inline constexpr uint16_t kReadOnlyFile = 0x400;
inline constexpr uint16_t kWriteProtected = 0x800;
inline constexpr uint16_t kClassNotLockable = 0x1000;
}  // namespace open_state

// Where the current storage came from.
enum class StorageOrigin : uint8_t {
    kOpened,   // opened on the file: it is kept at the end
    kDerived,  // derived from the kept storage: it is merged back or closed, never kept
};

class CDocConverterBase {
public:
    CDocConverterBase();
    // Closes the current and the kept storage.
    virtual ~CDocConverterBase();
    CDocConverterBase(const CDocConverterBase&) = delete;
    CDocConverterBase& operator=(const CDocConverterBase&) = delete;

    // The handler of an internal format code below 100, or 102 or 105; none here. The converter
    // makes the external-converter handler of the other codes from 100 itself.
    virtual std::unique_ptr<CFormatHandler> NewHandler(int32_t code);
    // 0 when the family (the kept one, or the current one) is native, else 5.
    [[nodiscard]] virtual uint16_t RequireNative(bool kept);
    // 0 when the family is foreign, else 5.
    [[nodiscard]] virtual uint16_t RequireForeign(bool kept);
    virtual std::u16string_view GetBackupExtension(int32_t code);

    // Records the file object, its document, native description and element information;
    // no current and no kept storage.
    [[nodiscard]] virtual uint16_t Initialize(CDocFileBase* fileObject);
    // A new untitled document as the kept storage; the base makes none.
    [[nodiscard]] virtual uint16_t NewDocument();
    // Loads the file at path (or the options' open file) in the requested code and flags, with
    // the converter named by SetConverterName ("Auto" when none). The password (empty: none) is
    // checked by CheckPassword and held only while the load runs. A whole load (mode 0) has the
    // owner reset its document before the content moves in; insertions leave it and the kept
    // file as they are.
    [[nodiscard]] virtual uint16_t Load(std::u16string_view path, const SecretText& password, int32_t requestedCode,
                                        uint32_t loadFlags, CLoadSaveOptions* options);
    // Opens the file at path as the kept file without loading it (a template opened as a new
    // document gives a new untitled kept file instead). The password (empty: none) is checked as
    // a load checks it.
    [[nodiscard]] virtual uint16_t OpenOnly(std::u16string_view path, const SecretText& password, uint32_t loadFlags);
    // Saves into the file at path, or with code -2 back into the kept file. The password (empty:
    // none) is set on the target.
    [[nodiscard]] virtual uint16_t Save(std::u16string_view path, const SecretText& password, int32_t requestedCode,
                                        uint32_t saveFlags, CLoadSaveOptions* options);
    // kept: closes the kept storage; else the current one (and the current open state). 0.
    virtual uint16_t Close(bool kept);
    // The control's load and save of a document storage; the base has none (4).
    [[nodiscard]] virtual uint16_t SaveDocumentToStorage(plat::IStorage* storage, int32_t code, uint32_t flags,
                                                         CLoadSaveOptions* options);
    [[nodiscard]] virtual uint16_t LoadDocumentFromStorage(plat::IStorage* storage, int32_t code, uint32_t flags,
                                                           CLoadSaveOptions* options);
    // Whether a commit keeps the old file as a backup.
    virtual bool MakeBackup();
    // A plain save takes the kept converter and code-set names.
    [[nodiscard]] virtual uint16_t UseKeptSaveSettings();
    // Sets code, family and code-set name of a file to load from its format information.
    [[nodiscard]] virtual uint16_t DetectLoadFormat(const FormatInformation& info);
    [[nodiscard]] virtual uint16_t BeforeLoad();
    // The converter description of a load (the converter name, "Auto" when empty).
    [[nodiscard]] virtual uint16_t GetLoadConverterSpec(plat::ConverterDescription& out);
    // Nonzero when the file's class may not be locked for editing.
    [[nodiscard]] virtual uint16_t CheckClass(int32_t file);
    // Sets code and family of a save target from its format information.
    [[nodiscard]] virtual uint16_t DetectSaveFormat(const FormatInformation& info);
    [[nodiscard]] virtual uint16_t BeforeSave();
    [[nodiscard]] virtual uint16_t GetSaveConverterSpec(plat::ConverterDescription& out);
    // The storage mode word of a target derived from the kept storage for file (kNoHandle:
    // none), decided from the kept code (save_mode.h); sets or clears the fast save flag with it.
    [[nodiscard]] virtual uint16_t GetSaveMode(uint32_t& modeOut, int32_t file);
    // Commits the current storage (with a backup when MakeBackup says so).
    [[nodiscard]] virtual uint16_t CommitCurrent();
    // The current storage becomes the kept storage; the current state is cleared. 0.
    virtual uint16_t KeepLoaded();

    // Password checks of a load.
    // 0 when the file may be read: a given password (not empty) must match the file's and is
    // then set on the file, so that the next save keeps it (with load flag 0x40000 the kept
    // storage's setting is copied onto the file afterwards); 11 for a wrong one. The base
    // converter takes a missing password as none needed.
    [[nodiscard]] virtual uint16_t CheckPassword(int32_t file, const SecretText& password);
    // Asks the owner for the password of a file that has one and was given none; the base asks
    // nobody (0).
    [[nodiscard]] virtual uint16_t InquirePassword(int32_t file);

    // Copies a converter name into the converter.
    void SetConverterName(std::u16string_view name);
    // The current storage becomes the kept storage in place of the old one.
    [[nodiscard]] uint16_t AdoptStorage(int32_t storage, uint16_t openState, int32_t code, int32_t family);

    int32_t KeptStorage() const { return keptStorage_; }
    int32_t KeptCode() const { return keptCode_; }
    int32_t KeptFamily() const { return keptFamily_; }
    uint16_t KeptOpenState() const { return keptOpenState_; }
    const std::u16string& KeptConverterName() const { return keptConverterName_; }
    const std::u16string& KeptCodeSetName() const { return keptCodeSetName_; }
    int32_t CurrentStorage() const { return currentStorage_; }
    // The internal code and the family of the operation under way, which an outside converter
    // driving the file object (the SGML library) may set directly.
    int32_t CurrentCode() const { return code_; }
    void SetCurrentCode(int32_t code) { code_ = code; }
    int32_t CurrentFamily() const { return family_; }
    void SetCurrentFamily(int32_t family) { family_ = family; }
    uint32_t LoadFlags() const { return loadFlags_; }
    // The internal code the last load was asked for (-1 for a file only opened).
    int32_t RequestedLoadCode() const { return requestedLoadCode_; }
    uint32_t SaveFlags() const { return saveFlags_; }
    // The internal code the last save was asked for (-1 before one).
    int32_t RequestedSaveCode() const { return requestedSaveCode_; }
    // During a save: the converter name is not the target version's own.
    bool NameDiffersFromVersion() const { return (channel_ & converter_channel::kNameDiffersFromVersion) != 0; }
    plat::ConversionLibrary& Library() const { return library_; }
    // The document information of a storage: as its item keeps it (a new document's when it
    // keeps none), with the names of the storage's path and the owner's page count now. False,
    // with out untouched, when the item is bad data or cannot be read.
    [[nodiscard]] bool ReadDocumentInformation(int32_t storage, plat::DocumentInformation& out) const;
    // Ends an operation that failed or was broken off by an exception: the handler goes, the
    // current storage is closed, and the kept storage is as before the operation (a save's
    // writes into it reverted; one that the save opened on its target closed with its lock).
    void AbandonOperation();

    // What the format handlers reach through their converter
    // Commits the save target, with a backup when MakeBackup says so, and copies it back with
    // the meter when its media need that.
    [[nodiscard]] uint16_t CommitTarget();
    // The password of the load under way; null between operations.
    const SecretText* LoadPassword() const { return loadPassword_; }
    // The copy of a file in from slow media (before a load) and of a written storage back to
    // its medium, with the progress meter; 0 or the copy's failure result (copy_meter.h).
    [[nodiscard]] uint16_t CopyInWithMeter(int32_t file);
    [[nodiscard]] uint16_t CopyBackWithMeter(int32_t storage);
    // The control of the document; null without a document or a control.
    CVireonControl* DocumentControl() const;
    // The automation document object that the file object belongs to; null without one.
    IDocFileOwner* DocumentObject() const { return document_; }
    // Keeps the control's message code of a failed transfer as the file object's error detail.
    void SetErrorDetail(uint32_t messageCode);

protected:
    CDocFileBase* FileObject() const { return fileObject_; }
    // Password checks of a load: checks a given password against the file's and keeps the
    // file's verifier of it for the next save (or the kept storage's setting with load flag
    // 0x40000); 11 for a wrong one.
    [[nodiscard]] uint16_t CheckGivenPassword(int32_t file, const SecretText& password);
    // Sets a password that the file needs no check of on the file for its next save (then the
    // kept storage's setting with load flag 0x40000).
    [[nodiscard]] uint16_t KeepPassword(int32_t file, const SecretText& password);
    // With load flag 0x40000, the file's next save keeps the kept storage's password setting.
    [[nodiscard]] uint16_t CopyKeptPasswordSetting(int32_t file);
    IDocFileOwner* Document() const { return document_; }
    // Sets the owner's information callback on a storage; a failure is mapped.
    [[nodiscard]] uint16_t SetInformationCallback(int32_t storage);

    // ---- The mode word of a save ----
    // The mode word that DecideSaveMode (save_mode.h) gives for file; the save flags take its
    // fast flag.
    uint32_t ApplySaveMode(bool keptVersion8, bool sameForm, int32_t file);
    void AddSaveFlags(uint32_t flags) { saveFlags_ |= flags; }

    // The state of the operation under way, which the derived converter's steps set.
    int32_t currentStorage_ = plat::kNoHandle;
    int32_t code_ = -1;
    int32_t family_ = -1;
    uint16_t openState_ = 0;
    uint16_t channel_ = 0;
    StorageOrigin origin_ = StorageOrigin::kOpened;
    std::u16string converterName_;
    std::u16string codeSetName_;
    CLoadSaveOptions* options_ = nullptr;

private:
    // Opens the file to load and its storage, checks its access and detects its format.
    [[nodiscard]] uint16_t OpenForLoad(std::u16string_view path);
    // The end of a load or an open: the current storage kept, closed, or replaced by a new
    // untitled document for a template opened as a new document.
    [[nodiscard]] uint16_t FinishOpening(uint16_t result);
    // Decides the access of a file to load (read, or edit with the lock).
    [[nodiscard]] uint16_t CheckLoadAccess(int32_t file);
    // Edit access after an in-use refusal: accepted when the kept storage is the same file
    // without pending changes and can be given up (guidance 13 when the file cannot be locked
    // again).
    [[nodiscard]] uint16_t RetryInUse(int32_t file);
    // Media, password and visual-list steps of a load.
    // Prepares a file of removable media and gives the file read access on the media kinds
    // that need it.
    [[nodiscard]] uint16_t CheckLoadMedia(int32_t file);
    // The control's visual-list page from the version key of a file or storage (0 when it has
    // none).
    void TakeVisualListPage(int32_t document);
    // The password of the load or open under way (none between operations).
    const SecretText* loadPassword_ = nullptr;
    // Opens or creates the save target and its storage.
    [[nodiscard]] uint16_t PrepareTarget(std::u16string_view path, const SecretText& password);
    [[nodiscard]] uint16_t CheckTargetAccess(int32_t file);
    [[nodiscard]] uint16_t CreateTargetStorage(int32_t file);
    // Makes the handler of code and asks its channel; the handler is kept on success.
    [[nodiscard]] uint16_t ChooseHandler(int32_t code, bool forSave);
    // Runs the handler's load or save through the chosen channel on the current storage.
    [[nodiscard]] uint16_t MoveContent(bool forSave);
    [[nodiscard]] uint16_t TransferThroughStorage(bool forSave);
    // The data channel: a stream over the file's bytes; a save's stream is committed into the
    // file when the handler succeeds.
    [[nodiscard]] uint16_t TransferThroughData(bool forSave);
    // The end of a successful save: the target merged back, closed or kept.
    void FinishSave();
    // The answer to a lock problem of a load: the question when the flags ask for it, else 0.
    [[nodiscard]] uint16_t AskAboutLock(uint32_t questionCode);
    // A file handle opened by the operation is closed; one from the options record is not.
    void CloseOwnFile(int32_t file);

    // ---- Password, items, free space and busy bit of a save ----
    // The given password on the target file; without one, the kept storage's password setting.
    [[nodiscard]] uint16_t SetTargetPassword(int32_t file, const SecretText& password);
    // The location of the target file, or of the kept file when the save opened none.
    [[nodiscard]] uint16_t ReadTargetLocation(int32_t file);
    // The version key, title, keyword, position names and document information on the current
    // storage.
    [[nodiscard]] uint16_t WriteInformationItems();
    // The document information of the open document (its kept storage's) with this save recorded
    // in it (the clock's moment, the target's names, the owner's page count), on the current
    // storage. When the information item is bad data the target keeps what it holds.
    [[nodiscard]] uint16_t WriteDocumentInformation();
    [[nodiscard]] uint16_t WriteTitle();
    // The element information of a new target, recorded in the file object and stamped on it.
    [[nodiscard]] uint16_t StampElementInformation(const FormatInformation& format);
    // The free-space check, the fast flag's rules and the busy bit, before any content moves.
    [[nodiscard]] uint16_t CheckRoomAndFastSave();

    plat::ConversionLibrary& library_;
    CDocFileBase* fileObject_ = nullptr;
    IDocFileOwner* document_ = nullptr;
    CDocElementInfo* elementInfo_ = nullptr;
    plat::ConverterDescription nativeDescription_;
    std::unique_ptr<CFormatHandler> handler_;
    uint32_t loadFlags_ = 0;
    int32_t requestedLoadCode_ = -1;
    uint32_t saveFlags_ = 0;
    int32_t requestedSaveCode_ = -1;
    plat::FileLocation location_;
    int32_t keptStorage_ = plat::kNoHandle;
    bool keptOpenedForSave_ = false;  // the save under way opened the kept storage on its target
    int32_t keptFamily_ = -1;
    int32_t keptCode_ = -1;
    uint16_t keptOpenState_ = 0;
    std::u16string keptConverterName_;
    std::u16string keptCodeSetName_;
};

// The converter that the document file object makes: format handlers, untitled documents, the
// control's load and save of document storages, format detection and backups.
class CDocConverter : public CDocConverterBase {
public:
    std::unique_ptr<CFormatHandler> NewHandler(int32_t code) override;
    std::u16string_view GetBackupExtension(int32_t code) override;
    [[nodiscard]] uint16_t NewDocument() override;
    // The control's load or save of the storage; template codes are passed as their document
    // codes. A control failure is kept as the file object's error detail and answers 33.
    [[nodiscard]] uint16_t SaveDocumentToStorage(plat::IStorage* storage, int32_t code, uint32_t flags,
                                                 CLoadSaveOptions* options) override;
    [[nodiscard]] uint16_t LoadDocumentFromStorage(plat::IStorage* storage, int32_t code, uint32_t flags,
                                                   CLoadSaveOptions* options) override;
    bool MakeBackup() override;
    [[nodiscard]] uint16_t UseKeptSaveSettings() override;
    [[nodiscard]] uint16_t DetectLoadFormat(const FormatInformation& info) override;
    [[nodiscard]] uint16_t GetLoadConverterSpec(plat::ConverterDescription& out) override;
    [[nodiscard]] uint16_t CheckClass(int32_t file) override;
    // Password checks of a load: load flag 0x200 skips them; a file without a password check of
    // its own takes a given password unchecked unless it is a version-3 document, whose
    // companion files must hold the same password (11 when they do not; none without a "ctl"
    // file); a file whose protection item marks a password and that was given none asks the
    // owner.
    [[nodiscard]] uint16_t CheckPassword(int32_t file, const SecretText& password) override;
    // Sets option bit 3 of the file object and asks the owner. 37 when the owner cancels or
    // bit 3 was cleared meanwhile; the password it gives is checked like a given one (11 when
    // wrong or empty); 3 without an owner.
    [[nodiscard]] uint16_t InquirePassword(int32_t file) override;
    [[nodiscard]] uint16_t DetectSaveFormat(const FormatInformation& info) override;
    [[nodiscard]] uint16_t GetSaveConverterSpec(plat::ConverterDescription& out) override;
    // Decided from the kept storage's class information; the footnote converter name sets the
    // footnote save flag.
    [[nodiscard]] uint16_t GetSaveMode(uint32_t& modeOut, int32_t file) override;

private:
    // The control's result of a document storage transfer as a file result.
    [[nodiscard]] uint16_t ControlResult(int32_t result);
};

}  // namespace vlk
