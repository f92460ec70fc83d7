#pragma once
// Reaching a chart's elements late-bound: an element that the chart may lack (a sub group, an
// axis, a legend) as an object or null, the chart passed as a procedure's argument, and whether
// the host application is the spreadsheet product.

#include <concepts>

#include "common/macro_args.h"
#include "library/chart/chart_module_state.h"
#include "library/frame/late_bound_call.h"

namespace klib {

// The object the property gives; null when the object has no such member or it gives no object.
ChartObject OptionalObjectPropertyV(kelto::CDispatchPart& object, const char16_t* name, ArgSpecList specs);

template <std::same_as<kelto::CMacroArgSpec>... Specs>
ChartObject OptionalObjectProperty(kelto::CDispatchPart& object, const char16_t* name, const Specs&... specs) {
    const kelto::CMacroArgSpec* list[] = {&specs..., nullptr};
    return OptionalObjectPropertyV(object, name, ArgSpecList(list, sizeof...(Specs)));
}

// The object argument `index` holds; the invalid-call error when it holds none.
ChartObject ChartArgument(const kelto::CMacroArgs& args, uint32_t index);

// Item `position` of a collection (its default member); the invalid-call error when it gives
// no object.
ChartObject CollectionItem(kelto::CDispatchPart& collection, int32_t position);

// True when the host application's Name is "Tavol".
bool IsTavolHost();

}  // namespace klib
