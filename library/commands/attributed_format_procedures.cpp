/*
 * Connects the format conversion to edit-text controls that are reached by member name. Reading
 * collects the text and one underline flag per character, then has the plain format built; writing
 * parses the format first and only then touches the control. The two insert procedures pick a kind
 * character from a fixed list and share InsertKind, which underlines it where the caret stood.
 */
#include "library/commands/attributed_format_procedures.h"

#include <cstdint>
#include <string>
#include <vector>

#include "library/commands/attributed_format.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using DispatchPtr = plat::ComPtr<kelto::CDispatchPart>;

constexpr char16_t kIndexDialog[] = u"索引02";

bool IsUnderlined(kelto::CDispatchPart& control, size_t index) {
    CMacroValue attribute;
    RequireMember(CallMethodByName(control, u"GetCharAttribute", &attribute, CMacroArgSpec().SetLong(0),
                                   CMacroArgSpec().SetLong(static_cast<int32_t>(index))));
    return kelto::Dereferenced(attribute).ToLong() != 0;
}

void Underline(kelto::CDispatchPart& control, int32_t index) {
    RequireMember(CallMethodByName(control, u"SetUnderLine", nullptr, CMacroArgSpec().SetLong(0),
                                   CMacroArgSpec().SetLong(index), CMacroArgSpec().SetBool(-1)));
}

// The kind character inserted at the caret and underlined there.
void InsertKind(kelto::CDispatchPart& control, char16_t kind) {
    // Read before the insertion: this is the index at which the new character will stand, whatever
    // the caret does afterwards.
    CMacroValue caret;
    RequireMember(CallMethodByName(control, u"GetCaretCharIndex", &caret));
    const int32_t at = kelto::Dereferenced(caret).ToLong();
    const char16_t text[] = {kind, 0};
    RequireMember(CallMethodByName(control, u"InsertString", nullptr, CMacroArgSpec().SetWide(text)));
    Underline(control, at);
}

// Fetches a child through the owner's Controls property with the name as its argument, so that
// nested controls can be reached by chaining calls.
DispatchPtr ControlOf(kelto::CDispatchPart& owner, const char16_t* name) {
    CMacroValue control;
    RequireMember(GetPropertyByName(owner, u"Controls", control, CMacroArgSpec().SetWide(name)));
    return RequireObject(control);
}

}  // namespace

void GetStringWithAttrProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr control = RequireObject(*args.GetItem(0));
    const std::u16string text = ReadTextMember(*control, u"Text");
    std::vector<bool> underlined(text.size());
    // Each character costs one call to the control, and the flags line up with the text unit by
    // unit, as the conversion expects.
    for (size_t i = 0; i < text.size(); ++i) underlined[i] = IsUnderlined(*control, i);
    const FormatReading reading = FormatOfAttributedText(text, underlined);
    // Written for an invalid reading too, so the caller must go by the result and not by whether
    // the format is empty.
    SetTextValue(kelto::Dereferenced(*args.GetItemAt(2)), reading.format);
    result.SetBool(reading.valid ? -1 : 0);
}

void SetStringWithAttrProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    const DispatchPtr control = RequireObject(*args.GetItem(0));
    const std::optional<AttributedText> shown =
        AttributedTextOfFormat(TextOf(*args.GetItem(1)), kelto::Dereferenced(*args.GetItem(2)).ToBool());
    if (!shown) {
        result.SetBool(0);
        return;
    }
    RequireMember(PutPropertyByName(*control, u"Text", CMacroArgSpec().SetWide(shown->text.c_str())));
    // The text has to be in place first, because underlines are set by character index. Only
    // marked characters are touched.
    for (size_t i = 0; i < shown->underlined.size(); ++i) {
        if (shown->underlined[i]) Underline(*control, static_cast<int32_t>(i));
    }
    result.SetBool(-1);
}

void InsertNumeralKindProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const DispatchPtr control = RequireObject(*args.GetItem(0));
    const int32_t index = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    const bool listed = index >= 1 && static_cast<size_t>(index) <= kInsertableNumeralKinds;
    // The index counts from 1: 3 inserts "一", the third in the list. 0 and 13 both fall back to
    // "1", as the list's entries after the twelfth are for reading only.
    InsertKind(*control, listed ? kNumeralKinds[static_cast<size_t>(index - 1)] : kNumeralKinds[0]);
}

void InsertSymbolKindProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    const int32_t index = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // Tested before the dialog is looked up, so an index out of range touches no control. Index 4
    // would insert "A".
    if (index < 1 || static_cast<size_t>(index) > kSymbolKinds.size()) return;
    const bool second = kelto::Dereferenced(*args.GetItem(1)).ToLong() != 0;
    const DispatchPtr dialogs = RequiredGlobal(u"Dialogs");
    CMacroValue dialog;
    CallDefaultMember(*dialogs, dialog, CMacroArgSpec().SetWide(kIndexDialog));
    // The TabForm1 pointer is a temporary that lives until the end of the statement, long enough
    // for the lookup of Tab1 inside it.
    const DispatchPtr tab = ControlOf(*ControlOf(*RequireObject(dialog), u"TabForm1"), u"Tab1");
    InsertKind(*ControlOf(*tab, second ? u"EditText2" : u"EditText1"), kSymbolKinds[static_cast<size_t>(index - 1)]);
}

}  // namespace klib
