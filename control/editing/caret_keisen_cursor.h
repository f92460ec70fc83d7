#pragma once
// The ruled-line cursor object of caret mode 2 as the caret reaches it: the caret's ruled-line
// members (the track begun, followed, committed, finished and cancelled by the keys and the
// mouse, the engine's settings applied to the caret) hand their work to the mode's object
// through this face. The object itself lies with the editing controller.

#include <cstdint>

namespace vlk {

class CEditCaret;

// The key flags of the ruled-line steps.
namespace keisen_keys {
inline constexpr int32_t kShift = 4;
inline constexpr int32_t kControl = 8;
inline constexpr int32_t kMiddle = 16;
}  // namespace keisen_keys

class IKeisenCursorObject {
public:
    virtual ~IKeisenCursorObject() = default;

    // 1 while the engine tracks an operation.
    virtual bool IsTracking() const = 0;
    // The operation kind: 1-5, 10 or 11.
    virtual int32_t GetOperationKind() const = 0;
    // Begins an operation at the caret: 1 (an engine refusal also answers 1, reported); 0 when
    // the tracker cannot be made.
    [[nodiscard]] virtual int32_t BeginTrack(CEditCaret& caret, bool shift, bool control, bool middle, int32_t button) = 0;
    // Follows the caret while the operation tracks.
    virtual void TrackTo(CEditCaret& caret, int32_t button) = 0;
    // The engine decides the caret's units, halves, bounds and movement rule: 1; 0 without engine.
    virtual int32_t ApplyEngineState() = 0;
    // Commits an intermediate point: 1 committed or nothing to do; 0 refused.
    [[nodiscard]] virtual int32_t CommitStep(CEditCaret& caret, int32_t value) = 0;
    // Ends the button's operation: 1 ended; 0 refused.
    [[nodiscard]] virtual int32_t Finish(CEditCaret& caret, bool shift, bool control, bool middle, int32_t button) = 0;
    // Cancels the operation: 1; 0 when the engine does not allow it.
    [[nodiscard]] virtual int32_t Cancel(CEditCaret& caret) = 0;
    // The engine's first (false) or second (true) line or column position: 1; 0 refused.
    [[nodiscard]] virtual int32_t SetLinePosition(bool second) = 0;
    [[nodiscard]] virtual int32_t SetColumnPosition(bool second) = 0;
};

}  // namespace vlk
