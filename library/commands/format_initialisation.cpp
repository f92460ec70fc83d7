/*
 * Copies saved settings into the current document's format objects through late-bound property
 * puts. The numbering, page reference and footnote routines share one path: ReadKeyValues fetches
 * a key as an array, RowOfNames reorders the named values into positions from 1, and
 * SetFormatValue hands the result to the format object. LoadIndexOption instead walks tables that
 * pair element numbers of the kept dialog values with member names. Each routine first records its
 * bit on the window, and a format object the document does not offer is passed over silently.
 */
#include "library/commands/format_initialisation.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

namespace format_bit {
// Separate powers of two, since MarkFormatInitialized combines them in a single number.
constexpr int32_t kNumbering = 1;
constexpr int32_t kPageRefer = 2;
constexpr int32_t kFootnote = 4;
constexpr int32_t kIndex = 8;
}  // namespace format_bit

constexpr int32_t kWholeDocument = 7;
constexpr int32_t kCurrentPlace = 0;

// Reads the flags, adds the bit and writes them back, so the bits of other formats survive: 5 with
// the page reference's 2 becomes 7. Setting a bit twice changes nothing.
void MarkFormatInitialized(int32_t bit) {
    const int32_t flags = LongOnGlobal(u"Window", u"FormatInitialized");
    PutOnGlobal(u"Window", u"FormatInitialized", CMacroArgSpec().SetLong(flags | bit));
}

// The values of a settings key of the edition's profile, by value name (an empty array when the
// key holds none).
void ReadKeyValues(std::u16string_view subkey, CMacroValue& values) {
    // The empty value name asks for the whole key; an answer that is not an array is replaced
    // below, so callers can always look names up.
    ReadProfileSetting(subkey, u"", values);
    if (kelto::Dereferenced(values).GetType() != kelto::macro_type::kArray) {
        values.Clear();
        values.MakeArray();
    }
}

// The pointer leads into the array held by values, so it is good only while that array is left
// alone; null means no array or no such name.
const CMacroValue* NamedValue(const CMacroValue& values, const std::u16string& name) {
    const CMacroValue& resolved = kelto::Dereferenced(values);
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) return nullptr;
    return resolved.GetArray()->Find(kelto::MacroArray::Key{name});
}

// array(k) = the named values, k from 1, a missing one empty.
void RowOfNames(const CMacroValue& values, std::initializer_list<std::u16string_view> names, CMacroValue& row) {
    row.MakeArray();
    int32_t k = 1;
    for (const std::u16string_view name : names) {
        // The slot is taken before the lookup, so a missing value still occupies its position and
        // later ones do not shift: with no "Format" saved, "StyleSheetName" still lands in element
        // 2.
        CMacroValue& slot = row.GetArray()->Slot(kelto::MacroArray::Key{k++});
        if (const CMacroValue* value = NamedValue(values, std::u16string(name))) slot.Copy(kelto::Dereferenced(*value));
    }
}

void SetFormatValue(const char16_t* formatObject, bool all, CMacroValue& value) {
    if (const plat::ComPtr<kelto::CDispatchPart> format = ObjectOnGlobal(u"Document", formatObject)) {
        static_cast<void>(PutPropertyByName(*format, u"Value", CMacroArgSpec().SetLong(all ? kWholeDocument : kCurrentPlace),
                                            CMacroArgSpec().SetValueRef(&value)));
    }
}

// One row per numbering level while "Format<i>" is there: the format, the parent number (a
// number) and the style sheet name.
void ReadNumberingFormats(CMacroValue& rows) {
    CMacroValue values;
    ReadKeyValues(u"\\Document\\Numbering", values);
    rows.MakeArray();
    // There is no stored count; the first level without a "Format" value ends the loop. With
    // Format1, Format2 and Format4 saved, two rows result and the fourth is never reached.
    for (int32_t level = 1;; ++level) {
        const std::string decimal = std::to_string(level);
        // The digits are plain ASCII, so widening them character by character is enough to build
        // the value names.
        const std::u16string digits(decimal.begin(), decimal.end());
        if (!NamedValue(values, u"Format" + digits)) break;
        const std::u16string format = u"Format" + digits, parent = u"ParentNumber" + digits,
                             style = u"StyleSheetName" + digits;
        CMacroValue& row = rows.GetArray()->Slot(kelto::MacroArray::Key{level});
        RowOfNames(values, {format, parent, style}, row);
        // Key 2 is the parent number because it stands second in the list given to RowOfNames;
        // changing that order means changing this key.
        CMacroValue& parentCell = row.GetArray()->Slot(kelto::MacroArray::Key{2});
        // The text is taken out before the cell is cleared, then the Value procedure turns it into
        // a number that replaces it.
        const std::u16string parentText = TextOf(parentCell);
        CMacroValue number;
        CallProcedure(u"Value", &number, CMacroArgSpec().SetWide(parentText.c_str()));
        parentCell.Clear();
        parentCell.Copy(kelto::Dereferenced(number));
    }
}

}  // namespace

void InitNumberingFormats(bool all) {
    MarkFormatInitialized(format_bit::kNumbering);
    CMacroValue rows;
    ReadNumberingFormats(rows);
    SetFormatValue(u"NumberingFormats", all, rows);
    CMacroValue refer;
    ReadKeyValues(u"\\Document\\NumberingRefer", refer);
    // When no style is saved, the empty text is still written, replacing the reference style the
    // document had.
    const CMacroValue* style = NamedValue(refer, u"StyleSheetName");
    const std::u16string name = style ? TextOf(*style) : std::u16string();
    if (const plat::ComPtr<kelto::CDispatchPart> formats = ObjectOnGlobal(u"Document", u"NumberingFormats")) {
        static_cast<void>(PutPropertyByName(*formats, u"ReferStyleSheetName", CMacroArgSpec().SetWide(name.c_str())));
    }
}

void InitPageReferFormat(bool all) {
    MarkFormatInitialized(format_bit::kPageRefer);
    CMacroValue values, row;
    ReadKeyValues(u"\\Document\\PageRefer", values);
    RowOfNames(values, {u"Format", u"StyleSheetName"}, row);
    SetFormatValue(u"PageReferFormat", all, row);
}

void LoadFootnoteFormat(bool all) {
    MarkFormatInitialized(format_bit::kFootnote);
    CMacroValue values, row;
    ReadKeyValues(u"\\Document\\Footnote", values);
    // The position in this list is the element number the format object receives, so the
    // footnote's own style sheet must stay third.
    RowOfNames(values, {u"Format", u"StyleSheetName", u"StyleSheetNameInFootnote"}, row);
    SetFormatValue(u"FootnoteFormat", all, row);
}

namespace {

enum class Conversion { kLong, kBool, kText };

// A member of the index table set-up and the element of the kept values that sets it.
struct IndexOption {
    // Counted from the base given to SetOptions: with base 0 it is the element number itself,
    // otherwise an offset.
    int32_t element;
    const char16_t* member;
    Conversion conversion;
};

constexpr IndexOption kTableOptions[] = {
    {1, u"SortOrder", Conversion::kLong}, {2, u"SortCategory", Conversion::kLong}, {3, u"PAGE", Conversion::kLong}};
constexpr IndexOption kFirstLetterOptions[] = {
    {4, u"HasFirstLetter", Conversion::kBool},  {5, u"Arrangement", Conversion::kLong},
    {6, u"KanaFormat", Conversion::kText},      {7, u"AlphabetFormat", Conversion::kText},
    {8, u"NumeralFormat", Conversion::kText},   {9, u"SymbolFormat", Conversion::kText},
    {10, u"OtherCodeFormat", Conversion::kText}, {11, u"StyleSheetName", Conversion::kText}};
// Offsets in the eight elements of one index-word entry (the fourth is not read).
constexpr IndexOption kWordOptions[] = {{0, u"PageNumbers", Conversion::kLong},
                                        {1, u"PageNumberSize", Conversion::kLong},
                                        {2, u"LeftMargin", Conversion::kLong},
                                        {4, u"StyleSheetName", Conversion::kText}};
// These offsets lie in the same eight-element entry as the word options, but their members belong
// to the word's LeaderFormat object.
constexpr IndexOption kLeaderOptions[] = {
    {5, u"Kind", Conversion::kLong}, {6, u"COLOR", Conversion::kLong}, {7, u"Position", Conversion::kLong}};
// The first index word takes elements 12 to 19 and the second 20 to 27, right after the eleven
// table and first-letter elements.
constexpr int32_t kFirstWordElement = 12;
constexpr int32_t kElementsPerWord = 8;
constexpr int32_t kIndexWords = 2;

// Accepts a null object and answers null, so a chain of members can be followed without a check at
// each link.
plat::ComPtr<kelto::CDispatchPart> ObjectMember(kelto::CDispatchPart* object, const char16_t* member) {
    CMacroValue value;
    if (!object || !GetPropertyByName(*object, member, value)) return {};
    return ObjectOf(value);
}

// Converts each kept element to the type its member expects and puts it on the target. An absent
// element goes out as 0, false or empty text, so it overwrites the member rather than leaving it;
// a null target is skipped.
void SetOptions(kelto::CDispatchPart* target, std::span<const IndexOption> options, const CMacroValue& kept,
                int32_t base) {
    if (!target) return;
    for (const IndexOption& option : options) {
        static const CMacroValue kEmpty;
        const CMacroValue* found = ArrayElement(kept, base + option.element);
        const CMacroValue& value = found ? kelto::Dereferenced(*found) : kEmpty;
        CMacroArgSpec spec;
        // Declared outside the switch so that the characters given to SetWide are still alive when
        // the put below runs.
        std::u16string text;
        switch (option.conversion) {
            case Conversion::kLong: spec.SetLong(value.ToLong()); break;
            case Conversion::kBool: spec.SetBool(value.ToBool() ? 1 : 0); break;
            case Conversion::kText:
                text = TextOf(value);
                spec.SetWide(text.c_str());
                break;
        }
        static_cast<void>(PutPropertyByName(*target, option.member, spec));
    }
}

}  // namespace

// Asks for the dialog data with a request array whose element 1 is the data's name; the kept
// values come back as element 2 of the answer. If that element is absent, kept stays empty and the
// options are set to their empty values.
void LoadIndexOption() {
    MarkFormatInitialized(format_bit::kIndex);
    CMacroValue request, data;
    request.MakeArray();
    SetTextValue(request.GetArray()->Slot(kelto::MacroArray::Key{1}), u"索引02");
    CallProcedure(u"GETDIALOGDATA", &data, CMacroArgSpec().SetValueRef(&request));
    CMacroValue kept;
    if (const CMacroValue* second = ArrayElement(data, 2)) kept.Copy(kelto::Dereferenced(*second));
    const plat::ComPtr<kelto::CDispatchPart> entries = ObjectOnGlobal(u"Document", u"IndexEntries");
    const plat::ComPtr<kelto::CDispatchPart> setup = ObjectMember(entries.Get(), u"IndexTableSetup");
    SetOptions(setup.Get(), kTableOptions, kept, 0);
    SetOptions(ObjectMember(setup.Get(), u"FirstLetter").Get(), kFirstLetterOptions, kept, 0);
    const plat::ComPtr<kelto::CDispatchPart> words = ObjectMember(setup.Get(), u"IndexWords");
    for (int32_t k = 1; k <= kIndexWords && words; ++k) {
        CMacroValue item;
        static_cast<void>(CallMethodByName(*words, u"Item", &item, CMacroArgSpec().SetLong(k)));
        const plat::ComPtr<kelto::CDispatchPart> word = ObjectOf(item);
        // For k = 2 the base is 20, so the word's StyleSheetName comes from element 24 and its
        // leader's Kind from element 25.
        const int32_t base = kFirstWordElement + kElementsPerWord * (k - 1);
        SetOptions(word.Get(), kWordOptions, kept, base);
        SetOptions(ObjectMember(word.Get(), u"LeaderFormat").Get(), kLeaderOptions, kept, base);
    }
}

void LoadFootnoteFormatProcedure(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LoadFootnoteFormat(kelto::Dereferenced(*args.GetItem(0)).ToBool());
}

void LoadIndexOptionProcedure(kelto::CMacroArgs&, kelto::CMacroValue&) { LoadIndexOption(); }

}  // namespace klib
