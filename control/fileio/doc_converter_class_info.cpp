#include "control/fileio/doc_converter_class_info.h"

namespace vlk {

FormatInformation ToFormatInformation(const plat::ClassInformation& info) {
    FormatInformation format;
    format.conversionBits = info.conversionBits;
    format.className = info.className;
    format.version = info.version;
    format.flags = info.flags;
    format.elementVersions[0] = info.elementVersions[0];
    format.elementVersions[1] = info.elementVersions[1];
    return format;
}

plat::ClassInformation ToClassInformation(const FormatInformation& info, std::u16string_view converterName) {
    plat::ClassInformation cls;
    cls.className = info.className;
    cls.version = info.version;
    cls.flags = info.flags;
    cls.conversionBits = info.conversionBits;
    cls.elementVersions[0] = info.elementVersions[0];
    cls.elementVersions[1] = info.elementVersions[1];
    cls.converterName = converterName;
    return cls;
}

}  // namespace vlk
