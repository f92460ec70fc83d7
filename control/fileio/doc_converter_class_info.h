#pragma once
// The conversion library's class information and the format information that format detection
// reads, converted both ways.

#include "control/fileio/format_detection.h"
#include "platform/convlib/class_information.h"

namespace vlk {

FormatInformation ToFormatInformation(const plat::ClassInformation& info);
plat::ClassInformation ToClassInformation(const FormatInformation& info, std::u16string_view converterName);

}  // namespace vlk
