// The library's document objects over a host with windows: lookups that follow the windows, the
// guard around every member call, and the one window of a document.
#include <gtest/gtest.h>

#include <optional>

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_error_report.h"
#include "library/documents/kelto_document.h"
#include "library/documents/kelto_documents.h"
#include "library/frame/document_object_call.h"
#include "library/frame/library_errors.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/documents/objects_fixture.h"

namespace klib::test {
namespace {

// Number, name and full name are three keys to one lookup. The name keys are matched without
// regard to case.
TEST_F(DocumentObjectsTest, LookupsFindByNumberNameOrFullNameAndActivate) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    windows->Open(u"b.qkd", u"/doc/B.qkd");
    EXPECT_EQ(Long(*documents, u"Count"), 2);

    // Open leaves the newest window active, so b.qkd is current at this point. The lookup of
    // number 1 has to activate a.qkd itself, and the read through Current below shows that it did.
    const DispatchPtr first = ObjectOf(*documents, u"Item", CMacroArgSpec().SetLong(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(Text(*first, u"Name"), u"a.qkd");
    EXPECT_EQ(Text(*ObjectOf(*documents, u"Current"), u"Name"), u"a.qkd");  // activated

    // Both keys differ in case from the stored b.qkd and /doc/B.qkd. The answer keeps the stored
    // spelling, not that of the key.
    for (const char16_t* key : {u"B.QKD", u"/DOC/b.qkd"}) {
        const DispatchPtr found = ObjectOf(*documents, u"Item", CMacroArgSpec().SetWide(key));
        ASSERT_TRUE(found);
        EXPECT_EQ(Text(*found, u"FullName"), u"/doc/B.qkd");
    }
    // The same document keeps its wrapper.
    EXPECT_EQ(ObjectOf(*documents, u"Item", CMacroArgSpec().SetLong(1)).Get(), first.Get());

    // With two documents the numbers run from 1 to 2, so 0 and 3 lie just outside on either side.
    // A name that no document has gives the same code as a bad number.
    for (const CMacroArgSpec& key : {CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(3), CMacroArgSpec().SetWide(u"c")}) {
        EXPECT_EQ(Error(*documents, u"Item", key), kBadIndex);
    }
    // Without an argument: the collection itself.
    EXPECT_EQ(ObjectOf(*documents, u"Item").Get(), documents.Get());
}

TEST_F(DocumentObjectsTest, AClosedWindowsWrapperIsDroppedAtTheNextLookupAndRefusesCalls) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    windows->Open(u"b.qkd", u"/doc/b.qkd");
    // One object is taken at each level while the window is still open: the document, its windows
    // and the window.
    const DispatchPtr first = ObjectOf(*documents, u"Item", CMacroArgSpec().SetLong(1));
    const DispatchPtr theWindows = ObjectOf(*first, u"Windows");
    const DispatchPtr theWindow = ObjectOf(*theWindows, u"Item", CMacroArgSpec().SetLong(1));
    // CloseWindow counts from 0 and Item from 1. Removing index 0 moves b.qkd into its place, so
    // number 1 finds b.qkd next.
    windows->CloseWindow(0);
    EXPECT_EQ(Text(*ObjectOf(*documents, u"Item", CMacroArgSpec().SetLong(1)), u"Name"), u"b.qkd");
    EXPECT_EQ(Error(*first, u"Name"), kObjectGone);
    EXPECT_EQ(Error(*theWindows, u"Count"), kObjectGone);
    EXPECT_EQ(Error(*theWindow, u"Caption"), kObjectGone);
}

TEST_F(DocumentObjectsTest, EveryCallRunsWithWarningModeOneAndTheBreakKeyOffThenRestores) {
    CFakeDocument& document = windows->Open(u"a.qkd", u"/doc/a.qkd");
    SetWarningMode(4);
    const DispatchPtr wrapper = ObjectOf(*documents, u"Current");
    // Taken after the wrapper is fetched, so that the difference below counts the Name call alone.
    const int32_t before = engine->turnedOff;
    EXPECT_EQ(Text(*wrapper, u"Name"), u"a.qkd");
    // The fake notes both values inside its own GetName, which is how the test sees the state
    // during the call.
    EXPECT_EQ(document.warningModeSeen, 1);
    EXPECT_TRUE(document.inCallSeen);
    EXPECT_EQ(engine->turnedOff, before + 1);
    // This call ends in an error, so the two checks after it also show that mode 4 and the in-call
    // flag are restored when an exception leaves the call.
    EXPECT_EQ(Error(*documents, u"Item", CMacroArgSpec().SetLong(5)), kBadIndex);
    EXPECT_EQ(GetWarningMode(), 4);
    EXPECT_FALSE(IsInDocumentObjectCall());
}

TEST_F(DocumentObjectsTest, ADocumentHasOneWindowWithTheHostWindowsCaption) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    const DispatchPtr wrapper = ObjectOf(*documents, u"Current");
    const DispatchPtr theWindows = ObjectOf(*wrapper, u"Windows");
    EXPECT_EQ(Long(*theWindows, u"Count"), 1);
    EXPECT_EQ(Error(*theWindows, u"Item", CMacroArgSpec().SetLong(2)), kBadIndex);
    const DispatchPtr theWindow = ObjectOf(*theWindows, u"Item", CMacroArgSpec().SetLong(1));
    // The wrapper passes the caption on to the host's window, and the read below fetches it back.
    ASSERT_TRUE(PutPropertyByName(*theWindow, u"Caption", CMacroArgSpec().SetWide(u"Letter")));
    EXPECT_EQ(Text(*theWindow, u"Caption"), u"Letter");
    // Parent leads to the document, not to the windows collection, and gives the same wrapper
    // instead of a second one.
    EXPECT_EQ(ObjectOf(*theWindow, u"Parent").Get(), wrapper.Get());
}

TEST_F(DocumentObjectsTest, SaveRefusesNewAndReadOnlyDocuments) {
    CFakeDocument& document = windows->Open(u"a.qkd", u"/doc/a.qkd");
    const DispatchPtr wrapper = ObjectOf(*documents, u"Current");
    struct Case {
        bool isNew;
        bool editable;
        int32_t error;
    };
    // The first document is new but editable and the second is neither, so each refusal has a
    // single cause: 92 for the new one, 94 for the read-only one.
    for (const Case& entry : {Case{true, true, LibraryErrorCode(92)}, Case{false, false, LibraryErrorCode(94)}}) {
        document.isNew = entry.isNew;
        document.editable = entry.editable;
        CMacroValue result;
        try {
            // Called directly and not through the fixture's Call, which falls back to the plain
            // code when there is no report. Here the report itself must be present.
            ASSERT_TRUE(CallMethodByName(*wrapper, u"Save", &result));
            ADD_FAILURE() << "saved";
        } catch (const kelto::CMacroException& raised) {
            // Reset before the assertions, since a failing ASSERT leaves the test at once and
            // would skip it.
            kelto::ResetMacroError();
            ASSERT_NE(raised.GetError().code, kelto::MacroErrorCode::kNone);
            ASSERT_NE(raised.GetReport(), nullptr);
            EXPECT_EQ(static_cast<int32_t>(raised.GetReport()->status), entry.error);
        }
    }
}

TEST_F(DocumentObjectsTest, PrintOutRefusesReversedRangesAndPassesTheHostItsArguments) {
    CFakeDocument& document = windows->Open(u"a.qkd", u"/doc/a.qkd");
    const DispatchPtr wrapper = ObjectOf(*documents, u"Current");
    // Answers the error's code even when a report with a status exists, unlike the fixture's Call.
    const auto printOut = [&](std::initializer_list<CMacroArgSpec> specs) -> int32_t {
        std::vector<const CMacroArgSpec*> list;
        for (const CMacroArgSpec& spec : specs) list.push_back(&spec);
        CMacroValue result;
        try {
            EXPECT_TRUE(CallMethodByNameV(*wrapper, u"PrintOut", &result, ArgSpecList(list.data(), list.size())));
            return 0;
        } catch (const kelto::CMacroException& raised) {
            kelto::ResetMacroError();
            return static_cast<int32_t>(raised.GetError().code);
        }
    };
    constexpr int32_t kParamNotFound = static_cast<int32_t>(0x80020004);
    // Holds the place of an argument left out, so that later ones keep their positions.
    const CMacroArgSpec none;
    EXPECT_EQ(printOut({CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(2)}), kParamNotFound);
    // Nine omitted arguments put 5 and 4 in the tenth and eleventh places, a second pair that may
    // not run backwards.
    EXPECT_EQ(printOut({none, none, none, none, none, none, none, none, none, CMacroArgSpec().SetLong(5),
                        CMacroArgSpec().SetLong(4)}),
              kParamNotFound);
    EXPECT_TRUE(document.printed.empty());
    // Seven arguments go in and sixteen longs reach the host. The range 1 to 4 and the 2 after it
    // lead unchanged, but the fourth arrives as 0 though true was given, and the seventh as 1
    // though 2 was given.
    EXPECT_EQ(printOut({CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(4), CMacroArgSpec().SetLong(2),
                        CMacroArgSpec().SetBool(1), CMacroArgSpec().SetLong(7), none, CMacroArgSpec().SetShort(2)}),
              0);
    EXPECT_EQ(document.printed, (std::vector<int32_t>{1, 4, 2, 0, 7, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The same arguments give 0 in the test of the edition's project, so the error here comes from
    // the host's result.
    document.printResult = 0x1010A2B;  // library error 1
    EXPECT_NE(printOut({CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(1), none, CMacroArgSpec().SetBool(0),
                        CMacroArgSpec().SetLong(1)}),
              0);
}

}  // namespace
}  // namespace klib::test
