/*
 * Passes a journal record to the abstract-range table, which the model is asked to create if
 * needed; no table means false.
 */
#include "control/document/abstract_range_replay.h"

#include "control/document/document_model.h"
#include "control/links/abstract_range_table.h"

namespace vlk {

bool CAbstractRangeReplay::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    constexpr int32_t kCreate = 1;
    CAbstractRangeTable* table = model_.GetAbstractRangeTable(kCreate);
    return table != nullptr && table->ReplayUndoRecord(journal, code);
}

}  // namespace vlk
