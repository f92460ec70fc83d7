#pragma once
// Small answers the host's file dialogs ask of the library: whether an entry or path is a
// system place (ISSYSTEMPATH), whether a path lies on a removable disk (FILERISREMOVABLEDISK),
// how many periods end a text (FILERGETPTCOUNTFROMLAST) and the minutes of an editing time
// (FILERGETMINUTE).

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// A file-view entry (an object): false for the `State` 1, 2 and 4, true for every other. A
// text: true for the empty text and a drive root of one to three characters, false for longer.
bool IsSystemPath(const kelto::CMacroValue& value);
// The number of consecutive "." at the end of the text.
int32_t TrailingPeriodCount(std::u16string_view text);
// Whole minutes of a time value (its third payload byte less one), of an interval value (the
// runtime's "IntervalValue" with 3, one more when its second payload byte is positive) or of a
// duration text "h:mm:ss.hh" (document_information_text.h); 0 for any other value.
int32_t MinutesOfTimeValue(const kelto::CMacroValue& value);

void IsSystemPathProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// FILERISREMOVABLEDISK(path): the document utility's `DriveType` of the path is 1.
void FilerIsRemovableDiskProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerGetPeriodCountFromLastProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void FilerGetMinuteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
