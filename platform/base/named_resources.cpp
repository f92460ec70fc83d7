#include "platform/base/named_resources.h"

#include <array>

namespace plat {

namespace {

struct NamedResource {
    std::string_view name;
    std::span<const uint8_t> bytes;
};

// "P.1参照" in code page 932, its end, then the 1-based position of the number character.
constexpr uint8_t kPageReferForm[] = {'P', '.', '1', 0x8E, 0x51, 0x8F, 0xC6, 0x00, 3};
// A length byte, one more byte, then that many bytes of code page 932: "標準".
constexpr uint8_t kDefaultCharForm[] = {4, 0, 0x95, 0x57, 0x8F, 0x80};

constexpr std::array kResources{
    NamedResource{"PAGEREFFORM", kPageReferForm},
    NamedResource{"CF_DEF_CHARFORM", kDefaultCharForm},
};

}  // namespace

std::span<const uint8_t> FindRcData(std::string_view name) {
    for (const NamedResource& resource : kResources) {
        if (resource.name == name) return resource.bytes;
    }
    return {};
}

}  // namespace plat
