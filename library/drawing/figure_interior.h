#pragma once
// The interior of figures (pattern, gradation and its transition colours) from a figure
// attribute array and its transition-colour table: written into the drawing object's own
// interior, which the next figures take, or applied to the selected figures with the drawing
// object's own interior put back afterwards. Gradations hold at most 99 transition colours: a
// larger count, in the array or in the drawing object, is refused (invalid-call) before anything
// changes.

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib {

// A drawing object's `Interior` with its `Pattern`, `Gradation` and the gradation's
// `TransitionColors` (the document's drawing object or a chart's).
struct InteriorParts {
    plat::ComPtr<kelto::CDispatchPart> interior;
    plat::ComPtr<kelto::CDispatchPart> pattern;
    plat::ComPtr<kelto::CDispatchPart> gradation;
    plat::ComPtr<kelto::CDispatchPart> transitions;
};
InteriorParts InteriorPartsOf(kelto::CDispatchPart& drawing);

// The whole interior into the drawing object's own `Interior` (interior type from 0).
void ApplyInterior(const kelto::CMacroValue& figure, const kelto::CMacroValue& table, int32_t interiorType);
// The interior applied to the selection, the drawing object's own restored.
void ApplyInteriorToSelection(const kelto::CMacroValue& figure, const kelto::CMacroValue& table, int32_t patternFlag,
                              int32_t interiorType);

// INDEX2(array, table, pattern flag, interior type from 0).
void Index2Procedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETFILL(interior type from 1, array, table, pattern flag).
void SetFillProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
// SETFIGATR(interior type from 1, array, table, user style, pattern flag): the line-style
// record of elements 14-17 and the user style kept for GETEXECUTEFIGSTYLE, then as SETFILL.
void SetFigAtrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
