// Keys that the commands hand to the host as xvlKeyEvent, the shortcut-menu request, the
// OLE-frame display switch and the commands that only consume their key.

#include "control/commands/command_context.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_controller_site.h"

namespace vlk {

namespace {

// When a reported key is held back.
enum class Condition {
    kAlways,
    kFrameObjectInactive,  // not while the frame object is active
    kNoRuledTrack,         // not while a ruled-line track runs
    kNoFrameOperation,     // not while a frame operation runs
    kFrameObjectReady,     // frame object in state 1, not in sub-mode 3, no frame operation
};

struct ReportedKey {
    uint32_t command;
    int32_t key;
    int32_t shiftState;  // Shift 1, Ctrl 2
    Condition condition;
};

constexpr ReportedKey kReportedKeys[] = {
    {33087, vkey::kF1, 0, Condition::kAlways},       {33088, vkey::kF1, 1, Condition::kAlways},
    {33116, vkey::kF2, 2, Condition::kAlways},       {33158, vkey::kF4, 3, Condition::kAlways},
    {33159, vkey::kF1, 3, Condition::kAlways},       {30724, vkey::kF6, 3, Condition::kAlways},
    {33125, vkey::kOem4, 3, Condition::kAlways},     {33168, vkey::kOem6, 3, Condition::kAlways},
    {33117, 'J', 2, Condition::kAlways},         {33118, 'G', 2, Condition::kAlways},
    {33119, 'W', 2, Condition::kAlways},         {33126, 'Q', 2, Condition::kAlways},
    {33107, 'V', 2, Condition::kAlways},         {33131, 'I', 3, Condition::kAlways},
    {33132, 'I', 2, Condition::kAlways},         {33157, 'I', 2, Condition::kAlways},
    {33120, vkey::kEnd, 0, Condition::kAlways},      {33121, vkey::kEnd, 1, Condition::kAlways},
    {33100, vkey::kDelete, 0, Condition::kAlways},   {33104, vkey::kEscape, 1, Condition::kAlways},
    {33142, vkey::kF10, 0, Condition::kAlways},      {33161, vkey::kF6, 1, Condition::kAlways},
    {33114, 'W', 2, Condition::kFrameObjectInactive},
    {33115, 'W', 2, Condition::kNoRuledTrack},
    {33143, 'J', 2, Condition::kNoFrameOperation},
    {33144, vkey::kOem5, 2, Condition::kFrameObjectReady}, {33145, vkey::kOem102, 2, Condition::kFrameObjectReady},
    {33146, 'N', 2, Condition::kFrameObjectReady},     {33147, 'O', 2, Condition::kFrameObjectReady},
    {33148, 'S', 2, Condition::kFrameObjectReady},     {33149, '2', 2, Condition::kFrameObjectReady},
    {33150, 'P', 2, Condition::kFrameObjectReady},
};

bool ConditionHolds(const CCommandContext& context, Condition condition) {
    const IEditControllerSite& site = context.Site();
    switch (condition) {
        case Condition::kAlways: return true;
        case Condition::kFrameObjectInactive: return !site.IsFrameObjectActive();
        case Condition::kNoRuledTrack: return !site.IsRuledTrackRunning();
        case Condition::kNoFrameOperation: return !site.IsFrameOperationRunning();
        case Condition::kFrameObjectReady:
            return site.FrameObjectState() == 1 && site.FrameSubMode() != 3 && !site.IsFrameOperationRunning();
    }
    return false;
}

// F6 of the host keys: in range marking it ends the marking instead.
int32_t RunF6(const CCommandContext& context) {
    const CEditCaret* caret = context.Caret();
    if (caret != nullptr && caret->GetCurrentRange() != nullptr) return context.EndRangeMarking(8);
    return context.ReportKey(vkey::kF6, 0);
}

// Esc of table 205 and others: the sheets' mouse states cancelled and the range marking ended;
// the move-cursor state ends with its report, else Esc goes to the host.
int32_t RunEscape(const CCommandContext& context) {
    context.Site().CancelSheetMouseStates();
    context.SetRangeMarking(false);
    if (context.Site().IsMoveCursorOn()) {
        context.Control().FireEventValues(event_id::kMoveCursorStatusChanged, {0});
        return 1;
    }
    return context.ReportKey(vkey::kEscape, 0);
}

// Ctrl+Q: a frame step in frame sub-mode 4 (recorded 783 with 2); with key assignment 1 the key
// goes to the host; otherwise the next screen.
int32_t RunCtrlQ(const CCommandContext& context) {
    constexpr int32_t kFrameSubModeStep = 4;
    if (context.Site().FrameSubMode() == kFrameSubModeStep) {
        return context.Recorded(context.Site().RunModeObjectCommand(33074), 783, 2);
    }
    if (context.Control().GetKeyAssign() == 1) return context.ReportKey('Q', 2);
    return RunMoveCommand(context, 32969).value_or(0);
}

// Ctrl+. and Shift+F10: the shortcut menu the range object names at the caret.
int32_t RequestShortcutMenu(const CCommandContext& context) {
    plat::gfx::Point point{};
    const int32_t kind = context.Site().ShortcutMenuKindAtCaret(point);
    if (kind == 0) return 0;
    context.Control().FireEventValues(event_id::kShortcutMenuRequired, {kind, point.x, point.y});
    return 1;
}

// Ctrl+Shift+G: the OLE-frame display switch of the active pane.
int32_t ToggleOleFrames(const CCommandContext& context) {
    int32_t first = 0;
    int32_t second = 0;
    if (context.Site().ToggleOleFrameDisplay(first, second) == 0) return 0;
    context.Control().FireMacroRecord(292, {first, second});
    return 1;
}

// Commands whose accelerator only consumes the key.
constexpr uint32_t kConsumedOnly[] = {32799, 32928, 32952, 33037, 33038, 33112,
                                      33153, 33154, 33155, 33156, 33163, 33167};
// The command passed to the pane manager.
constexpr uint32_t kPaneManagerCommand = 2042;

}  // namespace

CommandAnswer RunHostKeyCommand(const CCommandContext& context, uint32_t command) {
    for (const ReportedKey& entry : kReportedKeys) {
        if (entry.command != command) continue;
        return ConditionHolds(context, entry.condition) ? context.ReportKey(entry.key, entry.shiftState) : 0;
    }
    for (const uint32_t consumed : kConsumedOnly) {
        if (consumed == command) return 1;
    }
    switch (command) {
        case 33160: return RunF6(context);
        case 32892: return RunEscape(context);
        case 33074: return RunCtrlQ(context);
        case 33102: return RequestShortcutMenu(context);
        case 32957: return ToggleOleFrames(context);
        case kPaneManagerCommand: context.Site().RunPaneManagerCommand(static_cast<int32_t>(command)); return 1;
        default: return std::nullopt;
    }
}

}  // namespace vlk
