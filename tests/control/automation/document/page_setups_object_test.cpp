// The system file's named page setups called by name as a host calls them: Item and Add with
// their refusals, a member's rename and Delete, the save and load of a page-setup file (a
// damaged one loads nothing) with the entries' papers and page-number texts, members the host
// keeps after the collection let them go, entries that change nothing of the document, and a
// collection that outlives its control.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "common/dispatch/macro_enum.h"
#include "control/automation/document/page_setups_object.h"
#include "control/core/shell/undo_journal.h"
#include "platform/base/exceptions.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace vlk::page_setups_test {
namespace {

using automation_test::CallMember;
using automation_test::HostedDocument;
using automation_test::kMethodCall;
using automation_test::kPropertyGet;
using automation_test::kPropertyPut;
using automation_test::MemberAnswer;

// Fixture with one document and one collection of page setups made over its control. Tests reach
// the collection by member name through Call; a refusal shows as a thrown error with a last-error
// number, which Refusal reads back. Members are destroyed in reverse order of declaration, so
// last_ and reference_ let go of their objects before document_ does.
class PageSetupsObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPageSetupsObject* made = CPageSetupsObject::Create(document_.control, nullptr);
        ASSERT_NE(made, nullptr);
        reference_ = kelto::AdoptDispatch(made);
        setups_ = reference_.Get();
    }

    // The answer's object is a bare pointer, while the value itself lands in last_ and the next
    // Call replaces it; a test that needs an object past that point takes a ComPtr of its own or
    // relies on the collection to hold it.
    MemberAnswer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                      std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, flags, arguments, last_);
    }
    int32_t Count() { return Call(*setups_, u"Count", kPropertyGet).ToLong(); }
    kelto::CDispatchPart* Add(const char16_t* name) { return Call(*setups_, u"Add", kMethodCall, {test::Text(name)}).object; }
    // The LastError of a call that must raise the illegal-call error (0x800A0005).
    template <class Calling>
    int32_t Refusal(Calling calling) {
        // Cleared first, so that the number returned comes from this call and not from an earlier
        // refusal.
        document_.control.SetLastError(0);
        try {
            // A call that returns normally reaches ADD_FAILURE, which records the failure without
            // leaving the function; an exception of another type passes the handler and fails the
            // test.
            calling();
            ADD_FAILURE() << "no error raised";
        } catch (const plat::COleException& error) {
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x800A0005U);
        }
        return document_.control.GetLastError();
    }
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }

    HostedDocument document_;
    test_support::TempFolder folder_{"page-setups"};
    plat::ComPtr<kelto::CDispatchPart> reference_;
    kelto::CDispatchPart* setups_ = nullptr;
    kelto::CMacroValue last_;
};

TEST_F(PageSetupsObjectTest, ItemOfNoMemberAndRefusedAddsRaiseWithTheirLastError) {
    ASSERT_NE(Add(u"標準A4"), nullptr);
    struct Case {
        kelto::CMacroArgSpec index;
        const char* why;
    };
    for (const Case& c : {Case{test::Long(0), "zero"}, Case{test::Long(2), "past Count"},
                          Case{test::Text(u"無い"), "no such name"}, Case{test::Text(u""), "the empty name"}}) {
        EXPECT_EQ(Refusal([&] { Call(*setups_, u"Item", kMethodCall, {c.index}); }), kPageSetupNotFound) << c.why;
    }
    EXPECT_EQ(Refusal([&] { Add(u"標準A4"); }), kPageSetupNameTaken);
    EXPECT_EQ(Refusal([&] { Add(u""); }), kPageSetupNameLength);
    // The limit is 32 UTF-16 units: 33 are refused and 32 go in, and the Count of 1 between them
    // shows that the refused Adds left no entry behind.
    const std::u16string longName(33, u'名');
    EXPECT_EQ(Refusal([&] { Add(longName.c_str()); }), kPageSetupNameLength);
    EXPECT_EQ(Count(), 1);
    EXPECT_NE(Add(std::u16string(32, u'名').c_str()), nullptr);
    EXPECT_EQ(Count(), 2);
}

TEST_F(PageSetupsObjectTest, AMemberIsRenamedWithinItsLimitsAndDeletedFromTheList) {
    kelto::CDispatchPart* first = Add(u"一");
    ASSERT_NE(Add(u"二"), nullptr);
    const std::u16string longName(33, u'名');
    EXPECT_EQ(Refusal([&] { Call(*first, u"StyleName", kPropertyPut, {test::Text(longName.c_str())}); }),
              kPageSetupNameLength);
    // A name held by another member is refused with kPageSetupRenameTaken, where Add answers the
    // same clash with kPageSetupNameTaken.
    EXPECT_EQ(Refusal([&] { Call(*first, u"StyleName", kPropertyPut, {test::Text(u"二")}); }), kPageSetupRenameTaken);
    Call(*first, u"StyleName", kPropertyPut, {test::Text(u"三")});
    EXPECT_EQ(Call(*first, u"StyleName", kPropertyGet).text, u"三");
    // The lookup goes by the new name and must give the same object, so a rename keeps the
    // member's identity and pointers to it stay good.
    EXPECT_EQ(Call(*setups_, u"Item", kMethodCall, {test::Text(u"三")}).object, first);

    // The member's Delete takes it out of the list and the collection; the host's reference
    // keeps it, and a second Delete finds no entry.
    const plat::ComPtr<kelto::CDispatchPart> kept(first);
    // Delete answers nonzero when it removed an entry and 0 when there was none, as the repeat
    // shows; neither case raises.
    EXPECT_NE(Call(*first, u"Delete", kMethodCall).number, 0.0);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Call(*first, u"Delete", kMethodCall).number, 0.0);
    EXPECT_TRUE(Call(*first, u"__PaperWidth", kPropertyGet).empty);
}

TEST_F(PageSetupsObjectTest, ASavedFileLoadsBackItsEntriesInOrderWithTheirPapers) {
    kelto::CDispatchPart* first = Add(u"はがき");
    ASSERT_NE(Add(u"報告書"), nullptr);
    // Just the first entry is changed, and its values are read back before the save, so a mismatch
    // after the load points to the file's round trip and not to the put.
    Call(*first, u"__PaperName", kPropertyPut, {test::Text(u"B5")});
    EXPECT_EQ(Call(*first, u"__PaperName", kPropertyGet).text, u"B5");
    Call(*first, u"PageNumberDecoration", kPropertyPut, {test::Text(u"- 頁 -")});
    EXPECT_EQ(Call(*first, u"PageNumberDecoration", kPropertyGet).text, u"- 頁 -");
    const std::u16string path = PathOf("setups.qks");
    ASSERT_EQ(Call(*setups_, u"Save", kMethodCall, {test::Text(path.c_str())}).ToLong(), 0);

    // A member the host keeps survives the collection's Delete as an orphan whose entry is gone.
    const plat::ComPtr<kelto::CDispatchPart> kept(first);
    EXPECT_EQ(Call(*setups_, u"Delete", kMethodCall).ToLong(), 0);
    // The list must be empty here: the two members counted after Load can then come from the file
    // alone.
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Call(*first, u"Delete", kMethodCall).number, 0.0);

    ASSERT_EQ(Call(*setups_, u"Load", kMethodCall, {test::Text(path.c_str())}).ToLong(), 0);
    ASSERT_EQ(Count(), 2);
    kelto::CDispatchPart* loaded = Call(*setups_, u"Item", kMethodCall, {test::Long(1)}).object;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Call(*loaded, u"StyleName", kPropertyGet).text, u"はがき");
    EXPECT_EQ(Call(*loaded, u"__PaperName", kPropertyGet).text, u"B5");
    EXPECT_EQ(Call(*loaded, u"PageNumberDecoration", kPropertyGet).text, u"- 頁 -");
    kelto::CDispatchPart* second = Call(*setups_, u"Item", kMethodCall, {test::Long(2)}).object;
    EXPECT_EQ(Call(*second, u"StyleName", kPropertyGet).text, u"報告書");
}

// Undo is called once, after Add, a property put, Save and Load. Had one of these recorded a step
// of its own, that Undo would take back the later step and the typed text would still be found.
TEST_F(PageSetupsObjectTest, TheEntriesStayOutOfTheDocumentsUndo) {
    CUndoJournal& journal = *document_.control.GetUndoJournal();
    static_cast<void>(journal.StoreUndoStep());
    document_.Type(u"本文");
    kelto::CDispatchPart* entry = Add(u"はがき");
    ASSERT_NE(entry, nullptr);
    Call(*entry, u"PageNumberDecoration", kPropertyPut, {test::Text(u"- 頁 -")});
    ASSERT_EQ(Call(*setups_, u"Save", kMethodCall, {test::Text(PathOf("setups.qks").c_str())}).ToLong(), 0);
    ASSERT_EQ(Call(*setups_, u"Load", kMethodCall, {test::Text(PathOf("setups.qks").c_str())}).ToLong(), 0);
    ASSERT_NE(journal.Undo(), 0);
    EXPECT_EQ(document_.BodyText().find(u"本文"), std::u16string::npos) << "the undo takes the typing back";
    // The collection held one entry before Load and the file holds one too; 1 and not 2 shows that
    // Load replaces the members, and that the Undo left them alone.
    EXPECT_EQ(Count(), 1);
}

TEST_F(PageSetupsObjectTest, AFileThatFailsToLoadLeavesTheCollectionEmpty) {
    ASSERT_NE(Add(u"残らない"), nullptr);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load opens the file.
    std::ofstream(folder_.Path() / "garbage.qks") << "not a page-setup file";
    // The first round starts with a member that the failed Load must drop. The second starts from
    // the empty list, with a file that was never made, and must give the same number and stay
    // empty.
    for (const char* name : {"garbage.qks", "missing.qks"}) {
        EXPECT_EQ(Call(*setups_, u"Load", kMethodCall, {test::Text(PathOf(name).c_str())}).ToLong(), kPageSetupLoadFailed)
            << name;
        EXPECT_EQ(Count(), 0) << name;
    }
}

TEST_F(PageSetupsObjectTest, TheEnumeratorWalksTheMembersAndItsCloneStartsAgain) {
    kelto::CDispatchPart* first = Add(u"一");
    kelto::CDispatchPart* second = Add(u"二");
    kelto::CDispatchPart* third = Add(u"三");
    const plat::ComPtr<kelto::IMacroEnumVariant> walk = kelto::NewEnumerator(*setups_);
    ASSERT_TRUE(walk);
    // Gives the answer with the last object fetched. The array has two places, so count may be at
    // most 2. The values are released on return, and the pointer stays good because the collection
    // still holds its members.
    const auto next = [](kelto::IMacroEnumVariant& enumerator, uint32_t count, uint32_t& fetched) {
        kelto::CMacroValue values[2];
        const plat::HRESULT answer = enumerator.Next(count, values, &fetched);
        kelto::CDispatchPart* object = fetched > 0 ? dynamic_cast<kelto::CDispatchPart*>(values[fetched - 1].GetObject()) : nullptr;
        return std::make_pair(answer, object);
    };
    uint32_t fetched = 0;
    EXPECT_EQ(next(*walk, 2, fetched), std::make_pair(plat::S_OK, second));
    EXPECT_EQ(fetched, 2U);
    plat::ComPtr<kelto::IMacroEnumVariant> clone;
    ASSERT_EQ(walk->Clone(clone.Out()), plat::S_OK);
    // walk stands after the second member, yet the clone begins at the first; reading from the
    // clone does not move walk, which goes on with the third.
    EXPECT_EQ(next(*clone, 1, fetched), std::make_pair(plat::S_OK, first));
    // Two asked for, one left: S_FALSE with the third.
    EXPECT_EQ(next(*walk, 2, fetched), std::make_pair(plat::S_FALSE, third));
    EXPECT_EQ(fetched, 1U);
    // The clone has read one of three members, so two are left and a skip of 5 runs off the end;
    // Reset brings it back from there.
    EXPECT_EQ(clone->Skip(5), plat::S_FALSE);
    ASSERT_EQ(clone->Reset(), plat::S_OK);
    EXPECT_EQ(next(*clone, 1, fetched), std::make_pair(plat::S_OK, first));
}

TEST_F(PageSetupsObjectTest, TheCollectionOutlivesTheDocumentEngineOfItsControl) {
    kelto::CDispatchPart* member = Add(u"残る");
    ASSERT_NE(member, nullptr);
    const plat::ComPtr<kelto::CDispatchPart> kept(member);
    document_.control.DestroyEngine();
    // Without a document the member reads nothing; the entries go with the collection.
    EXPECT_TRUE(Call(*member, u"__PaperWidth", kPropertyGet).empty);
    EXPECT_EQ(Count(), 1);
    // last_ is emptied so that no kept answer holds the collection, and reference_ then gives it
    // up. setups_ must not be used after this; kept still holds the member, whose Delete finds its
    // entry gone.
    last_.Clear();
    reference_.Reset();
    EXPECT_EQ(Call(*member, u"Delete", kMethodCall).number, 0.0);
}

TEST_F(PageSetupsObjectTest, AnEntrysChangesAreNoChangesOfTheDocument) {
    // Nothing goes into the document's open undo step, and the document stays unmodified.
    CVireonControl& control = document_.control;
    CUndoJournal& journal = *control.GetUndoJournal();
    static_cast<void>(journal.StoreUndoStep());
    // The modified bits are cleared and the step count is taken before the first Add, so a mark
    // left by the Add, the put or the Delete would show in the comparison at the end.
    control.SetDocumentStateFlags(control.GetDocumentStateFlags() & ~CVireonControl::kModifiedStateBits);
    const int32_t changedSteps = journal.GetChangedStepCount();
    kelto::CDispatchPart* member = Add(u"一");
    ASSERT_NE(member, nullptr);
    Call(*member, u"PageNumberDecoration", kPropertyPut, {test::Text(u"- 頁 -")});
    EXPECT_NE(Call(*member, u"Delete", kMethodCall).number, 0.0);
    EXPECT_EQ(journal.GetChangedStepCount(), changedSteps);
    EXPECT_EQ(control.GetDocumentStateFlags() & CVireonControl::kModifiedStateBits, 0U);
}

TEST_F(PageSetupsObjectTest, APageNumberTextThatCannotGoInLeavesTheOldOne) {
    kelto::CDispatchPart* member = Add(u"一");
    ASSERT_NE(member, nullptr);
    const auto text = [&] { return Call(*member, u"PageNumberDecoration", kPropertyGet).text; };
    const auto put = [&](const std::u16string& value) {
        Call(*member, u"PageNumberDecoration", kPropertyPut, {test::Text(value.c_str())});
    };
    const std::u16string old = u"旧";
    // Longer than the store holds room for: it must grow.
    const std::u16string fresh = std::u16string(4000, u'頁') + u" - ? -";
    put(old);
    // The first callable makes the put and swallows whatever it throws; the second then allows the
    // old text or the new one whole, so a text cut short or emptied by a failed allocation is
    // caught. fresh has 4006 units, old has one.
    const uint64_t failures = alloc_test::ForEachFailingAllocation(
        [&] {
            try {
                put(fresh);
            } catch (...) {
                // refused: the text is checked below
            }
        },
        [&](bool failed) {
            const std::u16string now = text();
            EXPECT_TRUE(now == old || now == fresh) << now.size() << " units";
            // A round can fail an allocation and still take the new text; putting old back gives
            // the next round the same start.
            if (failed && now == fresh) put(old);
        });
    EXPECT_GT(failures, 0U);
    EXPECT_EQ(text(), fresh);
}

// Works without the fixture, whose control lives as long as the test does; here a unique_ptr lets
// the test destroy the control first.
TEST(PageSetupsControlTest, TheCollectionAndItsEntriesOutliveTheirControl) {
    auto control = std::make_unique<CVireonControl>();
    HeadlessUndoSite site(*control);
    ASSERT_EQ(CreateEngine(*control, site), 1);
    CPageSetupsObject* made = CPageSetupsObject::Create(*control, nullptr);
    ASSERT_NE(made, nullptr);
    plat::ComPtr<kelto::CDispatchPart> setups = kelto::AdoptDispatch(made);
    kelto::CMacroValue last;
    ASSERT_NE(CallMember(*setups, u"Add", kMethodCall, {test::Text(u"残る")}, last).object, nullptr);
    // The answer of Add refers to the new member and is released while the control still exists,
    // which leaves setups as the holder that outlives it.
    last.Clear();
    control->DestroyEngine();
    control.reset();
    // The entries' stores go with the collection, touching no control.
    setups.Reset();
}

}  // namespace
}  // namespace vlk::page_setups_test
