#pragma once
// What the editing engine asks of the automation document object, which lies above it. The
// edit root object asks the site installed on it, else the control's document object when
// that serves the engine; with neither there is no clock to pause and the state word is 0.

#include <cstdint>
#include <optional>

namespace kelto {
class CMacroArgs;
class CMacroValue;
}

namespace vlk {

struct CCorrectionSetup;
class IEditClipboardCommands;
class IEditFieldCommands;
class IEditNoteCommands;
class IEditHyperlinkCommands;
class CPageIndexManager;
class CEditPublic;

class IEditDocumentSite {
public:
    virtual ~IEditDocumentSite() = default;

    // Pause / resume the document's passed-time clock (nested).
    virtual void PausePassedTime() {}
    virtual void ResumePassedTime() {}
    // The document state word. The edits read three of its bits: in field mode text goes only
    // into input fields, in correction mode edits are recorded as correction marks, and while
    // editing is disapproved no edit changes the document; marks are set in none of them.
    static constexpr uint32_t kFieldModeBit = 1u << 0;
    static constexpr uint32_t kCorrectionModeBit = 1u << 1;
    static constexpr uint32_t kDisapproveEditingBit = 1u << 29;
    // While the lock bit is set no range begins.
    static constexpr uint32_t kRangeLockBit = 1u << 5;
    virtual uint32_t StateWord() const { return 0; }
    // The document's summary object refreshes after the layout or the view changed.
    virtual void RefreshSummary() {}

    // ---- Typing at the caret ----
    // In function mode 9 the document's proofreading object hears of every edit before it is
    // made (with an undo step).
    virtual void NotifyProofreadingEdit() {}
    // The document's correction setup; false when it has none.
    virtual bool GetCorrectionSetup(CCorrectionSetup& /*setup*/) const { return false; }
    // ---- end of typing at the caret ----

    // The field commands of IEdit; null when they are not to be had.
    virtual IEditFieldCommands* FieldCommands() { return nullptr; }
    // The clipboard commands of IEdit; null when they are not to be had.
    virtual IEditClipboardCommands* ClipboardCommands() { return nullptr; }
    // The comment commands of IEdit; null when they are not to be had.
    virtual IEditNoteCommands* NoteCommands() { return nullptr; }
    // The IEdit hyperlink commands; null when none are offered.
    virtual IEditHyperlinkCommands* HyperlinkCommands() { return nullptr; }
    // The document's page index (its index entries), made first when `make`; null when there is
    // none to be had.
    virtual CPageIndexManager* PageIndexEntries(bool /*make*/) { return nullptr; }
    // IEdit IsExecutable of the ruled-line table tests (401, 402: the caret on a table line): the
    // answer, nothing for any other test or when no table cursor can be had.
    virtual std::optional<int32_t> CheckTableCommand(CEditPublic& /*edit*/, int32_t /*command*/) { return std::nullopt; }
    // IEdit InsertTableOfContents: the table of the contents entries object the argument holds
    // (Empty or missing: the document's own entries, between the table's markers) written at the
    // caret; the command's result code (0 when written). Nothing when no table can be had here.
    virtual std::optional<int32_t> InsertTableOfContents(CEditPublic& /*edit*/, const kelto::CMacroValue& /*entries*/) {
        return std::nullopt;
    }
    // IEdit InsertFile (FullName, PassWord, FileType, TextCodeSet): the file's content put in at
    // the caret through the document's file object; the load's result code (0 when it went in).
    // Nothing when no file object serves the edits.
    virtual std::optional<int32_t> InsertFile(CEditPublic& /*edit*/, const kelto::CMacroArgs& /*args*/) {
        return std::nullopt;
    }
};

}  // namespace vlk
