// The undo records of rebuilt ruled-line boxes (see keisen_box_undo.h).

#include "control/layout/pages/keisen_box_undo.h"

#include <array>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

static_assert(OwnsUndoCodes(UndoCodeOwner::kPageLayout, undo_code::kRuledLineBoxesRebuilt, undo_code::kRuledLineBoxesRebuilt));

namespace {

using KeyRecord = std::array<uint8_t, CARuledLineBoxUndo::kRecordBytes>;

void PutWord(KeyRecord& out, size_t at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t WordAt(const KeyRecord& bytes, size_t at) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

}  // namespace

CARuledLineBoxUndo::~CARuledLineBoxUndo() {
    if (registeredWith_ != nullptr && registeredWith_ == Journal()) registeredWith_->UnregisterReplayHandler(*this);
}

CUndoJournal* CARuledLineBoxUndo::Journal() const { return manager_.GetOwner().GetUndoJournal(); }

bool CARuledLineBoxUndo::Record(const CALayoutKey& key) {
    CUndoJournal* journal = Journal();
    if (journal == nullptr) return false;
    if (registeredWith_ != journal) {
        if (!journal->RegisterReplayHandler(undo_code::kRuledLineBoxesRebuilt, undo_code::kRuledLineBoxesRebuilt, *this)) {
            return false;
        }
        registeredWith_ = journal;
    }
    KeyRecord bytes{};
    PutWord(bytes, 0, key.Kind);
    PutWord(bytes, 4, key.Number);
    PutWord(bytes, 8, key.Extra1);
    PutWord(bytes, 12, key.Extra2);
    PutWord(bytes, 16, key.Extra3);
    return journal->AddRecord(undo_code::kLayoutChanged) != 0 &&
           journal->AddRecord(undo_code::kRuledLineBoxesRebuilt, bytes.data(), kRecordBytes) != 0;
}

bool CARuledLineBoxUndo::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    if (code != undo_code::kRuledLineBoxesRebuilt) return false;
    KeyRecord bytes{};
    if (journal.PopRecordData(bytes.data(), kRecordBytes) != kRecordBytes) return false;
    const CALayoutKey key{WordAt(bytes, 0), WordAt(bytes, 4), WordAt(bytes, 8), WordAt(bytes, 12), WordAt(bytes, 16)};
    CALayoutObject* box = manager_.FindObject(key);
    if (box == nullptr) return true;
    static_cast<void>(manager_.RebuildRuledLineBoxes(*box, true));
    return true;
}

}  // namespace vlk
