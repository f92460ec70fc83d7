#pragma once
// The gradation editor the chart's fill dialogs open ("GREDT" of the host's "Dialogs"): filled
// from the gradation being edited, shown, and its answer written back into the dialog data.

#include "common/macro_value.h"

namespace klib {

// `data` holds (3, 1) the gradation type, (3, 2) the centre colour, (3, 3) the border colour,
// (3, 4) and (3, 5) the centre, (3, 6) the slant angle, (3, 7) the gradation object and (3, 8) a
// value passed through. Without "Dialogs" or without a gradation object nothing opens and the
// data stays; otherwise the data becomes the editor's answer: element 1 its result code, (3, 1)
// to (3, 4) its values, (3, 6) to (3, 8) as given.
void EditGradation(kelto::CMacroValue& data);

}  // namespace klib
