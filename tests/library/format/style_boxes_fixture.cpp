/*
 * Plays several host objects with one class: Item and GetSelf hand out the object itself, so a
 * chain of property reads ends at the same fields. Item keeps what was asked for, a number as the
 * current range and a text as the last style, and later puts and type reads depend on it. Puts,
 * logged calls and the procedure fakes write to one log in call order. That log and the queue of
 * detail answers belong to the whole process, so a test has to reset them before it relies on
 * them.
 */
#include "tests/library/format/style_boxes_fixture.h"

#include <cstdlib>
#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "tests/support/ascii_wide.h"

namespace klib::test {
namespace {

// The font lists' masks and the one face each knows.
constexpr int32_t kJapaneseMask = 59935;
constexpr int32_t kLatinMask = 5151;

std::vector<int32_t> g_detailAnswers;

// Tests the kinds from special to general, and whatever is neither empty, text, array nor double
// goes through ToLong. Array elements call it again, so nested arrays come out as nested braces.
std::u16string Written(const kelto::CMacroValue& value) {
    const kelto::CMacroValue& resolved = kelto::Dereferenced(value);
    if (kelto::IsEmptyValue(resolved)) return u"-";
    if (IsTextValue(resolved)) return TextOf(resolved);
    if (resolved.GetType() == kelto::macro_type::kArray && resolved.GetArray()) {
        std::u16string text = u"{";
        resolved.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const kelto::CMacroValue& element) {
            // The text starts as "{", so a length above 1 means that something was already written
            // and a comma is due.
            if (text.size() > 1) text += u",";
            // Only number keys are written; an element under a text key shows its value alone.
            if (const auto* k = std::get_if<int32_t>(&key)) text += test_support::AsciiWide(std::to_string(*k)) + u"=";
            text += Written(element);
        });
        return text + u"}";
    }
    if (resolved.GetType() == kelto::macro_type::kDouble) {
        // std::to_string gives six decimals, so 3.5 arrives as "3.500000" and is cut to "3.5". For
        // 10.0 the cut stops at the point, which keeps the zero of "10", and the next step drops
        // the point.
        std::string number = std::to_string(resolved.ToDouble());
        number.erase(number.find_last_not_of('0') + 1);
        if (!number.empty() && number.back() == '.') number.pop_back();
        return test_support::AsciiWide(number);
    }
    return test_support::AsciiWide(std::to_string(resolved.ToLong()));
}

std::u16string Arguments(const kelto::CMacroArgs& args) {
    std::u16string text;
    for (uint16_t i = 0; i < args.GetCount(); ++i) text += u" " + Written(*args.GetItem(i));
    return text;
}

}  // namespace

std::vector<std::u16string>& BoxesLog() {
    static std::vector<std::u16string> log;
    return log;
}

void SetDetailAnswers(const std::vector<int32_t>& answers) { g_detailAnswers = answers; }

void CStyleBoxesFixture::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(count); }

// A text selects a style and leaves current alone. A name missing from styles leaves result
// untouched but still replaces lastStyle_, so a GetType after it answers 0.
void CStyleBoxesFixture::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const kelto::CMacroValue& index = kelto::Dereferenced(*args.GetItem(0));
    if (IsTextValue(index)) {
        lastStyle_ = TextOf(index);
        for (const auto& [name, type] : styles) {
            if (name == lastStyle_) GetSelf(args, result);
        }
        return;
    }
    // Stored without a check against count; Log later writes it before the style puts.
    current = index.ToLong();
    GetSelf(args, result);
}

void CStyleBoxesFixture::GetSelf(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(GetDispatch().Get(), kelto::macro_ref::kAddRef);
}

// Relies on an earlier Item call with a text. The loop runs to the end, so for a name listed twice
// the last type wins.
void CStyleBoxesFixture::GetType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    int32_t found = 0;
    for (const auto& [name, type] : styles) {
        if (name == lastStyle_) found = type;
    }
    result.SetLong(found);
}

// Keys start at 0 here: styles A and B give 0=A and 1=B.
void CStyleBoxesFixture::GetNameList(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.MakeArray();
    int32_t next = 0;
    for (const auto& [name, type] : styles) SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{next++}), name);
}

void CStyleBoxesFixture::GetAsSelectRange(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(selection ? 1 : 0); }

void CStyleBoxesFixture::GetWindowHandle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }

void CStyleBoxesFixture::GetCharSize(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, u"3.7"); }

void CStyleBoxesFixture::GetFontName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetTextValue(result, u"ＭＳ 明朝"); }

// Gives the same answer for each operation and range, whatever the arguments; only the log tells
// the calls apart.
void CStyleBoxesFixture::IsExecutable(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    BoxesLog().push_back(u"IsExecutable" + Arguments(args));
    result.SetLong(refusal);
}

// Makes a new object instead of answering itself, so two font lists can exist at once, each with
// its own mask. The local pointer gives up its reference on return, and kAddRef gives result one
// of its own.
void CStyleBoxesFixture::CreateFontInfo(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    auto* list = new CStyleBoxesFixture;
    list->fontMask_ = args.GetItem(0)->ToLong();
    const auto made = kelto::AdoptDispatch(list);
    result.SetObject(made.Get(), kelto::macro_ref::kAddRef);
}

// Both mask and face must match: 5151 with "Arial" gives 1, 59935 with "Arial" gives 0. An object
// not made by CreateFontInfo keeps mask 0 and knows no face.
void CStyleBoxesFixture::GetFontIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string face = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    const bool known = (fontMask_ == kJapaneseMask && face == u"ＭＳ 明朝") || (fontMask_ == kLatinMask && face == u"Arial");
    result.SetLong(known ? 1 : 0);
}

// With current at 2 a placed line reads "2 CharSize 3.5"; before any range was chosen it is
// "CharSize 3.5".
void CStyleBoxesFixture::Log(const char16_t* name, const kelto::CMacroArgs& args, bool placed) const {
    const std::u16string place = placed && current > 0 ? test_support::AsciiWide(std::to_string(current)) + u" " : std::u16string();
    BoxesLog().push_back(place + name + Arguments(args));
}

// The three style puts pass true because they belong to a range. The calls after them pass false,
// so a "Lump" line has no number even while a range is current.
void CStyleBoxesFixture::PutCharSize(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"CharSize", args, true); }
void CStyleBoxesFixture::PutFontName(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"FontName", args, true); }
void CStyleBoxesFixture::PutStyleFormatName(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"StyleFormatName", args, true); }
void CStyleBoxesFixture::PutLump(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"Lump", args, false); }
void CStyleBoxesFixture::PutAutoRedraw(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"AutoRedraw", args, false); }
void CStyleBoxesFixture::PutNeutralMode(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"NeutralMode", args, false); }
void CStyleBoxesFixture::SetFocus(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"SetFocus", args, false); }
void CStyleBoxesFixture::Add(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"Add", args, false); }
void CStyleBoxesFixture::RestoreSelectRange(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"RestoreSelectRange", args, false); }
void CStyleBoxesFixture::GroupUndoStorage(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"GroupUndoStorage", args, false); }
void CStyleBoxesFixture::Delete(kelto::CMacroArgs& args, kelto::CMacroValue&) { Log(u"Delete", args, false); }

// Strips only the plain space, so "  a b " becomes "a b" and a full-width space stays. For text of
// spaces alone the first erase removes everything, and the second then works on an empty text,
// since npos + 1 is 0.
void TrimFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    std::u16string text = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    text.erase(0, text.find_first_not_of(u' '));
    text.erase(text.find_last_not_of(u' ') + 1);
    SetTextValue(result, text);
}

// strtod reads the number at the start and ignores the rest: "3.7mm" gives 3.7, and text without a
// number gives 0.
void ValueFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const std::u16string text = TextOf(kelto::Dereferenced(*args.GetItem(0)));
    result.SetDouble(std::strtod(std::string(text.begin(), text.end()).c_str(), nullptr));
}

void CreateCursorFake(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    BoxesLog().push_back(u"wait cursor");
    const auto cursor = kelto::AdoptDispatch(new CStyleBoxesFixture);
    result.SetObject(cursor.Get(), kelto::macro_ref::kAddRef);
}

void ForbidChangeFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { BoxesLog().push_back(u"forbid" + Arguments(args)); }

void ExecuteStyleFake(kelto::CMacroArgs& args, kelto::CMacroValue&) { BoxesLog().push_back(u"execute" + Arguments(args)); }

// Logs the positions of the true arguments, not their values: true, false, true gives "refresh
// 1,3". With none set the line is "refresh " with its trailing space.
void RefreshToolboxFake(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    std::u16string flags;
    for (uint16_t i = 0; i < args.GetCount(); ++i) {
        if (!args.GetItem(i)->ToBool()) continue;
        flags += (flags.empty() ? u"" : u",") + test_support::AsciiWide(std::to_string(i + 1));
    }
    BoxesLog().push_back(u"refresh " + flags);
}

void StyleDetailFake(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    BoxesLog().push_back(u"detail " + Written(*args.GetItem(0)));
    int32_t answer = 0;
    // Answers are used up from the front: {3, 1} gives 3, then 1, then 0 for later calls.
    if (!g_detailAnswers.empty()) {
        answer = g_detailAnswers.front();
        g_detailAnswers.erase(g_detailAnswers.begin());
    }
    result.SetLong(answer);
}

}  // namespace klib::test
