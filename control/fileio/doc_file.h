#pragma once
// The document file object: every document that the control holds is tied to one. It owns the
// converter that loads and saves the document's files and keeps the current one open, holds the
// connection to the conversion library, the document's element information and the state words
// that the automation layer reads after a load or a save.
//
// CDocFileBase gives the defaults; CDocFile is the one that the automation document object
// makes. Results are 16-bit file result codes (file_results.h): 0 success, 1 without a
// converter, 2 for a second Open, 3 out of memory, 5 no library connection, 16 a class-library
// exception inside a load or a save.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/fileio/doc_converter.h"
#include "control/fileio/doc_element_info.h"
#include "control/fileio/doc_file_owner.h"
#include "control/fileio/file_operation_flags.h"
#include "control/fileio/file_results.h"
#include "control/fileio/load_save_options.h"
#include "control/fileio/secret_text.h"
#include "platform/convlib/conversion_library.h"

namespace kelto {
class CMacroArgs;
}  // namespace kelto

namespace vlk {

class IFileNameObjectResolver;

// The file object's state word.
namespace doc_file_state {
inline constexpr uint16_t kClosed = 0;             // after KeepCurrent
inline constexpr uint16_t kNewUntitled = 1;
inline constexpr uint16_t kDocument = 2;           // loaded or saved
inline constexpr uint16_t kTemplateForEditing = 66;
inline constexpr uint16_t kForcedEdit = 0x4;       // bit
inline constexpr uint16_t kReadOnly = 0x8;         // bit
inline constexpr uint16_t kTemplateReadOnly = 0x20;  // bit
}  // namespace doc_file_state

// The file object's option bits.
namespace doc_file_option {
inline constexpr uint32_t kInitial = 0x11;
inline constexpr uint32_t kMakeBackup = 0x2;
inline constexpr uint32_t kSkipLoadChecks = 0x4;   // and a read-only template is not replaced
inline constexpr uint32_t kPasswordPending = 0x8;
inline constexpr uint32_t kSlowMediaCopy = 0x10;
}  // namespace doc_file_option

class CDocFileBase {
public:
    CDocFileBase();
    // Closes the kept storage, deletes the converter, clears the library's owner window, closes
    // the library connection and deletes the element information.
    virtual ~CDocFileBase();
    CDocFileBase(const CDocFileBase&) = delete;
    CDocFileBase& operator=(const CDocFileBase&) = delete;

    // A new converter; null when memory runs out.
    virtual std::unique_ptr<CDocConverterBase> CreateConverter();
    // Connects the library, makes the element information and the converter and, with
    // createNew, a new untitled document. 2 when opened already; any failure leaves no converter
    // and no document.
    [[nodiscard]] virtual uint16_t Open(IDocFileOwner* owner, IDocFileOwner* document, bool createNew);
    [[nodiscard]] virtual uint16_t NewDocument();
    // On success calls AfterLoad and marks the kept storage read-only or editable. The password
    // (empty: none) goes to the converter.
    [[nodiscard]] virtual uint16_t Load(std::u16string_view path, const SecretText& password, int32_t requestedCode,
                                        uint32_t loadFlags, CLoadSaveOptions* options);
    // On success calls AfterSave. The password (empty: none) goes to the converter.
    [[nodiscard]] virtual uint16_t Save(std::u16string_view path, const SecretText& password, int32_t code,
                                        uint32_t saveFlags, CLoadSaveOptions* options);
    // Clears the saved-as flag and the option bits and closes the kept storage.
    [[nodiscard]] virtual uint16_t CloseKept();
    // CloseKept, then a new untitled document.
    [[nodiscard]] virtual uint16_t Renew();
    [[nodiscard]] virtual uint16_t ConnectLibrary();
    virtual void AfterLoad(uint32_t loadFlags);
    // Answers the save mode.
    virtual uint32_t AfterSave(uint32_t saveFlags);
    [[nodiscard]] virtual uint16_t KeepCurrent();
    [[nodiscard]] virtual uint16_t CommitCurrent();

    // The name and the full path of the kept file; none without a kept storage or when the
    // library cannot tell.
    std::optional<std::u16string> GetKeptName() const;
    std::optional<std::u16string> GetKeptPath() const;
    // The message code of a file result for the host (file_results.h), with this object's error
    // detail and the converter's last flags and kept open state.
    uint32_t MessageCodeOf(uint16_t fileResult);
    // The message code an automation save reports (GetMessageCode): 0 for success.
    uint32_t SaveMessageCodeOf(uint16_t fileResult);

    CDocConverterBase* Converter() const { return converter_.get(); }
    IDocFileOwner* Owner() const { return owner_; }
    IDocFileOwner* Document() const { return document_; }
    CDocElementInfo* ElementInfo() const { return elementInfo_.get(); }
    const plat::ConverterDescription* NativeDescription() const {
        return nativeDescription_ ? &*nativeDescription_ : nullptr;
    }
    bool ConnectionOpen() const { return connectionOpen_; }

    uint16_t State() const { return state_; }
    void SetState(uint16_t state) { state_ = state; }
    uint32_t OptionBits() const { return optionBits_; }
    void SetOptionBits(uint32_t bits) { optionBits_ = bits; }
    uint32_t ErrorDetail() const { return errorDetail_; }
    void SetErrorDetail(uint32_t detail) { errorDetail_ = detail; }
    bool SavedAsDocument() const { return savedAsDocument_; }
    void SetSavedAsDocument(bool saved) { savedAsDocument_ = saved; }
    bool RenewAfterLoad() const { return renewAfterLoad_; }
    void SetRenewAfterLoad(bool renew) { renewAfterLoad_ = renew; }
    // The caller's file type code of the last load from automation arguments.
    int32_t LoadKind() const { return loadKind_; }
    void SetLoadKind(int32_t kind) { loadKind_ = kind; }
    int32_t HtmlAsHtml() const { return htmlAsHtml_; }
    void SetHtmlAsHtml(int32_t word) { htmlAsHtml_ = word; }
    // The notices a load leaves for the next message code (file_results.h): fonts the font
    // service did not know (10 added) and a data source that cannot be found (bit 0x8000).
    LoadOneShotFlags& LoadNotices() { return loadNotices_; }
    // ---- Sub-results of a save and the guidance event ----
    // The pair of sub-results that the automation save methods return ("SubResult1" and
    // "SubResult2"): both -1 and not set.
    void ClearSubResults();
    // Stores the value for index 0 or 1 and marks the pair set; other indexes change nothing.
    // Answers the index.
    int32_t SetSubResult(int32_t index, int32_t value);
    // The value for index 0 or 1; -1 for any other index.
    int32_t GetSubResult(int32_t index) const;
    bool SubResultsSet() const { return subResultsSet_; }
    // Fires xvlGuidance with the guidance code through the owner (nothing without one).
    void FireGuidance(int32_t code);

protected:
    std::optional<plat::ConverterDescription> nativeDescription_;
    bool connectionOpen_ = false;

private:
    // Runs a converter load or save, turning class-library exceptions into 16.
    template <class Operation>
    uint16_t Guarded(Operation operation);
    FileMessageState MessageState();

    LoadOneShotFlags loadNotices_;
    std::unique_ptr<CDocConverterBase> converter_;
    std::unique_ptr<CDocElementInfo> elementInfo_;
    IDocFileOwner* owner_ = nullptr;
    IDocFileOwner* document_ = nullptr;
    uint32_t errorDetail_ = 0;
    bool savedAsDocument_ = false;
    bool subResultsSet_ = false;
    bool renewAfterLoad_ = false;
    int32_t subResults_[2] = {-1, -1};
    uint32_t optionBits_ = doc_file_option::kInitial;
    int32_t loadKind_ = 0;
    int32_t htmlAsHtml_ = 1;
    uint16_t state_ = 0;
};

class CDocFile : public CDocFileBase {
public:
    CDocFile() = default;
    ~CDocFile() override;

    std::unique_ptr<CDocConverterBase> CreateConverter() override;
    // The base's connection, then the native converter description.
    [[nodiscard]] uint16_t ConnectLibrary() override;
    void AfterLoad(uint32_t loadFlags) override;
    uint32_t AfterSave(uint32_t saveFlags) override;
    [[nodiscard]] uint16_t KeepCurrent() override;
    [[nodiscard]] uint16_t CommitCurrent() override;

    // IDocument::Load and LoadCopy: decodes the argument frame (objects given as the file name
    // through `resolver`), records the caller's file type as the load kind, names the converter
    // and loads. A bad argument gives its code and loads nothing.
    [[nodiscard]] uint16_t LoadFromArguments(IFileNameObjectResolver& resolver, const kelto::CMacroArgs& args);

    // ---- File services of the control ----
    // The loads and saves behind the control's own operations on storages, memory and paths.
    // Each answers true on success; without a converter they fail.
    //
    // Loads the document from a structured storage, its format detected.
    [[nodiscard]] bool LoadStorageAuto(plat::IStorage* storage);
    // Saves the document into a structured storage as a version-8 document, replacing what the
    // storage held (a failed save leaves it as it was). The storage takes the place of the kept
    // file for the save; the kept file is closed afterwards in any case.
    [[nodiscard]] bool SaveStorageAsV8(plat::IStorage* storage);
    // Loads a version-6 document from the storage's "VLNative000" stream, whose first 168 bytes
    // are a header that is skipped.
    [[nodiscard]] bool LoadNativeStream(plat::IStorage* storage);
    // Loads a version-6 document from the file's bytes in memory (they are copied).
    [[nodiscard]] bool LoadNativeMemory(std::span<const uint8_t> bytes);
    // The document saved as a version-6 file: the file's bytes, empty on failure. After a save,
    // the kept file (the memory document) is closed; a failed save leaves the kept file as it was.
    [[nodiscard]] std::vector<uint8_t> SaveNativeToMemory();
    // Loads the file at path, its format detected, when flags has bit 1 (value 2); else fails.
    [[nodiscard]] bool LoadPathAuto(std::u16string_view path, uint32_t flags);
    // Saves by the path's extension (save_by_extension.h): none saves into the document's own
    // file; a path is saved as a copy unless replace is set. A copy leaves the kept file as it
    // is; after any other save it is closed.
    [[nodiscard]] bool SavePathByExtension(std::optional<std::u16string_view> path, bool replace);
    // Stamps a storage that the caller just made for a catalogue entry with the document's
    // element information.
    [[nodiscard]] bool StampStorage(plat::IStorage* storage, const StreamDescriptor& entry);
    // IDocument::xvlReplaceDocumentInformation: opens the file of the arguments FullName,
    // PassWord and LoadMode as the document's file without loading it. A file result code.
    [[nodiscard]] uint16_t ReplaceDocumentInformation(const kelto::CMacroArgs& args);
    // The name and the document information item of the converter's current file; empty
    // without a current file or when the library cannot tell.
    [[nodiscard]] std::u16string GetCurrentFileName() const;
    [[nodiscard]] std::vector<uint8_t> GetCurrentFileItem() const;
    // The information of the open document (its kept file) as its last save recorded it, with
    // the file's names and the page count now; a new document's without a kept file. False when
    // the kept file's information item is bad data.
    [[nodiscard]] bool GetDocumentInformation(plat::DocumentInformation& out) const;
    // Keeps changed information (a subject written by a field, a print) for the document's next
    // save. False without a kept file, or when the library refuses the item.
    [[nodiscard]] bool SetDocumentInformation(const plat::DocumentInformation& information);
};

}  // namespace vlk
