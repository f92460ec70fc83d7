#pragma once
// The two process-wide default font descriptions by which font tables answer the ids they do
// not hold: A for the id -4, B for every other one. Taken from the current font service on
// first use; the control refreshes them at start-up, before any document exists, and they
// are only read afterwards.

#include "control/styles/font_entry.h"
#include "platform/text/font_service.h"

namespace vlk {

// Takes both descriptions from the current font service again.
void LoadDefaultFontDescriptions();

const CFontDescription& DefaultFontDescription(plat::DefaultFont which);

}  // namespace vlk
