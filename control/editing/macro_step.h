#pragma once
// The macro-record step of an edit: the operation fills in the macro function and its values,
// the caller hands the step to the control's macro recording (which reports it to the host only
// while recording is on).

#include <cstdint>

namespace vlk {

class CVireonControl;

struct CMacroStep {
    int32_t commandId = 0;  // 0: nothing to record
    int32_t argCount = 0;   // 0, 1 or 2 of the arguments below
    int32_t arg1 = 0;
    int32_t arg2 = 0;

    // The step of a break kind: tab 1211 (1), paragraph break 1727 (1, 1), page break 1208 (1),
    // the second return kind 1727 (1, 2); any other kind clears the command and its first value
    // and leaves the count.
    void InitForBreak(int32_t kind);
    // The step of a caret move that stands in for a refused break: {id, 1, 1}.
    void SetMove(int32_t id);
    // Reports the step through the control's macro recording; a step without command records
    // nothing.
    void Record(CVireonControl& control) const;
};

}  // namespace vlk
