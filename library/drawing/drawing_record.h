#pragma once
// The simple-drawing record: the dialog data "簡易作図", whose kept values (element 2) hold in
// column 1 the last mode's name and in columns 2-31 the figure attributes new figures take.
// A writer saves only its own columns; the dialog-data store merges them into the others.

#include <string>
#include <string_view>

#include "common/macro_value.h"

namespace klib {

inline constexpr const char16_t* kSimpleDrawingData = u"簡易作図";

// A dialog data's kept values (element 2), empty when there are none; and the columns that
// `columns` (an array) holds saved under that name. A chart's drawing keeps its own record so.
void ReadDialogColumns(std::u16string_view dataName, kelto::CMacroValue& columns);
void SaveDialogColumns(std::u16string_view dataName, kelto::CMacroValue& columns);

// The record's kept values (element 2 of the dialog data read), empty when there are none.
void ReadDrawingColumns(kelto::CMacroValue& columns);
// Column 1 as text; empty when it holds no text.
std::u16string RememberedModeName();
// Saves the columns that `columns` (an array) holds.
void SaveDrawingColumns(kelto::CMacroValue& columns);

}  // namespace klib
