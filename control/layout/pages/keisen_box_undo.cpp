// The undo records of rebuilt ruled-line boxes (see keisen_box_undo.h).

#include "control/layout/pages/keisen_box_undo.h"

#include <array>
#include <span>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/byte_order.h"

namespace vlk {

// Stops the build if the record's code is not among those assigned to the page layout.
static_assert(OwnsUndoCodes(UndoCodeOwner::kPageLayout, undo_code::kRuledLineBoxesRebuilt, undo_code::kRuledLineBoxesRebuilt));

namespace {

using KeyRecord = std::array<uint8_t, CARuledLineBoxUndo::kRecordBytes>;
// The key's five words lead the record, little-endian.
using KeyWords = std::array<int32_t, 5>;
// Five 32-bit words take 20 of the 28 bytes; the remaining 8 stay zero because the record is
// value-initialized.
static_assert(sizeof(KeyWords) <= CARuledLineBoxUndo::kRecordBytes);

}  // namespace

CARuledLineBoxUndo::~CARuledLineBoxUndo() {
    // Unregisters only when the owner still has the same journal; a remembered pointer to a
    // replaced journal is compared but never dereferenced.
    if (registeredWith_ != nullptr && registeredWith_ == Journal()) registeredWith_->UnregisterReplayHandler(*this);
}

CUndoJournal* CARuledLineBoxUndo::Journal() const { return manager_.GetOwner().GetUndoJournal(); }

bool CARuledLineBoxUndo::Record(const CALayoutKey& key) {
    CUndoJournal* journal = Journal();
    if (journal == nullptr) return false;
    // Registration happens on first use and again if the owner's journal changes. The pointer is
    // stored only after success, so a refused registration is tried again at the next record.
    if (registeredWith_ != journal) {
        if (!journal->RegisterReplayHandler(undo_code::kRuledLineBoxesRebuilt, undo_code::kRuledLineBoxesRebuilt, *this)) {
            return false;
        }
        registeredWith_ = journal;
    }
    KeyRecord bytes{};
    const KeyWords words{key.Kind, key.Number, key.Extra1, key.Extra2, key.Extra3};
    plat::StoreInts<plat::ByteOrder::kLittle>(bytes.data(), std::span<const int32_t>(words));
    // The layout change goes in first and the key on top of it. If the first write fails, the key
    // is not written.
    return journal->AddRecord(undo_code::kLayoutChanged) != 0 &&
           journal->AddRecord(undo_code::kRuledLineBoxesRebuilt, bytes.data(), kRecordBytes) != 0;
}

bool CARuledLineBoxUndo::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    if (code != undo_code::kRuledLineBoxesRebuilt) return false;
    KeyRecord bytes{};
    if (journal.PopRecordData(bytes.data(), kRecordBytes) != kRecordBytes) return false;
    KeyWords words{};
    plat::LoadInts<plat::ByteOrder::kLittle>(bytes.data(), std::span<int32_t>(words));
    const CALayoutKey key{words[0], words[1], words[2], words[3], words[4]};
    CALayoutObject* box = manager_.FindObject(key);
    if (box == nullptr) return true;
    // Passing true records the rebuild again. A result of 0 can mean no area, a first line not
    // laid out yet or a failed build, so the check below has to tell these apart.
    if (manager_.RebuildRuledLineBoxes(*box, true) != 0) return true;
    // Boxes whose lines are not laid out yet are built when the lines are; a failed build fails.
    const CAAreaLayout* area = box->GetAreaLayout();
    return area == nullptr || manager_.IsLineLaidOut(*area, box->GetFirstLine()) == 0;
}

}  // namespace vlk
