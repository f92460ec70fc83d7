#pragma once
// The controls of the chart macro project's dialogs in the host's dialog runtime: a dialog's
// `Controls` (or a page's `Control`, then its `Controls`), a control of it by name (the
// collection's default member), and puts and reads of the members a control must have (a
// missing control or member raises member-not-found).

#include <cstdint>
#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "library/chart/chart_command_steps.h"

namespace klib {

// The dialog's `Controls`.
ChartPart ControlsOfDialog(kelto::CDispatchPart& dialog);
// The dialog's `Control`, then that object's `Controls`.
ChartPart ControlsOfPage(kelto::CDispatchPart& dialog);
// The control of that name in a `Controls` collection.
ChartPart NamedControl(kelto::CDispatchPart& controls, const char16_t* name);

void SetControlBool(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member, bool value);
void SetControlLong(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member, int32_t value);
void SetControlDouble(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member, double value);
void SetControlText(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member,
                    std::u16string_view text);
bool ControlBool(kelto::CDispatchPart& controls, const char16_t* name, const char16_t* member);

}  // namespace klib
