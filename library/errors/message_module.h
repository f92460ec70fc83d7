#pragma once
// What a message object reads from its message library: typed resources by integer type and
// name, and string resources (code page 932). The library files' own reader provides it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace klib {

inline constexpr uint16_t kMessageDataType = 10;  // the type of the tables' resources

class IMessageModule {
public:
    virtual ~IMessageModule() = default;
    // The resource's bytes; none when the library has no such resource.
    virtual std::optional<std::vector<uint8_t>> FindResource(uint16_t type, uint16_t name) const = 0;
    // String `id`, at most bufferBytes - 1 bytes of it; none when there is no such string.
    virtual std::optional<std::string> LoadString(uint16_t id, size_t bufferBytes) const = 0;
};

}  // namespace klib
