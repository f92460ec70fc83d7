/*
 * Stands in for the host while format commands run, turning calls into short text lines that a
 * test can compare. The fixture object logs to its own `log` and the free procedures log to the
 * shared RecorderLog(), so the order between the two is not kept. Item stores an index in
 * `current` and returns the same object, and the style calls that follow put that index in front
 * of their lines. Answers come from values set beforehand, in the object's fields or through
 * setters such as SetRangeAnswers. ValueText and Given decide how values are spelled, so a change
 * there alters the lines of many callers.
 */
#include "tests/library/format/styled_ranges_fixture.h"

#include <cmath>
#include <map>
#include <string>
#include <variant>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "tests/support/ascii_wide.h"

namespace klib::test {
namespace {

// Spells a value for the logs after following references: text as it is, an array as its elements
// in braces, a fractional double in decimals and anything else through ToLong. Nested arrays
// recurse, so an array of 1 and an inner array of 2 and 3 gives "{1,{2,3}}".
std::u16string ValueText(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& resolved = kelto::Dereferenced(value);
    if (IsTextValue(resolved)) return TextOf(resolved);
    if (resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray()) {
        std::u16string text = u"{";
        // Walks the keys from 1 and stops at the first one missing: with keys 1, 2 and 4 only the
        // first two are shown, and an array without key 1 gives "{}".
        for (int32_t k = 1; const kelto::CMacroValue* element = resolved.GetArray()->Find(kelto::MacroArray::Key{k}); ++k) {
            text += (k > 1 ? u"," : u"") + ValueText(*element);
        }
        return text + u"}";
    }
    // Whole doubles skip this branch and print like longs, so 2.0 reads "2"; trimming the zeros of
    // "2.000000" would leave "2." instead.
    if (resolved.GetType() == kelto::macro_type::kDouble && resolved.ToDouble() != std::trunc(resolved.ToDouble())) {
        std::string number = std::to_string(resolved.ToDouble());
        // std::to_string writes six decimals: 3.7 arrives as "3.700000", the last character other
        // than '0' is at index 2, and erasing from index 3 leaves "3.7".
        number.erase(number.find_last_not_of('0') + 1);
        return test_support::AsciiWide(number);
    }
    return test_support::AsciiWide(std::to_string(resolved.ToLong()));
}

// The state behind the free procedures lives as long as the process and is not reset between
// tests, so a test that depends on one of these values has to set it first.
bool g_recording = false;
std::vector<int32_t> g_rangeAnswers;
bool g_emptyRange = false;
std::vector<int32_t> g_dialogAnswers;
// Written only by SetRangeUnitFake, so GetRangeUnitFake answers 0 until a command has set a unit,
// and afterwards the last one set.
int32_t g_rangeUnit = 0;

// Takes the front answer out of the caller's list, hence the non-const reference. A list of 1 and
// 2 answers 1, then 2, then 0 for each further call.
int32_t NextAnswer(std::vector<int32_t>& answers) {
    if (answers.empty()) return 0;
    const int32_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

// Joins the arguments from index `from` on, each with a space before it, so callers append the
// result straight to their word. Empty arguments stay visible as "-" to keep the positions
// readable: 5, an empty one and an array of 1 and 2 give " 5 - {1,2}".
std::u16string Given(const kelto::CMacroArgs& args, uint16_t from) {
    std::u16string text;
    for (uint16_t i = from; i < args.GetCount(); ++i) {
        const kelto::CMacroValue& value = kelto::Dereferenced(*args.GetItem(i));
        if (value.GetType() == kelto::macro_type::kArray && value.GetArray()) {
            text += u" {";
            for (int32_t k = 1; value.GetArray()->Find(kelto::MacroArray::Key{k}); ++k) {
                text += (k > 1 ? u"," : u"") + ValueText(*value.GetArray()->Find(kelto::MacroArray::Key{k}));
            }
            text += u"}";
        } else {
            text += u" " + (kelto::IsEmptyValue(value) ? std::u16string(u"-") : ValueText(value));
        }
    }
    return text;
}

}  // namespace

void CStyledRangesFixture::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(count); }

// `current` stays in force until the next Item call. As all ranges are this one object, a range
// fetched earlier also logs under the index fetched last.
void CStyledRangesFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    current = args.GetItem(0)->ToLong();
    GetSelf(args, result);
}

void CStyledRangesFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

// Unlike LogArguments, this writes the arguments without positions and does not skip empty ones.
// With `current` at 2 and a single argument 1, Bold gives "2 put Bold 1".
void CStyledRangesFixture::LogPut(const char* name, const kelto::CMacroArgs& args) {
    std::u16string line = test_support::AsciiWide(std::to_string(current)) + u" put " + test_support::AsciiWide(name);
    for (uint16_t i = 0; i < args.GetCount(); ++i) line += u" " + ValueText(*args.GetItem(i));
    log.push_back(line);
}

// Skips empty arguments but keeps the zero-based position of the others, so a line shows which
// parameters were given. On range 3, the arguments empty, 1, empty, 5 to SetCharAttribute give "3
// set 1=1 3=5".
void CStyledRangesFixture::LogArguments(const char* what, const kelto::CMacroArgs& args) {
    std::u16string line = test_support::AsciiWide(std::to_string(current)) + u" " + test_support::AsciiWide(what);
    for (uint16_t i = 0; i < args.GetCount(); ++i) {
        if (kelto::IsEmptyValue(*args.GetItem(i))) continue;
        line += u" " + test_support::AsciiWide(std::to_string(i)) + u"=" + ValueText(*args.GetItem(i));
    }
    log.push_back(line);
}

void CStyledRangesFixture::PutBold(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("Bold", args); }
void CStyledRangesFixture::PutItalic(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("Italic", args); }
void CStyledRangesFixture::PutUpperLine(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("UpperLine", args); }
void CStyledRangesFixture::PutUnderLine(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("UnderLine", args); }
void CStyledRangesFixture::PutStrikeThrough(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    LogPut("StrikeThrough", args);
}
void CStyledRangesFixture::PutCharBorder(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("CharBorder", args); }
void CStyledRangesFixture::PutPattern(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("Pattern", args); }
void CStyledRangesFixture::PutRotateAngle(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("RotateAngle", args); }
void CStyledRangesFixture::PutCharColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("CharColor", args); }

// This put and the two after it log only the assigned value, without `current`, because their
// lines do not belong to a single range.
void CStyledRangesFixture::PutLump(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    log.push_back(u"Lump " + ValueText(*args.GetPutValue()));
}
void CStyledRangesFixture::PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    log.push_back(u"NeutralMode " + ValueText(*args.GetPutValue()));
}
void CStyledRangesFixture::PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    log.push_back(u"AutoRedraw " + ValueText(*args.GetPutValue()));
}
void CStyledRangesFixture::IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    log.push_back(u"IsExecutable " + ValueText(*args.GetItem(0)));
    // `refusals` is used up from the front before the fixed `refusal` applies, and `refusal` is
    // never consumed. With `refusals` 0 and 5 and `refusal` 7, the answers run 0, 5, 7, 7.
    if (refusals.empty()) {
        result.SetLong(refusal);
        return;
    }
    result.SetLong(refusals.front());
    refusals.erase(refusals.begin());
}

void CStyledRangesFixture::WholeLineSpacing(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    log.push_back(test_support::AsciiWide(std::to_string(current)) + u" whole " + ValueText(*args.GetItem(0)));
    result.SetBool(1);
}
void CStyledRangesFixture::GetAsSelectRange(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(selection ? 1 : 0);
}

void CStyledRangesFixture::GetUnit(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetShort(unit); }

void CStyledRangesFixture::PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue&) { LogPut("CharSize", args); }

void CStyledRangesFixture::SetParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogArguments("para-set", args);
    result.SetBool(1);
}

void CStyledRangesFixture::CancelParaAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogArguments("para-cancel", args);
    result.SetBool(1);
}

void CStyledRangesFixture::GetCharSize(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // The reference is followed before the test for empty, so the decision rests on the value
    // referred to. Item 0 is read without looking at the count, so the call needs that argument
    // slot even when it is empty.
    if (kelto::IsEmptyValue(kelto::Dereferenced(*args.GetItem(0)))) {
        result.SetDouble(3.7);
    } else {
        result.SetBool(0);
    }
}

void CStyledRangesFixture::SetFunctionKeyCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string line = u"captions";
    for (uint16_t i = 0; i < args.GetCount(); ++i) line += u" " + ValueText(*args.GetItem(i));
    log.push_back(line);
}

void CStyledRangesFixture::SetCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogArguments("set", args);
    result.SetBool(1);
}

void CStyledRangesFixture::CancelCharAttribute(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    LogArguments("cancel", args);
    result.SetBool(1);
}

void CStyledRangesFixture::ConvertCode(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    log.push_back(test_support::AsciiWide(std::to_string(current)) + u" convert" + Given(args, 0));
    // `current` decides the answer, so Item must have selected the range first. With
    // `convertFailing` 2 and `convertRefusal` 5, ranges 1, 2 and 3 answer 0, 5 and 0.
    result.SetLong(current == convertFailing ? convertRefusal : 0);
}

// One list for the whole process, created on first use and returned by reference so that a caller
// can also clear it. Lines from an earlier test stay in it until that happens.
std::vector<std::u16string>& RecorderLog() {
    static std::vector<std::u16string> log;
    return log;
}

void SetRecording(bool on) { g_recording = on; }

// Replaces whatever is left of the previous list, so unused answers do not carry over;
// SetDialogAnswers does the same.
void SetRangeAnswers(const std::vector<int32_t>& answers) { g_rangeAnswers = answers; }
void SetEmptyRange(bool empty) { g_emptyRange = empty; }
void SetDialogAnswers(const std::vector<int32_t>& answers) { g_dialogAnswers = answers; }

void DisplayComHistoryFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"history " + ValueText(*args.GetItem(0)));
}
void HideComHistoryFake(kelto::CMacroArgs&, kelto::CMacroValue&) { RecorderLog().push_back(u"hide history"); }
// The call is logged even when the answers have run out and the result is 0, so the log shows how
// often the command asked.
void PluralRangeQFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RecorderLog().push_back(u"ranges" + Given(args, 0));
    result.SetLong(NextAnswer(g_rangeAnswers));
}
void PluralRangeEndFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"end ranges" + Given(args, 0));
}
void ExistEmptyRangeFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    RecorderLog().push_back(u"empty?");
    result.SetBool(g_emptyRange ? 1 : 0);
}
void OpenDialogFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    RecorderLog().push_back(u"dialog" + Given(args, 0));
    result.SetLong(NextAnswer(g_dialogAnswers));
}
void StoreRepeatCommandFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& record = kelto::Dereferenced(*args.GetItem(0));
    std::u16string line = u"repeat";
    if (record.GetType() == kelto::macro_type::kArray && record.GetArray()) {
        // Lines follow the order in which ForEach visits the entries. Only element 1 of an entry's
        // array is shown: a key "Bold" holding an array that starts with 1 gives " Bold=1". A key
        // that is not text appears as "?", and an entry that is no array or has no element 1 as
        // "-".
        record.GetArray()->ForEach([&line](const kelto::MacroArray::Key& key, const kelto::CMacroValue& value) {
            const std::u16string* name = std::get_if<std::u16string>(&key);
            const kelto::CMacroValue& held = kelto::Dereferenced(value);
            const kelto::CMacroValue* first = held.GetType() == kelto::macro_type::kArray && held.GetArray()
                                                  ? held.GetArray()->Find(kelto::MacroArray::Key{1})
                                                  : nullptr;
            line += u" " + (name ? *name : u"?") + u"=" + (first ? ValueText(*first) : std::u16string(u"-"));
        });
    }
    RecorderLog().push_back(line);
}
void SetKeyTableAssignExFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"keys" + Given(args, 0));
}
// Writes nothing to RecorderLog(), so a command's use of this procedure leaves no trace in the
// expected lines.
void ReplaceCharAttrFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Copy(kelto::Dereferenced(*args.GetItem(0)));
}
void SetRangeUnitFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    g_rangeUnit = args.GetItem(0)->ToLong();
    RecorderLog().push_back(u"unit " + ValueText(*args.GetItem(0)));
}
void GetRangeUnitFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_rangeUnit); }
void SetDialogDataFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    const kelto::CMacroValue& data = kelto::Dereferenced(*args.GetItem(0));
    const kelto::CMacroValue* further =
        data.GetType() == kelto::macro_type::kArray ? data.GetArray()->Find(kelto::MacroArray::Key{3}) : nullptr;
    std::u16string line = u"saved";
    // Only these three elements of the inner array are logged, and a missing one keeps its place
    // as "-". If the data has no element 3, the line is "saved - - -".
    for (const int32_t k : {1, 2, 11}) {
        const kelto::CMacroValue* element = further ? kelto::Dereferenced(*further).GetArray()->Find(kelto::MacroArray::Key{k}) : nullptr;
        line += u" " + (element ? ValueText(*element) : std::u16string(u"-"));
    }
    RecorderLog().push_back(line);
}
void LoadCommandLibraryFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"library " + ValueText(*args.GetItem(0)));
}
void GetButtonOfAttFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"fetch " + ValueText(*args.GetItem(0)));
}
void SetKeyTableAssignFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"key table " + ValueText(*args.GetItem(0)));
}
void RoundFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Scales by a power of ten, rounds and scales back: 3.14159 with 2 becomes 314.159, then 314,
    // then 3.14. A negative count rounds left of the decimal point, and std::round takes halves
    // away from zero, so 2.5 with 0 gives 3.
    const double scale = std::pow(10.0, args.GetItem(1)->ToLong());
    result.SetDouble(std::round(args.GetItem(0)->ToDouble() * scale) / scale);
}
void ErrorMsgBoxExFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"error " + ValueText(*args.GetItem(0)));
}

void DisplayWaitGuidanceFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    RecorderLog().push_back(u"wait " + ValueText(*args.GetItem(0)));
}

void HideWaitGuidanceFake(kelto::CMacroArgs&, kelto::CMacroValue&) { RecorderLog().push_back(u"hide wait"); }

void IsRecordingFake(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(g_recording ? 1 : 0); }

void RecordMacroFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string line = u"record " + ValueText(*args.GetItem(0));
    const kelto::CMacroValue& elements = kelto::Dereferenced(*args.GetItem(1));
    if (elements.GetType() == kelto::macro_type::kArray && elements.GetArray()) {
        std::map<int32_t, std::u16string> sorted;
        // Tries each key from 1 to 32 instead of stopping at the first gap as ValueText does,
        // because the elements may be sparse: keys 1 and 4 holding 5 and 2 add " 1=5 4=2". An
        // element above 32 does not appear in the line.
        for (int32_t k = 1; k <= 32; ++k) {
            const kelto::CMacroValue* element = elements.GetArray()->Find(kelto::MacroArray::Key{k});
            if (element) sorted[k] = ValueText(*element);
        }
        // The integer keys of the map keep the output in numeric order, so 10 comes after 2.
        for (const auto& [k, text] : sorted) line += u" " + test_support::AsciiWide(std::to_string(k)) + u"=" + text;
    }
    RecorderLog().push_back(line);
}

}  // namespace klib::test
