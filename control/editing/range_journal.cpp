#include "control/editing/range_journal.h"

#include <algorithm>
#include <span>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace journal_code = range_record_code;
static_assert(OwnsUndoCodes(UndoCodeOwner::kSelection, journal_code::kCaretRange, journal_code::kListedRange) &&
              OwnsUndoCodes(UndoCodeOwner::kSelection, journal_code::kEnd, journal_code::kEnd));

namespace {

// How the caret is placed at a character index again.
constexpr int32_t kPlaceAtIndex = 2;

enum RecordWord : size_t { kText, kType, kFlags, kStart, kEnd, kAnchor, kExtent, kWords };
static_assert(kWords * 4 <= CRangeJournalRecord::kSize);

}  // namespace

CRangeJournalRecord CRangeJournalRecord::Of(const CRangeUnit& unit) {
    CRangeJournalRecord record;
    record.textId = unit.GetStartPos().TextId;
    record.type = unit.GetRangeType();
    record.flags = unit.GetFlags() & ~kRangeModeFlag;
    record.start = unit.GetStartPos().CharIndex;
    record.end = unit.GetEndPos().CharIndex;
    record.anchor = unit.GetAnchor().CharIndex;
    record.extent = unit.GetExtent().CharIndex;
    return record;
}

void CRangeJournalRecord::Encode(uint8_t (&bytes)[kSize]) const {
    std::fill(std::begin(bytes), std::end(bytes), uint8_t{0});
    const int32_t words[kWords] = {textId, type, static_cast<int32_t>(flags), start, end, anchor, extent};
    plat::StoreInts<plat::ByteOrder::kLittle>(bytes, std::span<const int32_t>(words));
}

bool CRangeJournalRecord::Decode(const uint8_t* bytes, uint32_t length, CRangeJournalRecord& record) {
    if (bytes == nullptr || length != kSize) return false;
    int32_t words[kWords];
    plat::LoadInts<plat::ByteOrder::kLittle>(bytes, std::span<int32_t>(words));
    if (words[kText] < 0 || words[kText] > 0xFFFF || words[kType] < 0 || words[kType] > CRangeUnit::kLastType) {
        return false;
    }
    record = {words[kText], words[kType], static_cast<uint32_t>(words[kFlags]), words[kStart], words[kEnd],
              words[kAnchor], words[kExtent]};
    return true;
}

CRangeJournal::~CRangeJournal() {
    // The control drops its journal before its undo site: a journal that went took the
    // registration with it.
    if (registered_ != nullptr && registered_ == control_.GetUndoJournal()) registered_->UnregisterReplayHandler(*this);
}

bool CRangeJournal::Register(CUndoJournal& journal) {
    if (registered_ == &journal) return true;
    if (registered_ != nullptr) registered_->UnregisterReplayHandler(*this);
    registered_ = nullptr;
    if (!journal.RegisterReplayHandler(journal_code::kCaretRange, journal_code::kListedRange, *this)) return false;
    if (!journal.RegisterReplayHandler(journal_code::kEnd, journal_code::kEnd, *this)) {
        journal.UnregisterReplayHandler(*this);
        return false;
    }
    registered_ = &journal;
    return true;
}

int32_t CRangeJournal::Write(CEditPublic& root, CUndoJournal& journal) {
    // The ranges are text positions, which a deferred placement of the caret keeps.
    const CEditCaret& caret = root.GetCaretAsPlaced();
    const CRangeUnit* current = caret.GetCurrentRange();
    if (current != nullptr && current->GetState() != CRangeUnit::kSetUp) current = nullptr;
    const CEditRange& list = root.GetRanges();
    // Records nobody could hand back are not written. The end record goes in also without
    // ranges: a replay then leaves none listed.
    if (!Register(journal)) return 0;
    uint8_t bytes[CRangeJournalRecord::kSize];
    if (current != nullptr) {
        CRangeJournalRecord record = CRangeJournalRecord::Of(*current);
        if (caret.GetRangeMode() != 0) record.flags |= CRangeJournalRecord::kRangeModeFlag;
        record.Encode(bytes);
        if (journal.AddRecord(journal_code::kCaretRange, bytes, sizeof bytes) == 0) return 0;
    }
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        const CRangeUnit* unit = list.GetItem(i);
        if (unit == nullptr) continue;
        CRangeJournalRecord::Of(*unit).Encode(bytes);
        if (journal.AddRecord(journal_code::kListedRange, bytes, sizeof bytes) == 0) return 0;
    }
    return journal.AddRecord(journal_code::kEnd);
}

bool CRangeJournal::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    // The end record comes back first: a new set of ranges begins.
    if (code == journal_code::kEnd) {
        current_.reset();
        listed_.clear();
        replaying_ = true;
        return true;
    }
    uint8_t bytes[CRangeJournalRecord::kSize];
    CRangeJournalRecord record;
    if (!CRangeJournalRecord::Decode(bytes, journal.PopRecordData(bytes, sizeof bytes), record)) return false;
    if (code == journal_code::kCaretRange) {
        current_ = record;
    } else {
        listed_.push_back(record);  // the first listed range comes back first
    }
    replaying_ = true;
    return true;
}

void CRangeJournal::OnReplayEnd() {
    ready_ = replaying_;
    replaying_ = false;
}

void CRangeJournal::RestoreReplayed(CEditPublic& root) {
    if (!ready_) return;
    ready_ = false;
    // Comparing the ranges (text positions) leaves a deferred placement of the caret pending;
    // a range put back places it first.
    CEditCaret& caret = root.GetCaretAsPlaced();
    CEditRange& list = root.GetRanges();
    // Ranges that stand as recorded stay, with the IRange objects a host keeps of them.
    const CRangeUnit* own = caret.GetCurrentRange();
    const bool caretSame = current_ ? Matches(own, *current_) : own == nullptr || own->GetState() != CRangeUnit::kSetUp;
    bool listSame = list.GetCount() == static_cast<int32_t>(listed_.size());
    for (int32_t i = 0; listSame && i < list.GetCount(); ++i) listSame = Matches(list.GetItem(i), listed_[static_cast<size_t>(i)]);
    if (!caretSame) {
        caret.SettlePlacement();
        static_cast<void>(caret.CancelRange(CEditCaret::kCancelPending, CEditCaret::kCancelNoEvent));
        if (current_ && RestoreCaretRange(caret, *current_) &&
            (current_->flags & CRangeJournalRecord::kRangeModeFlag) != 0) {
            caret.SetRangeMode(1);
        }
    }
    if (!listSame) {
        static_cast<void>(list.MoveAllToSaved());
        for (const CRangeJournalRecord& record : listed_) {
            // A box range has no span to list again; a span that left its text is refused.
            if (record.type == CRangeUnit::kTypeRectangle) continue;
            static_cast<void>(list.AddSpan(static_cast<uint16_t>(record.textId), record.start, record.end, record.type));
        }
    }
    current_.reset();
    listed_.clear();
}

bool CRangeJournal::Matches(const CRangeUnit* unit, const CRangeJournalRecord& record) {
    return unit != nullptr && unit->GetState() == CRangeUnit::kSetUp && unit->GetStartPos().TextId == record.textId &&
           unit->GetRangeType() == record.type && unit->GetStartPos().CharIndex == record.start &&
           unit->GetEndPos().CharIndex == record.end;
}

bool CRangeJournal::RestoreCaretRange(CEditCaret& caret, const CRangeJournalRecord& record) {
    // The caret stands in the text its step began in; a range of another text, a box range or
    // ends that are no longer in the text are not taken up again.
    if (record.type == CRangeUnit::kTypeRectangle || record.textId != caret.GetPosition().TextId ||
        record.anchor < 0 || record.extent < 0 || caret.MoveToCharIndex(record.anchor, kPlaceAtIndex, 0) != 1) {
        return false;
    }
    const CTextPos anchor = caret.GetPosition();
    if (caret.MoveToCharIndex(record.extent, kPlaceAtIndex, 0) != 1) return false;
    return caret.SetUpRange(record.type, anchor, caret.GetPosition()) != 0;
}

}  // namespace vlk
