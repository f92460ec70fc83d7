#pragma once
// Entering values into a dialog's list or combo: texts, the elements of an array in the array's
// order, or a single value, each added at the end as text.

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The control's AddTail with the text.
void AddTailText(kelto::CDispatchPart& control, std::u16string_view text);

// AddTailText for each text in order.
template <typename Texts>
void AddTailTexts(kelto::CDispatchPart& control, const Texts& texts) {
    for (const auto& text : texts) AddTailText(control, text);
}

void EnterListItems(kelto::CDispatchPart& control, const kelto::CMacroValue& value);

// DLGLSTENTRY(control, value).
void DialogListEntryProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
