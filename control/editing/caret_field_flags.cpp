#include "control/editing/caret_field_flags.h"

#include <algorithm>
#include <initializer_list>

#include "control/core/shell/vireon_control.h"

namespace vlk {

namespace {

// A flag and the field kinds whose presence clears it.
struct FieldFlagRule {
    int32_t Flag;
    std::initializer_list<int32_t> Kinds;
    bool InputFields;  // kinds 49-54 count too
};

const FieldFlagRule kFieldFlagRules[] = {
    {38, {5, 9, 21, 25, 65, 66}, true},
    {39, {7, 9}, true},
    {45, {7}, false},
    {46, {5}, false},
    {47, {9}, false},
    {48, {21}, false},
    {56, {65, 66}, false},
    {57, {25}, false},
    {58, {34}, false},
};
// Flag 49: an unmarked element stands after an input field (before it, in text order).
constexpr int32_t kFlagUnmarkedAfterInput = 49;

bool RuleMatches(const FieldFlagRule& rule, int32_t kind) {
    if (rule.InputFields && IsInputFieldKind(kind)) return true;
    return std::find(rule.Kinds.begin(), rule.Kinds.end(), kind) != rule.Kinds.end();
}

}  // namespace

void ComputeFieldStatusFlags(std::span<const CaretElementField> elements,
                             FieldStatusFlag (&out)[kFieldStatusFlagCount]) {
    bool found[std::size(kFieldFlagRules)] = {};
    bool inputMet = false;
    bool unmarkedBeforeInput = false;
    // From the last element to the first, as the caret's item is walked.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (inputMet && !it->MarkedInput) unmarkedBeforeInput = true;
        if (IsInputFieldKind(it->FieldKind)) inputMet = true;
        for (size_t r = 0; r < std::size(kFieldFlagRules); ++r) {
            if (it->FieldKind != 0 && RuleMatches(kFieldFlagRules[r], it->FieldKind)) found[r] = true;
        }
    }
    size_t n = 0;
    for (size_t r = 0; r < std::size(kFieldFlagRules); ++r) out[n++] = {kFieldFlagRules[r].Flag, !found[r]};
    out[n] = {kFlagUnmarkedAfterInput, !unmarkedBeforeInput};
}

void SetStatusFlagTo(CVireonControl& control, int32_t flag, bool on) {
    if (control.TestStatusFlag(flag) == on) return;
    if (on) {
        control.SetStatusFlag(flag);
    } else {
        control.ClearStatusFlag(flag);
    }
}

}  // namespace vlk
