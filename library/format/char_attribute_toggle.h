#pragma once
// The toolbox's one-click attribute toggle: with ranges marked (or a plain selection) the
// attribute goes on every range when one of them lacks it and off every range when all have it;
// with nothing marked the input style, which the next typed text takes, is switched. The value
// and colour are those the attribute's dialog saved last. A greyed command does nothing at all.
// A toggle on ranges records the attribute's own statement; a toggle of the input style records
// 1713 (bold and italic, which have no statement of their own, are not recorded). A host or
// control error is shown after the lump, the redraw and the wait message are put back.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"

namespace klib {

// The recorded statement of an input-style toggle.
inline constexpr int32_t kInputStyleToggleRecord = 1713;

void ToggleCharAttribute(int32_t id);

// A W button's icon part: the attribute of the button's command id toggled.
void RunWButtonCharStyle(kelto::CDispatchPart& button);

}  // namespace klib
