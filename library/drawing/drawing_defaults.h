#pragma once
// The attributes the simple-drawing mode draws with, kept in columns 2-31 of the simple-drawing
// record so that a later run starts with those last used: each column one member's value as
// the drawing object gives it (column 17 unused; 24 and 25 the transition colours' colours and
// positions, empty without any).

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// SETREGFIGUREDATA(): the drawing object's attributes into the record, the mode name kept.
void SetRegFigureDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETINITFIGUREDATA(): the record's attributes into the drawing object (transition colours
// added to those it has), then the remembered mode entered again.
void SetInitFigureDataProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
