#pragma once
// One registry value: a string, a 32-bit number or bytes.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// The Win32 type numbers of the three kinds kept.
enum class RegistryValueType : uint32_t { String = 1, Binary = 3, Dword = 4 };

struct RegistryValue {
    std::variant<std::u16string, std::vector<uint8_t>, uint32_t> data;

    static RegistryValue String(std::u16string text) { return {std::move(text)}; }
    static RegistryValue Binary(std::vector<uint8_t> bytes) { return {std::move(bytes)}; }
    static RegistryValue Dword(uint32_t number) { return {number}; }

    RegistryValueType Type() const {
        constexpr RegistryValueType kTypes[] = {RegistryValueType::String, RegistryValueType::Binary,
                                                RegistryValueType::Dword};
        return kTypes[data.index()];
    }
    // Null when the value is of another type.
    const std::u16string* AsString() const { return std::get_if<std::u16string>(&data); }
    const std::vector<uint8_t>* AsBinary() const { return std::get_if<std::vector<uint8_t>>(&data); }
    const uint32_t* AsDword() const { return std::get_if<uint32_t>(&data); }

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

}  // namespace plat
