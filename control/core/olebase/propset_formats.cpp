/*
 * Derives a clipboard format from a class identifier by registering the identifier's text as the
 * format name, and maps a format number back to its identifier. Each getter keeps its number in a
 * function-local static, so its first call registers the format, and the reverse lookup may be
 * that call.
 */
#include "control/core/olebase/propset_formats.h"

#include <cstdio>
#include <string>

#include "platform/com/clipboard_formats.h"

namespace vlk {

uint16_t RegisterGuidFormat(const plat::CLSID& classId) {
    // The braced text is 38 characters long, 39 bytes with the terminating zero.
    char name[40];
    std::snprintf(name, sizeof name, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", classId.data1, classId.data2,
                  classId.data3, classId.data4[0], classId.data4[1], classId.data4[2], classId.data4[3], classId.data4[4],
                  classId.data4[5], classId.data4[6], classId.data4[7]);
    const std::u16string wide(name, name + std::char_traits<char>::length(name));
    return static_cast<uint16_t>(plat::RegisterClipboardFormat(wide));
}

uint16_t GetConvertVbxFormat() {
    static const uint16_t format = RegisterGuidFormat(kConvertVbxClassId);
    return format;
}

uint16_t GetPersistPropsetFormat() {
    static const uint16_t format = RegisterGuidFormat(kPersistPropsetClassId);
    return format;
}

bool ClassIdFromPropsetFormat(uint32_t format, plat::CLSID* classId) {
    // A failed registration yields 0, so 0 must not reach the comparisons below.
    if (format == 0 || classId == nullptr) return false;
    if (format == GetPersistPropsetFormat()) {
        *classId = kPersistPropsetClassId;
        return true;
    }
    if (format == GetConvertVbxFormat()) {
        *classId = kConvertVbxClassId;
        return true;
    }
    return false;
}

}  // namespace vlk
