/*
 * Turns the registry's decoration font and attribute values into one character format and stamps
 * its record on the units of a text. Loading leaves raw slot ids; completing resolves them against
 * each other and takes two values from the page layout. Only then are the one-font and bracket
 * flags ready that inserting and reformatting read. Both of these classify a unit by its character
 * flags and build its record from the slot of that class, in steps of at most 512 units.
 */
#include "control/styles/decoration_char_format.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "control/styles/decoration_registry.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/font_table.h"
#include "control/styles/profile_values.h"
#include "control/styles/special_font_names.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_store.h"
#include "platform/text/char_flags.h"

namespace vlk {

namespace {

constexpr int32_t kReformatChunk = 512;
constexpr size_t kJapaneseSlot = 0;
constexpr size_t kKanaSlot = 1;
constexpr size_t kRomanSlot = 2;
constexpr size_t kNumericSlot = 3;

bool IsBracket(char16_t unit) {
    return unit == u'(' || unit == u')' || unit == u'<' || unit == u'>' || unit == u'[' || unit == u']' ||
           unit == u'{' || unit == u'}';
}

// The id a decoration font value names: a special name its id, another name the font found or
// added in the table; none when the value is absent or the font cannot be had.
std::optional<int16_t> DecorationFontId(CFontTable& fonts, std::u16string_view name) {
    const std::optional<std::u16string> value = ReadUserString(kPageDecorationKey, name);
    if (!value) return std::nullopt;
    if (const std::optional<int16_t> special = SpecialFontId(*value)) return special;
    int16_t id = kNoFontId;
    if (value->empty() || fonts.FindOrAddByName(id, *value) == 0) return std::nullopt;
    return id;
}

// The record a unit of the class gets. A font id that still names another slot is no font.
CTextAttrRecord FormattedRecord(const CDecoCharFormat& format, int32_t charClass) {
    // When a font is missing, loading leaves -1 in all four slots; completing finds them equal and
    // sets OneFont, so each unit gets a blank record here and the loaded attributes are dropped
    // too.
    if (format.OneFont != 0 && format.FontIds[kJapaneseSlot] == kNoFontId) return CTextAttrRecord::Blank();
    CTextAttrRecord record = format.Attrs;
    const int16_t id = format.FontIds[static_cast<size_t>(charClass)];
    record.Font = id >= 0 ? static_cast<uint16_t>(id) : 0xFFFF;
    record.Flags |= CTextAttrRecord::kNotBlank;
    return record;
}

}  // namespace

int32_t CharClassOf(char16_t unit, bool bracketFlag) {
    if (unit < 0x20 || unit == 0xFFFF) return 0;
    const uint8_t flags = plat::CharFlags(unit);
    if ((flags & plat::char_flag::kDigit) != 0) return 3;
    // With bracketFlag set, a bracket skips this test and falls through to the letter and kana
    // tests, ending in slot 0 if neither flag is set.
    if ((flags & plat::char_flag::kRoman) != 0 && !(bracketFlag && IsBracket(unit))) return 2;
    if ((flags & plat::char_flag::kWesternLetter) != 0) return 2;
    return (flags & plat::char_flag::kKana) != 0 ? 1 : 0;
}

void LoadDecorationCharFormat(CFontTable& fonts, CDecoCharFormat& format) {
    format.Attrs = CTextAttrRecord::Blank();
    std::fill(std::begin(format.FontIds), std::end(format.FontIds), kNoFontId);
    const std::optional<int16_t> japanese = DecorationFontId(fonts, u"JFont");
    // Each lookup depends on the one before, because a lookup can add a font to the table: without
    // a usable JFont, neither RFont nor NFont is looked up.
    const std::optional<int16_t> roman = japanese ? DecorationFontId(fonts, u"RFont") : std::nullopt;
    const std::optional<int16_t> numeric = roman ? DecorationFontId(fonts, u"NFont") : std::nullopt;
    const auto attrs = ReadUserBytes(kPageDecorationKey, u"AttrInfo", CTextAttrRecord::kSize);
    if (attrs) format.Attrs.ReadBytes(attrs->data());
    if (!numeric || !attrs) return;
    format.FontIds[kJapaneseSlot] = *japanese;
    format.FontIds[kKanaSlot] = kAsJapaneseFontId;
    format.FontIds[kRomanSlot] = *roman;
    format.FontIds[kNumericSlot] = *numeric;
}

void CompleteDecorationCharFormat(CDecoCharFormat& format, const CDocPageLayout& layout) {
    int16_t* ids = format.FontIds;
    // References to the Japanese slot are resolved before those to the roman one, because the
    // numeric slot may copy a roman slot that was itself a reference. With Japanese 5, roman as
    // Japanese and numeric as roman, the roman slot becomes 5, then the numeric one, and OneFont
    // is 1.
    ids[kKanaSlot] = ids[kJapaneseSlot];
    if (ids[kRomanSlot] == kAsJapaneseFontId) ids[kRomanSlot] = ids[kJapaneseSlot];
    if (ids[kNumericSlot] == kAsJapaneseFontId) ids[kNumericSlot] = ids[kJapaneseSlot];
    if (ids[kNumericSlot] == kAsRomanFontId) ids[kNumericSlot] = ids[kRomanSlot];
    format.OneFont = std::all_of(ids, ids + 4, [&](int16_t id) { return id == ids[0]; }) ? 1 : 0;
    format.BracketFlag = layout.DocFlag4881;
    format.CharSize = layout.Body.CharSize;
}

CDecoCharFormat MakeDecorationCharFormat(CFontTable& fonts, const CDocPageLayout& layout) {
    CDecoCharFormat format{};
    LoadDecorationCharFormat(fonts, format);
    CompleteDecorationCharFormat(format, layout);
    return format;
}

int32_t InsertDecoratedText(CTextStore& store, int32_t position, std::u16string_view text,
                            const CDecoCharFormat& format) {
    if (position < 0 || position > store.GetCount() - 1) return 0;
    std::vector<CTextAttrRecord> records(std::min(text.size(), static_cast<size_t>(kReformatChunk)));
    int32_t inserted = 0;
    for (size_t done = 0; done < text.size();) {
        const size_t n = std::min(text.size() - done, static_cast<size_t>(kReformatChunk));
        for (size_t i = 0; i < n; ++i) {
            records[i] = FormattedRecord(format, CharClassOf(text[done + i], format.BracketFlag != 0));
        }
        const auto step = static_cast<int32_t>(n);
        const int32_t stepInserted = store.InsertCharsWithAttrs(position + inserted, step, text.data() + done, records.data());
        if (stepInserted > 0) inserted += stepInserted;
        // 1200 units go in as 512, 512 and 176; if the second step inserts only 100, the loop ends
        // here and the result is 612.
        if (stepInserted != step) break;
        done += n;
    }
    return inserted;
}

bool ReformatDecorationStore(CTextStore& store, int32_t length, const CDecoCharFormat& format) {
    CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
    // The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when its
    // bounds are reversed.
    const int32_t end = std::clamp(length, 0, std::max(store.GetCount() - 1, 0));
    std::vector<CTextAttrRecord> records(static_cast<size_t>(std::min(end, kReformatChunk)));
    // Runs on across chunks instead of restarting at base. An item of 6 units at 510 moves it to
    // 516, so the second chunk is scanned from there and units 512 to 515 keep their records.
    int32_t next = 0;
    for (int32_t base = 0; base < end; base += kReformatChunk) {
        const int32_t n = std::min(kReformatChunk, end - base);
        // The existing records are read first because the whole chunk is written back, and the
        // units of items must get theirs unchanged.
        if (store.GetCharAttrs(base, n, records.data()) != n) return false;
        bool changed = false;
        while (next < base + n) {
            const item_scan::Element element = item_scan::ReadElement(cursor, next);
            if (element.kind == item_scan::ElementKind::kOrdinary) {
                const int32_t charClass = CharClassOf(cursor.UnitAt(next), format.BracketFlag != 0);
                records[static_cast<size_t>(next - base)] = FormattedRecord(format, charClass);
                changed = true;
            }
            // Moves at least one unit forward, so an element of length 0 cannot stall the loop.
            next += std::max(element.length, 1);
        }
        if (changed && store.SetCharAttrs(base, n, records.data()) != n) return false;
    }
    return true;
}

}  // namespace vlk
