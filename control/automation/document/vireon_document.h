#pragma once
// The automation document object (IDocument): the face through which the host opens, loads and
// empties the one document of a control. It holds no text itself (that lives in the control's
// document model); it owns the document's file object, opened on itself, and answers what the
// file object asks of its owner: the working storage of a transfer, the library's information
// requests, the load questions and the password inquiry (through the control's events), the
// reset before a whole load, and the control's visual-list page, free-space check and position
// names.
//
// Results of the automation members are 32-bit message codes (0 success), as the host receives
// them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/automation/document/page_setup.h"
#include "control/automation/formats/style_formats.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/doc_file_owner.h"
#include "control/shell/core/control_document_site.h"

namespace kelto {
class CMacroArgs;
}  // namespace kelto

namespace vlk {

class CVireonControl;

// The document's busy word.
namespace document_busy {
inline constexpr uint32_t kSaving = 1;
inline constexpr uint32_t kLoading = 2;
inline constexpr uint32_t kNoCallbackContext = 0x10;
inline constexpr uint32_t kDataHandleBits = 0xF;  // belong to the data handle
}  // namespace document_busy

// The document state flags that a load reads.
namespace document_state {
inline constexpr uint32_t kFieldMode = 1u << 0;
inline constexpr uint32_t kCorrectionMode = 1u << 1;
inline constexpr uint32_t kTransferItems41 = 1u << 9;
inline constexpr uint32_t kDocInfoFields = 1u << 10;
inline constexpr uint32_t kEditingDisapproved = 1u << 29;
inline constexpr uint32_t kBackupPending = 1u << 30;
}  // namespace document_state

// What the field-renewal word says while the document's fields are renewed.
namespace field_renewal {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kRenewField = 1;     // IDocument::RenewField: the whole document is laid out
inline constexpr int32_t kLoadFields = 2;     // the end of IDocument::Load: no page is counted
}  // namespace field_renewal

class CVireonDocument final : public IDocFileOwner, public IControlDocumentSite {
public:

    // Attaches to the control (its document site) and opens the file object on itself with a new
    // untitled document; Init's result tells whether that worked.
    explicit CVireonDocument(CVireonControl& control);
    ~CVireonDocument();
    CVireonDocument(const CVireonDocument&) = delete;
    CVireonDocument& operator=(const CVireonDocument&) = delete;

    // The file object's open result (file_results.h): 0 when the document has its file object.
    uint16_t InitResult() const { return initResult_; }
    // The file object; null when it could not be opened.
    CDocFile* FileObject() { return initResult_ == file_result::kOk ? &file_ : nullptr; }
    CVireonControl& Control() const { return control_; }

    // ---- IDocument members ----
    // Load: the nine arguments (FullName, PassWord, LoadFileType, TextCodeSet, Form, Fast,
    // Forced, LoadMode, ChildClose); the load's message code. A refusal (28, 29) or a cancel (37)
    // leaves the previous document as it was; any other failure leaves an empty document.
    int32_t Load(const kelto::CMacroArgs& args);
    // True unless the body holds more than its end or the style sheet holds text of its own in
    // a header or footer.
    bool IsEmpty() const;
    // The objects made on first use and kept for the document's life.
    CStyleFormats& StyleFormats();
    CPageSetup& PageSetup();
    // PointMode (put): 1 switches to function mode 5, any other value to mode 0 when the control's
    // NeutralMode is 1, else to mode 1. 1 for the value 1, else 0.
    int32_t PointMode(int16_t value);

    // xvlQAM (also sets or clears the control's status flag 32) and xvlSpecialQAM: while QAM is
    // on and special QAM off, loads are refused (28).
    bool Qam() const { return qam_; }
    void SetQam(bool on);
    bool SpecialQam() const { return specialQam_; }
    void SetSpecialQam(bool on) { specialQam_ = on; }

    // ---- Document operations ----
    // Forgets the document's file: unless keep, the file object closes its kept file and makes a
    // new untitled document and the data handle is reset (the busy word becomes 0); always the
    // state flags become 0 and the HTML background image name and URL empty.
    void ResetFileState(bool keep);
    // Stores the state flags and mirrors the changed bits into the control's status flags (bit 0
    // to flag 3, bit 1 to flag 52, bit 9 inverted to flag 28, bit 29 to flag 1).
    void SetStateFlags(uint32_t flags);
    uint32_t BusyWord() const { return busyWord_; }
    // The field-renewal word (field_renewal), set while the fields are renewed.
    int32_t FieldRenewal() const { return fieldRenewal_; }
    void SetFieldRenewal(int32_t mode) { fieldRenewal_ = mode; }
    bool IsFrameHtmlFile() const { return frameHtmlFile_; }
    const std::u16string& HtmlBackImageFileName() const { return htmlBackImageFileName_; }
    const std::u16string& HtmlBackImageUrl() const { return htmlBackImageUrl_; }
    void SetHtmlBackImageFileName(std::u16string name);
    void SetHtmlBackImageUrl(std::u16string url);
    // The storage that the document's stream code works on: the working storage while a save
    // (busy bit 0) or a load (bit 1, unless bit 0x10 says there is no callback context) runs,
    // else the file object's kept storage; -1 without one.
    int32_t GetCurrentStorage() const;

    // ---- IDocFileOwner ----
    CVireonControl* GetControl() override { return &control_; }
    void SetDataSource(int32_t storage) override { dataSource_ = storage; }
    // The data source becomes -1 and the data handle's bits of the busy word are cleared.
    void ResetDataHandle() override;
    // The page count (item plat::kPageCountItem) by the field-renewal word: kNoAnswer while the load
    // renews the fields, after laying out the whole document while RenewField runs, else only
    // when the main text is laid out to its end. kItemNotAnswered for any other item.
    int32_t AnswerInformation(uint32_t item) override;
    uint16_t AskLoadQuestion(uint32_t questionCode, bool ownMessageBox) override;
    uintptr_t TopLevelWindow() const override { return 0; }
    void ResetDocumentForLoad(bool resetViews) override;
    uint16_t InquirePassword(SecretText& password) override;
    void FireGuidance(int32_t code) override;
    uint16_t VisualListPage() const override;
    void SetVisualListPage(uint16_t page) override;
    bool HasRoomFor(int32_t requestedCode, uint32_t saveFlags, uint32_t capacity) override;
    std::vector<std::u16string> PositionNames() override;
    void AddBusyBits(uint32_t bits) override { busyWord_ |= bits; }

    // ---- IControlDocumentSite ----
    void ResetForEmptyDocument(bool keepFile) override;
    std::u16string DocumentPath() const override;

private:
    // The checks before a load: 1 without a file object, 28 while QAM forbids it, 29 when the
    // control does not allow editing; none while the file object loads as a copy.
    [[nodiscard]] uint16_t CheckBeforeLoad();
    // Runs the file object's load from the arguments with the journal suspended and the busy
    // word 2; a failure other than a cancel leaves an empty document.
    [[nodiscard]] uint16_t LoadThroughFileObject(const kelto::CMacroArgs& args);
    // The steps after a load that succeeded; the load's result (a renewed template's own).
    [[nodiscard]] uint16_t AfterSuccessfulLoad();
    // The style-format objects let their items go and reserve their fixed slots.
    void RefreshStyleFormats();

    CVireonControl& control_;
    CDocFile file_;
    uint16_t initResult_ = file_result::kGeneralFailure;
    uint32_t busyWord_ = 0;
    int32_t dataSource_ = -1;
    int32_t fieldRenewal_ = field_renewal::kNone;
    bool frameHtmlFile_ = false;
    bool qam_ = false;
    bool specialQam_ = false;
    std::u16string htmlBackImageFileName_;
    std::u16string htmlBackImageUrl_;
    std::unique_ptr<CStyleFormats> styleFormats_;
    std::unique_ptr<CPageSetup> pageSetup_;
};

}  // namespace vlk
