#pragma once
// The selection's character attributes written into the character attribute dialog's data
// before the dialog shows: the values as the character style's GetCharAttribute gives them
// (value array) with, under the same keys, whether each holds for the whole selection
// (reference array: 0 uniform; any other number, an empty entry or one that cannot be read
// mixed). A mixed attribute shows as "unchanged". Codes, the way back of char_attr_replacement.h:
// line kinds 0 to 17 (none), k to k + 1, mixed 1; pattern 0 to 19, over 100 to v - 99, else
// v / 10 + 8, mixed 1; emphasis dots 0, 1, 2 to 4, 2, 3 (others 1), mixed 1; check boxes 0 or
// 1, mixed 2; colour flags true when mixed. A uniform font goes to the Japanese face when the
// Japanese font list has it (the Latin one then follows it), else to the Latin face when the Latin
// list has it; bold and italic make the style only when the font is mixed. Spacing and shift
// with a relative unit show in the relative field (unit 4), absolute ones in the absolute field
// (a relative field unit becomes millimetres).
// Only the reference reads, bold and italic and the split font are guarded; any other runtime
// error (a missing value, a dialog group that is no array) ends the conversion and passes to the
// caller, the groups converted before it keeping their new values.

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

void CnvCharAttrApToDlg(kelto::CMacroValue& dialog, const kelto::CMacroValue& values,
                        const kelto::CMacroValue& references);
// CNVCHARATTRAPTODLG(dialog, values, references): the dialog argument converted in place (a
// reference followed, so the caller's array changes); no result.
void CnvCharAttrApToDlgProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
