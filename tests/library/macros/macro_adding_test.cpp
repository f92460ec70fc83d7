// Macros added by name: the engine's name check first, the add in any case, the code of the
// check or of a refused add as the answer; KELTO_ADDMAC's error argument; the collections of the
// system, the current document and the window of a caption.
#include <string>
#include <vector>

#include "library/macros/macro_adding.h"
#include "tests/library/macros/macro_run_fixture.h"

namespace klib::test {
namespace {

using Procedure = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);

class MacroAddingTest : public MacroRunFixture {
protected:
    // The procedure with texts and, for numbers, longs; its answer as a long (-1 for empty).
    struct Answered {
        kelto::MacroErrorCode error;
        int32_t code;
    };
    Answered Add(Procedure procedure, std::vector<std::u16string> texts, std::vector<int32_t> longs = {}) {
        kelto::CMacroArgs args(static_cast<uint16_t>(texts.size() + longs.size()));
        uint16_t k = 0;
        for (const std::u16string& text : texts) args.GetItemAt(k++)->SetString(kelto::CMacroString::ConstructFromWide(text.c_str()));
        for (const int32_t value : longs) args.GetItemAt(k++)->SetLong(value);
        kelto::CMacroValue result;
        const kelto::MacroErrorCode error = Call(procedure, args, result);
        return {error, result.GetType() == kelto::macro_type::kEmpty ? -1 : result.ToLong()};
    }
};

TEST_F(MacroAddingTest, TheCheckThenTheAddInAnyCase) {
    struct Case {
        Behaviour check;
        Behaviour add;
        int32_t code;
    } cases[] = {
        {Answer(0), AnswerObject(Make("added")), -1},
        // An unacceptable name is still added; a syntax error of the add keeps the check's code.
        {RaiseNamed(kelto::kSyntaxErrorName, 0x1234), RaiseNamed(kelto::kSyntaxErrorName, 1), 0x1234},
        {RaiseNamed(kelto::kSyntaxErrorName, 0x1234), RaiseNamed(kelto::kConstraintErrorName, 1), kMacroNameRejectedCode},
        {Answer(0), RaiseNamed(kelto::kConstraintErrorName, 1), kMacroNameRejectedCode},
    };
    for (const Case& c : cases) {
        ScriptLog().clear();
        On(procedures, u"KELTO_CHECKMACRONAME", c.check);
        On(systemMacros, u"ADD", c.add);
        const Answered answered = Add(AddSystemMacroProcedure, {u"Bold 2", u"Bold", u"note"});
        EXPECT_EQ(answered.error, kelto::MacroErrorCode::kNone);
        EXPECT_EQ(answered.code, c.code);
        EXPECT_EQ(LoggedWith("KELTO_CHECKMACRONAME"), std::vector<std::string>{"KELTO_CHECKMACRONAME(smacs,Bold 2)"});
        EXPECT_EQ(LoggedWith("smacs.ADD"), std::vector<std::string>{"smacs.ADD(Bold 2,1)"});
    }
    // The comments go first, then the script; the kind is passed on.
    On(procedures, u"KELTO_CHECKMACRONAME", Answer(0));
    On(systemMacros, u"ADD", AnswerObject(Make("added")));
    ScriptLog().clear();
    EXPECT_EQ(Add(AddSystemMacroProcedure, {u"Bold", u"Bold", u"note"}, {2}).code, -1);
    EXPECT_EQ(LoggedWith("smacs.ADD"), std::vector<std::string>{"smacs.ADD(Bold,2)"});
    EXPECT_EQ(LoggedWith("added."), (std::vector<std::string>{"added.COMMENTS=note", "added.SCRIPT=Bold"}));
    // Any error that is not the engine's passes on.
    On(systemMacros, u"ADD", [](kelto::CMacroArgs&, kelto::CMacroValue&) { kelto::RaiseMacroError(kelto::MacroErrorCode::kOverflow); });
    EXPECT_EQ(Add(AddSystemMacroProcedure, {u"Bold", u"Bold", u"note"}).error, kelto::MacroErrorCode::kOverflow);
}

TEST_F(MacroAddingTest, TheSystemMacrosAreLoadedBeforeAnAddButNotBeforeACheck) {
    PutText(systemMacros, u"FULLNAME", u"");
    EXPECT_EQ(Add(CheckSystemMacroNameProcedure, {u"Bold"}).code, -1);
    EXPECT_TRUE(LoggedWith("smacs.LOAD").empty());
    EXPECT_EQ(Add(AddSystemMacroProcedure, {u"Bold", u"Bold", u"note"}).code, -1);
    EXPECT_EQ(LoggedWith("smacs.LOAD").size(), 1u);
    On(procedures, u"KELTO_CHECKMACRONAME", RaiseNamed(kelto::kSyntaxErrorName, 0x1234));
    EXPECT_EQ(Add(CheckSystemMacroNameProcedure, {u"1x"}).code, 0x1234);
}

TEST_F(MacroAddingTest, DocumentMacrosOfTheCurrentDocumentOrOfAWindowByCaption) {
    EXPECT_EQ(Add(AddDocumentMacroProcedure, {u"Doc", u"Bold", u"note"}).code, -1);
    EXPECT_EQ(LoggedWith("dmacs.ADD"), std::vector<std::string>{"dmacs.ADD(Doc,1)"});
    const Object window = Make("window1");
    const Object otherDocument = Make("doc2");
    const Object otherMacros = Make("dmacs2");
    PutText(window, u"CAPTION", u"Letter");
    PutObject(window, u"DOCUMENT", otherDocument);
    PutObject(otherDocument, u"DOCUMENTMACROS", otherMacros);
    On(windows, u"ITEM", AnswerObject(window));
    EXPECT_EQ(Add(AddDocumentMacroProcedure, {u"Doc", u"Bold", u"note", u"Letter"}, {3}).code, -1);
    EXPECT_EQ(LoggedWith("dmacs2.ADD"), std::vector<std::string>{"dmacs2.ADD(Doc,3)"});
    EXPECT_EQ(Add(CheckDocumentMacroNameProcedure, {u"Doc", u"Letter"}).code, -1);
    EXPECT_EQ(LoggedWith("KELTO_CHECKMACRONAME").back(), "KELTO_CHECKMACRONAME(dmacs2,Doc)");
    // No window of that caption: nothing is added and the call fails.
    ScriptLog().clear();
    EXPECT_EQ(Add(AddDocumentMacroProcedure, {u"Doc", u"Bold", u"note", u"Other"}).error, kelto::MacroErrorCode::kMemberNotFound);
    EXPECT_TRUE(LoggedWith("KELTO_CHECKMACRONAME").empty());
}

TEST_F(MacroAddingTest, AddMacroAnswersTheMacroOrTheRefusalInItsErrorArgument) {
    const auto addMacro = [&](int32_t where, kelto::CMacroValue& error, kelto::CMacroValue& result) {
        kelto::CMacroArgs args(6);
        args.GetItemAt(0)->SetString(kelto::CMacroString::ConstructFromWide(u"Bold"));
        args.GetItemAt(1)->SetLong(where);
        args.GetItemAt(2)->SetLong(1);
        args.GetItemAt(3)->SetString(kelto::CMacroString::ConstructFromWide(u"Bold"));
        args.GetItemAt(4)->SetString(kelto::CMacroString::ConstructFromWide(u"note"));
        error.SetLong(77);
        args.GetItemAt(5)->SetValueRef(&error);
        return Call(AddMacroProcedure, args, result);
    };
    kelto::CMacroValue error;
    kelto::CMacroValue result;
    EXPECT_EQ(addMacro(1, error, result), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(LogText(result), "added");
    EXPECT_EQ(error.GetType(), kelto::macro_type::kEmpty);
    // The script first, then the comments.
    EXPECT_EQ(LoggedWith("added."), (std::vector<std::string>{"added.SCRIPT=Bold", "added.COMMENTS=note"}));
    EXPECT_EQ(addMacro(2, error, result), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(LogText(result), "docadded");

    On(systemMacros, u"ADD", RaiseNamed(kelto::kConstraintErrorName, 1));
    EXPECT_EQ(addMacro(1, error, result), kelto::MacroErrorCode::kNone);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(error.ToLong(), kMacroNameRejectedCode);
    On(systemMacros, u"ADD", RaiseNamed(kelto::kSyntaxErrorName, 1));
    EXPECT_EQ(static_cast<uint32_t>(addMacro(1, error, result)), 0x80004005u);

    // No window: no collection for a document's macro.
    PutLong(windows, u"COUNT", 0);
    ScriptLog().clear();
    EXPECT_EQ(addMacro(2, error, result), kelto::MacroErrorCode::kMemberNotFound);
    EXPECT_TRUE(LoggedWith("dmacs.ADD").empty());
}

}  // namespace
}  // namespace klib::test
