#pragma once
// The control's status flags that tell the host which kinds of fields stand at the caret's
// item. Each flag is set when none of its field kinds was met and cleared otherwise.

#include <cstdint>
#include <span>

namespace vlk {

class CVireonControl;

// One element of the caret's item as the field flags see it, in text order.
struct CaretElementField {
    int32_t FieldKind = 0;       // 0 when the element is no field
    bool MarkedInput = false;    // element flag 0x1000000
};

// Field kinds 49-54 are input fields.
constexpr bool IsInputFieldKind(int32_t kind) { return kind >= 49 && kind <= 54; }

// The flags and whether each is to be set, for the elements of the item.
struct FieldStatusFlag {
    int32_t Flag = 0;
    bool Set = false;
};
inline constexpr int32_t kFieldStatusFlagCount = 10;
void ComputeFieldStatusFlags(std::span<const CaretElementField> elements,
                             FieldStatusFlag (&out)[kFieldStatusFlagCount]);

// Sets or clears one status flag of the control, changing it only when it differs.
void SetStatusFlagTo(CVireonControl& control, int32_t flag, bool on);

}  // namespace vlk
