/*
 * Stores settings records by kind and translates between stream font numbers and document font
 * identifiers. An installed numbering answers both translations; without one, a font's index in
 * the stream table is its number, so entries must keep their places once numbers have been handed
 * out.
 */
#include "control/records/doc_serializer.h"

#include <algorithm>
#include <limits>

#include "platform/text/code_page_932.h"

namespace vlk {

std::span<const uint8_t> CDocSerializer::GetRecord(SettingsRecordKind kind) const {
    const auto& slot = records_[static_cast<size_t>(kind)];
    if (!slot) return {};
    // A present empty record still has a non-null start.
    static constexpr uint8_t kEmpty[1] = {};
    // HasRecord tests the pointer, and an empty vector's own data pointer may be null, which would
    // make the record look absent.
    return slot->empty() ? std::span<const uint8_t>(kEmpty, 0) : std::span<const uint8_t>(*slot);
}

void CDocSerializer::SetRecord(SettingsRecordKind kind, std::span<const uint8_t> bytes) {
    records_[static_cast<size_t>(kind)].emplace(bytes.begin(), bytes.end());
}

void CDocSerializer::SetBaseSizes(const std::array<int16_t, 3>& sizes) {
    baseSizes_ = sizes;
    hasBaseSizes_ = true;
}

std::optional<int16_t> CDocSerializer::FontIdOfNumber(uint16_t number) const {
    if (fontNumbering_ != nullptr) return fontNumbering_->FontIdOfNumber(number);
    if (number >= streamFonts_.size()) return std::nullopt;
    return streamFonts_[number];
}

std::optional<uint16_t> CDocSerializer::NumberOfFontId(int16_t fontId) {
    if (fontNumbering_ != nullptr) return fontNumbering_->NumberOfFontId(fontId);
    if (fontId < 0) return std::nullopt;
    const auto found = std::find(streamFonts_.begin(), streamFonts_.end(), fontId);
    // With fonts 5 and 9 in the table, 9 gives number 1, and a new font 12 is appended as number
    // 2.
    if (found != streamFonts_.end()) return static_cast<uint16_t>(found - streamFonts_.begin());
    // A table of 65536 entries has used numbers 0 to 65535, so another font would have no 16-bit
    // number.
    if (streamFonts_.size() > std::numeric_limits<uint16_t>::max()) return std::nullopt;
    streamFonts_.push_back(fontId);
    return static_cast<uint16_t>(streamFonts_.size() - 1);
}

void CDocSerializer::SetDefaultFonts(std::optional<int16_t> first, std::optional<int16_t> second) {
    defaultFont1_ = first;
    defaultFont2_ = second;
}

std::string ConvertUnitToCp932(char16_t unit) {
    const std::optional<std::string> bytes = plat::Utf16ToCp932(std::u16string_view(&unit, 1));
    return bytes.value_or(std::string());
}

}  // namespace vlk
