#pragma once
// The arguments of the IEdit date, time and document-information field commands, read into
// the handlers' settings. The format members come 1-based (as the current field objects show
// them) and are kept 0-based; MaxDigit and InputWay come as kept.
//
// Date: KeyWord, Assignment, Position, InsertSpecification, InsertItem, Format, YearType,
// WaRekiType, MonthType, PunctualMarkType, PunctualMarkSize, NumeralType, NumeralSize, InputWay.
// Time: KeyWord, Assignment, Position, InsertSpecification, InsertItem, Format,
// PunctualMarkType, PunctualMarkSize, NumeralType, NumeralSize, MaxDigit, InputWay.
// Document information: KeyWord, Assignment, Position, IDName.
// Character: KeyWord, Assignment, Position, InsertSpecification, InsertItem.
// Page number: KeyWord, Assignment, Position, Format (taken and not read: the document's
// page-number template decides how the number reads).
// Numeral: KeyWord, Assignment, Position, InsertSpecification, InsertItem, Format, NumeralType,
// CommaInsertion, CommaPeriodSize, SymbolSize, PositiveSign, NativeSign, ZeroSuppress,
// IntegerDigit, DecimalDigit (Format, NumeralType, CommaPeriodSize, SymbolSize and ZeroSuppress
// 1-based).

#include "control/fieldhandlers/value_field_data.h"

namespace kelto {
class CMacroArgs;
}

namespace vlk::value_field {

// Each raises the runtime's error for an argument that cannot be converted (a number outside
// the 16-bit range among them).
CDateFieldSettings ReadDateArgs(const kelto::CMacroArgs& args);
CTimeFieldSettings ReadTimeArgs(const kelto::CMacroArgs& args);
CDocInfoFieldSettings ReadDocInfoArgs(const kelto::CMacroArgs& args);
CTypedFieldSettings ReadCharacterArgs(const kelto::CMacroArgs& args);
CNumeralFieldSettings ReadNumeralArgs(const kelto::CMacroArgs& args);
CTypedFieldSettings ReadPageNumberArgs(const kelto::CMacroArgs& args);

}  // namespace vlk::value_field
