/*
 * Converts single arguments of a search call: one to text, one to a style detail in which a
 * missing value can stand for any.
 */
#include "control/automation/document/search_arguments.h"

#include "common/macro_string.h"
#include "common/macro_value.h"

namespace vlk {

std::u16string SearchTextArgument(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroString holder;
    args.GetItem(index)->ToString(holder);
    return std::u16string(holder.View());
}

int32_t StyleDetailArgument(const kelto::CMacroArgs& args, uint32_t index, int32_t style) {
    const bool missing = index >= args.GetCount() || args.GetItem(index)->GetType() == kelto::macro_type::kEmpty;
    // With styles 5 to 8 a missing detail gives -1; with style 4 it goes through ToLong below.
    if (missing && style >= 5 && style <= 8) return -1;
    return args.GetItem(index)->ToLong();
}

}  // namespace vlk
