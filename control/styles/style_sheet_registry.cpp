/*
 * Fills a new document's layout and font ids from registry values below the user's profile path.
 * Values are read as raw bytes of an exact size or as strings, checked, and written to the
 * caller's objects only once they have passed. Stop groups go through ReadStopGroup, which
 * converts the stored floats to integer lengths and gives either a complete group or none. Font
 * names become ids through the caller's font table, which may gain fonts on the way. The three
 * loading functions share no state and do not depend on each other's results.
 */
#include "control/styles/style_sheet_registry.h"

#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "control/styles/font_table.h"
#include "control/styles/profile_values.h"
#include "control/styles/special_font_names.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr std::u16string_view kDocumentKey = u"System\\Document";
constexpr std::u16string_view kTabKey = u"System\\Document\\Tab";
constexpr std::u16string_view kIndentKey = u"System\\Document\\Indent";

constexpr std::u16string_view kBodyJapaneseFont = u"ＭＳ 明朝";
constexpr std::u16string_view kBodyRomanFont = u"Times New Roman";
constexpr std::u16string_view kFontPrefixes[] = {u"Doc", u"Fnote", u"Pnum"};

constexpr int16_t kNoFont = kNoFontId;
constexpr int16_t kAsJapanese = kAsJapaneseFontId;
constexpr int16_t kAsRoman = kAsRomanFontId;
constexpr size_t kStopCount = 32;

[[nodiscard]] std::optional<plat::RegistryValue> ReadProfileValue(std::u16string_view key, std::u16string_view name) {
    return ReadUserValue(ProfilePath(key), name);
}

[[nodiscard]] std::optional<std::u16string> ReadProfileString(std::u16string_view key, std::u16string_view name) {
    return ReadUserString(ProfilePath(key), name);
}

[[nodiscard]] std::optional<std::vector<uint8_t>> ReadProfileBytes(std::u16string_view key, std::u16string_view name,
                                                                   size_t size) {
    return ReadUserBytes(ProfilePath(key), name, size);
}

// A stored float as a length: scaled by 100 when the unit is set, truncated toward zero; none
// for a value that no 32-bit length holds.
[[nodiscard]] std::optional<int32_t> StopLength(const uint8_t* bytes, uint8_t unit) {
    // The product is formed in double, so the scaling adds no float rounding. With the unit set,
    // 2.5 becomes 250; with unit 0 it is truncated to 2.
    const double value = std::bit_cast<float>(plat::LoadLittle<uint32_t>(bytes)) * (unit != 0 ? 100.0 : 1.0);
    // The bounds are those of the truncated result: -2147483648.5 still passes, because it
    // truncates to the smallest int32_t. The test must precede the cast, which is undefined for a
    // value out of range, an infinity or a NaN.
    if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0) return std::nullopt;
    return static_cast<int32_t>(std::trunc(value));
}

// One group of stops (unit, count, width, 32 positions), when all four values read well.
struct StopGroup {
    uint8_t unit = 0;
    uint8_t count = 0;
    int32_t width = 0;
    int32_t positions[kStopCount] = {};
};

// The byte sizes are exact: 2, 2, 4 and 128 bytes. A caller gets a whole group or none, so it
// never mixes stored and built-in stops.
[[nodiscard]] std::optional<StopGroup> ReadStopGroup(std::u16string_view key) {
    const auto unit = ReadProfileBytes(key, u"Unit", 2);
    const auto count = ReadProfileBytes(key, u"Pcount", 2);
    const auto width = ReadProfileBytes(key, u"Width", 4);
    const auto positions = ReadProfileBytes(key, u"Position", 4 * kStopCount);
    if (!unit || !count || !width || !positions) return std::nullopt;
    StopGroup group;
    group.unit = (*unit)[0];
    // Just the low byte of the stored count is used, and it is capped at the array size: a stored
    // 40 gives 32 stops.
    group.count = static_cast<uint8_t>(std::min<size_t>((*count)[0], kStopCount));
    const std::optional<int32_t> stopWidth = StopLength(width->data(), group.unit);
    if (!stopWidth) return std::nullopt;
    group.width = *stopWidth;
    // Every position is converted, also those past count, so one unusable float in an unused place
    // rejects the group as well.
    for (size_t i = 0; i < kStopCount; ++i) {
        const std::optional<int32_t> position = StopLength(positions->data() + 4 * i, group.unit);
        if (!position) return std::nullopt;
        group.positions[i] = *position;
    }
    return group;
}

// Turns the table's zero result into kNoFont, so that callers have a single value to test for
// failure.
int16_t FindOrAddFont(CFontTable& fonts, std::u16string_view name) {
    int16_t id = kNoFont;
    return fonts.FindOrAddByName(id, name) != 0 ? id : kNoFont;
}

}  // namespace

bool ReadDocPageLayoutDefaults(CDocPageLayout& layout) {
    const auto image = ReadProfileBytes(kDocumentKey, u"Style", CDocPageLayout::kSize);
    return image && layout.ReadFrom(*image);
}

// The built-in font names apply to the body kind alone; for other kinds an absent name leaves
// kNoFont. An empty name or kStandardFontName also gives kNoFont, even for the body.
void LoadDefaultFonts(CFontTable& fonts, int32_t kind, std::span<int16_t, 4> fontIds) {
    const bool body = kind == kBodyFonts;
    const std::u16string prefix(kFontPrefixes[kind >= kBodyFonts && kind <= kPageNumberFonts ? kind : kBodyFonts]);

    std::optional<std::u16string> japanese = ReadProfileString(kDocumentKey, prefix + u"JFont");
    if (!japanese && body) japanese = std::u16string(kBodyJapaneseFont);
    int16_t japaneseId = kNoFont;
    if (japanese && !japanese->empty() && *japanese != kStandardFontName) {
        japaneseId = FindOrAddFont(fonts, *japanese);
        // A named font that the table cannot supply is replaced by the table's default Japanese
        // font, and by kNoFont when there is none either.
        if (japaneseId == kNoFont && fonts.GetDefaultJapaneseFont(japaneseId) == 0) japaneseId = kNoFont;
    }

    std::optional<std::u16string> roman = ReadProfileString(kDocumentKey, prefix + u"RFont");
    if (!roman && body) roman = std::u16string(kBodyRomanFont);
    int16_t romanId = kNoFont;
    if (roman && !roman->empty() && *roman != kStandardFontName) {
        romanId = *roman == kJapaneseFontName ? kAsJapanese : FindOrAddFont(fonts, *roman);
        // A roman font that cannot be found or added follows the Japanese font instead of staying
        // unset.
        if (romanId == kNoFont) romanId = kAsJapanese;
    }

    int16_t numericId = body ? kAsRoman : kNoFont;
    // The numeric font is chosen from three special names and is not looked up in the font table.
    // Any other stored name leaves the value set above.
    if (const std::optional<std::u16string> numeric = ReadProfileString(kDocumentKey, prefix + u"NFont")) {
        if (*numeric == kStandardFontName) numericId = kNoFont;
        if (*numeric == kJapaneseFontName) numericId = kAsJapanese;
        if (*numeric == kRomanFontName) numericId = kAsRoman;
    }

    fontIds[0] = japaneseId;
    fontIds[1] = kAsJapanese;
    fontIds[2] = romanId;
    fontIds[3] = numericId;
}

void LoadTabDefaults(CDocPageLayout& layout) {
    // The one stored unit sets both the position mode and the width unit, so the positions and the
    // width of a group share a scale.
    if (const std::optional<StopGroup> indent = ReadStopGroup(kIndentKey)) {
        layout.Stop2PosMode = indent->unit;
        layout.Stop2Unit = indent->unit;
        layout.Stop2Count = indent->count;
        layout.Stop2Width = indent->width;
        std::copy(std::begin(indent->positions), std::end(indent->positions), layout.Stop2Positions);
    }
    if (const std::optional<StopGroup> tab = ReadStopGroup(kTabKey)) {
        layout.Body.TabPosMode = tab->unit;
        layout.Body.TabUnit = tab->unit;
        layout.Body.TabCount = tab->count;
        layout.Body.TabWidth = tab->width;
        std::copy(std::begin(tab->positions), std::end(tab->positions), layout.Body.TabPositions);
    }
    const std::optional<plat::RegistryValue> column = ReadProfileValue(kDocumentKey, u"IndentColumn");
    std::optional<uint32_t> columnValue;
    // The column is accepted as a DWORD or as exactly four little-endian bytes; a value of another
    // type or size leaves the layout's area fields alone.
    if (column && column->AsDword() != nullptr) columnValue = *column->AsDword();
    if (column && column->AsBinary() != nullptr && column->AsBinary()->size() == 4) {
        columnValue = plat::LoadLittle<uint32_t>(column->AsBinary()->data());
    }
    if (columnValue) {
        layout.Body.AreaFlag24 = 0;
        layout.Body.AreaValues28[0] = static_cast<int32_t>(*columnValue);
        layout.Body.AreaValues28[1] = 0;
        layout.Body.AreaValues28[2] = static_cast<int32_t>(*columnValue);
        layout.Body.AreaValues28[3] = 0;
    }
}

}  // namespace vlk
