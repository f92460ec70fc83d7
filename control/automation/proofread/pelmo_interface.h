#pragma once
// The document's side of the conversation with an outside proofreading engine (interface
// IPelmoInterface, reached as IDocument.Proofread): it decides which texts are proofread (the
// targets), hands their text out one paragraph at a time (pelmo_paragraph.h), keeps a history of
// the paragraphs handed out so that the engine can step back, and owns the objects through which
// the engine's findings are shown and acted on (the checked strings and the document actions).
// The document object makes one on the first read of Proofread and keeps it.

#include <cstdint>
#include <memory>
#include <span>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/proofread/pelmo_targets.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CItemProbe;
class CPelmoCheckedStrings;
class CPelmoDocActions;
class CPelmoFocusString;
class CPelmoTrackedRanges;
class CTextRangeTable;
class CTextStore;
class CVireonControl;

class CIPelmoIf final : public kelto::CAutomationObject<CIPelmoIf, CLiveControlDispatchPart<CIPelmoIf>> {
public:
    static const kelto::MemberTableDesc kMembers;  // generated from pelmo_interface.members

    // The keyword codes of Item.
    enum Mode : int32_t { kNone = 0, kStart = 1, kNext = 2, kCurrent = 3, kCursor = 4, kUndo = 5, kLogicalStart = 6 };
    // The errors of the members.
    static constexpr int32_t kIllegalCall = 0x01010001;

    explicit CIPelmoIf(CVireonControl& control);
    ~CIPelmoIf() override;
    CIPelmoIf(const CIPelmoIf&) = delete;
    CIPelmoIf& operator=(const CIPelmoIf&) = delete;

    bool IsControlLive() const { return live_.IsLive(); }
    CVireonControl& GetControl() const { return control_; }
    // False when the control has no document whose texts could be proofread.
    [[nodiscard]] bool Bind();

    // ---- IPelmoInterface ----
    void GetCheckedStringsMember(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetProgress(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetIsEndOfRange(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetExtendedMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutExtendedMode(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Item (Mode, MoveCursor, Offset): moves to a paragraph and returns the paragraph object, or
    // an empty value.
    void CallItem(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete (Reverse): ends proofreading; the interface is idle again.
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // SetLogicalStartPosition (Offset): the entry Offset places before the newest becomes a
    // logical start; the illegal-call error beyond the history.
    void CallSetLogicalStartPosition(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    // ---- for the paragraph, the focus string, the checked strings and the document actions ----
    int16_t GetExtendedModeValue() const { return extendedMode_ >= 0 && extendedMode_ <= 1 ? extendedMode_ : 0; }
    // Each made on first use; null when it cannot be made.
    CPelmoParagraph* GetParagraph();
    CPelmoFocusString* GetFocus();
    CPelmoTargetList* GetTargets();
    CPelmoHistory* GetHistory();
    CPelmoCheckedStrings* GetCheckedStrings();
    CPelmoDocActions* GetDocActions();
    // The spans of the focus string and the findings, moved by the edits of their texts; made on
    // first use, which has the range table move spans at both ends with an insertion there.
    CPelmoTrackedRanges* GetTrackedRanges();
    const CPelmoTrackedRanges* FindTrackedRanges() const { return trackedRanges_.get(); }
    // The text store of a text id; null when the document has none.
    CTextStore* GetStore(uint16_t textId) const;
    // Walks the paragraph again when it changed and has the current history entry take it over.
    void RecaptureCurrent();
    // Hides the jump highlight of the document actions (the editor calls it before an edit in
    // proofreading mode).
    void HideHighlight();
    // Takes back the interface's journal records: code 77 (the history) and code 79 (the
    // paragraph shown before a move, kept as the logical start of the next "Undo" step).
    [[nodiscard]] bool ReplayUndo(CUndoJournal& journal, uint32_t code);
    // The paragraph position of the last code 79 the replay took back.
    struct LogicalStart {
        uint16_t textId = 0;
        int32_t position = 0;
        int32_t nesting = 0;
    };
    const LogicalStart& GetLogicalStart() const { return logicalStart_; }
    // Takes back one journal record of the interface from its bytes: 79 keeps the position as the
    // logical start, 78 makes the entry at the array index it holds current and sets the replay
    // flag, 77 goes to the history. False for a damaged record.
    [[nodiscard]] bool ReplayRecord(uint32_t code, std::span<const uint8_t> bytes);
    // The one replay flag of the process, shared by every document: set by the replay of code 78,
    // cleared by the "Start" and "Undo" steps. While it is set, "Undo" rewinds the history from
    // the entry that replay made current instead of searching it.
    static bool IsReplayFlagSet();
    static void SetReplayFlag(bool set);
    // Whether some hyphen mark was inserted or deleted since the targets were last redrawn.
    void NoteRedrawPending() { redrawPending_ = true; }
    bool IsRedrawPending() const { return redrawPending_; }
    // Records the paragraph shown (code 79) when it is complete and no spare entries wait.
    void JournalPosition();
    // JournalPosition once Item has handed a paragraph out (before Item moves away from it, and
    // after the engine read its text).
    void JournalBeforeMove();
    // The start of the target that holds the current history entry; -1 when there is none.
    int32_t CurrentEntryTargetStart() const;

    // ---- document operations ----
    // One unit inserted or deleted at a position of a text without relayout; redraw is ORed into
    // the redraw-pending flag. False when the text or the position cannot be reached or the
    // store refuses (pelmo_interface_units.cpp).
    [[nodiscard]] bool InsertUnit(uint16_t textId, int32_t position, char16_t unit, bool redraw);
    [[nodiscard]] bool DeleteUnit(uint16_t textId, int32_t position, bool redraw);

    // ---- the walk (pelmo_walk.cpp) ----
    // Fills the paragraph from the target's current position up to the next paragraph break.
    [[nodiscard]] bool WalkParagraph(CPelmoParagraph& paragraph, CPelmoTarget& target);
    // Moves past the paragraph handed out last and fills the next one (empty when no target is
    // left).
    [[nodiscard]] bool WalkNext(CPelmoParagraph& paragraph);
    // Walks the paragraph of a recorded entry again (through the scratch target).
    [[nodiscard]] bool WalkEntry(CPelmoParagraph& paragraph, const CPelmoHistoryEntry& entry);
    // Empties the target list and makes one target for every proofread text.
    [[nodiscard]] bool BuildTargets();
    // Walks from the beginning to the paragraph of the text that holds position: position and
    // nesting become that paragraph's start and nesting word, and the targets stand at it.
    // False when the targets cannot be built or walked.
    [[nodiscard]] bool FindParagraphStart(uint16_t textId, int32_t& position, int32_t& nesting);
    // Builds the targets again and walks them, without handing anything out, until the next
    // unfinished target is of the text and stands at the position, or none is left (then the
    // list has no current target). False when a walk fails.
    [[nodiscard]] bool WalkSilentlyTo(uint16_t textId, int32_t position);
    // Fills the paragraph from the current target's position; false without a current target.
    [[nodiscard]] bool WalkCurrent(CPelmoParagraph& paragraph);

    // ---- the document operations (pelmo_interface_position.cpp) ----
    // The caret into the text at the character index; false when either step fails.
    [[nodiscard]] bool MoveCaret(uint16_t textId, int32_t position);
    // The page index of the paragraph that holds the position; -1 when it cannot be reached.
    int32_t GetPageOf(uint16_t textId, int32_t position) const;
    // The index of the paragraph that holds the position, counted from the first paragraph of
    // its page, or with wholeText from the text's first; -1 when it cannot be reached.
    int32_t GetLineOf(bool wholeText, uint16_t textId, int32_t position) const;
    // Walks from the start to the paragraph that holds the caret, the focus string at the caret;
    // a caret outside every target leaves the paragraph empty, and so does a caret without a
    // character index unless moveCursor asks to move it into the text (not built yet).
    [[nodiscard]] bool StartAtCaret(CPelmoParagraph& paragraph, bool moveCursor);

private:
    struct StopRecord {
        int32_t position = 0;
        int32_t unitClass = 0;
    };
    struct UnitClass {
        int32_t unitClass = 0;
        char16_t character = 0;
        int32_t length = 1;
    };
    class ReplayHandler final : public IUndoReplayHandler {
    public:
        explicit ReplayHandler(CIPelmoIf& owner) : owner_(owner) {}
        bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override { return owner_.ReplayUndo(journal, code); }

    private:
        CIPelmoIf& owner_;
    };
    CUndoJournal* Journal() const;
    [[nodiscard]] bool Step(Mode mode, bool moveCursor, int32_t offset);
    [[nodiscard]] bool RecordParagraph(Mode mode);
    [[nodiscard]] bool ShowHistoryEntry(int32_t offset);
    [[nodiscard]] bool GoLogicalStart();
    // The "Undo" step: back to the logical start the journal replay left, and with ExtendedMode 1
    // the history rewound to the logical start before it.
    [[nodiscard]] bool StepUndo();
    // The current entry walked again, then it and every newer entry dropped with the targets
    // rewound to its start, and the paragraph there walked from the current target.
    [[nodiscard]] bool SelectAndRewind();
    [[nodiscard]] bool WalkUnits(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store, StopRecord& stop);
    [[nodiscard]] bool ClassifyUnit(CTextStore& store, int32_t pos, UnitClass& unit);
    [[nodiscard]] bool EnterField(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store, int32_t length);
    [[nodiscard]] bool WalkParameters(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store);
    [[nodiscard]] bool WalkParameter(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store);
    void AddTarget(int32_t areaKind, uint16_t textId);
    void ReleaseDocActions();
    void ReleaseCheckedStrings();
    // Has the range table report the edits to the tracked ranges and the history as they are now
    // (a load replaces the table), and takes the range table's slots back.
    void AttachLists();
    void DetachLists();

    CVireonControl& control_;
    CLiveControlRef live_;
    int16_t extendedMode_ = 0;
    // The document's range table as it is now (a load replaces it); null without one.
    CTextRangeTable* RangeTable(int32_t create) const;
    // The items of the text being walked: set for the time of one walk.
    CItemProbe* itemReader_ = nullptr;
    CPelmoParagraph* paragraph_ = nullptr;  // held through paragraphRef_
    plat::ComPtr<kelto::CDispatchPart> paragraphRef_;
    CPelmoCheckedStrings* checkedStrings_ = nullptr;  // held through checkedStringsRef_
    plat::ComPtr<kelto::CDispatchPart> checkedStringsRef_;
    std::unique_ptr<CPelmoTargetList> targets_;
    CPelmoDocActions* docActions_ = nullptr;  // owned; made and released with its class
    std::unique_ptr<CPelmoHistory> history_;
    std::unique_ptr<CPelmoTrackedRanges> trackedRanges_;
    CPelmoTarget scratch_;
    Mode lastMode_ = kNone;  // the keyword of the last successful Item
    LogicalStart logicalStart_;
    ReplayHandler replayHandler_{*this};
    bool replayRegistered_ = false;
    bool redrawPending_ = false;
    bool afterItem66_ = false;
    // The walk's recursion depth through field parameters: bounded against damaged texts.
    int32_t walkDepth_ = 0;
};

}  // namespace vlk
