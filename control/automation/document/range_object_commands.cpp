// The range object's commands that run through the edit root object's range-command dispatcher:
// copy, cut, clear, the size and spacing steps and the overlay; and the code conversion.

#include "control/automation/document/range_object.h"

#include <memory>
#include <new>

#include "control/clipboard/transfer_result.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_command_site.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/code_convert_cursor.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Also the answer for a clear target outside 1-4 and for a code conversion that did not run or did
// not succeed.
constexpr int32_t kUnexpectedFailure = 0x01010001;
constexpr int32_t kNoConversionInBox = 0x01011004;

// The clear's answer for the dispatcher's finer code when the command did not succeed.
int32_t ClearFailure(int32_t status, CVireonControl& control) {
    switch (status) {
        case range_result::kDone: return 0;
        case -97: return 0x01010130;
        case -95: return 0x0101012E;
        case -92:
        case -91: return 0x010100FB;
        case -90: return 0x010100FA;
        // A wrong range type is signalled by the beep alone; the macro gets 0, the same number as
        // for success.
        case range_result::kWrongType: control.Beep(); return 0;
        default: return kUnexpectedFailure;
    }
}

}  // namespace

// Runs an edit and then lets the listed ranges follow it. False means that range_ could not be
// brought up to date, whatever the edit itself answered; callers keep the edit's own outcome in a
// captured variable.
bool CRangeObject::RunRangeEdit(CEditPublic& root, bool undoStep, const std::function<void()>& edit) {
    if (undoStep) {
        // The undo step is stored before the edit, so that it holds the state the edit starts
        // from. Without a journal the edit still runs.
        if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    }
    // The bracket closes when the function returns, so both the edit and the update of the ranges
    // run inside it.
    CEditBracket bracket(&root);
    edit();
    return root.GetRanges().UpdateAfterEdit(range_) != 0;
}

// Answers -1 when nothing could be run, which callers take as leaving the macro result unset; 0
// when the range could not follow the edit; else the dispatcher's own answer. The finer code comes
// back in the record, if one is given.
int CRangeObject::RunCommand(int32_t code, CRangeCommandRecord* record, bool undoStep) {
    if (range_ == nullptr || !live_.IsLive()) return -1;
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return -1;
    int done = 0;
    const auto command = [&] { done = root->RangeCommands().RunRangeCommand(*root, *range_, code, record); };
    return RunRangeEdit(*root, undoStep, command) ? done : 0;
}

void CRangeObject::Copy(CMacroArgs&, CMacroValue& result) {
    CRangeCommandRecord record;
    const int done = RunCommand(range_command::kCopy, &record, false);
    if (done < 0) return;
    // Only an answer of 1 counts as success and gives 0. Any other answer is translated from the
    // record's code.
    result.SetLong(done == 1 ? 0 : MapTransferResult(record.result, kTransferOperationCopy));
}

void CRangeObject::Cut(CMacroArgs&, CMacroValue& result) {
    CRangeCommandRecord record;
    // Unlike the copy, the cut asks for an undo step before it runs.
    const int done = RunCommand(range_command::kCut, &record, true);
    if (done < 0) return;
    result.SetLong(done == 1 ? 0 : MapTransferResult(record.result, kTransferOperationCut));
}

void CRangeObject::Clear(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    // Targets 1-4 name the clears 3-6; any other target names no clear and runs nothing.
    const bool given = args.GetCount() > 0 && !kelto::IsEmptyValue(*args.GetItem(0));
    // The target is cut to 16 bits, so 65537 is taken as 1. A missing or empty argument becomes 0
    // and is refused below.
    const int32_t target = given ? static_cast<int16_t>(args.GetItem(0)->ToLong()) : 0;
    if (target < 1 || target > 4) {
        result.SetLong(kUnexpectedFailure);
        return;
    }
    CRangeCommandRecord record;
    // Target 1 is kClearAll itself and each further target the next code: with kClearAll at 3,
    // target 3 gives 3 + 3 - 1 = 5.
    const int done = RunCommand(range_command::kClearAll + target - 1, &record, false);
    if (done < 0) return;
    result.SetLong(done == 1 ? 0 : ClearFailure(record.result, control_));
}

// The size and spacing steps pass no record and drop the answer, so the macro is not told whether
// the step took effect. Each stores an undo step first.
void CRangeObject::CharSizePlus(CMacroArgs&, CMacroValue&) { static_cast<void>(RunCommand(range_command::kCharSizeUp, nullptr, true)); }
void CRangeObject::CharSizeMinus(CMacroArgs&, CMacroValue&) { static_cast<void>(RunCommand(range_command::kCharSizeDown, nullptr, true)); }
void CRangeObject::CharSpacePlus(CMacroArgs&, CMacroValue&) { static_cast<void>(RunCommand(range_command::kCharSpaceUp, nullptr, true)); }
void CRangeObject::CharSpaceMinus(CMacroArgs&, CMacroValue&) { static_cast<void>(RunCommand(range_command::kCharSpaceDown, nullptr, true)); }

void CRangeObject::OverlaySet(CMacroArgs& args, CMacroValue& result) {
    CRangeCommandRecord record;
    // The record works both ways: the value goes in here, and the dispatcher's result is read from
    // it after the run.
    record.value.value = static_cast<int16_t>(args.GetItem(0)->ToLong());
    if (RunCommand(range_command::kOverlay, &record, false) < 0) return;
    result.SetLong(record.result);
}

void CRangeObject::ConvertCode(CMacroArgs& args, CMacroValue& result) {
    if (range_ == nullptr || !live_.IsLive()) return;
    const CCodeConvertOptions options = CCodeConvertOptions::Read(args);
    // This comes before the test for a rectangle, so a call without any option answers 0 for every
    // range type.
    if (!options.Any()) {
        result.SetLong(0);
        return;
    }
    if (range_->GetRangeType() == CRangeUnit::kTypeRectangle) {
        result.SetLong(kNoConversionInBox);
        return;
    }
    CEditPublic* root = GetEditRoot(control_);
    if (root == nullptr) return;
    // The cursor carries its buffers: it is made for the call, not on the stack.
    const std::unique_ptr<CCodeConvertCursor> cursor(new (std::nothrow) CCodeConvertCursor(*root));
    int32_t done = 0;
    // When the cursor cannot be allocated, done stays 0 and the failure code is answered. Whether
    // the range could follow is not part of the answer; only the conversion's own outcome is.
    if (cursor != nullptr) static_cast<void>(RunRangeEdit(*root, false, [&] { done = cursor->Convert(*range_, options); }));
    result.SetLong(done != 0 ? 0 : kUnexpectedFailure);
}

}  // namespace vlk
