#include "control/fileio/native_file_catalogue.h"

#include <string>

#include "platform/storage/element_name.h"

namespace vlk {

namespace {

// Every own name is ASCII, so its UTF-16 form is its bytes widened.
std::u16string WidenAscii(std::string_view name) {
    return std::u16string(name.begin(), name.end());
}

}  // namespace

bool IsCarriedOver(std::u16string_view name) {
    if (!name.empty() && name.front() == kSystemNamePrefix) return false;
    const std::u16string key = plat::ElementNameKey(name);
    for (const NativeElement& element : kOwnElements) {
        if (element.carryOver == CarryOver::kNever && plat::ElementNameKey(WidenAscii(element.name)) == key) {
            return false;
        }
    }
    return true;
}

}  // namespace vlk
