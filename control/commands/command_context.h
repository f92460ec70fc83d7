#pragma once
// What the command handlers work with: the control, its edit root object and caret, the
// controller site, and the steps the handlers share (the macro record of a step that ran, the
// guard of status flags 14 and 36, keys passed to the host). Each family of handlers answers
// the numbers it knows and nothing for the others.

#include <cstdint>
#include <optional>

namespace vlk {

class CEditCaret;
class CEditPublic;
class CVireonControl;
class IEditControllerSite;

// Virtual keys the commands report to the host.
namespace vkey {
inline constexpr int32_t kEnd = 0x23;
inline constexpr int32_t kUp = 0x26;
inline constexpr int32_t kDown = 0x28;
inline constexpr int32_t kDelete = 0x2E;
inline constexpr int32_t kEscape = 0x1B;
inline constexpr int32_t kF1 = 0x70;
inline constexpr int32_t kF2 = 0x71;
inline constexpr int32_t kF4 = 0x73;
inline constexpr int32_t kF6 = 0x75;
inline constexpr int32_t kF10 = 0x79;
inline constexpr int32_t kOem4 = 0xDB;
inline constexpr int32_t kOem5 = 0xDC;
inline constexpr int32_t kOem6 = 0xDD;
inline constexpr int32_t kOem102 = 0xE2;
}  // namespace vkey

// Shift states of reported keys.
inline constexpr int32_t kShiftDown = 1;
inline constexpr int32_t kCtrlDown = 2;

class CCommandContext {
public:
    explicit CCommandContext(CVireonControl& control);

    CVireonControl& Control() const { return control_; }
    // The control's edit root object and its caret; null when the control has none. Looked up at
    // each call: a host answering an event may have let the engine go.
    CEditPublic* Root() const;
    CEditCaret* Caret() const;
    // The controller site of the edit root object; the site with nothing there without one.
    IEditControllerSite& Site() const;

    // Guard 14/36: when status flag 14 or 36 is set, the handler does nothing and answers 1.
    bool Guarded() const;
    // Whether the caret's text lies in vertical writing (false without a caret).
    bool IsVertical() const;
    // Whether the view is the print view (false without an edit root object).
    bool IsPrintView() const;
    // Bit `bit` of the document state word.
    bool DocumentStateBit(int bit) const;

    // Records (function, value) for a step that succeeded (result non-zero); answers the result.
    int32_t Recorded(int32_t result, int32_t function, int32_t value) const;
    // Fires xvlKeyEvent with the virtual key and the shift state (Shift 1, Ctrl 2); 1.
    int32_t ReportKey(int32_t virtualKey, int32_t shiftState) const;
    // The edit root object's range marking state (the key filter holds Ctrl+G and Ctrl+J back
    // while it is on): on when a marking begins (F8), off when it ends or is cancelled.
    void SetRangeMarking(bool on) const;
    // Ends a range marking: the state off, then xvlRangeStatusChanged (1, status); 1.
    int32_t EndRangeMarking(int32_t status) const;

private:
    CVireonControl& control_;
};

// The families of handlers: the handler's answer, or nothing when the number is not the
// family's.
using CommandAnswer = std::optional<int32_t>;
// Caret moves by code, arrow steps, page, screen and pane moves.
CommandAnswer RunMoveCommand(const CCommandContext& context, uint32_t command);
// Editing keys, transfer, undo and redo, redraw and the keys of the caret's context.
CommandAnswer RunEditingCommand(const CCommandContext& context, uint32_t command);
// The ruled-line, frame, rectangle, zoom and point modes and range marking.
CommandAnswer RunModeCommand(const CCommandContext& context, uint32_t command);
// Keys passed to the host, Enter, the shortcut menu, the frame display switch and the commands
// that only consume their key.
CommandAnswer RunHostKeyCommand(const CCommandContext& context, uint32_t command);

}  // namespace vlk
