/*
 * Fetches chart elements by name and decides what absence means: the optional read answers null,
 * while arguments and collection items must be objects and raise the invalid-call error.
 */
#include "library/chart/chart_element_access.h"

#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {

ChartObject OptionalObjectPropertyV(kelto::CDispatchPart& object, const char16_t* name, ArgSpecList specs) {
    kelto::CMacroValue value;
    if (!GetPropertyByNameV(object, name, value, specs)) return {};
    // A member that exists but holds no object also ends as null, so callers need one test only.
    return ObjectOf(value);
}

ChartObject ChartArgument(const kelto::CMacroArgs& args, uint32_t index) {
    ChartObject object = ObjectOf(*args.GetItem(index));
    if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return object;
}

ChartObject CollectionItem(kelto::CDispatchPart& collection, int32_t position) {
    kelto::CMacroValue item;
    CallDefaultMember(collection, item, kelto::CMacroArgSpec().SetLong(position));
    ChartObject object = ObjectOf(item);
    if (!object) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return object;
}

bool IsTavolHost() {
    const plat::ComPtr<kelto::CDispatchPart> application = GetApplication();
    if (!application) return false;
    kelto::CMacroValue name;
    // The text is looked at only after the read succeeded; a host without a Name counts as another
    // product.
    return GetPropertyByName(*application, u"Name", name) && TextOf(name) == u"Tavol";
}

}  // namespace klib
