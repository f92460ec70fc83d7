#pragma once
// One registry value: a string, a string with environment references to expand, a 32-bit
// number or bytes.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// The Win32 type numbers of the three kinds kept.
enum class RegistryValueType : uint32_t { String = 1, ExpandString = 2, Binary = 3, Dword = 4 };

// The text of an expandable string; kept apart from plain strings, which readers that want a
// plain string must not take.
struct RegistryExpandText {
    std::u16string text;
    friend bool operator==(const RegistryExpandText&, const RegistryExpandText&) = default;
};

struct RegistryValue {
    std::variant<std::u16string, std::vector<uint8_t>, uint32_t, RegistryExpandText> data;

    static RegistryValue String(std::u16string text) { return {std::move(text)}; }
    static RegistryValue ExpandString(std::u16string text) { return {RegistryExpandText{std::move(text)}}; }
    static RegistryValue Binary(std::vector<uint8_t> bytes) { return {std::move(bytes)}; }
    static RegistryValue Dword(uint32_t number) { return {number}; }

    RegistryValueType Type() const {
        constexpr RegistryValueType kTypes[] = {RegistryValueType::String, RegistryValueType::Binary,
                                                RegistryValueType::Dword, RegistryValueType::ExpandString};
        return kTypes[data.index()];
    }
    // Null when the value is of another type.
    const std::u16string* AsString() const { return std::get_if<std::u16string>(&data); }
    const std::u16string* AsExpandString() const {
        const auto* expand = std::get_if<RegistryExpandText>(&data);
        return expand != nullptr ? &expand->text : nullptr;
    }
    const std::vector<uint8_t>* AsBinary() const { return std::get_if<std::vector<uint8_t>>(&data); }
    const uint32_t* AsDword() const { return std::get_if<uint32_t>(&data); }

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

}  // namespace plat
