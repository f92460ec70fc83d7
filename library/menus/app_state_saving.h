#pragma once
// What the application keeps of itself for the next start: the main window's state and place
// under the profile's "\State" (read back by the start-up's window placement), and the font
// career, the recently used fonts, under the profile's "\Font\History".

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// "WindowState", "Left", "Top", "Width", "Height" and "Resolute", the host application's
// properties of those names (read in that order), merged into "\State". A property the host does
// not answer is left out.
void SaveAppState();
// The font career object's faces, most recent first, as the whole history key; nothing when no
// font command made the object.
void SaveFontCareer();

// SAVEAPPSTATE(), SAVEFONTCAREER(), SETREGAPPSTATE(name, value): the profile writer on "\State"
// (an empty name with an array merges the array's values).
void SaveAppStateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SaveFontCareerProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void SetRegAppStateProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
