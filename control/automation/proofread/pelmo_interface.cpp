// The proofreading interface (see pelmo_interface.h): its objects, the IPelmoInterface members
// and the steps of Item.

#include "control/automation/proofread/pelmo_interface.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <string_view>
#include <vector>

#include "common/runtime/macro_error.h"
#include "control/automation/proofread/pelmo_tracked_ranges.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_range_table.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr int32_t kCreate = 1;
// Three 32-bit words: text id, paragraph start and nesting. JournalPosition writes them in this
// order and ReplayRecord reads them back the same way, so the two must change together.
constexpr uint32_t kPositionBytes = 12;
constexpr uint32_t kRewoundIndexBytes = 4;
// The size of a full history record, 8 bytes of index and operation plus 44 of entry. ReplayUndo
// sizes its stack buffer by it, so a longer record needs a larger value here.
constexpr uint32_t kLongestRecordBytes = 52;
// While tracked spans exist, an insertion at a span's start or end moves that boundary.
constexpr uint32_t kSpanEndsFollow = CTextRangeTable::kInsertMovesStart | CTextRangeTable::kInsertMovesEnd;
// Set by the replay of code 78 in any document of the process.
std::atomic<bool> replayFlag{false};
// The build stops if the undo code table no longer assigns these codes to proofreading, as Bind
// registers a handler for each.
static_assert(OwnsUndoCodes(UndoCodeOwner::kProofread, undo_code::kProofreadHistory, undo_code::kProofreadHistory));
static_assert(OwnsUndoCodes(UndoCodeOwner::kProofread, undo_code::kProofreadPosition, undo_code::kProofreadPosition));

struct ModeKeyword {
    std::u16string_view word;
    CIPelmoIf::Mode mode;
};
// Compared in this order.
constexpr ModeKeyword kModeKeywords[] = {
    {u"Start", CIPelmoIf::kStart},   {u"Current", CIPelmoIf::kCurrent}, {u"Next", CIPelmoIf::kNext},
    {u"Cursor", CIPelmoIf::kCursor}, {u"Undo", CIPelmoIf::kUndo},       {u"LogicalStart", CIPelmoIf::kLogicalStart},
};

// The match is exact and case-sensitive: "Next" gives kNext, while "next" gives kNone, which
// CallItem answers with an empty value.
CIPelmoIf::Mode ModeOf(std::u16string_view word) {
    for (const ModeKeyword& keyword : kModeKeywords) {
        if (keyword.word == word) return keyword.mode;
    }
    return CIPelmoIf::kNone;
}

}  // namespace

CIPelmoIf::CIPelmoIf(CVireonControl& control) : control_(control), live_(control) {}

// The journal holds a handler that is a member of this object, and the range table holds plain
// pointers to the history and the tracked ranges. Both have to let go here, before the members are
// destroyed. With the control gone, Journal and RangeTable return null and those steps are passed
// over.
CIPelmoIf::~CIPelmoIf() {
    if (CUndoJournal* journal = Journal(); journal != nullptr && replayRegistered_) journal->UnregisterReplayHandler(replayHandler_);
    ReleaseDocActions();
    ReleaseCheckedStrings();
    DetachLists();
}

// Success depends on the range table alone. When the handler is refused the interface still binds,
// and a later call tries the registration again because replayRegistered_ stayed false.
bool CIPelmoIf::Bind() {
    if (RangeTable(kCreate) == nullptr) return false;
    if (CUndoJournal* journal = Journal(); journal != nullptr && !replayRegistered_) {
        // Refused only while another interface of this control still holds the codes.
        replayRegistered_ = journal->RegisterReplayHandler(undo_code::kProofreadHistory, undo_code::kProofreadHistory, replayHandler_);
        // The two codes are held together or not at all. If the second is refused, the first is
        // given back, so replayRegistered_ describes both.
        if (replayRegistered_ &&
            !journal->RegisterReplayHandler(undo_code::kProofreadPosition, undo_code::kProofreadPosition, replayHandler_)) {
            journal->UnregisterReplayHandler(replayHandler_);
            replayRegistered_ = false;
        }
    }
    return true;
}

// The live test comes first because control_ is a plain reference that must not be used once the
// control is gone. Callers have to accept null.
CUndoJournal* CIPelmoIf::Journal() const { return live_.IsLive() ? control_.GetUndoJournal() : nullptr; }

// The table is looked up afresh on each call and not stored, since a load replaces it.
CTextRangeTable* CIPelmoIf::RangeTable(int32_t create) const {
    if (!live_.IsLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(control_);
    return model != nullptr ? model->GetRangeTable(create) : nullptr;
}

// Repeating this is harmless: it hands over the present pointers and sets bits that may already be
// set. Either list may still be null. GetHistory and GetTrackedRanges call it each time, which
// also connects a table that has been replaced since.
void CIPelmoIf::AttachLists() {
    CTextRangeTable* table = RangeTable(kCreate);
    if (table == nullptr) return;
    table->SetProofItemLists(trackedRanges_.get(), history_.get());
    if (trackedRanges_ != nullptr) table->SetBehaviour(table->GetBehaviour() | kSpanEndsFollow);
}

// Must run while trackedRanges_ still exists, because that pointer decides whether the boundary
// bits are cleared. The table's other behaviour bits are kept.
void CIPelmoIf::DetachLists() {
    CTextRangeTable* table = RangeTable(0);
    if (table == nullptr) return;
    table->SetProofItemLists(nullptr, nullptr);
    if (trackedRanges_ != nullptr) table->SetBehaviour(table->GetBehaviour() & ~kSpanEndsFollow);
}

CPelmoTrackedRanges* CIPelmoIf::GetTrackedRanges() {
    if (trackedRanges_ == nullptr) {
        trackedRanges_.reset(new (std::nothrow) CPelmoTrackedRanges);
        if (trackedRanges_ == nullptr) control_.ThrowOutOfMemory();
    }
    AttachLists();
    return trackedRanges_.get();
}

CTextStore* CIPelmoIf::GetStore(uint16_t textId) const {
    if (!live_.IsLive()) return nullptr;
    CDocumentModel* model = GetDocumentModel(control_);
    CDocTextStores* stores = model != nullptr ? model->GetTextStores() : nullptr;
    CTextStore* store = nullptr;
    if (stores == nullptr || !stores->FindStore(textId, store)) return nullptr;
    return store;
}

// One paragraph object serves the whole session and is refilled by each step, so a reference a
// host kept from an earlier Item shows the newest paragraph. paragraphRef_ takes over the new
// object's reference and paragraph_ is only a typed view of it; the two must be set and cleared
// together.
CPelmoParagraph* CIPelmoIf::GetParagraph() {
    if (paragraph_ == nullptr) {
        auto* made = new (std::nothrow) CPelmoParagraph(control_, *this);
        if (made == nullptr) control_.ThrowOutOfMemory();
        paragraph_ = made;
        paragraphRef_ = kelto::AdoptDispatch(made);
    }
    return paragraph_;
}

CPelmoFocusString* CIPelmoIf::GetFocus() {
    CPelmoParagraph* paragraph = GetParagraph();
    return paragraph != nullptr ? paragraph->GetFocus() : nullptr;
}

// Unlike GetParagraph and GetTrackedRanges, this raises no error when memory runs out but returns
// null, which callers have to test.
CPelmoTargetList* CIPelmoIf::GetTargets() {
    if (targets_ == nullptr) targets_.reset(new (std::nothrow) CPelmoTargetList);
    return targets_.get();
}

CPelmoHistory* CIPelmoIf::GetHistory() {
    if (history_ == nullptr) {
        history_.reset(new (std::nothrow) CPelmoHistory);
    }
    // The recorded paragraphs follow every edit of their texts.
    if (history_ != nullptr) AttachLists();
    // The journal is handed over again on each call, so the history follows the control's present
    // one. With null the history goes on working and records nothing.
    if (history_ != nullptr) history_->SetJournal(Journal());
    return history_.get();
}

// ---- members ----

void CIPelmoIf::GetExtendedMode(CMacroArgs&, CMacroValue& result) {
    extendedMode_ = GetExtendedModeValue();
    result.SetShort(extendedMode_);
}

// Values other than 0 and 1 are not refused but stored as 0, so putting 2 turns the extended mode
// off.
void CIPelmoIf::PutExtendedMode(CMacroArgs& args, CMacroValue&) {
    const int16_t value = args.GetPutValue()->ToShort();
    extendedMode_ = value >= 0 && value <= 1 ? value : 0;
}

// The share of units walked over all targets, as a whole percentage rounded down. A finished
// target of 100 units and a second one at 0 to 299 with current 99 give 200 of 400, so 50. Ends
// are inclusive, hence the + 1. The 64-bit sums keep the multiplication by 100 from overflowing,
// and without units the result is 0.
void CIPelmoIf::GetProgress(CMacroArgs&, CMacroValue& result) {
    CPelmoTargetList* targets = GetTargets();
    int64_t total = 0;
    int64_t done = 0;
    if (targets != nullptr) {
        for (const auto& target : targets->Targets()) {
            const int64_t size = int64_t{target->end} - target->start + 1;
            total += size;
            done += target->finished ? size : int64_t{target->current} - target->start + 1;
        }
    }
    int16_t progress = 0;
    if (total > 0) progress = done > total ? int16_t{100} : static_cast<int16_t>(done * 100 / total);
    result.SetShort(progress);
}

void CIPelmoIf::GetIsEndOfRange(CMacroArgs&, CMacroValue& result) {
    CPelmoTargetList* targets = GetTargets();
    result.SetBool(targets != nullptr && targets->IsAllFinished() ? 1 : 0);
}

// An unknown keyword or a failed step leaves the result untouched and raises no error here.
// MoveCursor defaults to false and Offset to 0 when missing. Only "Cursor" uses the first and only
// "Current" the second.
void CIPelmoIf::CallItem(CMacroArgs& args, CMacroValue& result) {
    afterItem66_ = false;
    CMacroString holder;
    args.GetItem(0)->ToString(holder);
    const Mode mode = ModeOf(holder.View());
    if (mode == kNone) return;
    const bool moveCursor = !IsMissing(args, 1) && args.GetItem(1)->ToBool();
    const int32_t offset = IsMissing(args, 2) ? 0 : args.GetItem(2)->ToLong();
    lastMode_ = mode;
    if (!Step(mode, moveCursor, offset)) return;
    // The host gets a reference of its own, so the paragraph object outlives a Delete for as long
    // as the host holds it.
    result.SetObject(paragraphRef_.Get(), kelto::macro_ref::kAddRef);
}

// Each mode first fills the paragraph, then the shared tail records it in the history and adds the
// logical flags. A false return can come after the paragraph, the targets or the history have
// already changed, as nothing is rolled back.
bool CIPelmoIf::Step(Mode mode, bool moveCursor, int32_t offset) {
    CPelmoParagraph* paragraph = GetParagraph();
    CPelmoHistory* history = GetHistory();
    if (paragraph == nullptr || history == nullptr) return false;
    switch (mode) {
        case kStart:
            // The old entries belong to the previous walk, so they go before the targets are
            // rebuilt and the first paragraph is recorded.
            history->Clear();
            if (!ResetTargets() || !WalkNext(*paragraph)) return false;
            paragraph->AddConnection(CPelmoParagraph::kBeginsLogical);
            SetReplayFlag(false);
            break;
        case kNext: {
            JournalBeforeMove();
            const CPelmoHistoryEntry* newest = history->GetNewest();
            if (newest == nullptr) return false;
            // "Current" and "LogicalStart" may have left an older entry current. "Next" goes on
            // from the newest one, so the paragraph is put back to that state before the walk
            // moves past it.
            history->SetCurrentIndex(history->GetCount() - 1);
            newest->RestoreInto(*paragraph);
            // Read before WalkNext refills the paragraph. A paragraph that follows the end of a
            // logical unit has to begin a new one.
            const bool endedLogical = (newest->flags & CPelmoParagraph::kEndsLogical) != 0;
            if (!WalkNext(*paragraph)) return false;
            if (endedLogical) paragraph->AddConnection(CPelmoParagraph::kBeginsLogical);
            break;
        }
        case kCurrent:
            JournalBeforeMove();
            if (!ShowHistoryEntry(offset)) return false;
            break;
        case kLogicalStart:
            JournalBeforeMove();
            if (!GoLogicalStart()) return false;
            break;
        case kCursor:
            JournalBeforeMove();
            if (!StartAtCaret(*paragraph, moveCursor)) return false;
            paragraph->AddConnection(CPelmoParagraph::kBeginsLogical);
            break;
        case kUndo:
            if (!StepUndo()) return false;
            break;
        case kNone: return false;
    }
    // Showing a recorded paragraph again records nothing.
    if (mode != kCurrent && !RecordParagraph(mode)) return false;
    // Without the extended mode each paragraph is a logical unit by itself. The flags are added
    // after the recording, so the entry just captured does not get them from here.
    if (GetExtendedModeValue() == 0) {
        paragraph->AddConnection(CPelmoParagraph::kBeginsLogical | CPelmoParagraph::kEndsLogical);
    }
    return true;
}

void CIPelmoIf::JournalBeforeMove() {
    if (lastMode_ != kNone) JournalPosition();
}

void CIPelmoIf::JournalPosition() {
    // Only a complete paragraph has a position worth returning to. While spare entries wait for a
    // redo, no position is recorded either.
    if (paragraph_ == nullptr || !paragraph_->IsComplete()) return;
    CUndoJournal* journal = Journal();
    if (journal == nullptr || history_ == nullptr || history_->HasSpares()) return;
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(uint32_t{paragraph_->GetRange().textId});
    out.Append(paragraph_->GetRange().start);
    out.Append(paragraph_->GetNesting());
    static_cast<void>(journal->AddRecord(undo_code::kProofreadPosition, bytes.data(), kPositionBytes));
}

// Appends the paragraph now shown as the newest history entry. The last argument of Append decides
// whether the addition is journaled: true for a new entry, false for a reused spare.
bool CIPelmoIf::RecordParagraph(Mode mode) {
    // A spare entry (one an undo took out) is reused unjournaled: the redo finds it again.
    if (std::unique_ptr<CPelmoHistoryEntry> spare = history_->TakeSpare()) {
        spare->Capture(*paragraph_);
        if (mode == kLogicalStart) spare->logicalStart = true;
        history_->Append(std::move(spare), false);
        return true;
    }
    auto entry = std::unique_ptr<CPelmoHistoryEntry>(new (std::nothrow) CPelmoHistoryEntry);
    if (entry == nullptr) control_.ThrowOutOfMemory();
    entry->logicalStart = GetExtendedModeValue() == 0 || mode == kLogicalStart;
    entry->Capture(*paragraph_);
    history_->Append(std::move(entry), true);
    return true;
}

bool CIPelmoIf::ShowHistoryEntry(int32_t offset) {
    CPelmoHistory& history = *history_;
    if (offset < 0 || offset >= history.GetCount()) return false;
    // Offset counts back from the newest entry: with 5 entries, offset 0 is index 4 and offset 4
    // is index 0.
    const int32_t index = history.GetCount() - 1 - offset;
    // The focus string stays while the same entry is shown again.
    if (history.GetCurrentIndex() != index) paragraph_->Reset(true);
    history.SetCurrentIndex(index);
    const CPelmoHistoryEntry& entry = *history.GetEntry(index);
    return WalkEntry(*paragraph_, entry);
}

bool CIPelmoIf::GoLogicalStart() {
    CPelmoHistory& history = *history_;
    if (!history.FindLogicalStart()) return false;
    // A copy, because the trim below drops the entry itself while its range is still needed for
    // the walk. The index is saved for the same reason.
    const CPelmoHistoryEntry kept = *history.GetCurrent();
    const int32_t keptIndex = history.GetCurrentIndex();
    // The targets are rewound to the entry's start: everything from it on is walked again.
    history.TrimToCurrent(targets_.get());
    if (!WalkEntry(*paragraph_, kept)) return false;
    // The index the step rewound to; the replay skips this record.
    if (CUndoJournal* journal = Journal(); journal != nullptr && !history.HasSpares()) {
        std::vector<uint8_t> bytes;
        plat::LittleEndianAppender(bytes).Append(keptIndex);
        static_cast<void>(journal->AddRecord(undo_code::kSkippedWord, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    // Marks the paragraph so that RecaptureCurrent walks it again even when its range belongs to
    // no set.
    paragraph_->SetRewalk(true);
    paragraph_->AddConnection(CPelmoParagraph::kBeginsLogical);
    return true;
}

// The target list is rebuilt and walked silently to the position that the last replayed position
// record left in logicalStart_, and the paragraph there is shown. Only the extended mode then
// rewinds the history as well; otherwise Step just records the paragraph.
bool CIPelmoIf::StepUndo() {
    CPelmoHistory& history = *history_;
    if (!WalkSilentlyTo(logicalStart_.textId, logicalStart_.position) || !WalkCurrent(*paragraph_)) return false;
    bool walked = true;
    if (GetExtendedModeValue() > 0) {
        if (IsReplayFlagSet()) {
            // The replay of code 78 made current the entry the engine had rewound to.
            if (history.GetCurrent() != nullptr) walked = SelectAndRewind();
        } else if (history.FindEntry(paragraph_->GetRange().textId, paragraph_->GetRange().start)) {
            walked = SelectAndRewind();
        }
    }
    SetReplayFlag(false);
    return walked;
}

// Expects the current entry to be chosen already and the targets to be built. The final walk
// starts from the rewound target, so the paragraph and the target's position agree again.
bool CIPelmoIf::SelectAndRewind() {
    CPelmoHistory& history = *history_;
    const CPelmoHistoryEntry* current = history.GetCurrent();
    if (current == nullptr) return false;
    const CPelmoHistoryEntry selected = *current;
    if (!WalkEntry(*paragraph_, selected)) return false;
    // Selected ranges may have moved since the targets were built: the trim finds each entry's
    // target by where its range stands now.
    for (const auto& target : targets_->Targets()) {
        // The result can be dropped because a target whose range is gone is marked finished by
        // RefreshTarget itself.
        if (CTextStore* store = GetStore(target->textId)) static_cast<void>(RefreshTarget(*target, *store));
    }
    history.TrimToCurrent(targets_.get());
    return WalkCurrent(*paragraph_);
}

// The order matters. The lists leave the range table before the objects it points to are freed,
// and a pending redraw runs while the targets still exist. The replay handler stays registered
// until the destructor, so the interface can be used again.
void CIPelmoIf::CallDelete(CMacroArgs& args, CMacroValue&) {
    HideHighlight();
    ReleaseDocActions();
    if (paragraph_ != nullptr) {
        paragraph_->Reset(true);
        paragraph_ = nullptr;
        paragraphRef_.Reset();
    }
    DetachLists();
    history_.reset();
    ReleaseCheckedStrings();
    if (redrawPending_) static_cast<void>(RedrawTargets());
    trackedRanges_.reset();
    SetReplayFlag(false);
    redrawPending_ = false;
    targets_.reset();
    quietParagraph_ = nullptr;
    quietParagraphRef_.Reset();
    ReleaseSelectedRanges(IsMissing(args, 0) || args.GetItem(0)->ToBool());
    lastMode_ = kNone;
    extendedMode_ = 0;
    afterItem66_ = false;
}

void CIPelmoIf::CallSetLogicalStartPosition(CMacroArgs& args, CMacroValue&) {
    // A missing or negative offset counts as 0, the newest entry. Only an offset beyond the
    // history raises the error.
    const int32_t n = IsMissing(args, 0) ? 0 : std::max(args.GetItem(0)->ToLong(), 0);
    CPelmoHistory* history = GetHistory();
    if (history == nullptr || !history->MarkLogicalStart(n)) control_.ThrowIllegalCall(kIllegalCall);
}

// The data is taken off the journal before it is checked, so a damaged record is used up even when
// false is returned.
bool CIPelmoIf::ReplayUndo(CUndoJournal& journal, uint32_t code) {
    uint8_t bytes[kLongestRecordBytes] = {};
    const uint32_t length = journal.PopRecordData(bytes, sizeof bytes);
    return ReplayRecord(code, std::span<const uint8_t>(bytes, length));
}

// Position and index records must have their exact length. Codes other than these two go to the
// history, which checks its own lengths. GetHistory makes a history if Delete removed it, so a
// replay can run after proofreading ended.
bool CIPelmoIf::ReplayRecord(uint32_t code, std::span<const uint8_t> bytes) {
    if (code == undo_code::kProofreadPosition) {
        if (bytes.size() != kPositionBytes) return false;
        plat::LittleEndianReader in(bytes);
        logicalStart_.textId = static_cast<uint16_t>(in.U32());
        logicalStart_.position = in.I32();
        logicalStart_.nesting = in.I32();
        return true;
    }
    if (code == undo_code::kSkippedWord) {
        if (bytes.size() != kRewoundIndexBytes) return false;
        plat::LittleEndianReader in(bytes);
        const int32_t index = in.I32();
        CPelmoHistory* history = GetHistory();
        if (history != nullptr && index >= 0 && index < history->GetCount()) history->SetCurrentIndex(index);
        // Set even when the index lies outside the history. StepUndo then works with whatever
        // entry is current, and rewinds nothing if there is none.
        SetReplayFlag(true);
        return true;
    }
    CPelmoHistory* history = GetHistory();
    return history != nullptr && history->Replay(bytes);
}

// The target is found by where the entry's range starts now, not by a stored link, since targets
// can be rebuilt while entries remain.
int32_t CIPelmoIf::CurrentEntryTargetStart() const {
    const CPelmoHistoryEntry* entry = history_ != nullptr ? history_->GetCurrent() : nullptr;
    const CPelmoTarget* target = entry != nullptr && targets_ != nullptr ? targets_->Find(entry->range.textId, entry->range.start) : nullptr;
    return target != nullptr ? target->start : -1;
}

// Relaxed order is enough: the flag stands alone and no other data is passed between threads
// through it.
bool CIPelmoIf::IsReplayFlagSet() { return replayFlag.load(std::memory_order_relaxed); }

void CIPelmoIf::SetReplayFlag(bool set) { replayFlag.store(set, std::memory_order_relaxed); }

void CIPelmoIf::RecaptureCurrent() {
    if (paragraph_ == nullptr) return;
    if (!paragraph_->IsComplete()) {
        paragraph_->Reset(true);
    } else if (paragraph_->GetRewalk() || paragraph_->GetRange().set != 0) {
        // The walk refills the paragraph, so its range is first captured into a local entry that
        // tells WalkEntry where to go. The current history entry is updated only afterwards and
        // gets the fresh result.
        CPelmoHistoryEntry copy;
        copy.Capture(*paragraph_);
        static_cast<void>(WalkEntry(*paragraph_, copy));
    }
    if (CPelmoHistoryEntry* current = history_ != nullptr ? history_->GetCurrent() : nullptr) current->Capture(*paragraph_);
}

}  // namespace vlk
