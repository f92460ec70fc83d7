#include "control/fileio/native_file_catalogue.h"

#include <string>

#include "platform/storage/element_name.h"

namespace vlk {

namespace {

// Every own name is ASCII, so its UTF-16 form is its bytes widened.
std::u16string WidenAscii(std::string_view name) {
    return std::u16string(name.begin(), name.end());
}

// The own element of that name; null for a name that is not an own name.
const NativeElement* FindOwnElement(std::u16string_view name) {
    const std::u16string key = plat::ElementNameKey(name);
    for (const NativeElement& element : kOwnElements) {
        if (plat::ElementNameKey(WidenAscii(element.name)) == key) return &element;
    }
    return nullptr;
}

}  // namespace

bool IsCarriedOver(std::u16string_view name) {
    if (!name.empty() && name.front() == kSystemNamePrefix) return false;
    const NativeElement* own = FindOwnElement(name);
    return own == nullptr || own->carryOver != CarryOver::kNever;
}

bool IsUnreadOwnName(std::u16string_view name) {
    const NativeElement* own = FindOwnElement(name);
    return own != nullptr && own->carryOver == CarryOver::kUntilRead;
}

}  // namespace vlk
