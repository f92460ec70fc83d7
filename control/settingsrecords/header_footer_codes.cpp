/*
 * Translates between header and footer text in a text store, where dates, page numbers and the
 * like are fields, and plain strings in which they are two-character percent codes. Reading walks
 * the store item by item, turning fields into codes or their shown text and separator fields into
 * part boundaries, after which a part can be converted to code page 932 bytes. Building runs the
 * other way: it empties the store and inserts pieces from the last to the first at position 0,
 * giving new code fields a width by the caller's rule. One table of code letters serves both
 * directions.
 */
#include "control/settingsrecords/header_footer_codes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <optional>

#include "control/convert/area_field_rebind.h"
#include "control/convert/decoration_separators.h"
#include "control/fieldhandlers/value_field_data.h"
#include "control/fields/page_number_field.h"
#include "control/records/doc_serializer.h"
#include "control/settingsrecords/header_footer_parts.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/text/code_page_932.h"

namespace vlk::settings_records {
namespace {

constexpr char16_t kFullWidthPercent = u'\uFF05';
constexpr char16_t kTab = u'\t';
constexpr size_t kMaxItemNameUnits = 5;

bool IsLineEnd(char16_t unit) { return unit == u'\n' || unit == u'\r' || unit == u'\f'; }

// The field kinds by code letter (upper-case ASCII).
struct CodeLetter {
    char16_t letter;
    uint16_t kind;
    std::u16string_view item;  // the document-information item, for kind 54
};
constexpr std::array<CodeLetter, 5> kCodeLetters = {{
    {u'D', kDateFieldKind, {}},
    {u'T', kTimeFieldKind, {}},
    {u'P', kPageNumberFieldKind, {}},
    {u'F', kDocInfoFieldKind, kFileNameItem},
    {u'M', kDocInfoFieldKind, kTitleItem},
}};

// The letter of a code unit: ASCII or full-width, either case; 0 for no code letter.
std::optional<CodeLetter> CodeOfLetter(char16_t unit) {
    if (unit >= u'\uFF21' && unit <= u'\uFF3A') unit = static_cast<char16_t>(unit - 0xFF21 + u'A');
    // Folded straight to upper-case ASCII: U+FF50 less U+FF41 is 15, which added to 'A' gives 'P'.
    if (unit >= u'\uFF41' && unit <= u'\uFF5A') unit = static_cast<char16_t>(unit - 0xFF41 + u'A');
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    for (const CodeLetter& code : kCodeLetters) {
        if (code.letter == unit) return code;
    }
    return std::nullopt;
}

std::u16string CodeText(char16_t letter) {
    return {kFullWidthPercent, static_cast<char16_t>(letter - u'A' + 0xFF21)};
}

// The code of the field at pos; empty for a field that has none.
std::u16string CodeOfField(CTextFieldAccess& access, int32_t pos, uint16_t kind) {
    for (const CodeLetter& code : kCodeLetters) {
        if (code.kind != kind) continue;
        // The other kinds have one letter each, so the kind decides; F and M share a kind and are
        // told apart by the item name the field carries.
        if (kind != kDocInfoFieldKind) return CodeText(code.letter);
        std::array<char16_t, kMaxItemNameUnits + 2> name{};
        const int32_t length = access.GetParamText(pos, value_field::kNameKey, name.data(),
                                                   static_cast<int32_t>(name.size()), nullptr);
        // The length is checked before the view is built, so the view cannot reach past the seven
        // units of name.
        if (length > 0 && static_cast<size_t>(length) <= kMaxItemNameUnits &&
            std::u16string_view(name.data(), static_cast<size_t>(length)) == code.item) {
            return CodeText(code.letter);
        }
    }
    return {};
}

// The texts a field shows: those of its visible parameters, nested fields' shown texts included.
std::u16string ShownText(CTextFieldAccess& access, int32_t pos, int32_t end) {
    std::u16string shown;
    for (int32_t param = access.AfterFieldHeader(pos); param > pos && param < end && access.IsParamItemAt(param);) {
        uint16_t flags = 0;
        const int32_t next = access.NextParam(param);
        if (access.GetParamFlags(param, flags) > 0 && (flags & CTextFieldAccess::kVisibleParam) != 0) {
            const int32_t key = access.GetParamKey(param);
            const int32_t length = access.GetParamTextLength(pos, key);
            if (length > 0) {
                // One unit more than the text is offered to the call; the min below keeps that
                // extra unit out of the result.
                std::u16string text(static_cast<size_t>(length) + 1, u'\0');
                const int32_t copied = access.GetParamText(pos, key, text.data(), length + 1, nullptr);
                if (copied > 0) shown.append(text.data(), static_cast<size_t>(std::min(copied, length)));
            }
        }
        // A next position that does not advance ends the walk, which would otherwise stay on the
        // same parameter.
        if (next <= param) break;
        param = next;
    }
    return shown;
}

}  // namespace

bool SplitHeaderFooterText(CTextStore& store, std::vector<std::u16string>& parts) {
    parts.clear();
    // The store's last unit is not part of the text; BuildHeaderFooterText likewise leaves it in
    // place when it empties the store.
    const int32_t length = store.GetCount() - 1;
    try {
        // A true result thus comes with at least one part, empty for an empty store.
        parts.emplace_back();
        if (length <= 0) return true;
        std::vector<char16_t> units(static_cast<size_t>(length));
        if (store.GetChars(0, length, units.data()) != length) return false;
        CStoreUnitCursor cursor(store, CStoreUnitCursor::Direction::kForward);
        CTextFieldAccess access(&store, nullptr);
        bool afterSeparator = false;
        for (int32_t position = 0; position < length;) {
            const item_scan::Element element = item_scan::ReadElement(cursor, position);
            // Damage ends the walk but not the call: what was gathered before it is returned as
            // the text.
            if (element.kind == item_scan::ElementKind::kDamaged) break;
            if (element.kind == item_scan::ElementKind::kOrdinary) {
                const char16_t unit = units[static_cast<size_t>(position)];
                if (IsLineEnd(unit)) break;
                parts.back() += unit;
                afterSeparator = false;
                ++position;
                continue;
            }
            // At least one unit, so that the loop advances past an item of length zero.
            int32_t step = std::max(element.length, 1);
            if (element.kind == item_scan::ElementKind::kField) {
                const int32_t behind = access.SkipFieldAndParams(position);
                if (behind <= position) break;
                const int32_t code = behind - position;
                step = code;
                const uint16_t kind = access.GetFieldKind(position);
                if (kind == kSeparatorFieldKind) {
                    // With a, separator, separator, b the second separator adds nothing and the
                    // parts are a and b. Once three parts exist no new one starts, so a fourth
                    // text is appended to the third.
                    if (!afterSeparator && parts.size() < static_cast<size_t>(kDecorationPartCount)) {
                        parts.emplace_back();
                    }
                    afterSeparator = true;
                    position += step;
                    continue;
                }
                std::u16string text = CodeOfField(access, position, kind);
                // A shown text can contain line ends; PartToCp932 cuts the part there.
                parts.back() += text.empty() ? ShownText(access, position, position + code) : text;
                afterSeparator = false;
            }
            position += std::min(step, length - position);
        }
        return true;
    } catch (const std::bad_alloc&) {
        parts.clear();
        return false;
    }
}

std::string PartToCp932(std::u16string_view part) {
    std::string bytes;
    for (const char16_t unit : part) {
        if (IsLineEnd(unit)) break;
        const std::string converted = ConvertUnitToCp932(unit);
        // The test precedes the append, so a two-byte character after 49 bytes is dropped whole.
        if (bytes.size() + converted.size() > kMaxPartTextBytes) break;
        bytes += converted;
    }
    return bytes;
}

int32_t CodeFieldWidth(int32_t characters, const FieldWidthRule& rule) {
    if (rule.unit <= 0) return 0;
    // The integer halving comes first: size 105 and spacing 3 give a pitch of 55, and 8 characters
    // with unit 20 then a width of 440.
    const int64_t pitch = rule.charSize > 0 ? int64_t{rule.charSize} / 2 + rule.spacing : 102;
    // The result goes into a 16-bit field width, hence the upper bound; a negative pitch from
    // tight spacing ends as 0.
    return Clamp32(int64_t{characters} * pitch * 20 / rule.unit, 0, 0xFFFF);
}

namespace {

// The field of a code at pos; false when it could not be inserted.
[[nodiscard]] bool InsertCodeField(CTextFieldAccess& access, int32_t pos, const CodeLetter& code,
                                   const HeaderFooterItemTexts& items, const FieldWidthRule& widths) {
    // Data, result text and attributes are prepared by kind; the field then goes in with the
    // result as its visible parameter, and the name and code parameters follow without the visible
    // flag, so ShownText passes over them.
    std::vector<char16_t> data;
    std::u16string result;
    uint32_t attributes = 0;
    int32_t characters = 1;
    if (code.kind == kDateFieldKind || code.kind == kTimeFieldKind) {
        const bool date = code.kind == kDateFieldKind;
        data = date ? value_field::EncodeDate(CDateFieldSettings{}, DateValue{})
                    : value_field::EncodeTime(CTimeFieldSettings{}, TimeValue{});
        result = date ? value_field::DateText(CDateFieldSettings{}, DateValue{})
                      : value_field::TimeText(CTimeFieldSettings{}, TimeValue{});
        attributes = value_field::ClockAttributes(kInputWayNow, false);
        characters = date ? 8 : 5;
    } else if (code.kind == kDocInfoFieldKind) {
        data = value_field::EncodeDocInfo(0);
        result = code.item == kFileNameItem ? items.fileName : items.title;
        attributes = value_field::kDocInfoComputedAttributes;
        // Counted in code page 932 bytes, so a full-width character takes two widths and a
        // half-width one takes one; an item text that cannot be converted counts as 0.
        characters = static_cast<int32_t>(plat::Utf16ToCp932(result).value_or(std::string()).size());
    } else {
        result.assign(1, CPageNumberField::kNumberMark);
        attributes = CTextFieldAccess::kShowsParamText | CTextFieldAccess::kHasParams;
    }
    const auto width = static_cast<uint16_t>(CodeFieldWidth(characters, widths));
    const uint32_t flags =
        code.kind == kPageNumberFieldKind ? attributes : value_field::AtPositionAttributes(attributes);
    if (access.InsertField(pos, code.kind, flags, width, data.data(), static_cast<int32_t>(data.size()),
                           value_field::kResultKey, CTextFieldAccess::kVisibleParam,
                           static_cast<int32_t>(result.size()), result.data(), nullptr, nullptr) <= 0) {
        return false;
    }
    if (code.kind == kPageNumberFieldKind) return true;
    // CodeOfField reads this name back to tell F from M.
    if (code.kind == kDocInfoFieldKind &&
        access.InsertParam(pos, value_field::kNameKey, 0, static_cast<int32_t>(code.item.size()), code.item.data(),
                           nullptr, nullptr) <= 0) {
        return false;
    }
    return access.InsertParam(pos, value_field::kCodeKey, 0, 0, nullptr, nullptr, nullptr) > 0;
}

}  // namespace

int32_t BuildHeaderFooterText(CTextStore& store, std::u16string_view read, const HeaderFooterItemTexts& items,
                              const FieldWidthRule& widths) {
    try {
        // Read text is one line of characters: units the store keeps as item marks or line ends
        // never go in.
        std::u16string kept;
        std::copy_if(read.begin(), read.end(), std::back_inserter(kept),
                     [](char16_t unit) { return (unit >= 0x20 || unit == kTab) && unit != CTextStore::kEndOfText; });
        const std::u16string_view text = kept;
        const int32_t old = store.GetCount() - 1;
        if (old > 0 && store.DeleteChars(0, old) != old) return kNoMemory;
        CTextFieldAccess access(&store, nullptr);
        // Built back to front, so that each piece goes in at position 0.
        size_t end = text.size();
        // Takes one tab-free run per turn, from the right. For A%P, tab, B the store gets B, then
        // the separator, then the page-number field and finally A, each in front of the last.
        while (end > 0) {
            size_t start = end;
            while (start > 0 && text[start - 1] != kTab) --start;
            // The run start .. end, its codes made into fields from the right.
            size_t plainEnd = end;
            for (size_t i = end; i-- > start;) {
                const bool percent = text[i] == u'%' || text[i] == kFullWidthPercent;
                // The letter must lie in the same run, so a percent sign right before a tab stays
                // text.
                const std::optional<CodeLetter> code =
                    i + 1 < end && percent ? CodeOfLetter(text[i + 1]) : std::nullopt;
                if (!code) continue;
                // plainEnd is where the code found before this one begins, or the run's end, so
                // this is the plain text behind the code. Codes cannot overlap, as no code letter
                // is itself a percent sign, and so i + 2 does not pass plainEnd.
                const std::u16string_view after = text.substr(i + 2, plainEnd - i - 2);
                if (!after.empty() && store.InsertChars(0, static_cast<int32_t>(after.size()), after.data()) !=
                                          static_cast<int32_t>(after.size())) {
                    return kNoMemory;
                }
                if (!InsertCodeField(access, 0, *code, items, widths)) return kNoMemory;
                plainEnd = i;
            }
            const std::u16string_view before = text.substr(start, plainEnd - start);
            if (!before.empty() && store.InsertChars(0, static_cast<int32_t>(before.size()), before.data()) !=
                                       static_cast<int32_t>(before.size())) {
                return kNoMemory;
            }
            if (start == 0) break;
            if (InsertSeparatorField(store, 0) == 0) return kNoMemory;
            // Steps over the tab, which the separator now stands for. A leading tab gives end 0
            // and ends the loop with the separator in front.
            end = start - 1;
        }
        return kOk;
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
}

}  // namespace vlk::settings_records
