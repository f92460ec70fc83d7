/*
 * Answers property reads from fields the test sets and turns changes into lines of the recorder
 * log. One object plays the window, the ranges and the styles: Item with a number sets the current
 * range, and the puts, cancels and question 251 that follow refer to it. The procedure fakes write
 * to the same log, so a test sees changes, records and dialog requests in one order. Tests compare
 * these lines literally, so a change to how a value is shown also changes what they must expect.
 */
#include "tests/library/format/style_settings_fixture.h"

#include <cmath>
#include <string>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Widens each byte to one UTF-16 unit, which is right for ASCII only; the callers here pass digits
// and fixed names.
std::u16string Narrow(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A value as the log shows it: texts as they are, arrays as {k=v,...} over every key, numbers
// in their shortest form.
std::u16string Shown(const CMacroValue& value) {
    const CMacroValue& resolved = kelto::Dereferenced(value);
    if (IsTextValue(resolved)) return TextOf(resolved);
    if (resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray()) {
        std::u16string text = u"{";
        bool first = true;
        resolved.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
            text += first ? u"" : u",";
            first = false;
            if (const int32_t* index = std::get_if<int32_t>(&key)) {
                text += Narrow(std::to_string(*index));
            } else {
                text += std::get<std::u16string>(key);
            }
            text += u"=" + Shown(element);
        });
        return text + u"}";
    }
    // Comes before the number conversion so that an omitted argument shows as "-" and not as a
    // number.
    if (kelto::IsEmptyValue(resolved)) return u"-";
    const double number = resolved.ToDouble();
    // Only a double with a fraction is written with decimals: 12.25 becomes "12.250000" and is cut
    // to "12.25". A whole one such as 2.0 falls through to ToLong and shows as "2", so the log
    // cannot tell it from a long.
    if (resolved.GetType() == kelto::macro_type::kDouble && number != std::trunc(number)) {
        std::string digits = std::to_string(number);
        digits.erase(digits.find_last_not_of('0') + 1);
        return Narrow(digits);
    }
    return Narrow(std::to_string(resolved.ToLong()));
}

std::u16string g_savedStyleName;

}  // namespace

void CStyleSettingsFixture::GetCount(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(count); }

// A number changes current without a log line; a text is logged and leaves current as it was. Any
// name is answered, so a missing style cannot be played here.
void CStyleSettingsFixture::Item(kelto::CMacroArgs& args, CMacroValue& result) {
    const CMacroValue& index = kelto::Dereferenced(*args.GetItem(0));
    if (IsTextValue(index)) {
        RecorderLog().push_back(u"style " + TextOf(index));
    } else {
        current = index.ToLong();
    }
    GetSelf(args, result);
}

void CStyleSettingsFixture::GetSelf(kelto::CMacroArgs&, CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

void CStyleSettingsFixture::GetAsSelectRange(kelto::CMacroArgs&, CMacroValue& result) { result.SetBool(selection ? 1 : 0); }

void CStyleSettingsFixture::IsExecutable(kelto::CMacroArgs& args, CMacroValue& result) {
    std::u16string line = u"IsExecutable";
    for (uint16_t i = 0; i < args.GetCount(); ++i) line += u" " + Shown(*args.GetItem(i));
    RecorderLog().push_back(line);
    const int32_t operation = args.GetItem(0)->ToLong();
    if (operation == 251) {
        // Ranges count from 1: with takes {7, 0, 7} and current 2 the answer is takes[1], 0. With
        // current 0 the subtraction gives -1, which the cast turns into a huge index, so the
        // bounds test fails and the answer is 0.
        const size_t place = static_cast<size_t>(current - 1);
        result.SetLong(place < takes.size() ? takes[place] : 0);
    } else {
        result.SetLong(refusal);
    }
}

// Lump and AutoRedraw bypass LogPut, so failPuts does not stop them and a failure test can still
// see them put back.
void CStyleSettingsFixture::PutLump(kelto::CMacroArgs& args, CMacroValue&) {
    RecorderLog().push_back(u"Lump " + Shown(*args.GetPutValue()));
}
void CStyleSettingsFixture::PutAutoRedraw(kelto::CMacroArgs& args, CMacroValue&) {
    RecorderLog().push_back(u"AutoRedraw " + Shown(*args.GetPutValue()));
}
// The puts that go through LogPut carry the range's number and raise under failPuts.
void CStyleSettingsFixture::PutChainedLine(kelto::CMacroArgs& args, CMacroValue&) { LogPut("ChainedLine", args); }
void CStyleSettingsFixture::PutCommentLine(kelto::CMacroArgs& args, CMacroValue&) { LogPut("CommentLine", args); }
void CStyleSettingsFixture::PutCloseness(kelto::CMacroArgs& args, CMacroValue&) { LogPut("Closeness", args); }
void CStyleSettingsFixture::PutProhibitDivide(kelto::CMacroArgs& args, CMacroValue&) { LogPut("ProhibitDivide", args); }
void CStyleSettingsFixture::PutStyleFormatName(kelto::CMacroArgs& args, CMacroValue&) {
    LogPut("StyleFormatName", args);
}
void CStyleSettingsFixture::PutLineLength(kelto::CMacroArgs& args, CMacroValue&) { LogPut("LineLength", args); }
void CStyleSettingsFixture::PutCharSize(kelto::CMacroArgs& args, CMacroValue&) { LogPut("CharSize", args); }

// Logs the argument positions and answers true, whatever failPuts says.
void CStyleSettingsFixture::CancelCharAttribute(kelto::CMacroArgs& args, CMacroValue& result) {
    LogGiven("cancel-char", args, true);
    result.SetBool(1);
}
void CStyleSettingsFixture::CancelParaAttribute(kelto::CMacroArgs& args, CMacroValue& result) {
    LogGiven("cancel-para", args, true);
    result.SetBool(1);
}
// The line is written before the answer is given, so a refused call still appears in the log.
void CStyleSettingsFixture::SetStyleItem(kelto::CMacroArgs& args, CMacroValue& result) {
    LogGiven("items", args, false);
    result.SetLong(styleAnswer);
}
void CStyleSettingsFixture::PutUnit(kelto::CMacroArgs& args, CMacroValue&) {
    RecorderLog().push_back(u"Unit " + Shown(*args.GetPutValue()));
}
void CStyleSettingsFixture::GetType(kelto::CMacroArgs&, CMacroValue& result) { result.SetLong(styleType); }

// With item at 0 the result stays as it came, which is how a test plays a style item that is not
// set.
void CStyleSettingsFixture::GetItem(kelto::CMacroArgs&, CMacroValue& result) {
    if (item != 0) result.SetLong(item);
}

void CStyleSettingsFixture::GetUnit(kelto::CMacroArgs&, CMacroValue& result) {
    result.MakeArray();
    result.GetArray()->Slot(MacroArray::Key{std::u16string(u"CharSize")}).SetLong(item);
}

// Raises before it writes, so a failed put leaves no line. Otherwise, with range 2 current and one
// argument, the line reads like "2 put StyleFormatName 強調".
void CStyleSettingsFixture::LogPut(const char* name, const kelto::CMacroArgs& args) {
    if (failPuts) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    std::u16string line = Narrow(std::to_string(current)) + u" put " + Narrow(name);
    for (uint16_t i = 0; i < args.GetCount(); ++i) line += u" " + Shown(*args.GetItem(i));
    RecorderLog().push_back(line);
}

// Writes only the arguments given, but numbers them by their position from 1: two omitted ones and
// then a 1 on range 1 give "1 cancel-para 3=1".
void CStyleSettingsFixture::LogGiven(const char* what, const kelto::CMacroArgs& args, bool withRange) {
    std::u16string line = (withRange ? Narrow(std::to_string(current)) + u" " : std::u16string()) + Narrow(what);
    for (uint16_t i = 0; i < args.GetCount(); ++i) {
        if (kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(i)))) continue;
        line += u" " + Narrow(std::to_string(i + 1)) + u"=" + Shown(*args.GetItem(i));
    }
    RecorderLog().push_back(line);
}

void SetSavedStyleName(std::u16string name) { g_savedStyleName = std::move(name); }

// Elements under text keys are left out, and arguments that are not an array give the command
// alone, as in "record 658".
void LogRecord(int32_t command, const CMacroValue& arguments) {
    std::u16string line = u"record " + Narrow(std::to_string(command));
    const CMacroValue& elements = kelto::Dereferenced(arguments);
    if (elements.GetType() == kelto::macro_type::kArray && elements.GetArray()) {
        elements.GetArray()->ForEach([&](const MacroArray::Key& key, const CMacroValue& element) {
            if (const int32_t* index = std::get_if<int32_t>(&key)) {
                line += u" " + Narrow(std::to_string(*index)) + u"=" + Shown(element);
            }
        });
    }
    RecorderLog().push_back(line);
}

void FullRecordFake(kelto::CMacroArgs& args, CMacroValue&) {
    LogRecord(kelto::Dereferenced(*args.GetItem(0)).ToLong(), *args.GetItem(1));
}

// Builds just the path 3, then 2, to the saved name; the reply has no other element.
void SavedStyleDataFake(kelto::CMacroArgs& args, CMacroValue& result) {
    RecorderLog().push_back(u"GetDialogData " + Shown(*args.GetItem(0)));
    result.MakeArray();
    CMacroValue& values = result.GetArray()->Slot(MacroArray::Key{3});
    values.MakeArray();
    SetTextValue(values.GetArray()->Slot(MacroArray::Key{2}), g_savedStyleName);
}

void StyleLastErrorFake(kelto::CMacroArgs&, CMacroValue& result) {
    RecorderLog().push_back(u"last error");
    result.SetLong(0);
}

void KeyTableFake(kelto::CMacroArgs& args, CMacroValue& result) {
    RecorderLog().push_back(u"key table " + Shown(*args.GetItem(0)));
    result.SetLong(0);
}

// Writes no line, unlike the other procedure fakes here, so expected logs do not mention the
// cursor. The caller only needs some object to hold, and kAddRef keeps it alive after the local
// pointer is gone.
void WaitCursorFake(kelto::CMacroArgs&, CMacroValue& result) {
    const plat::ComPtr<kelto::CDispatchPart> cursor = kelto::AdoptDispatch(new CStyleProceduresFixture);
    result.SetObject(cursor.Get(), kelto::macro_ref::kAddRef);
}

}  // namespace klib::test
