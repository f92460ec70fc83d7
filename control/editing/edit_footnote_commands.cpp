// IEdit's InsertFootnote: a footnote at each of the command's places (footnote_insertion.h).
// The format and the two style names are taken as given and not used: the document's footnote
// format decides how the numbers read.

#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/footnote_insertion.h"

namespace vlk {

void CEditPublic::InsertFootnote(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    constexpr int32_t kAutomaticNumber = -1;
    const int32_t initValue = args.GetCount() >= 2 ? args.GetItem(1)->ToShort() : kAutomaticNumber;
    int done = 0;
    int32_t refusal = 0;
    const bool ran = RunAtCommandPlaces(*this, [&](const CTextPos& place) {
        CFootnoteInsertion insertion(*this);
        done = insertion.Insert(place, initValue, refusal);
        return done != 0;
    });
    if (!ran) {
        result.SetBool(0);
        return;
    }
    static_cast<void>(GetRanges().UpdateAfterEdit(nullptr));
    if (refusal != 0) GetControl().SetLastError(refusal);
    result.SetBool(done);
}

}  // namespace vlk
