// The range collection's commands over every listed range: cut, clear, delete and the
// executability question (see ranges_object.h).

#include <algorithm>
#include <array>

#include "control/automation/document/ranges_object.h"
#include "control/clipboard/transfer_result.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_controller_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_command_site.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// The edit root's selection operation that deletes.
constexpr int32_t kEditOperationDelete = 2;
// The commands that refuse to run over several ranges at once, and the refusal.
constexpr std::array<int16_t, 14> kSingleRangeCommands = {2, 3, 4, 250, 251, 254, 255, 258, 259, 260, 263, 450, 600, 700};
constexpr int32_t kSeveralRangesRefused = 0x01010FA0;
// IsExecutable's AddType that counts the listed ranges (any other counts the pending ones).
constexpr int16_t kCountListed = 1;

// A 16-bit argument; 0 when not given.
int16_t ShortArgument(const CMacroArgs& args, uint32_t index) {
    if (args.GetCount() <= index || kelto::IsEmptyValue(*args.GetItem(index))) return 0;
    return args.GetItem(index)->ToShort();
}

// A cut or delete inside a group keeps the ranges it took, for an undo of it alone to list again.
void StoreUndoStep(CVireonControl& control) {
    CUndoJournal* journal = control.GetUndoJournal();
    if (journal == nullptr) return;
    static_cast<void>(journal->StoreUndoStep());
    journal->RecordSelectionInGroup();
}

// Runs a command over every listed range, then lets the ranges follow what it changed; 1 when
// every range took it.
int RunOverList(CEditPublic& root, int32_t code, CRangeCommandRecord& record) {
    int done = root.RangeCommands().RunListCommand(root, code, &record);
    CEditBracket bracket(&root);
    if (root.GetRanges().UpdateAfterEdit(nullptr) == 0) done = 0;
    return done;
}

}  // namespace

void CRangesObject::Cut(CMacroArgs&, CMacroValue& result) {
    CEditPublic* root = Root();
    if (root == nullptr) return;
    StoreUndoStep(control_);
    CRangeCommandRecord record;
    const int done = RunOverList(*root, range_command::kCut, record);
    result.SetLong(done == 1 && record.result == range_result::kDone ? 0 : MapTransferResult(record.result, kTransferOperationCut));
}

void CRangesObject::Clear(CMacroArgs& args, CMacroValue&) {
    // Targets 1-4 name the clears 3-6; any other target names no clear and runs nothing.
    const int16_t target = ShortArgument(args, 0);
    CEditPublic* root = Root();
    if (root == nullptr || target < 1 || target > 4) return;
    // The clears of all the ranges are one step for undo.
    const CUndoStepGroup step(control_.GetUndoJournal());
    CRangeCommandRecord record;
    static_cast<void>(RunOverList(*root, range_command::kClearAll + target - 1, record));
}

void CRangesObject::Delete(CMacroArgs&, CMacroValue& result) {
    CEditPublic* root = Root();
    if (root == nullptr) return;
    StoreUndoStep(control_);
    const int32_t status = root->ControllerSite().RunEditOperation(kEditOperationDelete, nullptr);
    result.SetLong(status == 1 ? 0 : MapTransferResult(status, kTransferOperationCut));
}

void CRangesObject::IsExecutable(CMacroArgs& args, CMacroValue& result) {
    const int16_t command = ShortArgument(args, 0);
    const bool listed = ShortArgument(args, 1) == kCountListed;
    CEditPublic* root = Root();
    const bool singleRange = std::find(kSingleRangeCommands.begin(), kSingleRangeCommands.end(), command) != kSingleRangeCommands.end();
    const bool refused = root != nullptr && singleRange && root->GetRanges().CountExecutable(listed) > 1;
    result.SetLong(refused ? kSeveralRangesRefused : 0);
}

}  // namespace vlk
