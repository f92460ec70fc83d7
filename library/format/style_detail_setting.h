#pragma once
// A character or paragraph style defined from the style dialog's detail array: its 51 style
// items through the style format's SetStyleItem, its units, and, while a macro is recorded, the
// statements that repeat it (EXECUTESETCHARPARASTYLEDETAIL).

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

// The detail array's element k (from 1) for each of SetStyleItem's 51 arguments, in order.
extern const int32_t kStyleDetailItemElements[51];

// Sets the style named by element 57 of `detail` in `formats` (the document's "StyleFormats"
// when null). The SetStyleItem answer: on 0 the units are set and, unless element 200 is true,
// the statements recorded while recording; any other answer is returned with nothing more done.
int32_t SetStyleDetail(const kelto::CMacroValue& detail, kelto::CDispatchPart* formats);

// EXECUTESETCHARPARASTYLEDETAIL(detail, formats?).
void ExecuteSetCharParaStyleDetailProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
