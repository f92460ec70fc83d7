// Closing documents and windows through the library's objects, the enumerators that walk them
// meanwhile, and the window's place that the host keeps.
#include <gtest/gtest.h>

#include "common/dispatch/macro_enum.h"
#include "tests/library/documents/objects_fixture.h"

namespace klib::test {
namespace {

constexpr int32_t kInvalidCall = static_cast<int32_t>(kelto::MacroErrorCode::kInvalidCall);

// The names of the documents an enumerator gives from where it stands.
std::vector<std::u16string> Names(kelto::IMacroEnumVariant& enumerator) {
    std::vector<std::u16string> names;
    CMacroValue item;
    uint32_t fetched = 0;
    // Reads to the end and leaves the enumerator there, so a second call gives an empty list until
    // the enumerator is Reset.
    while (enumerator.Next(1, &item, &fetched) == plat::S_OK && fetched == 1) {
        CMacroValue name;
        EXPECT_TRUE(GetPropertyByName(*HostObjectOf(item), u"Name", name));
        names.push_back(TextOf(name));
        // Emptied before the next fetch writes into it, so no reference is carried over from the
        // round before.
        item.Clear();
    }
    return names;
}

// The stages build on each other: a refused option, two closes the host refuses, then one that
// succeeds. Each refusal has to leave the document open for the stage after it.
TEST_F(DocumentObjectsTest, CloseClosesTheWindowWithItsOptionAndTheWrapperRefusesAfterwards) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    windows->Open(u"b.qkd", u"/doc/b.qkd");
    const DispatchPtr first = ObjectOf(*documents, u"Item", CMacroArgSpec().SetLong(1));
    CFakeWindow& window = *static_cast<CFakeWindow*>(windows->windows[0]->GetOuterObject());
    // A reference of its own to the first window's object, so that the list dropping its entry on
    // close does not release the last one while the bare reference above is in scope.
    const DispatchPtr keep = windows->windows[0];

    // A save option outside 1-3 is refused before anything closes.
    EXPECT_EQ(Call(*first, u"Close", {CMacroArgSpec().SetLong(4)}), kInvalidCall);
    // Still -1, so the option was rejected before the host window was asked to close.
    EXPECT_EQ(window.closeOption, -1);
    // A close the host refuses: its close result, else error 1; the document stays usable.
    window.refuseClose = true;
    procedures->closeResult = 93;
    EXPECT_EQ(Call(*first, u"Close", {CMacroArgSpec().SetLong(2)}), LibraryErrorCode(93));
    // The fake records the option even when it refuses, which shows that 2 was passed on
    // unchanged.
    EXPECT_EQ(window.closeOption, 2);
    // With -1 there is no close result to report, so the error falls back to 1.
    procedures->closeResult = -1;
    EXPECT_EQ(Call(*first, u"Close", {}), LibraryErrorCode(1));
    // A Close without an argument reaches the window as option 0.
    EXPECT_EQ(window.closeOption, 0);
    EXPECT_EQ(Text(*first, u"Name"), u"a.qkd");

    window.refuseClose = false;
    EXPECT_EQ(Call(*first, u"Close", {CMacroArgSpec().SetLong(3)}), 0);
    EXPECT_EQ(windows->windows.size(), 1u);
    // The pointer is still held and callable, but its document is gone, so even a plain property
    // read fails.
    EXPECT_EQ(Error(*first, u"Name"), kObjectGone);
    EXPECT_EQ(Long(*documents, u"Count"), 1);
}

// The document, its window collection and the window are fetched before the close, since the point
// is how wrappers already handed out behave once the host window is gone.
TEST_F(DocumentObjectsTest, AWindowsCloseClosesItsDocumentAndBothRefuseAfterwards) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    const DispatchPtr document = ObjectOf(*documents, u"Current");
    const DispatchPtr theWindows = ObjectOf(*document, u"Windows");
    const DispatchPtr theWindow = ObjectOf(*theWindows, u"Item", CMacroArgSpec().SetLong(1));
    EXPECT_EQ(Call(*theWindow, u"Close", {}), 0);
    EXPECT_TRUE(windows->windows.empty());
    // Parent is read from all three kinds of wrapper, so one loop can check them.
    for (const DispatchPtr& gone : {document, theWindows, theWindow}) EXPECT_EQ(Error(*gone, u"Parent"), kObjectGone);
    // Closing all with no window left.
    EXPECT_EQ(Call(*documents, u"Close", {}), LibraryErrorCode(87));
}

TEST_F(DocumentObjectsTest, CloseOfTheCollectionClosesEveryWindowOrStopsAtARefusal) {
    for (const char16_t* name : {u"a.qkd", u"b.qkd", u"c.qkd"}) windows->Open(name, name);
    const DispatchPtr first = ObjectOf(*documents, u"Item", CMacroArgSpec().SetLong(1));
    windows->Activate(2);
    static_cast<CFakeWindow*>(windows->windows[0]->GetOuterObject())->refuseClose = true;
    procedures->closeResult = 94;
    EXPECT_EQ(Call(*documents, u"Close", {CMacroArgSpec().SetLong(1)}), LibraryErrorCode(94));
    // Two of the three windows closed before the refusal and stay closed; only the refusing one is
    // left. This is an ASSERT because the code below indexes windows[0].
    ASSERT_EQ(windows->windows.size(), 1u);
    EXPECT_EQ(Long(*documents, u"Count"), 1);
    static_cast<CFakeWindow*>(windows->windows[0]->GetOuterObject())->refuseClose = false;
    // With the refusal lifted, the same collection closes the window that was left, so the failed
    // attempt did not block a later one.
    EXPECT_EQ(Call(*documents, u"Close", {}), 0);
    EXPECT_TRUE(windows->windows.empty());
    EXPECT_EQ(Error(*first, u"Name"), kObjectGone);
}

TEST_F(DocumentObjectsTest, EnumeratorsShareTheCursorAndACloseBehindItSkipsNoDocument) {
    for (const char16_t* name : {u"a.qkd", u"b.qkd", u"c.qkd"}) windows->Open(name, name);
    const plat::ComPtr<kelto::IMacroEnumVariant> enumerator = kelto::NewEnumerator(*documents);
    CMacroValue item;
    uint32_t fetched = 0;
    ASSERT_EQ(enumerator->Next(1, &item, &fetched), plat::S_OK);
    // Kept so that this document can be closed later, while the enumerator already stands behind
    // it.
    const DispatchPtr a = HostObjectOf(item);
    item.Clear();
    // A clone walks on from the same place, and moves the first one on as well.
    kelto::IMacroEnumVariant* clone = nullptr;
    ASSERT_EQ(enumerator->Clone(&clone), plat::S_OK);
    // The clone takes b.qkd, and because the cursor is shared the first enumerator will not give
    // it again.
    ASSERT_EQ(clone->Next(1, &item, &fetched), plat::S_OK);
    // Clone hands out a raw pointer, so its reference is released by hand.
    clone->Release();
    item.Clear();
    // The first document closes behind the cursor: the third is still to come.
    EXPECT_EQ(Call(*a, u"Close", {}), 0);
    // Two documents had been passed when a.qkd closed, which moves c.qkd from third place to
    // second. The cursor has to step back from two to one with it, or c.qkd would be skipped.
    EXPECT_EQ(Names(*enumerator), std::vector<std::u16string>{u"c.qkd"});
    EXPECT_EQ(enumerator->Reset(), plat::S_OK);
    // Only two documents are left, so skipping five runs out and reports S_FALSE. The cursor then
    // stands at the end, which is why the next read is empty until another Reset.
    EXPECT_EQ(enumerator->Skip(5), plat::S_FALSE);
    EXPECT_TRUE(Names(*enumerator).empty());
    EXPECT_EQ(enumerator->Reset(), plat::S_OK);
    EXPECT_EQ(Names(*enumerator), (std::vector<std::u16string>{u"b.qkd", u"c.qkd"}));
}

TEST_F(DocumentObjectsTest, TheWindowsEnumeratorGivesTheOneWindowAndArrangeReachesTheHost) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    const DispatchPtr theWindows = ObjectOf(*ObjectOf(*documents, u"Current"), u"Windows");
    const plat::ComPtr<kelto::IMacroEnumVariant> enumerator = kelto::NewEnumerator(*theWindows);
    CMacroValue items[2];
    uint32_t fetched = 0;
    // Two items are asked for and one exists: the call reports S_FALSE but still delivers that
    // one, so a caller has to go by the fetched count.
    EXPECT_EQ(enumerator->Next(2, items, &fetched), plat::S_FALSE);
    EXPECT_EQ(fetched, 1u);
    // Compares the pointers, so the enumerator has to give the very object that Item gives, not a
    // second wrapper of the same window.
    EXPECT_EQ(HostObjectOf(items[0]).Get(), ObjectOf(*theWindows, u"Item", CMacroArgSpec().SetLong(1)).Get());
    EXPECT_EQ(Call(*theWindows, u"Arrange", {CMacroArgSpec().SetLong(2)}), 0);
    EXPECT_EQ(windows->arranged, 2);
}

TEST_F(DocumentObjectsTest, TheWindowsPlaceIsTheHostWindowsAndNeedsOne) {
    windows->Open(u"a.qkd", u"/doc/a.qkd");
    const DispatchPtr theWindow =
        ObjectOf(*ObjectOf(*ObjectOf(*documents, u"Current"), u"Windows"), u"Item", CMacroArgSpec().SetLong(1));
    ASSERT_TRUE(PutPropertyByName(*theWindow, u"Left", CMacroArgSpec().SetLong(120)));
    // The value is checked on the host window first and then through the wrapper, so the property
    // has to write to the host and read back from it.
    EXPECT_EQ(static_cast<CFakeWindow*>(windows->windows[0]->GetOuterObject())->left, 120);
    EXPECT_EQ(Long(*theWindow, u"Left"), 120);
    // The host window closed, no lookup since: the window has nothing to answer from.
    windows->CloseWindow(0);
    // The window was closed directly at the host, not through the library's Close, so the error
    // here is kUnexpected where the tests above get kObjectGone.
    EXPECT_EQ(Error(*theWindow, u"Left"), kUnexpected);
}

}  // namespace
}  // namespace klib::test
