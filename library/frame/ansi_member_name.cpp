#include "library/frame/ansi_member_name.h"

#include <algorithm>
#include <cstring>

#include "platform/text/code_page_932.h"

namespace klib {

bool ConvertAnsiMemberName(const char* name, AnsiMemberName& out) {
    out.units.fill(0);
    if (!name) return false;
    // Every unit takes one or two bytes, so a name that fits has at most twice as many bytes.
    constexpr size_t kMaxBytes = 2 * AnsiMemberName::kMaxUnits;
    const size_t bytes = strnlen(name, kMaxBytes + 1);
    if (bytes > kMaxBytes) return false;
    const auto wide = plat::Cp932ToUtf16(std::string_view(name, bytes));
    if (!wide || wide->size() > AnsiMemberName::kMaxUnits) return false;
    std::copy(wide->begin(), wide->end(), out.units.begin());
    return true;
}

}  // namespace klib
