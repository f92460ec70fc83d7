// The series dialog's typed value list turned into an array through the run time's character
// procedures (scripted here), and the reference text of a range by how far it lies from the
// active chart.
#include "library/chart/series_source_text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "library/chart/chart_module_state.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/utf16_string.h"
#include "tests/library/chart/series_tab_fixture.h"
#include "tests/library/macros/scripted_host.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using test::Bool;
using test::Part;

// Arguments count from 0, while the character positions passed inside them count from 1.
std::u16string ArgText(kelto::CMacroArgs& args, uint32_t at) { return TextOf(*args.GetItem(at)); }

// "Char", "Trim", "Replace" (text, start, length: those characters cut out) and "Value" as the
// run time has them.
class CharacterProcedures {
public:
    // Members are built before this body runs, so procedures_ is ready to be scripted. Registering
    // comes last, when each behaviour is in place.
    CharacterProcedures() {
        test::CScriptedPart& part = test::Scripted(*procedures_);
        part.behaviours[u"CHAR"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
            SetTextValue(result, std::u16string(1, static_cast<char16_t>(args.GetItem(0)->ToLong())));
        };
        part.behaviours[u"TRIM"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
            // Only spaces are cut, not tabs. For "  ab " the first kept position is 2 and the last
            // 3, so 3 - 2 + 1 = 2 characters stay. A text of blanks alone has no first position
            // and must be caught, since substr would throw on npos.
            const std::u16string text = ArgText(args, 0);
            const size_t first = text.find_first_not_of(u' ');
            SetTextValue(result, first == std::u16string::npos ? u"" : text.substr(first, text.find_last_not_of(u' ') - first + 1));
        };
        part.behaviours[u"REPLACE"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
            std::u16string text = ArgText(args, 0);
            // The start counts from 1 and erase from 0: "abcd" with start 2 and length 2 becomes
            // "ad". A start of 0 would wrap to a huge position and make erase throw.
            text.erase(static_cast<size_t>(args.GetItem(1)->ToLong() - 1), static_cast<size_t>(args.GetItem(2)->ToLong()));
            SetTextValue(result, text);
        };
        part.behaviours[u"VALUE"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
            // std::stod skips leading blanks and throws std::invalid_argument when no number
            // follows.
            result.SetDouble(std::stod(plat::Utf16ToUtf8(ArgText(args, 0))));
        };
        kelto::RegisterProcedureLibrary(procedures_);
    }
    // The destructor body runs before procedures_ is released, so the pointer is still valid here.
    // Unregistering keeps these scripts out of later tests.
    ~CharacterProcedures() { kelto::UnregisterProcedureLibrary(procedures_.Get()); }

private:
    Part procedures_ = test::MakeScripted("runtime", true);
};

std::string Items(const CMacroValue& array) { return test::LogText(array); }

TEST(SeriesSourceText, TypedItemsBecomeNumbersTextsAndEmptyValues) {
    // Must outlive the runs below, which find the character procedures through its registration.
    CharacterProcedures runtime;
    struct Case {
        std::u16string text;
        std::string items;
    };
    // Quotes are dropped and a blank between them stays, while blanks around a quoted item go. Two
    // commas in a row, or one at the end, give an empty item. "[]" stands for one empty item, so
    // the count is checked separately below.
    for (const Case& c : {Case{u"1, 2,,\"a\"", "[1,2,,a]"}, Case{u"", "[]"}, Case{u"  =R1C1 ,3", "[  =R1C1 ,3]"},
                          Case{u" \"x y\" ,", "[x y,]"}}) {
        CMacroValue result;
        test::RunProcedure(TextToArrayProcedure, {CMacroArgSpec().SetWide(c.text.c_str())}, result);
        EXPECT_EQ(Items(result), c.items) << plat::Utf16ToUtf8(c.text);
    }
    // The numbers are doubles and the blank item is the empty value.
    CMacroValue result;
    test::RunProcedure(TextToArrayProcedure, {CMacroArgSpec().SetWide(u"1, 2,,\"a\"")}, result);
    EXPECT_EQ(result.GetArray()->Count(), 4u);
    // Item 2 was typed with a blank before it and must still be a number; the type is checked
    // because the logged text does not state it.
    EXPECT_EQ(result.GetArray()->Find(kelto::MacroArray::Key{2})->GetType(), kelto::macro_type::kDouble);
    EXPECT_TRUE(kelto::IsEmptyValue(*result.GetArray()->Find(kelto::MacroArray::Key{3})));
    // An empty text has one, empty, item.
    test::RunProcedure(TextToArrayProcedure, {CMacroArgSpec().SetWide(u"")}, result);
    // The same result held four items before, so a count of 1 also shows that the old array was
    // replaced and not added to.
    EXPECT_EQ(result.GetArray()->Count(), 1u);
}

// An object whose Parent has `name` and whose grandparent has `fullName`.
Part WithLineage(const std::string& label, const std::u16string& name, const std::u16string& fullName) {
    // Built from the outermost object inwards, as each PARENT answer needs its object to exist.
    // The locals end with this function, so the chain lives on through what the answers hold.
    const Part grandparent = test::MakeScripted(label + "-book");
    test::Scripted(*grandparent).behaviours[u"FULLNAME"] = test::AnswerText(fullName);
    const Part parent = test::MakeScripted(label + "-sheet");
    test::Scripted(*parent).behaviours[u"NAME"] = test::AnswerText(name);
    test::Scripted(*parent).behaviours[u"PARENT"] = test::AnswerObject(grandparent);
    const Part object = test::MakeScripted(label);
    test::Scripted(*object).behaviours[u"PARENT"] = test::AnswerObject(parent);
    return object;
}

TEST(SeriesSourceText, TheExternalLevelFollowsTheRangesDistanceFromTheChart) {
    const Part chart = WithLineage("chart", u"Sheet1", u"C:\\book.vld");
    const Part item = test::MakeScripted("item");
    test::Scripted(*item).behaviours[u"OBJECT"] = test::AnswerObject(chart);
    // The active chart is the item whose Object is the chart, so sheet and book are reached from
    // the item through Object and then Parent.
    SetActiveChart(*item);
    struct Case {
        std::u16string sheet;
        std::u16string book;
        bool b;
        std::string call;
    };
    // The last argument of ADDRESS is the distance: 1 for the same sheet, 2 for another sheet of
    // the same book, 3 for another book even if the sheet names match. Names are compared without
    // regard to case, as the first case shows. The flag b sets the others: false gives 1,1,0 and
    // true gives 0,0,1.
    for (const Case& c : {Case{u"sheet1", u"c:\\BOOK.vld", false, "range.ADDRESS(1,1,0,1)"},
                          Case{u"Sheet2", u"C:\\book.vld", true, "range.ADDRESS(0,0,1,2)"},
                          Case{u"Sheet1", u"D:\\other.vld", false, "range.ADDRESS(1,1,0,3)"}}) {
        const Part range = WithLineage("range", c.sheet, c.book);
        test::Scripted(*range).behaviours[u"ADDRESS"] = test::AnswerText(u"R1C1:R3C2");
        test::ScriptLog().clear();
        CMacroValue result;
        test::RunProcedure(ObjectAddressProcedure, {CMacroArgSpec().SetObject(range.Get()), Bool(c.b)}, result);
        // The scripted answer has no equals sign, so the procedure itself puts it in front.
        EXPECT_EQ(TextOf(result), u"=R1C1:R3C2");
        EXPECT_EQ(test::LoggedWith("range.ADDRESS"), (std::vector<std::string>{c.call}));
    }
    // The active chart is shared state that outlasts the test body, so it is released here, which
    // also sets up the check below.
    ReleaseActiveChart();
    // Without an active chart nothing is called.
    const Part range = WithLineage("range", u"Sheet1", u"C:\\book.vld");
    test::ScriptLog().clear();
    CMacroValue result;
    EXPECT_THROW(test::RunProcedure(ObjectAddressProcedure, {CMacroArgSpec().SetObject(range.Get()), Bool(false)}, result),
                 kelto::CMacroException);
    // The range would match the chart's sheet and book, so the missing chart alone causes the
    // error. The empty log shows it is thrown before even the range's Parent is asked for.
    EXPECT_TRUE(test::ScriptLog().empty());
}

}  // namespace
}  // namespace klib
