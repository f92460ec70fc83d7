#include "platform/storage/element_name.h"

#include <glib.h>

namespace plat {

bool IsValidElementName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxElementNameLength) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (unit == u'\0' || unit == u'/' || unit == u'\\' || unit == u':' || unit == u'!') return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::u16string ElementNameKey(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& unit : key) {
        // Surrogates stay as they are; every other unit takes its simple upper case when that
        // stays in the same plane.
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const gunichar upper = g_unichar_toupper(unit);
        if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
    }
    return key;
}

}  // namespace plat
