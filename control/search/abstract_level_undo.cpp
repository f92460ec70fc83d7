// The select list's levels in the undo journal: one record holds the whole level table as the
// "AbstractLevel" stream lays it out, so that an undo also brings back the levels stored above
// the current one that a new level dropped.

#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/search/abstract_level_table.h"

namespace vlk {

namespace {

// The largest record: the header words, the length, count and current level, nine strings of
// the longest length with their lengths, and the flags.
constexpr uint32_t kMaxSnapshotBytes =
    16 + CAbstractLevelTable::kMaxLevels * (2 + 2 * CAbstractLevelTable::kMaxStringUnits) + 2;

[[nodiscard]] bool AddSnapshotRecord(CUndoJournal& journal, const CAbstractLevelTable& levels) {
    std::vector<uint8_t> bytes;
    if (!levels.BuildLevelBytes(bytes)) return false;
    return journal.AddRecord(CAbstractLevelTable::kCodeLevelsSnapshot, bytes.data(),
                             static_cast<uint32_t>(bytes.size())) != 0;
}

}  // namespace

void CAbstractLevelTable::RecordUndoSnapshot() const {
    CUndoJournal* journal = control_ != nullptr ? control_->GetUndoJournal() : nullptr;
    if (journal != nullptr) static_cast<void>(AddSnapshotRecord(*journal, *this));
}

bool CAbstractLevelTable::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    if (code != kCodeLevelsSnapshot) return false;
    std::vector<uint8_t> recorded(kMaxSnapshotBytes);
    const uint32_t length = journal.PopRecordData(recorded.data(), kMaxSnapshotBytes);
    if (length == 0) return false;
    recorded.resize(length);
    static_cast<void>(AddSnapshotRecord(journal, *this));
    return RestoreLevelBytes(recorded);
}

}  // namespace vlk
