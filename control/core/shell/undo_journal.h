#pragma once
// The control's undo journal: every change of the document is recorded as tagged records in
// the undo stream, grouped into steps; Undo replays the last step backwards, each record's
// owner taking its change back while the opposite records go to the redo stream, and Redo
// does the same the other way round.
//
// Owners register for their codes (IUndoReplayHandler); the steps around a replay that
// concern the control (function modes, panes, caret, layout, redraw, events) go through the
// control's IUndoControlSite. Results are 1 for success and 0 for failure unless noted.

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "control/core/shell/undo_control_site.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_position.h"
#include "control/core/shell/undo_record_buffer.h"
#include "control/core/shell/undo_replay_handler.h"
#include "control/core/shell/vireon_control.h"
#include "platform/util/record_array.h"

namespace vlk {

namespace undo_format {
struct RecordExtent;
}  // namespace undo_format

class CUndoJournal {
public:
    // Journal modes.
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kUndoing = 1;
    static constexpr int32_t kRedoing = 2;
    static constexpr int32_t kRerecording = 3;  // positions are being re-recorded

    // Answers of PeekCode and of the readers.
    static constexpr uint32_t kNotReplaying = 0xFFFF;
    static constexpr uint32_t kStreamEnd = 0xFFFE;

    // Codes that the journal handles itself (undo_journal_codes.def).
    static constexpr uint32_t kStepBoundary = undo_code::kStepBoundary;
    static constexpr uint32_t kSubBoundary = undo_code::kSubBoundary;
    static constexpr uint32_t kSavedPosition = undo_code::kSavedPosition;
    static constexpr uint32_t kStepHeader = undo_code::kStepHeader;
    static constexpr uint32_t kStyleRelayout = undo_code::kStyleModified;  // the style sheet's; also re-lays out all
    static constexpr uint32_t kSkippedWord = undo_code::kSkippedWord;
    static constexpr uint32_t kFullRedraw = undo_code::kFullRedraw;
    static constexpr uint32_t kLayoutChanged = undo_code::kLayoutChanged;
    static constexpr uint32_t kLayoutReset = undo_code::kLayoutReset;
    static constexpr uint32_t kPanesChanged = undo_code::kPanesChanged;
    // Codes from here on are the record format's markers and never recorded as codes.
    static constexpr uint32_t kFirstReservedCode = 0xFFF0;

    static constexpr int32_t kDefaultMaxUndoCount = 10;

    CUndoJournal(CVireonControl* control, IUndoControlSite& site);
    CUndoJournal(const CUndoJournal&) = delete;
    CUndoJournal& operator=(const CUndoJournal&) = delete;

    CVireonControl* GetControl() const { return control_; }
    // The control's site from now on: the one before is no longer used. False (nothing changes)
    // while a replay runs, which goes on with the site it began with.
    [[nodiscard]] bool SetControlSite(IUndoControlSite& site) {
        if (mode_ != kNormal) return false;
        site_ = &site;
        return true;
    }

    // Owners of codes. A range that holds a code of the journal's own, a reserved code or a
    // code that already has an owner is refused as a whole.
    [[nodiscard]] bool RegisterReplayHandler(uint32_t firstCode, uint32_t lastCode, IUndoReplayHandler& handler);
    void UnregisterReplayHandler(IUndoReplayHandler& handler);

    // Recording. AddRecord appends an optional data record and then the code; 1 also when
    // nothing is to be recorded, 0 after a failed write (the journal is then cleared) and for
    // the reserved codes (nothing written).
    [[nodiscard]] int32_t AddRecord(uint32_t code, const void* data = nullptr, uint32_t length = 0);
    // Only a data record; 0 for a null or empty block.
    [[nodiscard]] int32_t AddDataRecord(const void* data, uint32_t length);
    // A data record of `length` bytes of a byte array from `offset`; 0 for an empty or
    // out-of-range block.
    [[nodiscard]] int32_t AddArrayRecord(const plat::ByteArray& array, uint32_t offset, uint32_t length);
    [[nodiscard]] int32_t AddSubBoundary();
    // Removes the most recent code 1 of the stream being read; 0 when there is none.
    [[nodiscard]] int32_t RemoveSubBoundary();
    // Opens a step before a change of the document; always 1.
    int32_t StoreUndoStep();
    // Inside an open group a command opens no step of its own, so the selection it began with
    // would come back only with the whole group: this marks where the command begins and writes
    // the selection there, so that UndoInternal takes back that command alone and lists its
    // ranges again. Nothing outside a group.
    void RecordSelectionInGroup();
    [[nodiscard]] int32_t SavePosition(const CUndoPosition& position);
    void AddTouchedFrame(int32_t frameId);

    // Replay one step; 1, or 0 when the step could not be replayed (the journal is then
    // cleared).
    [[nodiscard]] int32_t Undo();
    [[nodiscard]] int32_t Redo();
    // Replays the undo stream back to the nearest boundary of either kind, recording nothing.
    [[nodiscard]] int32_t UndoInternal(bool refreshPanes);

    // Readers for the owners during a replay. The stream being read is the undo stream while
    // undoing and the redo stream while redoing; DropLastRecord, RemoveSubBoundary and
    // DiscardLastRecord work on the undo stream outside a replay.
    uint32_t PeekCode() const;
    // Removes the last record; its length in bytes, 0 when there is none.
    uint32_t DropLastRecord();
    // Copies the data of the last data record and removes the record; the data length, 0 when
    // the last record is not a data record, kNotReplaying outside a replay. A record longer
    // than `capacity` is journal damage: nothing is copied, 0 is returned and the replay ends
    // with the journal cleared.
    [[nodiscard]] uint32_t PopRecordData(void* buffer, uint32_t capacity);
    // The same into a byte array at `offset`; 0 when the array refuses the bytes.
    [[nodiscard]] uint32_t PopRecordToArray(plat::ByteArray& array, uint32_t offset);
    // Removes the last step of the undo stream.
    void DiscardLastRecord();
    // Drops the oldest steps whole until at most the maximum count remain (the newest always).
    void TrimToMaxCount();
    void Clear();

    // The counters that IDocument works on.
    int32_t GetSuspendCount() const { return suspendCount_; }
    void Suspend() { ++suspendCount_; }
    void Resume();
    int32_t GetGroupDepth() const { return groupDepth_; }
    void SetGroupDepth(int32_t depth) { groupDepth_ = depth; }
    int32_t GetMaxUndoCount() const { return maxUndoCount_; }
    void SetMaxUndoCount(int32_t count) { maxUndoCount_ = count; }
    int32_t GetUndoCount() const { return stepCount_; }
    // The steps that hold a change: a step opened before an edit that was then refused holds
    // nothing, and the next step or replay drops it.
    int32_t GetChangedStepCount() const { return stepCount_ - stepOpen_; }
    int32_t GetMode() const { return mode_; }
    // Whether every record that the last replay handed to an owner carried one of the codes
    // (true when it handed none): the control's site asks what a replay may have changed.
    [[nodiscard]] bool ReplayHandedOnly(std::initializer_list<uint32_t> codes) const;

private:
    // A position taken from a code 30 record during a replay, with the bytes it had.
    struct PoppedPosition {
        uint16_t length;
        CUndoPosition position;
    };

    template <class AppendFn>
    [[nodiscard]] int32_t Record(AppendFn append);
    bool IsRecording() const;
    CUndoRecordBuffer* ReadStream();
    const CUndoRecordBuffer* ReadStream() const;
    [[nodiscard]] CUndoRecordBuffer* TakeBackStream();
    [[nodiscard]] IUndoReplayHandler* FindHandler(uint32_t code) const;
    void MarkDamage();
    // The record at the end of a non-empty stream; false (the damage marked) when it is not a
    // whole record.
    [[nodiscard]] bool ReadLastRecord(const CUndoRecordBuffer& stream, undo_format::RecordExtent& outRecord);

    [[nodiscard]] int32_t Replay(int32_t replayMode);
    bool CanReplayStep(bool stopAtSubBoundary) const;
    void ResetReplayState();
    [[nodiscard]] uint32_t ReplayRecord();
    [[nodiscard]] bool ReplaySavedPosition();
    [[nodiscard]] bool ReplayStepHeader();
    void RelayoutTouchedFrames();
    // Tells every registered handler, once each, that a replay has ended.
    void NotifyReplayEnd();
    [[nodiscard]] bool ApplySavedPositions(CUndoPosition& caretPosition);
    void RerecordPosition(const CUndoPosition& position, uint32_t length);
    [[nodiscard]] bool RedrawAllSheets();

    int32_t suspendCount_ = 0;
    int32_t groupDepth_ = 0;
    CUndoRecordBuffer undoStream_;
    CUndoRecordBuffer redoStream_;
    int32_t maxUndoCount_ = kDefaultMaxUndoCount;
    int32_t stepCount_ = 0;
    int32_t stepOpen_ = 0;
    int32_t storing_ = 0;
    int32_t mode_ = kNormal;
    std::vector<CUndoPosition> savedPositions_;
    std::vector<int32_t> touchedFrames_;
    int32_t fullRedraw_ = 0;
    int32_t replayFlags_ = 0;
    int32_t layoutReset_ = 0;
    CVireonControl* control_;

    IUndoControlSite* site_;
    std::map<uint32_t, IUndoReplayHandler*> handlers_;
    std::vector<PoppedPosition> poppedPositions_;
    // The codes below kTrackedCodes that the replay handed to owners; any other code handed
    // sets handedOtherCode_.
    static constexpr uint32_t kTrackedCodes = 128;
    std::bitset<kTrackedCodes> handedCodes_;
    bool handedOtherCode_ = false;
    bool replaying_ = false;
    bool damaged_ = false;
};

// Keeps a journal (none: nothing) suspended for its own lifetime, also when an exception ends it.
class CUndoSuspension {
public:
    explicit CUndoSuspension(CUndoJournal* journal) : journal_(journal) {
        if (journal_ != nullptr) journal_->Suspend();
    }
    ~CUndoSuspension() {
        if (journal_ != nullptr) journal_->Resume();
    }
    CUndoSuspension(const CUndoSuspension&) = delete;
    CUndoSuspension& operator=(const CUndoSuspension&) = delete;

private:
    CUndoJournal* journal_;
};

// Opens one undo step for its lifetime that takes the records of every edit made meanwhile,
// whose own steps the grouping holds back (none: nothing).
class CUndoStepGroup {
public:
    explicit CUndoStepGroup(CUndoJournal* journal) : journal_(journal) {
        if (journal_ == nullptr) return;
        journal_->StoreUndoStep();
        journal_->SetGroupDepth(journal_->GetGroupDepth() + 1);
    }
    ~CUndoStepGroup() {
        if (journal_ != nullptr) journal_->SetGroupDepth(journal_->GetGroupDepth() - 1);
    }
    CUndoStepGroup(const CUndoStepGroup&) = delete;
    CUndoStepGroup& operator=(const CUndoStepGroup&) = delete;

private:
    CUndoJournal* journal_;
};

}  // namespace vlk
