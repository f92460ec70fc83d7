#pragma once
// The serializer context of a document body in the record streams, as far as its settings
// records go: the compact page-setting, header and footer records it has read (or is to write),
// the stream's layout code and base sizes, the stream's font numbering, and the conversion of
// one text unit to code page 932 for the header and footer texts. The stream readers fill it
// before the settings converters read it; the converters fill it before the writers write it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vlk {

// The settings records of a stream, one slot each.
enum class SettingsRecordKind : int32_t {
    kPageFormat,     // paper and margins, 16 bytes
    kLine,           // characters and lines, font, 48 bytes
    kValue,          // print values, 10 bytes
    kAreaSettings,   // page-number area, 20 bytes
    kSplit,          // footnote and sheet, 12 bytes
    kGap,            // gap between the two pages of a sheet, 4 bytes
    kHeader,         // header record, 20 bytes
    kHeaderTexts,    // the header's four texts, 4 x 51 bytes
    kFooter,         // footer record, 20 bytes
    kFooterTexts,    // the footer's four texts
    kAreaFonts,      // nine area font records, 9 x 24 bytes (stream layouts 4 and 9)
    kHeadForbidden,  // characters that may not begin a line, 61 bytes
    kTailForbidden,  // characters that may not end a line, 61 bytes
    kBaseSizes,      // three base sizes, 6 bytes
    kTabColumns,     // 32 tab columns, count and interval, 34 bytes
    kTabStops,       // 12 tab stops and their count, 13 bytes
    kStyleFlags,     // built-in text-style flags, 26 bytes
    kCount,
};

// How a pass numbers the fonts of its records. The record streams install their stored-font map
// here, so that the settings records and the stored text share one numbering.
class IStreamFontNumbering {
public:
    virtual ~IStreamFontNumbering() = default;
    // The document font identifier of a stream font number; nullopt for an unknown number.
    virtual std::optional<int16_t> FontIdOfNumber(uint16_t number) = 0;
    // The stream number of a document font identifier, numbered on first use; nullopt when the
    // font cannot be numbered.
    virtual std::optional<uint16_t> NumberOfFontId(int16_t fontId) = 0;
};

class CDocSerializer {
public:
    // Stream layouts.
    static constexpr int32_t kLayout3 = 3;
    static constexpr int32_t kLayout4 = 4;
    static constexpr int32_t kLayout8 = 8;
    static constexpr int32_t kLayout9 = 9;

    // The record read or handed in for the kind; empty when there is none.
    std::span<const uint8_t> GetRecord(SettingsRecordKind kind) const;
    bool HasRecord(SettingsRecordKind kind) const { return GetRecord(kind).data() != nullptr; }
    // Copies the record in and marks it present (an empty record is present and empty).
    // Growing the slot may throw std::bad_alloc.
    void SetRecord(SettingsRecordKind kind, std::span<const uint8_t> bytes);

    int32_t StreamLayout() const { return streamLayout_; }
    void SetStreamLayout(int32_t layout) { streamLayout_ = layout; }
    // Whether the stream layout asks for size codes in the font record (layouts 3 and 8).
    bool CodedSizes() const { return streamLayout_ == kLayout3 || streamLayout_ == kLayout8; }

    // The base-sizes record of the stream (normal, small, large; 1/40 mm) when one was read.
    bool HasBaseSizes() const { return hasBaseSizes_; }
    std::array<int16_t, 3> BaseSizes() const { return baseSizes_; }
    void SetBaseSizes(const std::array<int16_t, 3>& sizes);

    // The numbering of FontIdOfNumber and NumberOfFontId (not owned; null: the stream's own
    // font table below).
    void SetFontNumbering(IStreamFontNumbering* numbering) { fontNumbering_ = numbering; }

    // The stream's font table: font number n stands for the document font identifier fonts[n].
    void SetStreamFonts(std::vector<int16_t> fontIds) { streamFonts_ = std::move(fontIds); }
    const std::vector<int16_t>& StreamFonts() const { return streamFonts_; }
    // The document font identifier of a stream font number; nullopt for an unknown number.
    std::optional<int16_t> FontIdOfNumber(uint16_t number) const;
    // The stream number of a document font identifier, added to the stream's table when it is
    // not there yet; nullopt for a negative identifier (a slot reference, not a font) or a full
    // table. Growing the table may throw std::bad_alloc.
    std::optional<uint16_t> NumberOfFontId(int16_t fontId);

    // The document font table's two default fonts (the first: Japanese; the second: roman),
    // as the stream reader and writer found them; nullopt when there is none.
    std::optional<int16_t> DefaultFont1() const { return defaultFont1_; }
    std::optional<int16_t> DefaultFont2() const { return defaultFont2_; }
    void SetDefaultFonts(std::optional<int16_t> first, std::optional<int16_t> second);

private:
    std::array<std::optional<std::vector<uint8_t>>, static_cast<size_t>(SettingsRecordKind::kCount)> records_;
    int32_t streamLayout_ = kLayout9;
    bool hasBaseSizes_ = false;
    std::array<int16_t, 3> baseSizes_{};
    std::vector<int16_t> streamFonts_;
    IStreamFontNumbering* fontNumbering_ = nullptr;
    std::optional<int16_t> defaultFont1_;
    std::optional<int16_t> defaultFont2_;
};

// The code-page 932 bytes of one UTF-16 unit of a header or footer text (at most two); empty
// when the unit has none (a surrogate half, a character outside the code page).
std::string ConvertUnitToCp932(char16_t unit);

}  // namespace vlk
