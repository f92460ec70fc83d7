// Saving as, adding, opening and running macros through the library's document objects: what
// the file commands and the macro procedures are given, and the edition's project held meanwhile.
#include <gtest/gtest.h>

#include "library/documents/save_type_names.h"
#include "library/documents/system_macro_run.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/typed_arg_frame.h"
#include "tests/library/documents/objects_fixture.h"

namespace klib::test {
namespace {

// Element `index` of the array in element 3 of the last dialog data, as text.
std::u16string GivenItem(CFakeProcedures& procedures, int32_t index) {
    // The two markers keep apart an element that is missing and one that is there but empty.
    // Numbers and truth values come back as text, such as "3" and "True".
    CMacroValue item;
    if (!GetArrayItem(procedures.given, item, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(index))) return u"<none>";
    if (kelto::IsEmptyValue(item)) return u"<empty>";
    return TextOf(item);
}

TEST(SaveTypeNames, NamesCodesAndExtensions) {
    EXPECT_EQ(SaveTypeFromName(u"rtfv1.0"), 15);
    EXPECT_EQ(SaveTypeFromName(u"HTML"), 17);
    // Names and extensions are separate lookups: "Word" is no type name, though the extension doc
    // below has a type.
    EXPECT_EQ(SaveTypeFromName(u"Word"), kUnknownSaveType);
    EXPECT_EQ(SaveTypeName(16), u"UnicodeText");
    // A code without a name answers empty text and raises nothing.
    EXPECT_EQ(SaveTypeName(99), u"");
    // The extension is matched without regard to case; the files themselves use qkd in small
    // letters.
    EXPECT_EQ(SaveTypeFromExtension(u"QKD"), 0);
    EXPECT_EQ(SaveTypeFromExtension(u"txt"), 10);
    EXPECT_EQ(SaveTypeFromExtension(u"doc"), 20);
    EXPECT_EQ(SaveTypeFromExtension(u"xyz"), kUnknownSaveType);
    EXPECT_EQ(SaveTypeFromExtension(u""), kNoExtensionSaveType);
}

TEST(SaveTypeNames, PrepareSaveNameCompletesTheFolderAndTheExtension) {
    struct Case {
        const char16_t* name;
        int32_t type;
        const char16_t* saved;
        int32_t typeAfter;
    };
    // A bare name gets the folder, and the type then decides the extension: memo with type 10
    // becomes /work/memo.txt. A name with a folder keeps it, whether the separator is a slash or a
    // backslash, so d/memo.qkd with type 15 becomes d/memo.rtf. Type 40 with memo.txt shows the
    // reverse, where the extension changes the type to 10. A folder without a file name gives
    // empty text.
    for (const Case& entry : {
             Case{u"memo", 10, u"/work/memo.txt", 10},
             Case{u"memo.txt", 11, u"/work/memo.txt", 11},     // its own text type kept
             Case{u"memo.txt", 40, u"/work/memo.txt", 10},     // text-like: the text type
             Case{u"d/memo.qkd", 15, u"d/memo.rtf", 15},
             Case{u"d\\memo.txt", 0, u"d\\memo.qkd", 0},
             Case{u"d/memo.qkd", 20, u"d/memo.qkd", 20},       // no extension of its own
             Case{u"d/", 0, u"", 0},
         }) {
        // PrepareSaveName may change the type it is given, so it works on a copy and the case
        // keeps the original for the failure message.
        int32_t type = entry.type;
        EXPECT_EQ(PrepareSaveName(entry.name, u"/work", type), entry.saved) << static_cast<int>(entry.type);
        EXPECT_EQ(type, entry.typeAfter);
    }
}

TEST_F(DocumentObjectsTest, SaveAsGivesTheSaveItsValuesUnderThePreparedName) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    windows->Open(u"b.qkd", u"/doc/b.qkd");
    const DispatchPtr first = ObjectOf(*documents, u"Item", CMacroArgSpec().SetLong(1));
    // The lookup above made a.qkd active. Going back to b.qkd means that SaveAs runs on a document
    // that is not the active one, and the check of Current below can show that the switch was
    // undone.
    windows->Activate(1);
    EXPECT_EQ(Call(*first, u"SaveAs", {CMacroArgSpec().SetWide(u"memo"), CMacroArgSpec().SetWide(u"Title"), CMacroArgSpec(),
                                       CMacroArgSpec(), CMacroArgSpec().SetWide(u"Text"), CMacroArgSpec().SetWide(u"JIS"),
                                       CMacroArgSpec().SetBool(1), CMacroArgSpec().SetLong(3)}),
              0);
    // Most values keep their argument's position, but the sixth argument, JIS, goes to element 13.
    // The name is completed from the fake's current folder and the type Text. An argument left out
    // leaves its element unset.
    EXPECT_EQ(GivenItem(*procedures, 1), u"/work/memo.txt");
    EXPECT_EQ(GivenItem(*procedures, 2), u"Title");
    EXPECT_EQ(GivenItem(*procedures, 3), u"<none>");
    EXPECT_EQ(GivenItem(*procedures, 5), u"Text");
    EXPECT_EQ(GivenItem(*procedures, 7), u"True");
    EXPECT_EQ(GivenItem(*procedures, 8), u"3");
    EXPECT_EQ(GivenItem(*procedures, 13), u"JIS");
    // The window active before is active again.
    EXPECT_EQ(Text(*ObjectOf(*documents, u"Current"), u"Name"), u"b.qkd");

    // Emptied first, so that finding it still empty after the refused type proves the save
    // procedure was never reached.
    procedures->given.Clear();
    EXPECT_EQ(Call(*first, u"SaveAs", {CMacroArgSpec().SetWide(u"memo"), CMacroArgSpec(), CMacroArgSpec(), CMacroArgSpec(),
                                       CMacroArgSpec().SetWide(u"NoSuchType")}),
              static_cast<int32_t>(kelto::MacroErrorCode::kInvalidCall));
    EXPECT_TRUE(kelto::IsEmptyValue(procedures->given));
    // A failing answer is translated into the library's own error, here number 1. The answer -1
    // further down is an exception to this and raises nothing.
    procedures->answer = 0x1010A2B;
    EXPECT_EQ(Call(*first, u"SaveAs", {CMacroArgSpec().SetWide(u"/tmp/x.qkd")}), LibraryErrorCode(1));
    procedures->answer = -1;  // the read-only question declined
    EXPECT_EQ(Call(*first, u"SaveAs", {CMacroArgSpec().SetWide(u"/tmp/x.qkd")}), 0);
}

TEST_F(DocumentObjectsTest, AddAndOpenGiveTheNewDocumentOrTheRefusal) {
    CMacroValue result;
    // Add hands back the new document's wrapper, whereas Open below answers 0 and its document is
    // found through Current.
    EXPECT_EQ(Call(*documents, u"Add", {}, &result), 0);
    EXPECT_EQ(Text(*HostObjectOf(result), u"Name"), u"new.qkd");

    EXPECT_EQ(Call(*documents, u"Open", {CMacroArgSpec().SetWide(u"/doc/opened.qkd"), CMacroArgSpec(), CMacroArgSpec(),
                                         CMacroArgSpec().SetWide(u"EUC")},
                   &result),
              0);
    EXPECT_EQ(result.ToLong(), 0);
    EXPECT_EQ(GivenItem(*procedures, 1), u"/doc/opened.qkd");
    // The omitted password is given as empty text and the omitted third argument as 0, while the
    // encoding in the fourth argument goes to element 9.
    EXPECT_EQ(GivenItem(*procedures, 2), u"");
    EXPECT_EQ(GivenItem(*procedures, 3), u"0");
    EXPECT_EQ(GivenItem(*procedures, 9), u"EUC");
    EXPECT_EQ(Long(*documents, u"Count"), 2);
    EXPECT_EQ(Text(*ObjectOf(*documents, u"Current"), u"Name"), u"opened.qkd");

    // -1 leaves the password to the load's question; another value that is no text is refused.
    EXPECT_EQ(Call(*documents, u"Open", {CMacroArgSpec().SetWide(u"/doc/x.qkd"), CMacroArgSpec().SetLong(-1)}), 0);
    EXPECT_EQ(GivenItem(*procedures, 2), u"<none>");
    EXPECT_EQ(Call(*documents, u"Open", {CMacroArgSpec().SetWide(u"/doc/x.qkd"), CMacroArgSpec().SetLong(5)}),
              LibraryErrorCode(4));
    // This answer comes back as a different code, not as the value the procedure gave.
    procedures->answer = 0x10307D8;  // the file is not there
    EXPECT_EQ(Call(*documents, u"Open", {CMacroArgSpec().SetWide(u"/doc/y.qkd")}), static_cast<int32_t>(0x80030002));
    // The fake's MaxCheck and FileNew both answer false from now on.
    procedures->allowNew = false;
    EXPECT_EQ(Call(*documents, u"Add", {}), LibraryErrorCode(90));
    // Three windows came from the first Add, the Open of opened.qkd and the Open with -1. The
    // refused calls added none.
    EXPECT_EQ(Long(*documents, u"Count"), 3);
}

TEST_F(DocumentObjectsTest, MacrosRunByKindWithTheInCallFlagSetOnlyMeanwhile) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    EXPECT_EQ(Call(*ObjectOf(*documents, u"Current"), u"Run", {CMacroArgSpec().SetWide(u"Letter")}), 0);
    EXPECT_EQ(procedures->ran, u"KELTO_RUNDMAC:Letter");
    struct Case {
        int32_t kind;
        const char16_t* ran;
    };
    // Kind 2 belongs to no procedure and must run nothing, without raising an error.
    for (const Case& entry : {Case{system_macro_kind::kByName, u"KELTO_RUNSMAC:m"},
                              Case{system_macro_kind::kStatement, u"KELTO_RunStatement:m"},
                              Case{system_macro_kind::kFile, u"KELTO_RunFileMacro:m"}, Case{2, u""}}) {
        // Cleared for each kind, or the note of the round before would pass for a run of kind 2.
        procedures->ran.clear();
        procedures->ranInCall = false;
        const CMacroArgSpec text = CMacroArgSpec().SetWide(u"m");
        const CMacroArgSpec kind = CMacroArgSpec().SetLong(entry.kind);
        // The list holds pointers, so the two arguments are named variables that outlive the
        // frame.
        const CMacroArgSpec* list[] = {&text, &kind};
        TypedArgFrame frame(ArgSpecList(list, 2));
        CMacroValue result;
        OnRunSysMacroProcedure(frame.Get(), result);
        EXPECT_EQ(procedures->ran, entry.ran);
        // The procedure notes the flag while it runs, so it is expected exactly where a procedure
        // ran.
        EXPECT_EQ(procedures->ranInCall, entry.ran[0] != u'\0');
        EXPECT_FALSE(IsInDocumentObjectCall());
    }
}

TEST_F(DocumentObjectsTest, TheEditionsProjectIsHeldWhileTheOperationRuns) {
    CFakeDocument& document = windows->Open(u"a.qkd", u"/doc/a.qkd");
    const DispatchPtr wrapper = ObjectOf(*documents, u"Current");
    // The wrapper's lookup comes before this count, so the difference of one belongs to PrintOut.
    const int32_t before = projects->switches;
    EXPECT_EQ(Call(*wrapper, u"PrintOut", {CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(1), CMacroArgSpec(),
                                           CMacroArgSpec().SetBool(0), CMacroArgSpec().SetLong(1)}),
              0);
    // Noted by the fake during the print, because the token is gone by the time the call returns.
    EXPECT_TRUE(document.printedInEdition);
    EXPECT_EQ(projects->switches, before + 1);
    // A token still alive here would mean that the project was never switched back.
    EXPECT_EQ(CFakeProjects::liveTokens, 0);
}

}  // namespace
}  // namespace klib::test
