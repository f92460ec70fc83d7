/*
 * Carries ruled-line objects between the manager's list, flat records and streams, for saving and
 * loading as well as for copy and paste. When idle, records read from a stream are filed straight
 * into the list and records written come from it. In the other modes both go through pending_,
 * where positions can be rebased, renumbered and adjusted before they reach the list. A paste
 * therefore runs in order: SetMode, reading the texts, TransferRange, then SetMode with the finish
 * mode, which files what is pending. currentText_ is shared state that selects the text for the
 * walk, the copy and the paste, so each entry point sets it first.
 */
#include "control/keisen/keisen_transfer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/keisen/keisen_area_lines.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/keisen/keisen_segment_block.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// p moved by n, held inside the positions a text can have.
int32_t ShiftedPosition(int32_t p, int64_t n) {
    // The addition is done in 64 bits, so the clamp sees the true sum: 2147483640 moved by 100
    // becomes 2147483647 and does not wrap to a negative position.
    return static_cast<int32_t>(std::clamp<int64_t>(p + n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Empties a list of records when the scope ends, however it ends.
class CRecordsClearer {
public:
    explicit CRecordsClearer(std::vector<KeisenTransferRecord>& records) : records_(records) {}
    ~CRecordsClearer() { records_.clear(); }
    // A copy would empty the list when the copy's own scope ended, while the records were still in
    // use.
    CRecordsClearer(const CRecordsClearer&) = delete;
    CRecordsClearer& operator=(const CRecordsClearer&) = delete;

private:
    std::vector<KeisenTransferRecord>& records_;
};

// The document's store table of a control, when it has one.
CDocTextStores* StoreTableOfControl(CVireonControl* control) {
    IDocumentModel* model = control != nullptr ? control->GetDocumentModel() : nullptr;
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    return document != nullptr ? document->GetTextStores() : nullptr;
}

// Records in the list's order: by text, then by the lesser position (filed as the start); ties
// keep their order. Filed so, each goes right after the one filed before it, and the objects
// already filed are not moved again, whatever order the records came in.
void SortForFiling(std::vector<KeisenTransferRecord>& records) {
    // The key uses the lesser end because AddObject makes that end the start: a record from 50 to
    // 10 sorts as 10, ahead of one from 30 to 40 in the same text.
    std::ranges::stable_sort(records, {}, [](const KeisenTransferRecord& record) {
        return std::pair{record.TextId, std::min(record.StartPos, record.EndPos)};
    });
}

}  // namespace

int CKeisenTransfer::Attach(CVireonControl* control, CKeisenManager* manager) {
    if (control == nullptr || manager == nullptr) return 0;
    control_ = control;
    manager_ = manager;
    return 1;
}

bool CKeisenTransfer::GetList() { return manager_ != nullptr && manager_->EnsureList() != 0; }

int32_t CKeisenTransfer::GetObjectCount() const { return manager_ != nullptr ? manager_->GetObjectCount() : 0; }

// Walks the objects of currentText_. The caller starts with index 0 and passes it back unchanged;
// after a hit it stands one past the object returned, so the next call goes on from there.
int CKeisenTransfer::NextObjectOfText(int32_t& index, CKeisenObject& out) {
    if (manager_ == nullptr || !manager_->HasObjects()) return 0;
    const int32_t count = manager_->GetObjectCount();
    // The list is ordered by text: the walk starts at the text's first object.
    int32_t first = 0;
    if (index < count && manager_->FindFirstOfText(currentText_, first) != 1) return 0;
    // The larger of the two indexes is taken: the first call jumps ahead to the text's first
    // object, later calls keep their own place.
    for (index = std::max(index, first); index < count;) {
        CKeisenObject object;
        if (manager_->GetObject(index, object) == 0) return 0;
        ++index;
        if (object.GetTextId() == currentText_) {
            out = object;
            return 1;
        }
        // Texts are in ascending order, so a greater id means that no object of this text can
        // follow.
        if (object.GetTextId() > currentText_) break;
    }
    return 0;
}

KeisenTransferRecord CKeisenTransfer::ToRecord(const CKeisenObject& object) {
    KeisenTransferRecord record;
    record.TextId = object.GetTextId();
    record.Kind = static_cast<uint8_t>(object.GetKind());
    record.StartPos = object.GetStartPos();
    record.EndPos = object.GetEndPos();
    record.StartSide = static_cast<uint8_t>(object.GetStartSide());
    record.EndSide = static_cast<uint8_t>(object.GetEndSide());
    record.StartX = static_cast<uint16_t>(object.GetStartX());
    record.EndX = static_cast<uint16_t>(object.GetEndX());
    record.LineStyle = object.GetLineStyle();
    record.LineColor = object.GetLineColor();
    record.BackColor = object.GetBackColor() & 0xFFu;
    // For other kinds the shape block is not read and the record's tip and mark fields keep their
    // defaults; FromRecord applies the same test on the way back.
    if (record.Kind == KeisenTransferRecord::kDiagonal || record.Kind == KeisenTransferRecord::kBrace) {
        const KeisenShapeBlock& block = object.GetShapeBlock();
        record.TipOffset = block.TipOffset;
        record.Shape = block.Shape;
        record.Mark = block.Mark;
        record.EndMark = block.EndMark;
    }
    return record;
}

CKeisenObject CKeisenTransfer::FromRecord(const KeisenTransferRecord& record) {
    CKeisenObject object;
    object.SetTextId(record.TextId);
    object.SetKind(record.Kind);
    object.SetStart(record.StartPos, record.StartSide, record.StartX);
    object.SetEnd(record.EndPos, record.EndSide, record.EndX);
    object.SetLineStyle(record.LineStyle);
    object.SetLineColor(record.LineColor);
    object.SetBackColor(record.BackColor);
    if (record.Kind == KeisenTransferRecord::kDiagonal || record.Kind == KeisenTransferRecord::kBrace) {
        object.SetShapeBlock({record.TipOffset, record.Shape, record.Mark, record.EndMark});
    }
    return object;
}

int CKeisenTransfer::WriteText(CBufStreamWriter& stream, uint32_t textId) {
    // Only the low 16 bits name the text: 0x00010003 selects text 3.
    currentText_ = plat::LowHalf(textId);
    if (GetObjectCount() <= 0) return 0;
    outgoing_.clear();
    // The stream writers can raise an exception on a sink that refuses, so the records are dropped
    // by scope and not by a last statement.
    const CRecordsClearer clearer(outgoing_);
    if (!CollectOutgoing() || outgoing_.empty()) return 0;
    // The count stands ahead of the records, so all of them have to be collected before the first
    // byte is written.
    keisen_block::WriteHeader(stream, static_cast<uint32_t>(outgoing_.size()));
    for (const KeisenTransferRecord& record : outgoing_) keisen_block::WriteRecord(stream, record);
    return 1;
}

bool CKeisenTransfer::CollectOutgoing() {
    try {
        if (!IsIdle()) {
            // The text's pending records go out, in their order.
            const auto ofText = std::stable_partition(pending_.begin(), pending_.end(), [&](const KeisenTransferRecord& r) {
                return r.TextId != currentText_;
            });
            outgoing_.assign(ofText, pending_.end());
            pending_.erase(ofText, pending_.end());
            return true;
        }
        CKeisenObject object;
        for (int32_t index = 0; NextObjectOfText(index, object) != 0;) outgoing_.push_back(ToRecord(object));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int CKeisenTransfer::ReadText(CBufStreamBase& stream, uint64_t bytesLeft, uint32_t textId) {
    if (!GetList()) return 0;
    currentText_ = plat::LowHalf(textId);
    uint32_t count = 0;
    if (bytesLeft < keisen_block::kHeaderBytes || !keisen_block::ReadHeader(stream, count)) return 0;
    // A damaged count is refused before any record is read: 4 records need at least 116 bytes
    // after the 6 of the header, so 100 bytes left are too few.
    if (!keisen_block::CountFits(count, bytesLeft - keisen_block::kHeaderBytes)) return 0;
    std::vector<KeisenTransferRecord> read;
    bool whole = true;
    try {
        for (uint32_t i = 0; i < count && whole; ++i) {
            KeisenTransferRecord record;
            whole = keisen_block::ReadRecord(stream, currentText_, record);
            if (whole) read.push_back(record);
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is treated like a damaged record: what was read is still filed and
        // the result is 0.
        whole = false;
    }
    // The records read before a damaged one are still filed.
    if (IsIdle()) SortForFiling(read);
    for (const KeisenTransferRecord& record : read) {
        if (AddObject(record) == 0) return 0;
    }
    return whole ? 1 : 0;
}

// Files the record in the list when idle, otherwise appends it to pending_ as it stands, with its
// ends neither ordered nor checked.
int CKeisenTransfer::AddObject(const KeisenTransferRecord& record) {
    if (!IsIdle()) {
        try {
            pending_.push_back(record);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return 1;
    }
    if (!GetList()) return 0;
    CKeisenObject object = FromRecord(record);
    // The list is ordered by start position, so the lesser position becomes the start: 50 to 10 is
    // filed as 10 to 50.
    if (object.GetEndPos() < object.GetStartPos()) {
        const int32_t start = object.GetStartPos();
        object.SetStartPos(object.GetEndPos());
        object.SetEndPos(start);
    }
    int32_t index = 0;
    // Tries the place after the last filed object first, then searches. In an empty list both are
    // passed over and index stays 0.
    if (!FollowsLastFiled(object, index) && manager_->HasObjects() && manager_->FindInsertIndex(object, index) == 0) return 0;
    if (manager_->InsertObject(index, object) == 0) return 0;
    lastFiled_ = index;
    return 1;
}

// Tells whether the object belongs right behind the one filed last, which spares the search when
// records arrive in order. Say the last one, at index 7, starts at 20 and the next of that text at
// 40: a start of 30 gets index 8, while 15 or 40 is left to the search.
bool CKeisenTransfer::FollowsLastFiled(const CKeisenObject& object, int32_t& index) {
    const int32_t count = manager_->GetObjectCount();
    if (lastFiled_ < 0 || lastFiled_ >= count) return false;
    CKeisenObject before;
    // lastFiled_ is only a hint, as the list may have changed since; the object now at that index
    // is read and compared again. An equal start is accepted, so ties keep their order of arrival.
    if (manager_->GetObject(lastFiled_, before) == 0 || before.GetTextId() != object.GetTextId() ||
        before.GetStartPos() > object.GetStartPos()) {
        return false;
    }
    CKeisenObject after;
    if (lastFiled_ + 1 < count &&
        (manager_->GetObject(lastFiled_ + 1, after) == 0 ||
         (after.GetTextId() == object.GetTextId() && after.GetStartPos() <= object.GetStartPos()))) {
        return false;
    }
    index = lastFiled_ + 1;
    return true;
}

// Every call empties pending_, also one that only switches modes, so copied records must be
// written out before the next call.
int CKeisenTransfer::SetMode(int32_t mode) {
    if (mode == kModeFinish) {
        const int32_t old = mode_;
        // Must come before PlacePending: outside the idle mode AddObject would append to pending_,
        // the very list that PlacePending is walking, and nothing would reach the object list.
        mode_ = kModeIdle;
        if ((old & kLowNibble) == kModePaste) PlacePending();
    } else {
        mode_ = mode;
    }
    ClearPending();
    return 1;
}

void CKeisenTransfer::PlacePending() {
    SortForFiling(pending_);
    for (const KeisenTransferRecord& record : pending_) {
        currentText_ = record.TextId;
        // A record that cannot be filed is left out; the others are still placed.
        if (GetList() && FitsItsText(record)) static_cast<void>(AddObject(record));
    }
}

// Checks both ends against the text's length. Either may be the greater one here, since the ends
// are put in order only later, in AddObject.
bool CKeisenTransfer::FitsItsText(const KeisenTransferRecord& record) const {
    CDocTextStores* stores = StoreTableOfControl(control_);
    int32_t last = 0;
    if (stores != nullptr) {
        CTextStore* store = nullptr;
        // The id is tested before the cast, which would otherwise cut 0x10003 down to 3 and
        // measure against the wrong text.
        if (record.TextId > 0xFFFFu || !stores->FindStore(static_cast<uint16_t>(record.TextId), store) || store == nullptr) {
            return false;
        }
        // The notes text ends in an element that no anchor may take.
        last = store->GetCount() - (record.TextId == kNotesTextId ? 2 : 1);
    } else if (record.TextId != kNotesTextId) {
        return true;  // no texts to measure against
    }
    // An empty text would give -1; position 0 is still allowed there. Without a store table the
    // notes text also arrives here with 0, so only position 0 fits.
    last = std::max(last, 0);
    return record.StartPos >= 0 && record.EndPos >= 0 && record.StartPos <= last && record.EndPos <= last;
}

// The high nibble of the mode says what kind of range is meant, the low nibble whether to copy or
// paste. For characters a and b are positions; for a rectangle they are x bounds and c and d the
// first and last line. A paste uses only a and the line table.
int CKeisenTransfer::TransferRange(uint32_t textId, const KeisenLayoutKey* area, int32_t a, int32_t b, int32_t c, int32_t d,
                                   std::span<const KeisenPasteLine> lineTable) {
    if ((mode_ & kHighNibble) == kRangeNone) return 1;
    currentText_ = textId;
    const int32_t action = mode_ & kLowNibble;
    if (action == kModeCopy || action == kModeCopyOther) {
        static_cast<void>(CopyRange(area, a, b, c, d));  // the records taken stay pending
    } else if (action == kModePaste) {
        PasteRange(a, lineTable);
    }
    return 1;
}

int32_t CKeisenTransfer::CopyRange(const KeisenLayoutKey* area, int32_t a, int32_t b, int32_t c, int32_t d) {
    const int32_t range = mode_ & kHighNibble;
    if (range != kRangeChars && range != kRangeRect) return 0;
    const bool rectangle = range == kRangeRect;
    // A rectangle needs the laid-out lines of its area.
    if (rectangle && (area == nullptr || areaLines_ == nullptr)) return 0;
    const auto lineOf = [&](int32_t position) { return areaLines_->FindLineOfPosition(*area, position); };
    int32_t added = 0;
    try {
        CKeisenObject object;
        for (int32_t index = 0; NextObjectOfText(index, object) != 0;) {
            KeisenTransferRecord record = ToRecord(object);
            if (rectangle) {
                // Objects that only partly lie in the rectangle are passed over, first by x and
                // then by line.
                if (object.GetStartX() < a || object.GetEndX() > b) continue;
                const int32_t startLine = lineOf(object.GetStartPos());
                const int32_t endLine = lineOf(object.GetEndPos());
                if (startLine < c || endLine < c || startLine > d || endLine > d) continue;
                record.StartX = static_cast<uint16_t>(object.GetStartX() - a);
                record.EndX = static_cast<uint16_t>(object.GetEndX() - a);
                record.StartPos = startLine - c;
                record.EndPos = endLine - c;
                if (record.IsVerticalBrace()) {
                    // The tip is an offset from the start in the object but a line number in the
                    // record, counted from c like the ends. The object's own start is used because
                    // record.StartPos is already a line. A tip without a line falls back to the
                    // start line.
                    const int32_t tipLine = lineOf(ShiftedPosition(object.GetStartPos(), object.GetTipOffset()));
                    record.TipOffset = tipLine >= 0 ? tipLine - c : record.StartPos;
                }
            } else {
                // A b of -1 leaves the range open at its end. The object must lie wholly inside,
                // so one that crosses a border is not copied.
                if (object.GetStartPos() < a || (b != -1 && object.GetEndPos() > b)) continue;
                // Positions become relative to the range: with a = 100, an object from 120 to 130
                // is kept as 20 to 30. The negation is done in 64 bits, where it cannot overflow.
                record.StartPos = ShiftedPosition(record.StartPos, -int64_t{a});
                record.EndPos = ShiftedPosition(record.EndPos, -int64_t{a});
            }
            pending_.push_back(record);
            ++added;
        }
    } catch (const std::bad_alloc&) {
        // What was taken so far stays pending.
    }
    return added;
}

void CKeisenTransfer::PasteRange(int32_t a, std::span<const KeisenPasteLine> lineTable) {
    const bool rectangle = (mode_ & kHighNibble) == kRangeRect;
    const auto lineCount = static_cast<int64_t>(lineTable.size());
    const auto inTable = [&](int32_t line) { return line >= 0 && line < lineCount; };
    // Rebases the records of the current text in place while filtering: returning true drops a
    // record, false keeps it with its new values. Records of other texts wait for their own call.
    std::erase_if(pending_, [&](KeisenTransferRecord& record) {
        if (record.TextId != currentText_) return false;
        if (!rectangle) {
            // Adds what CopyRange took off, now for the new place: 20 to 30 pasted at 500 becomes
            // 520 to 530.
            record.StartPos = ShiftedPosition(record.StartPos, a);
            record.EndPos = ShiftedPosition(record.EndPos, a);
            return false;
        }
        // Line numbers outside the pasted lines have no place: such a record goes.
        if (!inTable(record.StartPos) || !inTable(record.EndPos)) return true;
        record.StartPos = lineTable[static_cast<size_t>(record.StartPos)].Start();
        record.EndPos = lineTable[static_cast<size_t>(record.EndPos)].Start();
        record.StartX = static_cast<uint16_t>(record.StartX + a);
        record.EndX = static_cast<uint16_t>(record.EndX + a);
        if (record.IsVerticalBrace()) {
            // StartPos is already a text position at this point, so the difference is an offset
            // again: a tip line whose First is 280 and a start of 200 give 80. A tip line outside
            // the table puts the tip at the start.
            record.TipOffset =
                inTable(record.TipOffset) ? lineTable[static_cast<size_t>(record.TipOffset)].First - record.StartPos : 0;
        }
        return false;
    });
}

int32_t CKeisenTransfer::RenumberPending(uint32_t oldTextId, uint32_t newTextId) {
    int32_t changed = 0;
    for (KeisenTransferRecord& record : pending_) {
        if (record.TextId != oldTextId) continue;
        record.TextId = newTextId;
        ++changed;
    }
    return changed;
}

int32_t CKeisenTransfer::CountPending(uint32_t textId) const {
    return static_cast<int32_t>(std::ranges::count(pending_, textId, &KeisenTransferRecord::TextId));
}

// An insertion moves records and drops none; a deletion drops those for which DeleteFromPending
// returns false. Any other operation leaves the records as they are.
int CKeisenTransfer::AdjustPending(uint32_t textId, int32_t operation, int32_t at, int32_t count) {
    std::erase_if(pending_, [&](KeisenTransferRecord& record) {
        if (record.TextId != textId) return false;
        if (operation == kInsert) {
            InsertIntoPending(record, at, count);
            return false;
        }
        return operation == kDelete && !DeleteFromPending(record, at, count);
    });
    return 1;
}

void CKeisenTransfer::InsertIntoPending(KeisenTransferRecord& record, int32_t at, int32_t count) {
    // Worked out before StartPos moves. The offset grows only when the text goes in between start
    // and tip: start 10, offset 5 and 3 characters inserted at 12 give offset 8. Inserted at 10,
    // they move the start to 13 and the offset stays 5.
    const bool tipFollows = record.IsVerticalFreeTipBrace() && record.StartPos < at &&
                            int64_t{record.StartPos} + record.TipOffset >= at;
    if (record.StartPos >= at) record.StartPos = ShiftedPosition(record.StartPos, count);
    if (record.EndPos >= at) record.EndPos = ShiftedPosition(record.EndPos, count);
    if (tipFollows) record.TipOffset = ShiftedPosition(record.TipOffset, count);
}

bool CKeisenTransfer::DeleteFromPending(KeisenTransferRecord& record, int32_t at, int32_t count) {
    const int64_t end = int64_t{at} + count;  // one past the deleted run
    if (record.StartPos >= at && record.EndPos < end) {
        // The whole record lay in the deleted text: it keeps to the character before it.
        record.StartPos = record.EndPos = std::max(at - 1, 0);
        if (record.IsVerticalFreeTipBrace()) record.TipOffset = 0;
        return true;
    }
    // Positions before the run stay, those inside fall to its start, later ones move up. For 5
    // characters deleted at 20, 18 stays, 22 becomes 20 and 30 becomes 25.
    const auto moved = [&](int64_t p) { return p < at ? p : (p < end ? int64_t{at} : p - count); };
    // Taken as an absolute position while StartPos still has its old value, since the offset alone
    // does not show whether the tip lies behind the deletion.
    const int64_t tip = int64_t{record.StartPos} + record.TipOffset;
    const bool tipMoves = record.IsVerticalFreeTipBrace() && record.StartPos < at && tip >= at;
    record.StartPos = static_cast<int32_t>(moved(record.StartPos));
    record.EndPos = static_cast<int32_t>(moved(record.EndPos));
    if (tipMoves) {
        const int64_t newTip = moved(tip);
        if (newTip == record.StartPos) return false;
        // With a start of 10 and a tip at 30, deleting 5 characters at 20 moves the tip to 25 and
        // the offset from 20 to 15.
        record.TipOffset = static_cast<int32_t>(newTip - record.StartPos);
    }
    return true;
}

}  // namespace vlk
