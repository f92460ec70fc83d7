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

class CEditPublic;
class CItemProbe;
class CParaCursor;
class CPelmoCheckedStrings;
class CPelmoDocActions;
class CPelmoFocusString;
class CPelmoTrackedRanges;
class CRangeUnit;
class CStyleParaCursorEx;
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

    // ---- document operations (pelmo_interface_caret.cpp) ----
    // The caret into the text at the character index; false when the text or the index cannot
    // be had.
    bool MoveCaret(uint16_t textId, int32_t position);
    // The unit at the position; -1 outside the text.
    int32_t GetUnit(uint16_t textId, int32_t position) const;
    // One unit inserted at, or deleted from, the position without relayout; redraw marks the
    // targets for RedrawTargets. A deletion never takes the end mark nor the first unit of an
    // item or an end mark. False when nothing changed.
    [[nodiscard]] bool InsertUnit(uint16_t textId, int32_t position, char16_t unit, bool redraw);
    [[nodiscard]] bool DeleteUnit(uint16_t textId, int32_t position, bool redraw);
    // The page of the line that holds the position; -1 when it cannot be reached.
    int32_t GetPageOf(uint16_t textId, int32_t position) const;
    // The line that holds the position, counted from the first line of its page, or with
    // wholeText from the text's first line; -1 when it cannot be reached.
    int32_t GetLineOf(bool wholeText, uint16_t textId, int32_t position) const;

    // Records the paragraph shown (code 79) when it is complete and no spare entries wait.
    void JournalPosition();
    // JournalPosition once Item has handed a paragraph out (before Item moves away from it, and
    // after the engine read its text).
    void JournalBeforeMove();
    // The start of the target that holds the current history entry; -1 when there is none.
    int32_t CurrentEntryTargetStart() const;


    // ---- the walk (pelmo_walk.cpp) ----
    // Fills the paragraph from the target's current position up to the next paragraph break,
    // the layout first made to reach the end of that paragraph.
    [[nodiscard]] bool WalkParagraph(CPelmoParagraph& paragraph, CPelmoTarget& target);
    // Lays the target's text out to the last line of the paragraph at its current position, so
    // that the head tests and the field results of the walk see laid-out lines.
    void PrepareLayout(const CPelmoTarget& target);
    // Moves past the paragraph handed out last and fills the next one (empty when no target is
    // left).
    [[nodiscard]] bool WalkNext(CPelmoParagraph& paragraph);
    // Walks the paragraph of a recorded entry again (through the scratch target).
    [[nodiscard]] bool WalkEntry(CPelmoParagraph& paragraph, const CPelmoHistoryEntry& entry);
    // Empties the target list and fills it: a target for each selected range of the edit root
    // (onlyValid re-derives each range from its mark first), or without ranges the body and, as
    // the view shows them, the footnote area and the header and footer texts.
    [[nodiscard]] bool BuildTargets(bool onlyValid = false);
    // BuildTargets for a new walk (Start, Cursor): the selected ranges are held for proofreading
    // and their highlights hidden.
    [[nodiscard]] bool ResetTargets();
    // At the end of proofreading: the selected ranges lose the hold ResetTargets gave them (a
    // held highlight would never be redrawn) and, with restore, take their ends from their marks
    // again, where the edits of the walk moved them.
    void ReleaseSelectedRanges(bool restore);
    // Whether a paragraph the engine is given begins at the position: not on a comment line, and
    // in the draft view only on paragraphs the draft picks out. A position the layout does not
    // reach counts as one; a negative position does not.
    bool IsHeadAt(uint16_t textId, int32_t position);
    // The position of the paragraph start at or before position in the text, as a walk from the
    // start of the targets meets it, and its nesting word; afterwards the targets stand at that
    // paragraph. False when no target of the text is met.
    [[nodiscard]] bool FindParagraphStart(uint16_t textId, int32_t& position, int32_t& nesting);
    // Lays out and redraws the targets' paragraphs again after hyphen marks changed; clears the
    // redraw-pending mark. False when a target's text or positions cannot be reached.
    [[nodiscard]] bool RedrawTargets();
    // Builds the targets again and walks them, without handing anything out, until the next
    // unfinished target is of the text and stands at the position, or none is left (then the
    // list has no current target). False when the targets cannot be built.
    [[nodiscard]] bool WalkSilentlyTo(uint16_t textId, int32_t position);
    // Fills the paragraph from the current target's position; false without a current target.
    [[nodiscard]] bool WalkCurrent(CPelmoParagraph& paragraph);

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
    // A line cursor of the edit root on the line of the text that holds the position (laid out
    // first when the lazy layout has not reached it); null when it cannot be reached.
    std::unique_ptr<CParaCursor> CursorAt(uint16_t textId, int32_t position) const;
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
    // IsHeadAt through a cursor kept over one walk (null: one made for the call), and the cursor.
    bool IsHeadAt(CStyleParaCursorEx* cursor, uint16_t textId, int32_t position);
    std::unique_ptr<CStyleParaCursorEx> MakeHeadCursor() const;
    // Appends a whole-text target; false when the text does not exist.
    bool AddTarget(const AreaDescriptor& area, uint16_t textId, CPelmoTargetList& list);
    [[nodiscard]] bool AddDocumentTargets();
    void AddHeaderFooterTargets();
    [[nodiscard]] bool AddRangeTargets(CEditPublic& root, bool onlyValid);
    // The target's start and end as its text or its range stand now; false (the target
    // finished) when its range is gone.
    bool RefreshTarget(CPelmoTarget& target, CTextStore& store);
    // A frame anchor (field kinds 29, 48): a layout box's text becomes a nested target, and the
    // anchor's parameters are given as spaces or left out.
    [[nodiscard]] bool EnterFrameAnchor(CPelmoParagraph& paragraph, CPelmoTarget& target, CTextStore& store, int32_t length);
    // Whether the unit's font is one whose characters reach the engine as spaces.
    bool IsFontFlagged(CTextStore& store, int32_t pos);
    // A numbering field's result brought up to date before it is walked; false when its text
    // cannot be reached.
    [[nodiscard]] bool UpdateNumberingResult(CPelmoTarget& target, CTextStore& store);
    // The tile's screen type is the print image.
    bool IsPrintImage() const;
    // The walk of one paragraph of the target into a paragraph of its own, for the silent
    // walks; a walk that fails or cannot move on finishes the target.
    bool WalkQuietly(CPelmoTarget& target);
    // Walks the targets quietly until the next unfinished one is of the text and stands at the
    // position; false when no target is left.
    bool WalkQuietlyUntil(uint16_t textId, int32_t position);
    // The selected range of the target of the text that holds the position, else the first
    // selected range in the text; null for none.
    CRangeUnit* RangeHolding(uint16_t textId, int32_t position) const;
    // When no paragraph of the targets holds the caret: the walk starts at the first target of
    // the caret's text that begins at or after it (the focus string at its start); empty when
    // there is none.
    [[nodiscard]] bool WalkToNextTargetAfter(CPelmoParagraph& paragraph, uint16_t textId, int32_t position);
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
    CPelmoParagraph* quietParagraph_ = nullptr;  // the silent walks' paragraph, held through quietParagraphRef_
    plat::ComPtr<kelto::CDispatchPart> quietParagraphRef_;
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
    // The font the walk asked of last and whether it is flagged.
    struct FlaggedFont {
        uint16_t id = 0xFFFF;
        bool flagged = false;
    } flaggedFont_;
};

}  // namespace vlk
