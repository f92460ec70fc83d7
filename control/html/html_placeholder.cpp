#include "control/html/html_placeholder.h"

#include "control/textstore/text_field_access.h"
#include "platform/util/word_packing.h"

namespace vlk {

int32_t InsertPlaceholderItem(CTextStore& store, int32_t pos, const HtmlPlaceholderData& data) {
    const uint32_t values[3] = {static_cast<uint32_t>(data.kind), static_cast<uint32_t>(data.key), data.entry};
    char16_t units[kHtmlPlaceholderDataUnits];
    for (int i = 0; i < 3; ++i) {
        units[2 * i] = plat::LowHalf(values[i]);
        units[2 * i + 1] = plat::HighHalf(values[i]);
    }
    CTextFieldAccess fields(&store, nullptr);
    return fields.InsertFieldItem(pos, kHtmlPlaceholderKind, kHtmlPlaceholderFlags, 0, units,
                                  kHtmlPlaceholderDataUnits, nullptr);
}

}  // namespace vlk
