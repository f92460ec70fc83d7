/*
 * Turns script arguments into plain strings, flags, numbers and icon records. Each scalar reader
 * resolves its argument into a local value and tests for the empty type before converting, so an
 * empty argument is not passed to a conversion. IconArguments builds its record by calling those
 * readers on three consecutive indexes.
 */
#include "control/frameobjects/ole_item_arguments.h"

#include "common/macro_string.h"
#include "common/macro_value.h"

namespace vlk::ole_arguments {

std::u16string StringArgument(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroValue value;
    args.GetItemResolved(&value, index, kelto::macro_tag::kResolveAll);
    if (value.GetType() == kelto::macro_type::kEmpty) return {};
    kelto::CMacroString holder;
    value.ToString(holder);
    return std::u16string(holder.View());
}

bool BoolArgument(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroValue value;
    args.GetItemResolved(&value, index, kelto::macro_tag::kResolveAll);
    return value.GetType() != kelto::macro_type::kEmpty && value.ToBool();
}

int32_t LongArgument(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroValue value;
    args.GetItemResolved(&value, index, kelto::macro_tag::kResolveAll);
    return value.GetType() == kelto::macro_type::kEmpty ? 0 : value.ToLong();
}

CIconLabel IconArguments(const kelto::CMacroArgs& args, uint32_t first) {
    CIconLabel icon;
    icon.SetIconFile(StringArgument(args, first));
    // The cast keeps the low 16 bits: 65537 becomes 1 and 40000 becomes -25536.
    icon.SetIconIndex(static_cast<int16_t>(LongArgument(args, first + 1)));
    icon.SetLabel(StringArgument(args, first + 2));
    return icon;
}

}  // namespace vlk::ole_arguments
