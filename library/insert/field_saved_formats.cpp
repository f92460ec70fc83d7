/*
 * Reads format members from the document's late-bound objects into keyed arrays and hands each
 * array by reference to a registry procedure called by name. The page-reference and footnote saves
 * first build the nested shape that the SET...VALUE procedures take as their argument, so both
 * routes go through one conversion from positions to names. While recording is on, the numbering,
 * page-reference and footnote saves also record a statement. The remaining procedures read and
 * write one shared state object, which the insertion code uses to pass initial numbers and
 * recorder strings between calls.
 */
#include "library/insert/field_saved_formats.h"

#include <vector>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "library/insert/field_kinds.h"
#include "library/startup/required_calls.h"

namespace klib {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

namespace {

constexpr int32_t kNumberingFormatRecord = 993;
constexpr int32_t kPageReferRecord = 940;
constexpr int32_t kFootnoteRecord = 906;
constexpr const char16_t* kNumberingNames[] = {u"Format", u"ParentNumber", u"StyleSheetName"};
// The order is part of the argument layout: name k is paired with element k when the array is
// built and again when it is taken apart. Reordering would file a style sheet under the wrong key
// for callers that pass their own array.
constexpr const char16_t* kFootnoteNames[] = {u"Format", u"StyleSheetName", u"StyleSheetNameInFootnote"};

plat::ComPtr<kelto::CDispatchPart> DocumentPart(const char16_t* member) {
    return RequireObjectProperty(*RequireGlobal(u"Document"), member);
}

// The registry procedure with the keyed array; the first argument "" or, for `emptyValueFirst`, empty.
void CallRegistry(const char16_t* procedure, CMacroValue& keyed, bool emptyValueFirst) {
    CMacroArgSpec first;
    if (!emptyValueFirst) first.SetWide(u"");
    CallProcedure(procedure, nullptr, first, CMacroArgSpec().SetValueRef(&keyed));
}

// Element 1 of the argument, its values 1 to n stored under the names in a keyed array.
void KeyedFromFirstElement(const CMacroValue& argument, std::initializer_list<const char16_t*> names, CMacroValue& keyed) {
    keyed.MakeArray();
    const CMacroValue* first = ArrayElement(argument, 1);
    int32_t k = 1;
    for (const char16_t* name : names) {
        // The slot is taken before the value is looked up, so a missing element leaves an unfilled
        // slot under its name instead of dropping the name.
        CMacroValue& slot = keyed.GetArray()->Slot(MacroArray::Key{std::u16string(name)});
        // References are followed before copying, so the registry gets the value itself. With the
        // names Format and StyleSheetName, {1: {1: "A", 2: "B"}} becomes {Format: "A",
        // StyleSheetName: "B"}.
        if (const CMacroValue* value = first ? ArrayElement(*first, k) : nullptr) slot.Copy(kelto::Dereferenced(*value));
        ++k;
    }
}

// {1: {values of `names` read from the object}}.
void FirstElementFrom(kelto::CDispatchPart& object, std::initializer_list<const char16_t*> names, CMacroValue& argument) {
    argument.MakeArray();
    CMacroValue& first = argument.GetArray()->Slot(MacroArray::Key{1});
    // The inner value must become an array before its slots are taken; it is filled in place
    // inside the outer one.
    first.MakeArray();
    int32_t k = 1;
    for (const char16_t* name : names) ReadMember(object, name, first.GetArray()->Slot(MacroArray::Key{k++}));
}

void PageReferToRegistry(const CMacroValue& argument) {
    CMacroValue keyed;
    KeyedFromFirstElement(argument, {u"Format", u"StyleSheetName"}, keyed);
    // Of the four registry calls, this is the one that leaves the first argument unset; the others
    // pass a text.
    CallRegistry(u"SetRegPageRefer", keyed, true);
}

void FootnoteToRegistry(const CMacroValue& argument) {
    CMacroValue keyed;
    KeyedFromFirstElement(argument, {kFootnoteNames[0], kFootnoteNames[1], kFootnoteNames[2]}, keyed);
    CallRegistry(u"SetRegFootnote", keyed, false);
}

}  // namespace

FieldFormatState& FormatState() {
    // Created on first use and not deleted, so references to it stay valid until the process ends.
    // A reset assigns new contents to the same object.
    static auto* const state = new FieldFormatState;
    return *state;
}

void SetFootnoteRecStrings(std::u16string_view format, std::u16string_view styleSheetName,
                           std::u16string_view styleSheetNameInFootnote) {
    FieldFormatState& state = FormatState();
    // The views are copied into owned strings, so callers may pass temporaries, as the macro
    // procedure below does.
    state.footnoteRecFormat = format;
    state.footnoteRecStyleSheetName = styleSheetName;
    state.footnoteRecStyleSheetNameInFootnote = styleSheetNameInFootnote;
}

std::u16string NumberedKey(std::u16string_view name, int32_t index) {
    const std::string digits = std::to_string(index);
    std::u16string key(name);
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 unit: "Format" and 12
    // give "Format12".
    key.append(digits.begin(), digits.end());
    return key;
}

void SaveNumberingFormatProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> formats = DocumentPart(u"NumberingFormats");
    const int32_t count = RequireLongProperty(*formats, u"Count");
    CMacroValue keyed;
    // Made an array before the loop, so a document with no numbering formats still hands over an
    // array, an empty one.
    keyed.MakeArray();
    for (int32_t index = 1; index <= count; ++index) {
        // The collection's item by name: the document control's collection marks no default member.
        CMacroValue item;
        RequireMember(CallMethodByName(*formats, u"Item", &item, CMacroArgSpec().SetLong(index)));
        const plat::ComPtr<kelto::CDispatchPart> format = RequireObject(item);
        for (const char16_t* name : kNumberingNames) {
            // All formats share one flat array, told apart by the number in the key: two formats
            // give Format1, ParentNumber1, StyleSheetName1, Format2 and so on.
            ReadMember(*format, name, keyed.GetArray()->Slot(MacroArray::Key{NumberedKey(name, index)}));
        }
    }
    // Called once, after the last format has been read, so the registry procedure gets the whole
    // set together.
    CallRegistry(u"SetRegNumbering", keyed, false);
    if (IsRecording()) RecordLongs(kNumberingFormatRecord, {});
}

void SaveNumberingReferFormatProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> formats = DocumentPart(u"NumberingFormats");
    CMacroValue keyed;
    keyed.MakeArray();
    // The member and the key differ here: the document's ReferStyleSheetName is stored as
    // StyleSheetName. This save records no statement.
    ReadMember(*formats, u"ReferStyleSheetName", keyed.GetArray()->Slot(MacroArray::Key{std::u16string(u"StyleSheetName")}));
    CallRegistry(u"SetRegNumberingRefer", keyed, false);
}

void SavePageReferFormatProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> format = DocumentPart(u"PageReferFormat");
    CMacroValue argument;
    // Wraps the values as {1: {1: format, 2: style sheet}}, the same shape
    // SetPageReferFormatValueProcedure receives.
    FirstElementFrom(*format, {u"Format", u"StyleSheetName"}, argument);
    PageReferToRegistry(argument);
    if (!IsRecording()) return;
    RecordElements elements;
    // The recorded texts are read from the object again; the array built above serves the registry
    // alone.
    elements.Text(1, ReadTextMember(*format, u"Format"));
    elements.Text(2, ReadTextMember(*format, u"StyleSheetName"));
    RecordStatement(kPageReferRecord, elements.Array());
}

void SaveFootnoteFormatProcedure(kelto::CMacroArgs&, CMacroValue&) {
    const plat::ComPtr<kelto::CDispatchPart> format = DocumentPart(u"FootnoteFormat");
    CMacroValue argument;
    FirstElementFrom(*format, {kFootnoteNames[0], kFootnoteNames[1], kFootnoteNames[2]}, argument);
    FootnoteToRegistry(argument);
    if (!IsRecording()) return;
    RecordElements elements;
    elements.Text(1, ReadTextMember(*format, kFootnoteNames[0]));
    // The style sheets go to elements 3 and 4 and element 2 stays unset, the same positions a
    // recorded footnote insertion uses.
    elements.Text(3, ReadTextMember(*format, kFootnoteNames[1]));
    elements.Text(4, ReadTextMember(*format, kFootnoteNames[2]));
    RecordStatement(kFootnoteRecord, elements.Array());
}

void SetPageReferFormatValueProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The argument must be present; it may be a reference, which is followed before the array is
    // taken apart.
    PageReferToRegistry(kelto::Dereferenced(*args.GetItem(0)));
}

void SetFootnoteFormatValueProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    FootnoteToRegistry(kelto::Dereferenced(*args.GetItem(0)));
}

void SetFootnoteFormatForMacroRecProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The strings wait in the shared state until a recorded footnote insertion takes them.
    SetFootnoteRecStrings(TextOf(*args.GetItem(0)), TextOf(*args.GetItem(1)), TextOf(*args.GetItem(2)));
}

void GetInitNumberingValueProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetLong(FormatState().initNumberingValue);
}
void SetInitNumberingValueProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Numbering and footnotes keep separate values and flags, so setting one leaves the other's
    // next initial number alone.
    FormatState().initNumberingValue = FieldNumber(args.GetItem(0));
}
void GetInitNumberingFlagProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetBool(FormatState().initNumberingFlag ? 1 : 0);
}
void SetInitNumberingFlagProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // Any nonzero number raises the flag; the getter then answers true, whatever the number was.
    FormatState().initNumberingFlag = FieldNumber(args.GetItem(0)) != 0;
}
void GetInitFootnoteNumberingValueProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetLong(FormatState().initFootnoteNumberingValue);
}
void SetInitFootnoteNumberingValueProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    FormatState().initFootnoteNumberingValue = FieldNumber(args.GetItem(0));
}
void GetInitFootnoteNumberingFlagProcedure(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetBool(FormatState().initFootnoteNumberingFlag ? 1 : 0);
}
void SetInitFootnoteNumberingFlagProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    FormatState().initFootnoteNumberingFlag = FieldNumber(args.GetItem(0)) != 0;
}

}  // namespace klib
