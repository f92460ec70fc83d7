// The hyphenation command and its procedures in the stand-in host over a document control: the
// automatic pass over a selected paragraph marks the break places of its English words, kept
// through a save and a load; clearing asks first and is recorded as statement 738 with element
// 1 = 0; the state accessors answer by name.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "library/frame/procedure_call.h"
#include "platform/registry/registry.h"
#include "tests/library/hyphenation/spell_dictionary_choice.h"
#include "tests/support/temp_folder.h"

namespace khost {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Runs script lines against the host objects and reads the results back from the printed output.
// Each test gets its own registry, output stream and temporary folder.
class HyphenationCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry that was in place is kept so that TearDown can put it back; this happens
        // before registry_ is destroyed, so the installed pointer doesn't outlive its object.
        previous_ = plat::InstallRegistry(&registry_);
        RegisterHostObject(out_);
        // The dictionary choice goes ahead of the system library.
        const kelto::ProcedureBinding library = kelto::BindProcedure(u"COMMANDHYPHENATION");
        // The library is found through one procedure it is known to hold, taken out, and
        // registered again behind the dictionary choice. The binding stays in scope throughout and
        // is what the second registration uses.
        kelto::UnregisterProcedureLibrary(library.library.Get());
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new klib::test::CSpellDictionaryChoice));
        kelto::RegisterProcedureLibrary(library.library);
    }
    void TearDown() override { plat::InstallRegistry(previous_); }

    ::testing::AssertionResult Run(const std::u16string& lines) {
        // Parse errors are reported before a line is run, so such a failure leaves the document
        // unchanged. A failure while running reports everything printed since the stream was last
        // emptied.
        const script::ParseResult parsed = script::ParseScript(lines);
        if (!parsed.errors.empty()) return ::testing::AssertionFailure() << "script does not parse";
        if (!RunScript(parsed.script, out_)) return ::testing::AssertionFailure() << out_.str();
        return ::testing::AssertionSuccess();
    }

    // The output of the lines alone.
    std::string Output(const std::u16string& lines) {
        // Emptying the stream first keeps output of earlier steps from matching a later search. A
        // failed run is reported but doesn't stop the test, and the caller still gets what was
        // printed.
        out_.str("");
        EXPECT_TRUE(Run(lines));
        return out_.str();
    }

    // A window whose one paragraph holds the text, all of it selected.
    ::testing::AssertionResult SelectedParagraph(const std::u16string& text) {
        // The text is placed between script quotes as it is, so it must not contain a double
        // quote. The last two lines make the selection, and tests repeat them before another run
        // of the command.
        return Run(u"$window = Windows.New(\"VL.KeltoBCtrl.1\")\nEdit.Insert \"" + text +
                   u"\"\nDocument.Cursor.JumpStart\nHost.Key 35, 1\n");
    }

    // The marks of the span of the document's first paragraph, as the script prints them.
    std::string MarksOf(int32_t offset, int32_t length) {
        // The offset counts from the start of the paragraph, but the marks are numbered from the
        // start of the span: in a word at offset 3, mark 2 lies at 5 in the paragraph. The script
        // echoes each expression after "> " and its value after "  = ", which is the form the
        // tests search for.
        return Output(u"$focus = Document.Proofread.Item(\"Start\").Focus\n$focus.Offset = " + Number(offset) +
                      u"\n$focus.Length = " + Number(length) + u"\n$marks = $focus.Hyphenations\n$marks.Count\n");
    }

    static std::u16string Number(int32_t value) {
        // Digits and the minus sign are plain ASCII, so widening character by character gives the
        // right UTF-16 text.
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }

    // Declared ahead of objects_ and so destroyed after it, because the host object is registered
    // with this stream.
    std::ostringstream out_;
    const HostObjects objects_;
    test_support::TempFolder folder_{"hyphenation-command"};

private:
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

TEST_F(HyphenationCommandTest, TheAutomaticPassMarksTheWordsOfTheRangesAndTheMarksAreSavedAndLoaded) {
    // Offsets in this text: "hyphenation" takes 3 to 13, the comma 14, "the" 15 to 17 and
    // "computer" 19 to 26, which gives the spans (3, 11) and (19, 8) read below.
    ASSERT_TRUE(SelectedParagraph(u"漢字とhyphenation、the computer"));
    ASSERT_TRUE(Run(u"call SETHYPHENATIONRUNNINGMODE 1\ncall ANSWERDIALOG \"Hyphen1\", 0\ncall COMMANDHYPHENATION\n"));
    const std::string marks = Output(u"$focus = Document.Proofread.Item(\"Start\").Focus\n$focus.Offset = 3\n"
                                     u"$focus.Length = 11\n$marks = $focus.Hyphenations\n$marks.Count\n$marks.Item(1)\n"
                                     u"$marks.Item(2)\n");
    // One unbroken string covers the count and both places, so their order is checked too: the
    // word breaks after 2 and after 6 letters.
    EXPECT_NE(marks.find("> $marks.Count\n  = 2\n> $marks.Item(1)\n  = 2\n> $marks.Item(2)\n  = 6\n"), std::string::npos)
        << marks;
    EXPECT_NE(MarksOf(19, 8).find("> $marks.Count\n  = 1\n"), std::string::npos);

    const std::u16string path = (folder_.Path() / "marks.qkd").u16string();
    // The file is loaded after a new window is made, so the marks found next show that they were
    // written to the file and read back.
    ASSERT_TRUE(Run(u"Document.SaveAs \"" + path + u"\"\n$reader = Windows.New(\"VL.KeltoBCtrl.1\")\nDocument.Load \"" +
                    path + u"\"\n"));
    EXPECT_NE(MarksOf(3, 11).find("> $marks.Count\n  = 2\n"), std::string::npos);
}

TEST_F(HyphenationCommandTest, ClearingAsksFirstAndIsRecordedAsStatement738WithModeZero) {
    ASSERT_TRUE(SelectedParagraph(u"hyphenation"));
    ASSERT_TRUE(Run(u"call SETHYPHENATIONRUNNINGMODE 1\ncall ANSWERDIALOG \"Hyphen1\", 0\ncall COMMANDHYPHENATION\n"));
    // Proves that the marks exist first; without this the count of 0 at the end would also pass if
    // nothing had ever been marked.
    ASSERT_NE(MarksOf(0, 11).find("  = 2\n"), std::string::npos);

    // Answered other than 5, the question changes nothing.
    ASSERT_TRUE(Run(u"Document.Cursor.JumpStart\nHost.Key 35, 1\ncall SETHYPHENATIONRUNNINGMODE 3\n"
                    u"call ANSWERDIALOG \"Hyphen1\", 0\ncall ANSWERDIALOG \"MsgBox\", 2\ncall COMMANDHYPHENATION\n"));
    EXPECT_NE(MarksOf(0, 11).find("  = 2\n"), std::string::npos);

    // Running mode 3 is still set from the run before. Recording must be switched on before the
    // command, and the editor's text is read before it is switched off. This time the question is
    // answered with 1, and the marks go.
    const std::string run = Output(u"Document.Cursor.JumpStart\nHost.Key 35, 1\n$recording = Dialogs.Add(\"RECMACRO\")\n"
                                   u"call SETRECORDMACROFLG 1\ncall ANSWERDIALOG \"Hyphen1\", 0\n"
                                   u"call ANSWERDIALOG \"MsgBox\", 1\ncall COMMANDHYPHENATION\n"
                                   u"$recording.Controls.Item(\"TextEditor1\").Text\ncall SETRECORDMACROFLG 0\n");
    // Element 1 is 0 for a clearing run, then the range mode and the capitals option.
    EXPECT_NE(run.find("= \"Command 738(0, 2, -1)\n"), std::string::npos) << run;
    EXPECT_NE(MarksOf(0, 11).find("> $marks.Count\n  = 0\n"), std::string::npos);
}

TEST_F(HyphenationCommandTest, TheManualPassAsksWordByWordUntilTheDialogIsEnded) {
    // Both answers must be queued before the command starts, because it asks for them while it
    // runs; they are used in the order given, one for each word.
    ASSERT_TRUE(Run(u"$window = Windows.New(\"VL.KeltoBCtrl.1\")\nEdit.Insert \"hyphenation computer\"\nEdit.InsertReturn 1\n"
                    u"Edit.Insert \"paragraph\"\nEdit.SelectAll\n"));
    // The first word's answer stores place 3 alone; the second ends the pass.
    ASSERT_TRUE(Run(u"call ANSWERWAITSCRIPT \"call HYPHENTESTANSWER 1, 3\"\ncall ANSWERWAITSCRIPT \"call HYPHENTESTANSWER 9, 0\"\n"
                    u"call SETHYPHENATIONRUNNINGMODE 2\ncall ANSWERDIALOG \"Hyphen1\", 0\ncall COMMANDHYPHENATION\n"));
    const std::string status = Output(u"call GETHYPHENATIONSTATUS\n");
    // The status shows the last answer's code, 9, which tells that the pass reached the second
    // word and ended there.
    EXPECT_NE(status.find("= \"R9\""), std::string::npos) << status;
    // Only place 3 is expected, not the 2 and 6 of the automatic pass, so the answer decides the
    // marks. "computer", at offset 12, is the word where the pass ended and must have none.
    const std::string first = Output(u"$focus = Document.Proofread.Item(\"Start\").Focus\n$focus.Offset = 0\n$focus.Length = 11\n"
                                     u"$focus.Hyphenations.Count\n$focus.Hyphenations.Item(1)\n");
    EXPECT_NE(first.find("> $focus.Hyphenations.Count\n  = 1\n> $focus.Hyphenations.Item(1)\n  = 3\n"), std::string::npos) << first;
    EXPECT_NE(MarksOf(12, 8).find("> $marks.Count\n  = 0\n"), std::string::npos);
}

TEST_F(HyphenationCommandTest, TheWordAtTheCursorTakesThePlacesTheDialogAnswers) {
    // This path doesn't go through the command, so the script itself makes the spelling and
    // hyphenation objects and hands them over, together with the proofreading object, before the
    // call. The cursor stands at the start of the word.
    ASSERT_TRUE(Run(u"$window = Windows.New(\"VL.KeltoBCtrl.1\")\nEdit.Insert \"hyphenation\"\nDocument.Cursor.JumpStart\n"
                    u"$spell = MacroEngine.CreateObject(\"VL.Spell.2\")\n$hyphenation = $spell.Hyphenation\n$hyphenation.Init\n"
                    u"call SETSPELLOCX $spell\ncall SETHYPHENOCX $hyphenation\ncall SETPELMOIF Document.Proofread\n"
                    u"call ANSWERWAITSCRIPT \"call HYPHENTESTANSWER 11, 4\"\ncall HYPHENATIONPOSITIONMANUAL\n"));
    const std::string marks = Output(u"$focus = Document.Proofread.Item(\"Start\").Focus\n$focus.Offset = 0\n$focus.Length = 11\n"
                                     u"$focus.Hyphenations.Count\n$focus.Hyphenations.Item(1)\n");
    EXPECT_NE(marks.find("> $focus.Hyphenations.Count\n  = 1\n> $focus.Hyphenations.Item(1)\n  = 4\n"), std::string::npos) << marks;
}

TEST_F(HyphenationCommandTest, TheStateAccessorsAnswerByName) {
    // The result may be a reference to a value, so it is dereferenced before it is read as a
    // number.
    const auto longOf = [](const char16_t* name, auto... specs) {
        CMacroValue result;
        klib::CallProcedure(name, &result, specs...);
        return kelto::Dereferenced(result).ToLong();
    };
    klib::CallProcedure(u"SETHYPHENARRAY", nullptr, CMacroArgSpec().SetLong(35), CMacroArgSpec().SetLong(12));
    EXPECT_EQ(longOf(u"GETHYPHENARRAY", CMacroArgSpec().SetLong(35)), 12);
    // Index 35 is accepted above, so these two are the first ones outside each end of the range 0
    // to 35.
    for (const int32_t index : {-1, 36}) {
        EXPECT_THROW(klib::CallProcedure(u"SETHYPHENARRAY", nullptr, CMacroArgSpec().SetLong(index), CMacroArgSpec().SetLong(1)),
                     kelto::CMacroException)
            << index;
        // The macro error is reset after each expected throw so that it can't affect the next
        // call.
        kelto::ResetMacroError();
        EXPECT_THROW(longOf(u"GETHYPHENARRAY", CMacroArgSpec().SetLong(index)), kelto::CMacroException) << index;
        kelto::ResetMacroError();
    }

    // A number stores no object.
    klib::CallProcedure(u"SETHYPHENOCX", nullptr, CMacroArgSpec().SetLong(7));
    // The getter still answers a value of object type, but one that doesn't count as holding an
    // object; both checks are needed to tell this from a returned 7.
    CMacroValue object;
    klib::CallProcedure(u"GETHYPHENOCX", &object);
    EXPECT_EQ(kelto::Dereferenced(object).GetType(), kelto::macro_type::kObject);
    EXPECT_FALSE(kelto::IsObjectValue(kelto::Dereferenced(object), 2));

    klib::CallProcedure(u"SETHYPHENATIONSTATUS", nullptr, CMacroArgSpec().SetWide(u"D1"));
    CMacroValue status;
    klib::CallProcedure(u"GETHYPHENATIONSTATUS", &status);
    EXPECT_EQ(klib::TextOf(status), u"D1");
}

}  // namespace
}  // namespace khost
