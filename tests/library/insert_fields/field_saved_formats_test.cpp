// The document's formats handed to the registry procedures as keyed arrays, the statements
// recorded, and the small state the insertion commands share with their dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/insert/field_saved_formats.h"
#include "tests/library/insert_fields/field_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// Checks how the numbering, page-reference and footnote formats of a scripted document are turned
// into arrays for the SETREG procedures, and which of these saves also leave a recorded statement.
// Format objects are hung on the host's document, a save procedure runs, and the logged call and
// host.Recorded() are compared. The last test covers values held in FormatState and behind setter
// and getter pairs, which live apart from the scripted objects.
TEST(SavedFormatsTest, NumberingFormatsAreKeyedByTheirIndex) {
    EXPECT_EQ(NumberedKey(u"Format", 9), u"Format9");
    EXPECT_EQ(NumberedKey(u"StyleSheetName", 10), u"StyleSheetName10");
    // A document without numbering formats still makes the registry call, with an empty array, and
    // is still recorded.
    for (const int32_t count : {0, 2}) {
        FieldHost host;
        host.recording = true;
        const plat::ComPtr<kelto::CDispatchPart> formats = MakeScripted("formats");
        const plat::ComPtr<kelto::CDispatchPart> format = MakeScripted("format");
        host.Object("document").behaviours[u"NUMBERINGFORMATS"] = AnswerObject(formats);
        Scripted(*formats).behaviours[u"COUNT"] = Answer(count);
        // ITEM answers the same object for whichever index is asked, so with a count of 2 each
        // value appears twice in the array: both formats first, then both parent numbers, then
        // both style names.
        Scripted(*formats).behaviours[u"ITEM"] = AnswerObject(format);
        Scripted(*format).behaviours[u"FORMAT"] = AnswerText(u"(1)");
        Scripted(*format).behaviours[u"PARENTNUMBER"] = Answer(0);
        Scripted(*format).behaviours[u"STYLESHEETNAME"] = AnswerText(u"番号");
        RunProcedure(SaveNumberingFormatProcedure);
        // The keyed array in key order: Format1, Format2, ParentNumber1 ...
        EXPECT_EQ(LoggedWith("SETREGNUMBERING("),
                  (Lines{count == 0 ? "SETREGNUMBERING(,[])" : "SETREGNUMBERING(,[(1),(1),0,0,番号,番号])"}));
        EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(993,[])"}));
    }
}

TEST(SavedFormatsTest, ReferencesAndFootnotesWithTheirRecords) {
    FieldHost host;
    // Recording is on from the start, so the empty record list after the numbering reference shows
    // that the procedure itself skips the statement.
    host.recording = true;
    const plat::ComPtr<kelto::CDispatchPart> formats = MakeScripted("formats");
    const plat::ComPtr<kelto::CDispatchPart> page = MakeScripted("page");
    const plat::ComPtr<kelto::CDispatchPart> footnote = MakeScripted("footnote");
    host.Object("document").behaviours[u"NUMBERINGFORMATS"] = AnswerObject(formats);
    host.Object("document").behaviours[u"PAGEREFERFORMAT"] = AnswerObject(page);
    host.Object("document").behaviours[u"FOOTNOTEFORMAT"] = AnswerObject(footnote);
    Scripted(*formats).behaviours[u"REFERSTYLESHEETNAME"] = AnswerText(u"参照");
    Scripted(*page).behaviours[u"FORMAT"] = AnswerText(u"p.#");
    Scripted(*page).behaviours[u"STYLESHEETNAME"] = AnswerText(u"頁");
    Scripted(*footnote).behaviours[u"FORMAT"] = AnswerText(u"*1");
    Scripted(*footnote).behaviours[u"STYLESHEETNAME"] = AnswerText(u"注");
    Scripted(*footnote).behaviours[u"STYLESHEETNAMEINFOOTNOTE"] = AnswerText(u"注本文");

    // The numbering reference is never recorded.
    RunProcedure(SaveNumberingReferFormatProcedure);
    EXPECT_EQ(LoggedWith("SETREGNUMBERINGREFER"), (Lines{"SETREGNUMBERINGREFER(,[参照])"}));
    EXPECT_TRUE(host.Recorded().empty());

    RunProcedure(SavePageReferFormatProcedure);
    EXPECT_EQ(LoggedWith("SETREGPAGEREFER"), (Lines{"SETREGPAGEREFER(,[p.#,頁])"}));
    // Records pile up in the host over the whole test; saving the page reference before the
    // footnote is what puts 940 ahead of 906 in the final check.
    RunProcedure(SaveFootnoteFormatProcedure);
    EXPECT_EQ(LoggedWith("SETREGFOOTNOTE"), (Lines{"SETREGFOOTNOTE(,[*1,注,注本文])"}));
    // Element 2 of the footnote statement stays unset.
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(940,[p.#,頁])", "RECORDMACRO(906,[*1,注,注本文])"}));
}

TEST(SavedFormatsTest, TheSharedStateKeepsWhatWasSet) {
    FieldHost host;
    // given goes in through set, and read is what get must then return, with a boolean counted as
    // 1 or 0 so that flags and numbers share one table.
    struct Pair {
        ProcedureFunction set, get;
        int32_t given, read;
    };
    const Pair pairs[] = {
        {SetInitNumberingValueProcedure, GetInitNumberingValueProcedure, 7, 7},
        {SetInitNumberingFlagProcedure, GetInitNumberingFlagProcedure, 1, 1},
        {SetInitFootnoteNumberingValueProcedure, GetInitFootnoteNumberingValueProcedure, 12, 12},
        {SetInitFootnoteNumberingFlagProcedure, GetInitFootnoteNumberingFlagProcedure, 0, 0},
    };
    for (const Pair& pair : pairs) {
        RunProcedure(pair.set, CMacroArgSpec().SetLong(pair.given));
        CMacroValue result;
        RunProcedureInto(&result, pair.get);
        // The flags read back as booleans.
        EXPECT_EQ(result.GetType() == kelto::macro_type::kBool ? (result.ToBool() ? 1 : 0) : result.ToLong(), pair.read);
    }
    // The arguments are the footnote's format, its style sheet name and the style sheet name
    // inside the footnote. They are checked straight in FormatState because no getter procedure is
    // used for them here.
    RunProcedure(SetFootnoteFormatForMacroRecProcedure, CMacroArgSpec().SetWide(u"*1"), CMacroArgSpec().SetWide(u"注"),
                 CMacroArgSpec().SetWide(u"注本文"));
    EXPECT_EQ(FormatState().footnoteRecFormat, u"*1");
    EXPECT_EQ(FormatState().footnoteRecStyleSheetNameInFootnote, u"注本文");
    // Empty strings must overwrite the earlier ones and not be taken as "leave unchanged". This
    // also keeps the texts set above from staying behind in the shared state.
    SetFootnoteRecStrings(u"", u"", u"");
    EXPECT_TRUE(FormatState().footnoteRecStyleSheetName.empty());
}

}  // namespace
}  // namespace klib::test
