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
// them. The object is also the command target behind the IDocument dispatch interface
// (document.members, its handlers in document_dispatch.cpp).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/control_container_link.h"
#include "control/automation/document/document_container_link.h"
#include "control/automation/document/search_rule_switches.h"
#include "control/automation/formats/style_formats.h"
#include "control/automation/sgml/sgml_document_site.h"
#include "control/clipboard/clipboard_commands.h"
#include "control/core/shell/control_document_site.h"
#include "control/find/search_library.h"
#include "control/core/shell/live_control.h"
#include "control/editing/edit_document_site.h"
#include "control/fieldhandlers/edit_field_commands.h"
#include "control/fieldhandlers/edit_hyperlink_commands.h"
#include "control/fieldhandlers/edit_note_commands.h"
#include "control/fieldhandlers/field_refresh.h"
#include "control/fieldhandlers/field_value_refresher.h"
#include "control/fieldhandlers/field_value_source.h"
#include "control/fileio/doc_file.h"
#include "control/fileio/doc_file_owner.h"
#include "control/fileio/html_document_part.h"
#include "control/fileio/save_request.h"

namespace vlk {

class CVireonControl;
class CFigureEditor;
class CSrhResult;
class CHyperlinkAddressTable;
class CReferPointObject;
class CContentEntries;
class CIndexEntries;
class CIndexTableScanner;
class IIndexPageTable;
class CCorrectionSetupObject;
class CSGMLControl;
class CKeisenCellContentsObject;
class CMergeItemList;
class CHtmlHoldData;
class CVireMacrosSite;
class CIPelmoIf;
struct CHtmlSettings;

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
inline constexpr uint32_t kEditedAfterSearch = 1u << 27;
inline constexpr uint32_t kEditingDisapproved = 1u << 29;
inline constexpr uint32_t kBackupPending = 1u << 30;
inline constexpr uint32_t kModified = 1u << 31;
}  // namespace document_state

// The file object's flags that the document's file members read and write (the option bits of
// CDocFile): backups allowed, a backup file made at each save, loading as a copy, the host's
// answer to the password inquiry still pending, the URL cache allowed.
namespace document_file_flag {
inline constexpr uint32_t kBackupAllowed = 1u << 0;
inline constexpr uint32_t kMakeBackFile = 1u << 1;
inline constexpr uint32_t kLoadingAsCopy = 1u << 2;
inline constexpr uint32_t kPasswordCheck = 1u << 3;
inline constexpr uint32_t kUrlCacheAllowed = 1u << 4;
}  // namespace document_file_flag

// The result of a save member: the message code, and the two sub-results when the file code
// recorded any during the save (the host then receives the array "ErrorCode", "SubResult1",
// "SubResult2"). `none`: the member returns no value (Save of a document kept by its container).
struct DocumentSaveReply {
    uint32_t code = 0;
    std::optional<std::array<int32_t, 2>> subResults;
    bool none = false;
};

// What the field-renewal word says while the document's fields are renewed.
namespace field_renewal {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kRenewField = 1;     // IDocument::RenewField: the whole document is laid out
inline constexpr int32_t kLoadFields = 2;     // the end of IDocument::Load: no page is counted
}  // namespace field_renewal

class CVireonDocument final : public kelto::CAutomationObject<CVireonDocument, CLiveControlDispatchPart<CVireonDocument>>,
                              public IDocFileOwner,
                              public IControlDocumentSite,
                              public IEditDocumentSite,
                              public IFieldValueSource,
                              public IHtmlDocumentPart,
                              public ISgmlDocumentSite {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from document.members

    // Attaches to the control (its document site) and opens the file object on itself with a new
    // untitled document; InitResult tells whether that worked. The passed-time counter starts
    // here. Made with new by the control's engine build, which holds the first reference and
    // releases it at teardown (the last release deletes the object).
    explicit CVireonDocument(CVireonControl& control);
    ~CVireonDocument() override;
    CVireonDocument(const CVireonDocument&) = delete;
    CVireonDocument& operator=(const CVireonDocument&) = delete;

    // The file object's open result (file_results.h): 0 when the document has its file object.
    uint16_t InitResult() const { return initResult_; }
    // The file object; null when it could not be opened.
    CDocFile* FileObject() { return initResult_ == file_result::kOk ? &file_ : nullptr; }
    CVireonControl& Control() const { return control_; }
    // Whether the control still lives: a host may keep the document after the control is gone,
    // and its members then answer nothing.
    bool IsControlLive() const { return live_.IsLive(); }

    // ---- IDocument members ----
    // Load: the nine arguments (FullName, PassWord, LoadFileType, TextCodeSet, Form, Fast,
    // Forced, LoadMode, ChildClose); the load's message code. A refusal (1, 28, 29), a cancel
    // (37) or a failure before the file's content reached the document leaves the previous
    // document, its file and its undo journal as they were; any other failure leaves an empty,
    // untitled document.
    int32_t Load(const kelto::CMacroArgs& args);
    // True unless the body holds more than its end, the style sheet holds styles or text of its
    // own in a header or footer, or the macros hold unsaved changes.
    bool IsEmpty() const override;
    // The style formats collections (the document's styles, kind 0; the rank styles, kind 2),
    // made on first use and kept for the document's life; null when one cannot be made.
    CStyleFormats* StyleFormats();
    CStyleFormats* RankFormats();
    void GetStyleFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRankFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PointMode (put): 1 switches to function mode 5, any other value to mode 0 when the control's
    // NeutralMode is 1, else to mode 1. 1 for the value 1, else 0.
    int32_t PointMode(int16_t value);

    // LoadCopy: Load with the file object loading as a copy (no QAM or file-bound check); with
    // QAM on the loaded document is marked modified. 0x1010838 without a file object.
    int32_t LoadCopy(const kelto::CMacroArgs& args);
    // LoadFormat (FullName, PassWord): takes over the formats of the file (converter "Auto",
    // type 90, flags 0x103) and marks the document modified; the load's message code.
    int32_t LoadFormat(const kelto::CMacroArgs& args);
    // The save members fire xvlGuidance(0) when they answer a value.
    // SaveAs: the twelve save arguments (FullName, Title, PassWord, KeyWord, SaveFileType,
    // TextCodeSet, Fast, ReadOnly, LinkItemNumber, Visual, VisualPage, Extract). Refused with
    // 0x1010867 without a file object, 0x101085E while QAM forbids it, 0x101085F for a document
    // not bound to a file, the item's code while an embedded item is open for editing. On
    // success the container hears of the save, and the document counts as saved unless the
    // type was the footnote text by its code (13); by the converter's name "KeltoFootnote" it
    // counts as saved.
    DocumentSaveReply SaveAs(const kelto::CMacroArgs& args);
    // SaveCopyAs: as SaveAs without the QAM and file-bound checks; the document keeps its file
    // and its state.
    DocumentSaveReply SaveCopyAs(const kelto::CMacroArgs& args);
    // SaveAs of a range: the selection's ranges into a file, from the range's arguments
    // (save_request.h); the document keeps its file and its state. CallSaveSelectionAs writes the
    // reply as the document's SaveAs does.
    DocumentSaveReply SaveSelectionAs(const kelto::CMacroArgs& args);
    void CallSaveSelectionAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SaveAs of the range collection (ranges_object_save.cpp): as SaveSelectionAs with the link
    // item number passed; without a file object the reply is that of status 5, and the message
    // code is translated by RangesSaveResultCode.
    DocumentSaveReply SaveRangesAs(const kelto::CMacroArgs& args);
    void CallSaveRangesAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Save: into the document's own file. A document not bound to a file is marked modified
    // and handed to its container to store (no value).
    DocumentSaveReply Save();
    // SaveBackUp: a version-8 backup save when the container keeps no storage of the control or
    // backups are allowed; else only the backup-pending bit is cleared (0). The backup goes to
    // the document's backup file (document_backup_file.h), chosen at its first backup and
    // written anew by each later one; the document's own file is left as it is. A save into the
    // document's file removes the backup file, which it then no longer needs.
    uint32_t SaveBackUp();
    // Close: the file object closes its file; the file code's message code, success values
    // included.
    uint32_t Close();
    // xvlReplaceDocumentInformation: the file object opens the file of the arguments as the
    // document's file without loading it; the load's message code.
    int32_t ReplaceDocumentInformation(const kelto::CMacroArgs& args);

    // ---- Names and file properties ----
    // FullName: the full path of the file ("文書" when not bound to a file; the display name
    // while QAM is on); empty without a file object.
    std::u16string FullName() const;
    // name: the file's display name ("文書" when not bound to a file); empty without a file
    // object or a name.
    std::u16string Name() const;
    // Path: the folder of the file; empty under QAM, when not bound to a file or untitled.
    std::u16string Path() const;
    // Type: the file type's converter name ("UnicodeText" for text in the "Unicode" code set);
    // none without a file.
    std::optional<std::u16string> Type() const;
    // HasPassword: whether the document's file holds a password check (a check that cannot be
    // read counts as one); none without a file of its own.
    std::optional<bool> HasPassword() const;
    // xvlTextCodeSet: the code set of the file; empty when none.
    std::u16string TextCodeSet() const;
    bool SavedOnce() const { return file_.SavedAsDocument(); }
    bool IsNew() const;
    bool ForceEditing() const;
    bool Template() const;
    // Backuped: true when backups are not allowed, else when nothing changed since the last save
    // or backup.
    bool Backuped() const;
    // The file object's flags (document_file_flag) read and written by the properties
    // xvlMakeBackFile, xvlProhibitSaveBackup (inverse of kBackupAllowed), xvlCheckPasswordResult
    // and xvlProhibitURLCache (inverse of kUrlCacheAllowed).
    bool FileFlag(uint32_t flag) const { return (file_.OptionBits() & flag) != 0; }
    void SetFileFlag(uint32_t flag, bool on);
    int32_t HtmlReadType() const { return file_.HtmlAsHtml(); }
    void SetHtmlReadType(int32_t type) { file_.SetHtmlAsHtml(type); }

    // ---- Document state ----
    // Saved: true when the modified bit is clear and the macros hold no unsaved changes;
    // writing true clears the bit, false marks the document modified.
    bool Saved() const;
    void SetSaved(bool saved);
    // FieldMode and CorrectionMode: 1 sets the state bit, anything else clears it; the panes are
    // refreshed. CorrectionMode also sets or clears status flag 52.
    bool FieldMode() const { return HasState(document_state::kFieldMode); }
    void SetFieldMode(int16_t value);
    bool CorrectionMode() const { return HasState(document_state::kCorrectionMode); }
    void SetCorrectionMode(int16_t value);
    // DisapproveEditing: non-zero sets the state bit (and status flag 1), 0 clears it.
    bool DisapproveEditing() const { return HasState(document_state::kEditingDisapproved); }
    void SetDisapproveEditing(int16_t value);
    // EditedAfterSearch: writing 0 clears the bit; any other value changes nothing.
    bool EditedAfterSearch() const { return HasState(document_state::kEditedAfterSearch); }
    void SetEditedAfterSearch(int16_t value);

    // ---- Passed time ----
    // Pauses nest; a resume restarts the count from now and closes one pause. They serve the
    // control and the editing engine alike.
    void PausePassedTime() override { ++passedTimePauses_; }
    void ResumePassedTime() override;
    // A pause for the life of the scope.
    class PassedTimePause {
    public:
        explicit PassedTimePause(CVireonDocument& document) : document_(document) { document_.PausePassedTime(); }
        ~PassedTimePause() { document_.ResumePassedTime(); }
        PassedTimePause(const PassedTimePause&) = delete;
        PassedTimePause& operator=(const PassedTimePause&) = delete;

    private:
        CVireonDocument& document_;
    };
    // Whole seconds, rounded, since the last resume; 0 while a pause is open.
    int32_t PassedTime();
    // The date (year, month 1-12, day) and the time (hour, minute, second) of the local clock,
    // read on first use and kept until ResetDateTime (the document emptied or loaded anew).
    std::array<int32_t, 3> GetDate();
    std::array<int32_t, 3> GetTime();
    void ResetDateTime() {
        date_ = {-1, -1, -1};
        time_ = {-1, -1, -1};
    }

    // What the document asks of and tells the control's container (not owned; null: the
    // control's rename notice only, no embedded items, no storage persistence).
    void SetContainerLink(IDocumentContainerLink* link) { containerLink_ = link; }
    // The link to the container of the document's own control (control_container_link.h).
    void LinkToControlContainer() { containerLink_ = &controlContainerLink_; }

    // xvlQAM (also sets or clears the control's status flag 32) and xvlSpecialQAM: while QAM is
    // on and special QAM off, loads are refused (28).
    bool Qam() const { return qam_; }
    void SetQam(bool on);
    bool SpecialQam() const { return specialQam_; }
    void SetSpecialQam(bool on) { specialQam_ = on; }

    // ---- Document operations ----
    // Forgets the document's file: unless keep, the file object closes its kept file and makes a
    // new untitled document and the data handle is reset (the busy word becomes 0); always the
    // state flags become 0. (The HTML settings went with the model's content.)
    void ResetFileState(bool keep);
    // Stores the state flags and mirrors the changed bits into the control's status flags (bit 0
    // to flag 3, bit 1 to flag 52, bit 9 inverted to flag 28, bit 29 to flag 1).
    void SetStateFlags(uint32_t flags) override;
    [[nodiscard]] uint32_t StateFlags() const override;
    uint32_t BusyWord() const { return busyWord_; }
    // The field-renewal word (field_renewal), set while the fields are renewed.
    int32_t FieldRenewal() const { return fieldRenewal_; }
    void SetFieldRenewal(int32_t mode) { fieldRenewal_ = mode; }
    // Brings the fields of the kinds in the texts up to date (field_refresh.h) with the
    // field-renewal word at `renewal` meanwhile: after a load (document information and current
    // dates and times, every text, no redraw), after a save and on RenewField (document
    // information, every text, redrawn) and before printing (document information and print
    // dates and times, every text, redrawn).
    void RefreshFields(uint32_t kinds, uint32_t texts, bool redraw, int32_t renewal);
    // After a load into the edit root's laid-out document: the numberings, their references,
    // page references and footnotes of the body and the note text computed again.
    void RefreshLinkedFieldsAfterLoad(CEditPublic& root);
    // The value side of the refresh (borrowed; null: the fields are found and keep their results).
    void SetFieldValueRefresher(IFieldValueRefresher* refresher) { fieldValues_ = refresher; }
    bool IsFrameHtmlFile() const { return frameHtmlFile_; }
    // ---- HTML export settings and hold data (document_html_members.cpp) ----
    // The settings live with the document model (CHtmlSettings, kept in "HtmlAdditionalData");
    // null without a model. A background image name or URL that is not empty marks the document
    // modified; the other settings are stored as they come.
    CHtmlSettings* HtmlSettings() const;
    void SetHtmlBackImageFileName(std::u16string name) override;
    void SetHtmlBackImageUrl(std::u16string url) override;
    // ---- IHtmlDocumentPart: what an HTML load changes (document_html_members.cpp) ----
    void SetFrameHtmlFile(bool frameSet) override { frameHtmlFile_ = frameSet; }
    [[nodiscard]] bool KeepHtmlHoldData(plat::html::HtmlDataBlock (&blocks)[3]) override;
    void SetHtmlExpressPageWidth(int32_t width) override { htmlExpressPageWidth_ = width; }
    int32_t HtmlExpressPageWidth() const { return htmlExpressPageWidth_; }
    void SetPageColours(int32_t background, int32_t text) override;
    // The title and keywords go with the kept file (for its next save); a document without a
    // kept storage has nowhere to keep them and takes none.
    [[nodiscard]] bool SetInformationText(uint32_t item, std::u16string_view text) override;
    [[nodiscard]] std::u16string DocumentLocation() override;
    // ---- IHtmlDocumentPart: what an HTML write reads (document_html_members.cpp) ----
    [[nodiscard]] bool HtmlHoldDataBlocks(plat::html::HtmlDataBlock (&blocks)[3]) const override;
    // The title and keywords are read from the kept file, where an HTML read put them.
    [[nodiscard]] std::u16string InformationText(uint32_t item) override;
    void ReadPageColours(int32_t& background, int32_t& text) const override;
    // What the last HTML read found that a later HTML write hands back (html_hold_data.h):
    // RenewHtmlHoldData releases the object kept and makes a new, empty one for the read that
    // starts (null when memory runs out); HtmlHoldData is the object kept, null when no HTML
    // file was read.
    CHtmlHoldData* RenewHtmlHoldData();
    CHtmlHoldData* HtmlHoldData() const { return htmlHoldData_; }

    // ---- IDocument dispatch handlers (document_dispatch.cpp) ----
    // Members that accept the call and leave the result empty.
    void AcceptCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSaved(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSaved(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFieldMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutFieldMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCorrectionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCorrectionMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDisapproveEditing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDisapproveEditing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEditedAfterSearch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEditedAfterSearch(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPassedTime(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIsEmpty(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIsFrameHtmlFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallLoad(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallLoadCopy(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallLoadFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSaveAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSaveCopyAs(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSave(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSaveBackUp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallClose(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReplaceDocumentInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ---- print merge (document_merge_members.cpp) ----
    // PrintMergeFileName: the merge items' data file ("" without one). PrintMergeFileFormat: 2
    // when the comma-separated reading was chosen, else 1. SetPrintMergeFileName (FileName,
    // PassWord, Format, Count): the merge items take the file (Format 2: the comma-separated
    // reading of a text file), or drop their file for an empty FileName; either change makes the
    // merge fields' boxes anew. MergeFieldIndexCount:
    // the item count, read from the file first when it was not read (0 without a file).
    // MergeFieldIndex: the item names as an array from index 1 (Empty without a file).
    void GetPrintMergeFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPrintMergeFileFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSetPrintMergeFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMergeFieldIndexCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMergeFieldIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // MergeFieldIndexCount (put): the merge items show the record of that number (0 the field
    // names; a number past the records, or below 0, is ignored) and the merge fields follow.
    void PutMergeFieldIndexCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlSetMergeCalcOption (range name, range, title switch) stores the spreadsheet range of
    // the merge data with the merge items; xvlGetMergeCalcOption answers the three as an array
    // (empty texts and 0 without merge items).
    void CallSetMergeCalcOption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetMergeCalcOption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The merge-field records object (merge_field_records.h), made on the first read and kept;
    // empty when it cannot be made.
    void GetMergeFieldRecords(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlCheckV6MergeFilePassword (FullName), xvlCheckV6MergeFile (FullName, PassWord),
    // xvlConvertV6MergeFileToCSV (FullName, PassWord, TemporaryFullName): the answers of
    // control/mergedata/v6_merge_table_file.h as a long; a missing argument reads as empty.
    void CallCheckV6MergeFilePassword(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCheckV6MergeFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallConvertV6MergeFileToCsv(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallRenewField(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetNumeralFieldSample(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetDateFieldSample(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetTimeFieldSample(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFullName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTextCodeSet(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSavedOnce(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIsNew(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTemplate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetForceEditing(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetBackuped(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHasPassword(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Information: the document's information object (document_information.cpp); nothing before
    // the document is set up.
    void GetInformation(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMakeBackFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMakeBackFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetProhibitSaveBackup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutProhibitSaveBackup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetQam(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutQam(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSpecialQam(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSpecialQam(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCheckPasswordResult(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutProhibitUrlCache(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHtmlReadType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlReadType(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The HTML export settings as properties (document_html_members.cpp); a document without a
    // model reads empty texts and 1.
    void GetHtmlBackImageFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlBackImageFileName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHtmlBackImageFileUrl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlBackImageFileUrl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHtmlSavePath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlSavePath(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHtmlUploadUrl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlUploadUrl(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHtmlSaveKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlSaveKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHtmlUploadKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlUploadKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHtmlExpressKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHtmlExpressKind(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SGMLMode (document_sgml_members.cpp): the mode; a put stores it and sets the status
    // flags of the mode: 2 sets 63, 3 sets 70, any other value sets 59 and 69; the other flags
    // of the four are cleared.
    void GetSgmlModeValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSgmlModeValue(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlAddFootnoteCharStyle (n) (document_layout_members.cpp): n 1 to 4 makes or updates the
    // two footnote character styles at 100 %, 66 % raised, 50 %, 50 % raised; any other n does
    // nothing. AverageStandardFontWidth: half the double pitch of the caret's line plus one
    // half unit, in millimetres; empty without a caret line. VisualListPage: the page the
    // visual list shows.
    void CallAddFootnoteCharStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAverageStandardFontWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetVisualListPage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Present (present_object.h): the object of what stands at the caret, made on the first
    // read and kept; empty when it cannot be made.
    void GetPresent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // DocumentMacros (Index) (document_macro_members.cpp): without an argument the document's
    // macro engine object (Nothing when there is none), with one argument the engine's member of
    // that name called with the call's result; empty when the macro site cannot be made.
    void GetDocumentMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The document's macro site (control/document/document_macro_site.h), which the document
    // model keeps with the document's content; made on first use, null when it cannot be made.
    CVireMacrosSite* GetMacroSite();
    // Whether the macro site's engine holds macros not yet saved (none without a site).
    bool HasUnsavedMacros() const;
    // The editing members (document_edit_members.cpp): the edit root object (IEdit) and its
    // caret (ICursor) with a reference added, Empty when the control has no edit root object;
    // Undo (an open composition finished first) and Redo of the control's undo journal; the
    // key-event translation switch of the control's key filter.
    void GetEdit(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCursor(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The current-character object, made on the first read and kept for the document object's
    // life; Empty when it cannot be made.
    void GetCurrentCharacter(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The current-paragraph object, made on the first read and kept for the document object's
    // life; Empty when it cannot be made.
    void GetCurrentParagraph(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The paste settings object, made on the first read and kept; empty when it cannot be made.
    void GetPasteSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The contents entries object (IContentEntries), made on the first read and kept
    // (document_contents.cpp); empty when it cannot be made.
    void GetContentEntries(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The index entries object (IIndexEntries), made on the first read and kept
    // (document_contents.cpp); empty when it cannot be made.
    void GetIndexEntries(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The format and setup objects (document_format_members.cpp): the numbering, footnote and
    // page-reference formats, the default indent and tab stops and the correction setup, each
    // made on the first read and kept; empty when it cannot be made.
    void GetNumberingFormats(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFootnoteFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPageReferFormat(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIndentSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTabSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCorrectionSetupObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The reference point object (IReferPoint) of the point that IEdit's PointReferNumbering,
    // PointReferPage or PointForVariableSpace marked, the same object until the point is let go;
    // Empty when none is marked or the object cannot be made.
    void GetReferPoint(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A new IEditSetup object over the edit root object's edit settings.
    void GetEditSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // The ruled-line cell contents (IKeisenCellContents, keisen_cell_contents_object.h), made on
    // the first read and kept; Empty when it cannot be made.
    void GetKeisenCellContents(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- the SGML library (document_sgml_members.cpp) ----
    // SGML: the library's own automation object, through the document's SGML object
    // (control/automation/sgml/sgml_control.h), which is made on the first read and connected
    // to the SGML library; Empty when the library cannot be connected (the object is dropped
    // and the next read tries again).
    void GetSgml(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The document's SGML mode (0 normal; 2 and 3 SGML modes). Setting it, as the SGML library
    // does through its callback, stores it and has the SGML object, when there is one, mirror
    // it into the control's status flags.
    int16_t GetSgmlMode() const override { return sgmlMode_; }
    void SetSgmlMode(int16_t mode) override;
    // The document's own IDocument interface, for the SGML library's callback object.
    [[nodiscard]] plat::HRESULT QueryDocumentInterface(const plat::IID& iid, void** out) override;
    CDocFile* GetSgmlFileObject() override { return FileObject(); }
    // The range collection object (IRanges) of the edit root object's range list, made on the
    // first read and kept for the document object's life; Empty when it cannot be made.
    void GetRanges(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A new IFrameSelections object over the frame controller's selection; Empty without an
    // edit root object.
    void GetFrameSelections(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The frame controller's collections of layout boxes (ILayoutBoxes), embedded objects
    // (IOleObjects) and merge fields (IMergeFields), made on the first read and kept by the
    // controller; Empty without a frame controller.
    void GetLayoutBoxes(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetOleObjects(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMergeFields(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The frame controller's frame setup object (IFrameSetup), made on the first read and kept
    // by the controller; Empty without a frame controller.
    void GetFrameSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallUndo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallRedo(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTranslateKeyEvent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTranslateKeyEvent(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Editing modes and range units (vireon_document_modes.cpp).
    void GetRangeState(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetStartRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRangeMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRangeMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutXvlRangeMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPointMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPointMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the frame unit is in point selection.
    void GetFrameSelectMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetPelmoMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutPelmoMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnableUnitRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCancelMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Frame point selection, the selection stepped back, the move-cursor mode and the figure
    // editor's edit mode (vireon_document_mode_switches.cpp).
    void PutFrameSelectMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallBackRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMoveCursorMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMoveCursorMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallEnterEditMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallFigureStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallFigureEnd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFigurePastePage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFigure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFigureExist(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFigurePasteX(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetFigurePasteY(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallPartsCallStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The undo journal's counters and the document cleared (vireon_document_undo.cpp).
    void CallUndoInternal(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallUndoClear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetUndoCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMaxUndoCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutMaxUndoCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetEnableUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutEnableUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallClear(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the frame controller holds a drawing object of a kind (vireon_document_figures.cpp).
    void CallExistDrawingObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PrintOut(From, To, Copies, SimplePrint, InitialPageNumber, AddPageNumber, ObjectPage,
    // ReversePrint, FieldPrint, FillRangeMode, FromRecord, ToRecord, BackGroundPrint,
    // HorizontalOffset, VerticalOffset, PrintToFile, ManuscriptGrid, GridColor): prints through the
    // control's document printer; 0 or the printer's result code (document_print_members.cpp).
    void CallPrintOut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // TackPrintOut (From, To, Copies, SimplePrint, FieldPrint, FillRangeMode, FromRecord,
    // ToRecord, TackSealPosition, PrintToFile, HorizontalOffset, VerticalOffset): the labels
    // print, from the label position given on the first sheet.
    void CallTackPrintOut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // xvlExpandPrintOut (From, To, Copies, AddPageNumber, InitialPageNumber, ReversePrint,
    // PageType, DraftPrint, FieldPrint, FromRecord, ToRecord, PrintToFile, BackGroundPrint,
    // PaperName, Ratio): the pages enlarged or reduced onto the paper named (Ratio per cent, 0
    // fits the paper). PageType and FieldPrint count from 1.
    void CallExpandPrintOut(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PrintingObjectDelete (Mode): Mode 1 stops the background print job that runs now; any other
    // Mode stops every queued job and returns once they have all gone. 0.
    void CallPrintingObjectDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PrintingObjectCount: the number of jobs in the control's background print queue.
    void GetPrintingObjectCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // PageSetup: the document's page setup object (page_setup_object.h), made on the first read
    // and kept; nothing when it cannot be made.
    void GetPageSetupObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The document's page styles (page_styles_object.h), made on the first read and kept.
    void GetPageStylesObject(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The document's page-decoration setup (page_deco_man.h), made on the first read and kept;
    // nothing when it cannot be made.
    void GetPageDecoSetup(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The search members (document_search_members.cpp): the searches from the caret, replace-all,
    // the core search of xvlSearchString, the search result object (made on first use and kept)
    // and the rule switches of the search-expression library that it honours.
    void CallSearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSearchStyle(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReplaceStringAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallXvlSearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSetRuby(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallXvlCreateIndexEntryTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallXvlCreateIndexStringTable(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSelectStringAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallSelectStyleAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReplaceStyleAll(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSearchResult(kelto::CMacroArgs& args, kelto::CMacroValue& result);
#define KELTO_DECLARE_SEARCH_RULE_SWITCH(name, bits)                     \
    void Get##name(kelto::CMacroArgs& args, kelto::CMacroValue& result); \
    void Put##name(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    KELTO_SEARCH_RULE_SWITCHES(KELTO_DECLARE_SEARCH_RULE_SWITCH)
#undef KELTO_DECLARE_SEARCH_RULE_SWITCH
    // The select-list members (document_select_list_members.cpp): SelectList (SearchString,
    // UseDava), CancelSelectList, ReplaySelectList (SearchStringNumber) answer 0 or an error code;
    // GetSearchString (SearchStringNumber) a level's string; SelectListLevel and SelectListCount.
    void CallSelectList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallCancelSelectList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallReplaySelectList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallGetSearchString(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelectListLevel(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetSelectListCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // A loaded document whose select list narrowed the display narrows it again to its current
    // level; one that cannot goes back to showing everything.
    void ReapplySelectListAfterLoad();
    // The document's search result object; null when it cannot be made.
    CSrhResult* GetSearchResultObject();
    // The search library handle whose rules the search members set; 0 when it cannot be had.
    plat::ModuleWord GetSearchEngine() { return searchEngine_.Get(); }
    // The document's summary interface, made on demand; empty when it cannot be made. Put with
    // no object forgets it (the next read makes a new one); an object is only accepted.
    void GetSummarizerInterface(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Proofread: the document's proofreading interface (pelmo_interface.h), made and bound on the
    // first read and kept; a new reference on every read, empty when it cannot be made.
    void GetProofread(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The proofreading interface when one was made; null otherwise.
    CIPelmoIf* FindProofread() const { return proofread_; }
    // AutoLayoutAreas: the document's postcard auto-layout areas, made on the first read.
    void GetAutoLayoutAreas(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutSummarizerInterface(kelto::CMacroArgs& args, kelto::CMacroValue& result);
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
    plat::IUnknown* AutomationInterface() override { return GetInterface(plat::IID_IDispatch); }
    IHtmlDocumentPart* HtmlDocumentPart() override { return this; }
    void ResetDocumentForLoad(bool resetViews) override;
    void ContentMoving() override { loadTouchedDocument_ = true; }
    uint16_t InquirePassword(SecretText& password) override;
    void FireGuidance(int32_t code) override;
    uint16_t VisualListPage() const override;
    void SetVisualListPage(uint16_t page) override;
    bool HasRoomFor(int32_t requestedCode, uint32_t saveFlags, uint32_t capacity) override;
    std::vector<std::u16string> PositionNames() override;
    void AddBusyBits(uint32_t bits) override { busyWord_ |= bits; }
    uint32_t TakeEditingSeconds() override;

    // ---- IControlDocumentSite ----
    void ResetForEmptyDocument(bool keepFile) override;
    std::u16string DocumentPath() const override;
    std::u16string DocumentTitle() const override;
    int32_t DocumentStorage() const override { return GetCurrentStorage(); }
    // Records the print in the document information, then refreshes the fields (kinds 5).
    void RefreshFieldsForPrint() override;
    void RefreshHeaderFooterFields() override;

    // ---- IEditDocumentSite (document_edit_site.cpp) ----
    IEditFieldCommands* FieldCommands() override { return &fieldCommands_; }
    IEditClipboardCommands* ClipboardCommands() override { return &clipboardCommands_; }
    IEditNoteCommands* NoteCommands() override { return &noteCommands_; }
    IEditHyperlinkCommands* HyperlinkCommands() override { return &hyperlinkCommands_; }
    CPageIndexManager* PageIndexEntries(bool make) override;
    std::optional<int32_t> InsertTableOfContents(CEditPublic& edit, const kelto::CMacroValue& entries) override;
    // document_table_tests.cpp.
    std::optional<int32_t> CheckTableCommand(CEditPublic& edit, int32_t command) override;
    // (document_insert_file.cpp)
    std::optional<int32_t> InsertFile(CEditPublic& edit, const kelto::CMacroArgs& args) override;
    // The document state flags, whose field-mode, correction-mode and editing-disapproved bits
    // the edits obey.
    uint32_t StateWord() const override;
    // The values of the correction setup, made and read from the user's settings on first use
    // (document_format_members.cpp); false when it cannot be made.
    bool GetCorrectionSetup(CCorrectionSetup& setup) const override;
    // In proofreading mode the proofreading interface hides its jump highlight before an edit.
    void NotifyProofreadingEdit() override;

    // ---- IFieldValueSource (document_field_refresh.cpp) ----
    // Within one field refresh the clock is read once and the information once; outside one
    // each call reads them afresh.
    plat::PropertyMoment CurrentMoment() override;
    DocInfoSource Information() override;
    // Sets the document-information state bit.
    void NoteCurrentValueField() override;
    bool WriteInformationText(plat::InformationItem item, std::u16string_view text) override;
    bool HidesDocumentInformation() override { return qam_; }

private:
    // The figure editor while the figure mode hosts its drawing control; null otherwise.
    CFigureEditor* ActiveFigureEditor() const;
    // A child made on the first read by make() (null when memory runs out: the next read tries
    // again) and kept in `kept`, into the result with a new reference.
    template <class Make>
    static void SetKeptChild(plat::ComPtr<kelto::CDispatchPart>& kept, kelto::CMacroValue& result, Make make) {
        if (kept.Get() == nullptr) {
            auto* made = make();
            if (made == nullptr) return;
            kept = kelto::AdoptDispatch(made);
        }
        result.SetObject(kept.Get(), kelto::macro_ref::kAddRef);
    }
    // The macro site goes when this object is its engine's parent: the engine must not outlive
    // the parent it holds.
    void ReleaseOwnMacroSite();
    // The frame controller's collection of the frame kind into the result.
    void SetFrameCollection(uint16_t kind, kelto::CMacroValue& result);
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
    // The checks and the call shared by SaveAs, SaveCopyAs and SaveSelectionAs.
    [[nodiscard]] DocumentSaveReply SaveToNamedFile(const kelto::CMacroArgs& args, SaveMember member);
    // The message code of a save's file result, with the sub-results when the file code
    // recorded any (the record is cleared).
    [[nodiscard]] DocumentSaveReply SaveReplyOf(uint16_t fileResult);
    // After a save into the document's file: the backup file goes.
    void DropBackupFile();
    // The file object's save with the passed time paused (and the busy word `busy` meanwhile).
    [[nodiscard]] uint16_t SaveThroughFileObject(std::u16string_view path, const SecretText& password, int32_t code,
                                                 uint32_t flags, CLoadSaveOptions* options, uint32_t busy);
    // The control's file-bound flag: the document has a file of its own (not its container's).
    bool FileBound() const;
    bool QamForbids() const { return qam_ && !SpecialQam(); }
    // The embedded item open for editing: its message code, 0 when none.
    uint32_t EditingEmbeddedItemCode() const;
    void NotifyContainer(ContainerNotice notice);
    bool HasState(uint32_t bit) const;
    // Sets or clears state bits through SetStateFlags.
    void ChangeState(uint32_t bits, bool on);
    void RefreshPanes();

    // The document model's merge items (made with create 1); null without a model.
    CMergeItemList* MergeItems(int32_t create);

    CVireonControl& control_;
    CDocFile file_;
    // The file the backups of this document go to; empty before the first backup.
    std::u16string backupPath_;
    uint16_t initResult_ = file_result::kGeneralFailure;
    uint32_t busyWord_ = 0;
    int32_t dataSource_ = -1;
    int32_t fieldRenewal_ = field_renewal::kNone;
    // Since when (the clock's milliseconds) the document has been open for editing: made,
    // loaded or last saved.
    int64_t editingSince_ = 0;
    CEditFieldCommands fieldCommands_{this};
    // The control's frame controller; null without one (document_edit_site.cpp).
    CFrameController* FrameController() const;
    CClipboardCommands clipboardCommands_{[this] { return FrameController(); }};
    // The note table of the control's document model; null without one (document_edit_site.cpp).
    CNoteTable* NoteTable(bool create) const;
    CEditNoteCommands noteCommands_{[this](bool create) { return NoteTable(create); }};
    // The hyperlink address table of the control's document model, made on demand; null without one.
    CHyperlinkAddressTable* HyperlinkAddresses() const;
    CEditHyperlinkCommands hyperlinkCommands_{[this] { return HyperlinkAddresses(); }};
    CFieldValueRefresher fieldRefresher_{*this};
    IFieldValueRefresher* fieldValues_ = &fieldRefresher_;
    // The values of the field refresh that runs (inFieldPass_).
    bool inFieldPass_ = false;
    std::optional<plat::PropertyMoment> fieldMoment_;
    std::optional<plat::DocumentInformation> fieldInformation_;
    bool frameHtmlFile_ = false;
    int32_t htmlExpressPageWidth_ = 0;
    bool qam_ = false;
    bool specialQam_ = false;
    CStyleFormats* styleFormats_ = nullptr;  // held through styleFormatsRef_
    plat::ComPtr<kelto::CDispatchPart> styleFormatsRef_;
    CStyleFormats* rankFormats_ = nullptr;  // held through rankFormatsRef_
    plat::ComPtr<kelto::CDispatchPart> rankFormatsRef_;
    CHtmlHoldData* htmlHoldData_ = nullptr;  // held through htmlHoldDataRef_
    plat::ComPtr<kelto::CDispatchPart> htmlHoldDataRef_;
    plat::ComPtr<kelto::CDispatchPart> present_;
    CIPelmoIf* proofread_ = nullptr;  // held through proofreadRef_
    plat::ComPtr<kelto::CDispatchPart> proofreadRef_;
    plat::ComPtr<kelto::CDispatchPart> pageSetup_;
    plat::ComPtr<kelto::CDispatchPart> pageStyles_;
    plat::ComPtr<kelto::CDispatchPart> pageDecoSetup_;
    plat::ComPtr<kelto::CDispatchPart> currentCharacter_;
    plat::ComPtr<kelto::CDispatchPart> currentParagraph_;
    plat::ComPtr<kelto::CDispatchPart> pasteSetup_;
    plat::ComPtr<kelto::CDispatchPart> mergeFieldRecords_;
    CKeisenCellContentsObject* keisenCellContents_ = nullptr;  // held through keisenCellContentsRef_
    plat::ComPtr<kelto::CDispatchPart> keisenCellContentsRef_;
    CSGMLControl* sgml_ = nullptr;  // one reference held; detached when the document goes
    int16_t sgmlMode_ = 0;
    // The contents entries object, made on first use; null when it cannot be made.
    CContentEntries* ContentEntries();
    CContentEntries* contentEntries_ = nullptr;  // held through contentEntriesRef_
    plat::ComPtr<kelto::CDispatchPart> contentEntriesRef_;
    // The index entries object, made on first use; null when it cannot be made.
    CIndexEntries* IndexEntries();
    // One index-table scan of the text over the index entries, its count (or -1) the result.
    void RunIndexTableScan(kelto::CMacroArgs& args, kelto::CMacroValue& result,
                           int32_t (CIndexTableScanner::*scan)(IIndexPageTable&, int32_t, int32_t));
    CIndexEntries* indexEntries_ = nullptr;  // held through indexEntriesRef_
    plat::ComPtr<kelto::CDispatchPart> indexEntriesRef_;
    // The format and setup objects, made on first use.
    plat::ComPtr<kelto::CDispatchPart> numberingFormats_;
    plat::ComPtr<kelto::CDispatchPart> footnoteFormat_;
    plat::ComPtr<kelto::CDispatchPart> pageReferFormat_;
    plat::ComPtr<kelto::CDispatchPart> indentSetup_;
    plat::ComPtr<kelto::CDispatchPart> tabSetup_;
    // The correction setup, made on first use also by the edits (hence mutable); null when it
    // cannot be made.
    CCorrectionSetupObject* CorrectionSetupObject() const;
    mutable CCorrectionSetupObject* correctionSetup_ = nullptr;  // held through correctionSetupRef_
    mutable plat::ComPtr<kelto::CDispatchPart> correctionSetupRef_;
    CReferPointObject* referPoint_ = nullptr;  // held through referPointRef_
    plat::ComPtr<kelto::CDispatchPart> referPointRef_;
    plat::ComPtr<kelto::CDispatchPart> ranges_;
    CSrhResult* searchResult_ = nullptr;  // held through searchResultRef_
    plat::ComPtr<kelto::CDispatchPart> searchResultRef_;
    CSearchEngineHandle searchEngine_;
    IDocumentContainerLink* containerLink_ = nullptr;
    CControlContainerLink controlContainerLink_{control_};
    CLiveControlRef live_{control_};
    bool loadTouchedDocument_ = false;  // the running load has reset or changed the document
    uint32_t passedTimeBase_ = 0;  // tenths of a second at the last resume
    int32_t passedTimePauses_ = 0;
    std::array<int32_t, 3> date_{-1, -1, -1};
    std::array<int32_t, 3> time_{-1, -1, -1};
};

// The style sheet's own-printer status flag (67) of the control, from its default page layout.
void RefreshPrinterStatusFlag(CVireonControl& control);

}  // namespace vlk
