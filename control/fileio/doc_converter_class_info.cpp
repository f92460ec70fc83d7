/*
 * Maps format facts between the library's class information and the form used for detection,
 * sending both directions through one template so that they copy the same fields.
 */
#include "control/fileio/doc_converter_class_info.h"

namespace vlk {

namespace {

// The fields that both forms carry, copied either way.
template <class From, class To>
void CopySharedClassFields(const From& from, To& to) {
    to.className = from.className;
    to.version = from.version;
    to.flags = from.flags;
    to.conversionBits = from.conversionBits;
    to.elementVersions[0] = from.elementVersions[0];
    to.elementVersions[1] = from.elementVersions[1];
}

}  // namespace

FormatInformation ToFormatInformation(const plat::ClassInformation& info) {
    FormatInformation format;
    CopySharedClassFields(info, format);
    return format;
}

// The shared copy leaves the converter name out, so the caller supplies it beside the format
// fields.
plat::ClassInformation ToClassInformation(const FormatInformation& info, std::u16string_view converterName) {
    plat::ClassInformation cls;
    CopySharedClassFields(info, cls);
    cls.converterName = converterName;
    return cls;
}

}  // namespace vlk
