#include "host/objects/host_value.h"

#include "common/macro_string.h"

namespace khost {

std::u16string ArgumentText(const kelto::CMacroArgs& args, uint32_t index) {
    kelto::CMacroString text;
    args.GetItem(index)->ToString(text);
    return std::u16string(text.View());
}

void SetResultText(kelto::CMacroValue& result, std::u16string_view text) {
    const std::u16string terminated(text);
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(terminated.c_str());
    result.SetString(holder);
}

}  // namespace khost
