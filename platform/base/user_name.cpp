#include "platform/base/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/util/utf16_string.h"

namespace plat {

namespace {

// Enough for any account record the name service hands back; a larger one gives no name.
constexpr size_t kAccountRecordBytes = 4096;
// UTF-8 bytes read of a name: four a unit at most.
constexpr size_t kMaxNameBytes = kMaxUserNameUnits * 4;

std::u16string Bounded(const char* name) {
    if (name == nullptr) return {};
    const std::string_view bytes(name, strnlen(name, kMaxNameBytes));
    const std::u16string text = Utf8ToUtf16(bytes);
    std::array<char16_t, kMaxUserNameUnits + 1> cut{};
    const size_t n = Utf16CopyBounded(cut.data(), cut.size(), text);
    return std::u16string(cut.data(), n);
}

}  // namespace

std::u16string CurrentUserName() {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, kAccountRecordBytes> record{};
    if (getpwuid_r(getuid(), &entry, record.data(), record.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0') {
        return Bounded(found->pw_name);
    }
    return Bounded(std::getenv("USER"));
}

}  // namespace plat
