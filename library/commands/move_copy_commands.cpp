/*
 * Runs move and copy as a chain: ranges are selected, cut or copied to the clipboard, a
 * destination is pointed at and the clipboard is pasted there. MoveContents and CopyContents share
 * MoveOrCopy, which wraps TransferSteps with the status displays and the cleanup after an
 * exception; ClipContents ends once the cut or copy is done. g_moveRangeUnit links the steps: it
 * seeds the range query, takes the unit the selection ended with and then decides the
 * destination's key mode. Move and copy keep one undo group open from before the selection until
 * after the paste or its undoing.
 */
#include "library/commands/move_copy_commands.h"

#include <string>

#include "library/commands/error_messages.h"
#include "library/commands/help_ids.h"
#include "library/commands/host_calls.h"
#include "library/commands/key_table.h"
#include "library/commands/mode_gadgets.h"
#include "library/commands/paste_commands.h"
#include "library/commands/range_selection.h"
#include "library/commands/range_selection_state.h"
#include "library/commands/range_units.h"
#include "library/commands/range_transfer_steps.h"
#include "library/commands/status_guidance.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr const char16_t* kDestinationOverwriteSlot = u"FUNC2_1";
constexpr int32_t kNoSelectionKeyMode = 531;
constexpr int32_t kClipKeyMode = 529;
constexpr int32_t kDestinationOverwriteKeys = 704;
constexpr int32_t kDestinationKeyMode = 525;
constexpr int32_t kDestinationCursorType = 2;
constexpr int32_t kRuledLineClipData = 2;
constexpr int32_t kDestinationPasteKind = 501;
constexpr int32_t kTransferLump = 1;
constexpr int32_t kMoveRecord = 1223;
constexpr int32_t kCopyRecord = 1218;

// The range unit the commands last ended with: move and copy share one.
int32_t g_moveRangeUnit = 0;
// Kept apart from the unit above, so a clipboard command does not change what move and copy hold.
int32_t g_clipRangeUnit = 0;

enum class Operation { kMove, kCopy };

int32_t SelectRangesForTransfer(bool clip) {
    // A reference, so the write after the query lands in the global that belongs to the calling
    // command.
    int32_t& unit = clip ? g_clipRangeUnit : g_moveRangeUnit;
    TransferRangeQuery query(unit, {1, 2, 3, 4, 5});
    query.continuationRule = 2;
    query.noUndo = true;
    const int32_t answer = AskForTransferRanges(query);
    // Stored whatever the answer was, so a cancelled selection also updates the unit.
    unit = SelectionState().rangeUnit;
    return answer;
}

// The cut or copy in an undo group of its own; the control's error code. A failure passes on
// with the group closed, so the command ends without pasting what the clipboard held before.
int32_t CutOrCopyRanges(int32_t kind) {
    // For move and copy this opens inside the group TransferSteps already holds; for ClipContents
    // it is the sole group opened in the command.
    GroupUndo(true);
    int32_t error = 0;
    try {
        // Lives just for the try block, so the indication is gone before the undo group is closed,
        // on success and on an exception alike.
        const WaitIndication waiting;
        error = TransferRanges(kind, kTransferLump);
    } catch (...) {
        GroupUndo(false);
        throw;
    }
    GroupUndo(false);
    return error;
}

void PrepareDestinationKeys() {
    // Ruled-line data on the clipboard forces the block unit even if the selection ended with
    // another one. The global itself is changed, because TransferSteps tests it again to decide
    // whether the overwrite indicator has to be hidden.
    if (LongResultOnGlobal(u"Edit", u"xvlClipDataCheck") == kRuledLineClipData) g_moveRangeUnit = kBlockRangeUnit;
    if (g_moveRangeUnit == kBlockRangeUnit) {
        SetKeyTableAssign(kDestinationOverwriteKeys);
        PutOnGlobal(u"Cursor", u"Type", CMacroArgSpec().SetLong(kDestinationCursorType));
        xvlTLDisplayMode(kDestinationOverwriteSlot, u"上書");
    } else {
        SetKeyTableAssign(kDestinationKeyMode);
    }
}

const char16_t* DestinationGuidance(Operation op) {
    const bool standard = EditionIndex() == 1;
    if (op == Operation::kMove) {
        return standard ? u"移動先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)" : u"移動(いどう)先をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
    }
    return standard ? u"コピー先を指定してください　　　　(Escｷｰ：ｷｬﾝｾﾙ)" : u"コピー先をきめてください　　　　(Escｷｰ：ｷｬﾝｾﾙ)";
}

// A null document gives an empty name, so two null documents compare as the same one.
std::u16string DocumentName(kelto::CDispatchPart* document) { return document ? TextMemberOf(*document, u"Name") : std::u16string(); }

void ReleaseRangesOf(kelto::CDispatchPart* document) {
    if (!document) return;
    if (const DispatchPtr ranges = ObjectMemberOf(*document, u"Ranges")) {
        static_cast<void>(CallMethodByName(*ranges, u"Release", nullptr));
    }
}

// The destination pointed at and the clipboard pasted there: true, or false when the user
// cancelled.
bool PointAndPaste(kelto::CDispatchPart* source, Operation op, bool keepSource) {
    PrepareDestinationKeys();
    CMacroValue pointed;
    // The empty third argument holds its place so that the paste kind arrives as the fourth.
    CallProcedure(u"XVLTLPOINTQQ", &pointed, CMacroArgSpec().SetWide(DestinationGuidance(op)), CMacroArgSpec().SetLong(1),
                  CMacroArgSpec(), CMacroArgSpec().SetLong(kDestinationPasteKind));
    const int32_t answer = kelto::Dereferenced(pointed).ToLong();
    // Both answers count as a destination; any other one is a cancel, and the caller then undoes
    // the cut or copy.
    if (answer != kRangeAnswerFixed && answer != kRangeAnswerContinue) return false;
    const DispatchPtr current = GetGlobalObject(u"Document");
    // Documents are told apart by name, not by object. The current one is fetched after the
    // pointing because the user may have switched documents meanwhile.
    const bool otherDocument = DocumentName(source) != DocumentName(current.Get());
    // The ranges are released before the paste, through the source document itself, since the
    // global Ranges object need not belong to it after a switch.
    if (!keepSource) ReleaseRangesOf(source);
    if (otherDocument) CallOnGlobal(u"Ranges", u"Release", nullptr);
    PasteAtCursor(false);
    return true;
}

std::u16string WindowCaption() {
    const DispatchPtr window = GetGlobalObject(u"Window");
    return window ? TextMemberOf(*window, u"Caption") : std::u16string();
}

// The cut or copy taken back in the source document after a cancelled destination.
void UndoTransfer(kelto::CDispatchPart* source, Operation op, bool windowChanged) {
    // Does nothing when the caption stayed the same. It runs both before and after the undo, so
    // the window is visible again whatever the undo did to it.
    const auto showWindow = [&] {
        if (windowChanged) PutOnGlobal(u"Window", u"Visible", CMacroArgSpec().SetBool(1));
    };
    showWindow();
    const auto undo = [&] {
        if (source) static_cast<void>(CallMethodByName(*source, u"xvlUndoInternal", nullptr));
    };
    // A move of two or more ranges is undone as one batch; a single range, or a copy of whatever
    // count, is undone directly.
    if (op == Operation::kMove && LongOnGlobal(u"Ranges", u"Count") >= 2) {
        RunBatched(kTransferLump, undo);
    } else {
        undo();
    }
    showWindow();
}

// groupOpen reports to the caller's catch block whether the outer undo group still has to be
// closed, which a return value could not do after an exception.
void TransferSteps(Operation op, int32_t unit, int32_t kind, bool& groupOpen) {
    // Read before the ranges are released and selected anew, because afterwards it would no longer
    // tell whether the user had a selection when the command began.
    const bool nothingSelected = !ExistRange();
    if (nothingSelected) SetKeyTableAssign(kNoSelectionKeyMode);
    g_moveRangeUnit = unit;
    PutOnGlobal(u"Window", u"NeutralMode", CMacroArgSpec().SetLong(1));
    GroupUndo(true);
    groupOpen = true;
    CallOnGlobal(u"Ranges", u"Release", nullptr);
    // Passed to PluralRangeEnd. It stays 1 after a paste, a cancelled selection or a failed cut or
    // copy, and becomes 0 only when the destination was cancelled.
    int32_t restore = 1;
    if (SelectRangesForTransfer(false) == kRangeAnswerFixed) {
        const int32_t error = CutOrCopyRanges(kind);
        if (error != 0) {
            static_cast<void>(ErrorMsgBoxEx(error, nullptr));
        } else {
            if (IsRecording()) RecordLongs(op == Operation::kMove ? kMoveRecord : kCopyRecord, {});
            // Caption and source document are taken before the pointing, as both may change while
            // the user picks a destination.
            const std::u16string before = WindowCaption();
            const DispatchPtr source = GetGlobalObject(u"Document");
            // The source ranges are released before the paste in one case: a copy that began with
            // nothing selected. A move, or a copy of an existing selection, keeps them at that
            // point.
            const bool keepSource = op == Operation::kMove || !nothingSelected;
            if (!PointAndPaste(source.Get(), op, keepSource)) {
                restore = 0;
                UndoTransfer(source.Get(), op, before != WindowCaption());
            }
            // Same test as in PrepareDestinationKeys, which showed the indicator; it runs after a
            // paste and after a cancel alike.
            if (g_moveRangeUnit == kBlockRangeUnit) HideMode(kDestinationOverwriteSlot);
        }
    }
    CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(restore));
    GroupUndo(false);
    // Cleared once the group is closed, so an exception from a later step does not make MoveOrCopy
    // close it again.
    groupOpen = false;
    PutOnGlobal(u"Window", u"NeutralMode", CMacroArgSpec().SetLong(0));
}

void MoveOrCopy(Operation op, std::u16string_view commandName, int32_t unit, int32_t kind) {
    StopClearHelpId(1);
    DisplayComHistory(commandName);
    bool groupOpen = false;
    try {
        ResetPasteTimes(kind);
        TransferSteps(op, unit, kind, groupOpen);
        ResetPasteTimes(kind);
    } catch (...) {
        // The window and the undo group are left as the command found them.
        if (groupOpen) GroupUndo(false);
        PutOnGlobal(u"Window", u"NeutralMode", CMacroArgSpec().SetLong(0));
        HideComHistory();
        StopClearHelpId(0);
        ShowLastWindowError();
        // Passed on after the cleanup, so the caller still learns that the command failed.
        throw;
    }
    HideComHistory();
    StopClearHelpId(0);
}

}  // namespace

void MoveContents(std::u16string_view commandName, int32_t unit, int32_t kind) {
    MoveOrCopy(Operation::kMove, commandName, unit, kind);
}

void CopyContents(std::u16string_view commandName, int32_t unit, int32_t kind) {
    MoveOrCopy(Operation::kCopy, commandName, unit, kind);
}

void ClipContents(std::u16string_view commandName, int32_t unit, int32_t kind) {
    DisplayComHistory(commandName);
    try {
        // Tested before the release below, which would hide whether a selection existed. Unlike
        // TransferSteps, this command leaves the window's NeutralMode alone.
        if (!ExistRange()) SetKeyTableAssign(kClipKeyMode);
        g_clipRangeUnit = unit;
        CallOnGlobal(u"Ranges", u"Release", nullptr);
        if (SelectRangesForTransfer(true) == kRangeAnswerFixed) {
            const int32_t error = CutOrCopyRanges(kind);
            if (error != 0) {
                static_cast<void>(ErrorMsgBoxEx(error, nullptr));
            } else if (IsRecording()) {
                // The statement number is that of a copy for whatever kind was passed in.
                RecordLongs(kCopyRecord, {});
            }
        }
        // Runs after a cancelled selection and a reported error too, and with 1 each time, as
        // there is no destination to cancel.
        CallProcedure(u"PluralRangeEnd", nullptr, CMacroArgSpec().SetLong(1));
    } catch (...) {
        HideComHistory();
        ShowLastWindowError();
        throw;
    }
    HideComHistory();
}

void MoveContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    MoveContents(TextOf(kelto::Dereferenced(*args.GetItem(0))), LongArgumentAt(args, 1), LongArgumentAt(args, 2));
}

void CopyContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CopyContents(TextOf(kelto::Dereferenced(*args.GetItem(0))), LongArgumentAt(args, 1), LongArgumentAt(args, 2));
}

void ClipContentsProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ClipContents(TextOf(kelto::Dereferenced(*args.GetItem(0))), LongArgumentAt(args, 1), LongArgumentAt(args, 2));
}

}  // namespace klib
