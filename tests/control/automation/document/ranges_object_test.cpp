// The range collection object (IRanges) of IDocument.Ranges and the range objects (IRange) it
// hands out, by member name over a laid-out body text: the list counted and read by index, the
// caret's range added to the list or the pending list, the range's unit and character style,
// the copy of the listed ranges, and kept objects whose range or control is gone; the
// enumerator, revival and restore of released ranges, the commands over every listed range and
// the executability question.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "control/automation/document/range_object.h"
#include "control/automation/document/vireon_document.h"
#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "platform/win/clipboard.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/fixed_engine.h"

namespace vlk::ranges_object_test {
namespace {

// These three flags have the values of OLE Automation's DISPATCH_METHOD, DISPATCH_PROPERTYGET and
// DISPATCH_PROPERTYPUT. The object model answers by name and kind of access together, so each call
// below passes the one that fits the member.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

using Object = plat::ComPtr<kelto::CDispatchPart>;

// Each test starts with a fresh engine holding the eight characters "abcdefgh", a document object
// over its control, and the Ranges object fetched through the document by name. Tests act through
// the dispatch names and check the result against the engine's own list, caret and body text.
class RangesObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"abcdefgh");
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
        ranges_ = ObjectOf(document_->DispatchPart(), u"Ranges", kGet);
        ASSERT_TRUE(ranges_);
    }
    // The automation objects go before the engine they speak for. Tests about a gone engine have
    // already reset the document and destroyed the engine by now, so both steps must bear being
    // run a second time.
    void TearDown() override {
        ranges_ = nullptr;
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    // The edit root is dereferenced unchecked, so this and List() may be used only while the
    // engine exists. Tests that destroy it go on with the kept automation objects alone.
    CEditPublic& Root() { return *GetEditRoot(engine_.Control()); }
    CEditRange& List() { return Root().GetRanges(); }

    using Arguments = std::initializer_list<kelto::CMacroArgSpec>;
    static void Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, Arguments arguments,
                     kelto::CMacroValue& result) {
        // The frame is held in a local because the call reads its arguments from it. The member is
        // resolved from its name on each call, so a test needs no dispids.
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    static bool IsEmpty(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, Arguments arguments = {}) {
        kelto::CMacroValue result;
        Call(part, name, flags, arguments, result);
        return kelto::IsEmptyValue(result);
    }
    // The answer as an object; null when it is none.
    static Object ObjectOf(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags, Arguments arguments = {}) {
        kelto::CMacroValue result;
        Call(part, name, flags, arguments, result);
        // Empty, a number and a null object all come back as null. An expectation that no object
        // was handed out therefore does not tell these cases apart; IsEmpty() does where it
        // matters.
        if (result.GetType() != kelto::macro_type::kObject || result.GetObject() == nullptr) return nullptr;
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(result.GetObject()));
    }
    // The answer as a number; none when it is Empty.
    static std::optional<double> Number(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                                        Arguments arguments = {}) {
        kelto::CMacroValue result;
        Call(part, name, flags, arguments, result);
        // Empty is kept apart from zero: comparing an empty optional with 0 is false, so a test
        // that expects 0 fails when the member answers Empty.
        if (kelto::IsEmptyValue(result)) return std::nullopt;
        return result.ToDouble();
    }
    static void Put(kelto::CDispatchPart& part, const char16_t* name, Arguments arguments) {
        // The answer of a put is dropped. Tests see its effect by reading the property back or by
        // looking at the body's records.
        kelto::CMacroValue result;
        Call(part, name, kPut, arguments, result);
    }
    // The index counts from one, as the object model does, and travels as a Short.
    Object Item(int32_t index) { return ObjectOf(*ranges_, u"Item", kMethod, {test::Short(index)}); }
    std::optional<double> Count() { return Number(*ranges_, u"Count", kGet); }

    // The caret's current range of a type over [first, end) of the body's only line.
    void Select(int32_t type, int32_t first, int32_t end) {
        // CharIndex and Item get the same number, which fits a body of one plain line, where the
        // two counts agree. Tests with several lines or with layout-dependent positions use
        // ListSpan() instead.
        CTextPos anchor;
        anchor.CharIndex = anchor.Item = first;
        CTextPos extent;
        extent.CharIndex = extent.Item = end;
        // A failed ASSERT leaves only this helper, not the test that called it. The range set up
        // here is the caret's own and is not listed until EndRange() or the Add member takes it
        // over.
        ASSERT_EQ(Root().GetCaret().SetUpRange(type, anchor, extent), 1);
    }
    // Selects and lists a range of characters.
    void ListRange(int32_t first, int32_t end) {
        Select(CRangeUnit::kTypeCharacters, first, end);
        ASSERT_EQ(Root().GetCaret().EndRange(), 1);
    }
    // Lists a range of a type over the characters [first, end) of the body, its positions
    // resolved through the layout.
    void ListSpan(int32_t type, int32_t first, int32_t end) { ASSERT_EQ(List().AddSpan(0, first, end, type), 1); }
    std::u16string BodyText() {
        // The body counts one unit more than its visible text, so "abcdefgh" gives a count of 9
        // and the string is sized to 8.
        std::u16string text(static_cast<size_t>(engine_.Body()->GetCount() - 1), u' ');
        EXPECT_EQ(engine_.Body()->GetChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        return text;
    }
    // The enumerator's next element as an object; null at the end.
    static Object NextOf(kelto::IMacroEnumVariant& enumerator) {
        kelto::CMacroValue element;
        // The count starts at 9, a value that no correct answer leaves behind, so a Next() that
        // forgets to write it is caught at the end of the walk as well as at an element.
        uint32_t fetched = 9;
        const plat::HRESULT answer = enumerator.Next(1, &element, &fetched);
        EXPECT_EQ(fetched, answer == plat::S_OK ? 1u : 0u);
        if (answer != plat::S_OK) {
            EXPECT_TRUE(kelto::IsEmptyValue(element));
            return nullptr;
        }
        return kelto::GetExtendedDispatch(plat::ComPtr<plat::IUnknown>(element.GetObject()));
    }
    CTextAttrRecord RecordAt(int32_t index) {
        CTextAttrRecord record{};
        EXPECT_TRUE(engine_.Body()->GetCharAttr(index, record));
        return record;
    }

    // Declared first, the engine is destroyed last, after the range collection and the document
    // that refer to its control.
    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
    Object ranges_;
};

TEST_F(RangesObjectTest, RangesIsOneObjectAndItemHandsOutEachListedRangeAsItsOwnObject) {
    // Identity is compared by pointer: reading the property again must give the object already
    // held, not a second one over the same list.
    EXPECT_EQ(ObjectOf(document_->DispatchPart(), u"Ranges", kGet).Get(), ranges_.Get());
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(Item(1));
    ListRange(0, 2);
    ListRange(4, 6);
    EXPECT_EQ(Count(), 2);
    const Object first = Item(1);
    const Object second = Item(2);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(Item(1).Get(), first.Get()) << "every read of a range gives the same object";
    // With two ranges listed the valid indexes are 1 and 2, so 0 and 3 are the nearest misses on
    // either side. They give no object rather than the closest range.
    for (const int32_t outside : {0, 3, -1}) EXPECT_FALSE(Item(outside)) << outside;
    EXPECT_TRUE(IsEmpty(*first, u"Parent", kGet));
}

TEST_F(RangesObjectTest, UnitNamesTheRangeTypeByItsAutomationNumber) {
    // The type and its automation number agree for 2 to 5 only; 0 becomes 1, 1 becomes 6, 6
    // becomes 20 and 7 becomes 30. The number cannot be worked out from the type, so each pair is
    // spelled out.
    const struct {
        int32_t type;
        int32_t unit;
    } cases[] = {{0, 1}, {1, 6}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 20}, {7, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Select(c.type, 1, 3);
        ASSERT_EQ(Root().GetCaret().EndRange(), 1);
        // The list grows with each case, so the range just ended is read at the current count, as
        // the last one.
        const Object range = Item(List().GetCount());
        ASSERT_TRUE(range);
        EXPECT_EQ(Number(*range, u"Unit", kGet), c.unit);
    }
}

TEST_F(RangesObjectTest, AddListsTheCaretsOpenRangeOrHandsItToThePendingList) {
    // No range at the caret: nothing is added.
    EXPECT_TRUE(IsEmpty(*ranges_, u"Add", kMethod));
    Select(CRangeUnit::kTypeCharacters, 2, 2);  // ends together: not open
    EXPECT_TRUE(IsEmpty(*ranges_, u"Add", kMethod));
    EXPECT_EQ(Count(), 0);

    Select(CRangeUnit::kTypeCharacters, 1, 3);
    const Object added = ObjectOf(*ranges_, u"Add", kMethod);
    ASSERT_TRUE(added);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(added.Get(), Item(1).Get());
    // Add moves the range instead of copying it: once it is listed the caret has none, and a
    // second Add would need a new selection.
    EXPECT_EQ(Root().GetCaret().GetCurrentRange(), nullptr);

    Select(CRangeUnit::kTypeCharacters, 4, 6);
    const Object pending = ObjectOf(*ranges_, u"Add", kMethod, {test::Short(2)});
    ASSERT_TRUE(pending);
    // The pending range is handed out as a working object although Count, and so Item, do not
    // reach it. Only the pending count goes up.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(List().GetPendingCount(), 1);
    EXPECT_EQ(Number(*pending, u"Unit", kGet), 1);
}

TEST_F(RangesObjectTest, CharStyleChangesTheRangesCharactersAndIsOneObjectForTheRange) {
    ListRange(2, 5);
    const Object range = Item(1);
    const Object style = ObjectOf(*range, u"CharStyle", kGet);
    ASSERT_TRUE(style);
    EXPECT_EQ(ObjectOf(*range, u"CharStyle", kGet).Get(), style.Get());
    EXPECT_EQ(ObjectOf(*style, u"Parent", kGet).Get(), range.Get());

    Put(*style, u"Bold", {test::Long(1)});
    Put(*style, u"CharSize", {test::Double(14)});
    // All eight characters are checked, so a style that spills over either end of the half-open
    // span 2 to 5 shows: 1 and 5 must keep the blank record's values.
    for (int32_t i = 0; i < 8; ++i) {
        const bool inside = i >= 2 && i < 5;
        EXPECT_EQ(RecordAt(i).GetSwitch(CTextAttrRecord::kBoldShift), inside ? 1u : 0u) << i;
        EXPECT_EQ(RecordAt(i).CharSize, inside ? 494 : CTextAttrRecord::Blank().CharSize) << i;  // 14 points in 0.01 mm
    }
    EXPECT_EQ(Number(*style, u"Bold", kGet), 1);
    // The stored size is rounded: 14 × 2540 / 72 is 493.9, kept as 494, which converts back to
    // about 14.003. The property must still read as exactly 14.
    EXPECT_EQ(Number(*style, u"CharSize", kGet), 14.0);
    // The put of the property changes nothing.
    Put(*range, u"CharStyle", {test::Long(0)});
    EXPECT_EQ(ObjectOf(*range, u"CharStyle", kGet).Get(), style.Get());
}

TEST_F(RangesObjectTest, AKeptRangeAnswersEmptyOnceItsUnitIsGone) {
    ListRange(1, 4);
    const Object range = Item(1);
    const Object style = ObjectOf(*range, u"CharStyle", kGet);
    ASSERT_TRUE(style);

    // Released ranges wait on the saved list for revival and still answer.
    EXPECT_NE(Number(*ranges_, u"Release", kMethod).value_or(0), 0) << "True";
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Number(*range, u"Unit", kGet), 1);

    // A new range lets them go: the kept objects answer Empty and change nothing.
    Select(CRangeUnit::kTypeCharacters, 5, 6);
    // Setting up the new range at the caret is what empties the saved list. The released unit is
    // destroyed with it, while the test still holds the range and style objects.
    EXPECT_EQ(List().GetSavedCount(), 0);
    EXPECT_TRUE(IsEmpty(*range, u"Unit", kGet));
    EXPECT_TRUE(IsEmpty(*range, u"CharStyle", kGet));
    EXPECT_TRUE(IsEmpty(*style, u"Bold", kGet));
    Put(*style, u"Bold", {test::Long(1)});
    // Character 1 lay inside the old range, so it would be bold if the put on the kept style
    // object had still reached the text.
    EXPECT_EQ(RecordAt(1), CTextAttrRecord::Blank());
    EXPECT_TRUE(IsEmpty(*style, u"Parent", kGet));
}

TEST_F(RangesObjectTest, AUnitKeepsOneFaceAndAMovedUnitStartsWithoutOne) {
    CTextPos anchor;
    CTextPos extent;
    extent.CharIndex = extent.Item = 2;
    // The unit is made outside any list and held by pointer, so the test decides when it dies and
    // can outlive it with the face.
    auto unit = std::make_unique<CRangeUnit>();
    unit->Begin(CRangeUnit::kTypeWholeText, anchor, extent);
    kelto::CDispatchPart* face = CRangeObject::FaceOf(engine_.Control(), *unit);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(CRangeObject::FaceOf(engine_.Control(), *unit), face);

    // A unit moved from another starts without a face; one assigned another's ends keeps its own.
    CRangeUnit source;
    source.Begin(CRangeUnit::kTypeWholeText, anchor, extent);
    // The source gets a face before the move, otherwise the check below would pass without proving
    // that the move leaves the face behind.
    static_cast<void>(CRangeObject::FaceOf(engine_.Control(), source));
    auto copy = std::make_unique<CRangeUnit>(std::move(source));
    EXPECT_EQ(copy->Face().Get(), nullptr);
    kelto::CDispatchPart* copyFace = CRangeObject::FaceOf(engine_.Control(), *copy);
    ASSERT_NE(copyFace, nullptr);
    EXPECT_NE(copyFace, face);
    CRangeUnit other;
    other.Begin(CRangeUnit::kTypeWholeText, anchor, extent);
    *copy = std::move(other);
    EXPECT_EQ(copy->Face().Get(), copyFace) << "an assigned unit keeps its own face";

    // FaceOf() gives a plain pointer whose object the unit keeps alive. This reference of its own
    // keeps the face valid after the unit is gone, so that it can be asked and answer Empty.
    const Object kept(face);
    unit.reset();
    EXPECT_TRUE(IsEmpty(*kept, u"Unit", kGet));
    // The other unit still lives, so its face goes on answering: 30 is the number for whole text.
    // The end of one unit does not touch another's face.
    EXPECT_EQ(Number(*copyFace, u"Unit", kGet), 30);
}

TEST_F(RangesObjectTest, KeptObjectsOfAGoneEngineAnswerNothing) {
    ListRange(1, 4);
    const Object range = Item(1);
    const Object style = ObjectOf(*range, u"CharStyle", kGet);
    document_.reset();
    engine_.Control().DestroyEngine();
    // Count still gives a number, 0, when the engine is gone, while Item, Copy and the properties
    // of kept ranges answer Empty.
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(IsEmpty(*ranges_, u"Item", kMethod, {test::Short(1)}));
    EXPECT_TRUE(IsEmpty(*ranges_, u"Copy", kMethod));
    EXPECT_TRUE(IsEmpty(*range, u"Unit", kGet));
    EXPECT_TRUE(IsEmpty(*style, u"Bold", kGet));
}

TEST_F(RangesObjectTest, CopyPutsTheListedRangesOnTheClipboardAndKeepsTheModifiedState) {
    const auto clipboardText = []() -> std::optional<std::u16string> {
        if (!plat::win::OpenClipboard(0)) return std::nullopt;
        const auto bytes = plat::win::GetClipboardData(plat::win::kClipboardUnicodeText);
        static_cast<void>(plat::win::CloseClipboard());
        if (!bytes || bytes->size() < 2) return std::nullopt;
        std::u16string text;
        // The bytes are joined low byte first, and the loop stops before the last pair, the
        // closing zero. "bc" arrives as six bytes, so i takes 0 and 2 and the pair at 4 is left
        // out.
        for (size_t i = 0; i + 2 < bytes->size(); i += 2) text.push_back(static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8)));
        return text;
    };
    // The clipboard is shared by the whole system and may hold text from elsewhere. It is emptied
    // first so that the check for no text after an empty copy means something, and closed again so
    // that the control can open it.
    ASSERT_TRUE(plat::win::OpenClipboard(0));
    ASSERT_TRUE(plat::win::EmptyClipboard());
    ASSERT_TRUE(plat::win::CloseClipboard());

    // No listed range: nothing to copy, and no failure.
    EXPECT_EQ(Number(*ranges_, u"Copy", kMethod), 0);
    EXPECT_FALSE(clipboardText());

    // The caret's open range is not a listed range.
    ListRange(1, 3);
    Select(CRangeUnit::kTypeCharacters, 5, 7);
    CVireonControl& control = engine_.Control();
    // The top state bit is set beforehand so that a copy which clears it on the way is noticed.
    control.SetDocumentStateFlags(control.GetDocumentStateFlags() | 0x80000000u);
    EXPECT_EQ(Number(*ranges_, u"Copy", kMethod), 0);
    // Only the listed span 1 to 3 arrives; "fg", under the caret's open range, is missing.
    EXPECT_EQ(clipboardText(), u"bc");
    EXPECT_NE(control.GetDocumentStateFlags() & 0x80000000u, 0u);
    EXPECT_EQ(Count(), 1) << "a copy keeps the list";
}

// Records the range status events as type and status pairs in the order they come. Tests clear it
// just before the call they study, so that the whole sequence can be compared.
class RangeStatusLog final : public IControlEventSink {
public:
    void RangeStatusChanged(int32_t type, int32_t status) override { events.emplace_back(type, status); }
    std::vector<std::pair<int32_t, int32_t>> events;
};

TEST_F(RangesObjectTest, TheEnumeratorFollowsTheListAndEndsAtARangeOrControlThatIsGone) {
    ListRange(0, 1);
    ListRange(2, 4);
    ListRange(5, 7);
    // The third range is kept before the cut, because afterwards it has another index and only its
    // identity shows that the walk found the right one.
    const Object third = Item(3);
    const auto enumerator = kelto::NewEnumerator(*ranges_);
    ASSERT_TRUE(enumerator);
    EXPECT_EQ(NextOf(*enumerator).Get(), Item(1).Get());
    EXPECT_EQ(NextOf(*enumerator).Get(), Item(2).Get());
    plat::ComPtr<kelto::IMacroEnumVariant> clone;
    ASSERT_EQ(enumerator->Clone(clone.Out()), plat::S_OK);

    // The first range cut leaves the list: the walk goes on with the range that was third.
    kelto::CMacroValue cut;
    Call(*Item(1), u"Cut", kMethod, {}, cut);
    ASSERT_EQ(Count(), 2);
    // Two of three ranges were handed out when the first one left, so the old third is now item 2.
    // The enumerator steps back with the shrunken list; holding on to its old place it would ask
    // for item 3 and miss the range.
    EXPECT_EQ(NextOf(*enumerator).Get(), third.Get());
    EXPECT_FALSE(NextOf(*enumerator));
    // The clone has seen no count yet and goes on from where it was made.
    EXPECT_FALSE(NextOf(*clone));
    ASSERT_EQ(enumerator->Reset(), plat::S_OK);
    // Skipping past the end answers S_FALSE, as the COM enumerator contract has it, and leaves the
    // walk at its end, hence the Reset() before the next check.
    EXPECT_EQ(enumerator->Skip(5), plat::S_FALSE);
    ASSERT_EQ(enumerator->Reset(), plat::S_OK);
    EXPECT_EQ(enumerator->Skip(1), plat::S_OK);
    EXPECT_EQ(NextOf(*enumerator).Get(), third.Get());

    // While updates are held a range whose text went stays listed, and the walk ends at it.
    Put(*ranges_, u"Lump", {test::Short(1)});
    // After the cut the body reads "bcdefgh" and the first listed range covers "cd". Deleting four
    // characters takes "bcde" and with it all of that range, while the second, "fg", keeps its
    // text; the walk still stops at the first.
    ASSERT_EQ(engine_.Body()->DeleteChars(0, 4), 4);
    ASSERT_EQ(Count(), 2);
    ASSERT_EQ(enumerator->Reset(), plat::S_OK);
    EXPECT_FALSE(NextOf(*enumerator));

    // A kept enumerator of a gone control hands out nothing.
    ASSERT_EQ(enumerator->Reset(), plat::S_OK);
    document_.reset();
    engine_.Control().DestroyEngine();
    EXPECT_FALSE(NextOf(*enumerator));
    EXPECT_EQ(enumerator->Skip(1), plat::S_FALSE);
}

TEST_F(RangesObjectTest, ReviveBringsReleasedRangesBackButNotABoxRange) {
    RangeStatusLog log;
    engine_.Control().SetEventSink(&log);
    ListRange(0, 2);
    ListRange(4, 6);
    const Object first = Item(1);
    EXPECT_EQ(Number(*ranges_, u"Revive", kMethod), 0) << "nothing released";
    EXPECT_NE(Number(*ranges_, u"Release", kMethod).value_or(0), 0);
    // Listing and releasing also report status, so the log is emptied to leave just the events of
    // the revival.
    log.events.clear();
    EXPECT_NE(Number(*ranges_, u"Revive", kMethod).value_or(0), 0);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Item(1).Get(), first.Get()) << "back in their order, as the same objects";
    // Two ranges came back but a single event is reported, for the revival as a whole.
    EXPECT_EQ(log.events, (std::vector<std::pair<int32_t, int32_t>>{{2, 11}}));
    EXPECT_EQ(Number(*ranges_, u"Revive", kMethod), 0) << "the list is not empty";

    // A box range among the released ones fails the revival and the saved list is let go.
    Select(CRangeUnit::kTypeRectangle, 1, 3);
    ASSERT_EQ(Root().GetCaret().EndRange(), 1);
    EXPECT_NE(Number(*ranges_, u"Release", kMethod).value_or(0), 0);
    // The two revived character ranges are released together with the new rectangle, so one range
    // that cannot return costs the other two as well.
    ASSERT_EQ(List().GetSavedCount(), 3);
    EXPECT_EQ(Number(*ranges_, u"Revive", kMethod), 0);
    EXPECT_EQ(List().GetSavedCount(), 0);
    EXPECT_EQ(Count(), 0) << "none of them comes back";
    // The log is a local that dies before TearDown() destroys the engine, so the control must not
    // keep pointing at it.
    engine_.Control().SetEventSink(nullptr);
}

TEST_F(RangesObjectTest, RestoreSelectRangeTakesTheLastListedRangeBackAsTheCaretsRange) {
    RangeStatusLog log;
    engine_.Control().SetEventSink(&log);
    ListRange(0, 2);
    ListRange(4, 6);
    CEditCaret& caret = Root().GetCaret();
    log.events.clear();
    EXPECT_NE(Number(*ranges_, u"RestoreSelectRange", kMethod).value_or(0), 0);
    EXPECT_EQ(Count(), 1);
    ASSERT_NE(caret.GetCurrentRange(), nullptr);
    // The range starting at 4 was listed last and is taken first. It leaves the list as it becomes
    // the caret's, which is why the count fell to 1.
    EXPECT_EQ(caret.GetCurrentRange()->GetStartPos().CharIndex, 4);
    EXPECT_EQ(log.events, (std::vector<std::pair<int32_t, int32_t>>{{1, 51}}));
    EXPECT_EQ(Number(*ranges_, u"RestoreSelectRange", kMethod), 0) << "the caret's range is open";

    // The caret's range has to go before the next restore, which is refused while one is open.
    // Dropping it does not put it back on the list, so the second restore empties the list.
    caret.DropCurrentRange();
    EXPECT_NE(Number(*ranges_, u"RestoreSelectRange", kMethod).value_or(0), 0);
    EXPECT_EQ(caret.GetCurrentRange()->GetStartPos().CharIndex, 0);
    caret.DropCurrentRange();
    EXPECT_EQ(Number(*ranges_, u"RestoreSelectRange", kMethod), 0) << "an empty list";
    engine_.Control().SetEventSink(nullptr);
}

TEST_F(RangesObjectTest, IsExecutableRefusesSeveralPassingRangesForTheSingleRangeCommands) {
    // The four lines start at 0, 3, 6 and 9, since each line break takes one position. A span
    // passes here when it reaches over a break, as 0 to 4 does.
    engine_.SetBodyText(u"ab\ncd\nef\ngh");
    ListSpan(CRangeUnit::kTypeCharacters, 0, 4);  // over two lines: passes
    ListSpan(CRangeUnit::kTypeCharacters, 9, 10);  // one line: does not
    const auto isExecutable = [this](int32_t command, int32_t addType) {
        return Number(*ranges_, u"IsExecutable", kMethod, {test::Short(command), test::Short(addType)});
    };
    EXPECT_EQ(isExecutable(250, 1), 0);
    // The span 6 to 10 runs from "ef" into "gh" and is the second that passes. With only one
    // passing range, as above, the same command answered 0, so it is the passing ranges that count
    // and not the listed ones.
    ListSpan(CRangeUnit::kTypeCharacters, 6, 10);
    for (const int32_t command : {2, 250, 263, 700}) EXPECT_EQ(isExecutable(command, 1), 0x01010FA0) << command;
    // Same ranges, other command: 5 is not held to a single range and gets 0.
    EXPECT_EQ(isExecutable(5, 1), 0);
    EXPECT_EQ(isExecutable(250, 2), 0) << "AddType 2 counts the pending ranges";
    EXPECT_EQ(Number(*ranges_, u"IsExecutable", kMethod), 0);
}

TEST_F(RangesObjectTest, CutAndClearRunOverTheListedRanges) {
    ListRange(1, 3);
    ListRange(5, 7);
    EXPECT_EQ(Number(*ranges_, u"Cut", kMethod), 0);
    // Both spans are taken at their original places: "bc" at 1 to 3 and "fg" at 5 to 7 leave
    // "adeh". Removing one must not shift what the other covers.
    EXPECT_EQ(BodyText(), u"adeh");
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Number(*ranges_, u"Cut", kMethod), 0) << "nothing listed: nothing to cut, no failure";
    EXPECT_EQ(BodyText(), u"adeh");

    engine_.SetBodyText(u"abcdefgh");
    ListRange(0, 2);
    ListRange(4, 5);
    // Clear answers Empty for a valid target as well, so the answer cannot tell whether anything
    // was cleared; the body text has to show it.
    for (const int32_t target : {0, 5, -1}) EXPECT_TRUE(IsEmpty(*ranges_, u"Clear", kMethod, {test::Short(target)}));
    EXPECT_EQ(BodyText(), u"abcdefgh") << "no clear named";
    EXPECT_TRUE(IsEmpty(*ranges_, u"Clear", kMethod, {test::Short(2)}));
    EXPECT_NE(BodyText(), u"abcdefgh");
    // "cd" still starts at position 2, so clearing the span 0 to 2 did not pull the text forward
    // as a cut would. The tail is compared from the end, which leaves the length of the second
    // cleared span open.
    EXPECT_EQ(BodyText().substr(2, 2), u"cd");
    EXPECT_EQ(BodyText().substr(BodyText().size() - 3), u"fgh");
}

TEST_F(RangesObjectTest, ModifyAndHideAnswerZeroAndKeepTheRangesThatStillResolve) {
    ListRange(1, 3);
    // An open range at the caret is added to the listed one, so the test sees that the commands
    // give it back as well as keeping the list.
    Select(CRangeUnit::kTypeCharacters, 5, 7);
    EXPECT_EQ(Number(*ranges_, u"xvlModifyRange", kMethod, {test::Short(1)}), 0);
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(Root().GetCaret().HasOpenRange()) << "the caret's range is current again";
    EXPECT_EQ(Root().GetCaret().GetCurrentRange()->GetStartPos().CharIndex, 5);
    EXPECT_EQ(Number(*ranges_, u"xvlModifyRange", kMethod, {test::Short(0)}), 0);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Number(*ranges_, u"xvlHideReverseRange", kMethod), 0);
    EXPECT_EQ(Count(), 1);
}

// The hyperlink texts of a range as {"Caption", "Address", "SubAddress"}; none when Empty.
std::optional<std::u16string> HyperlinkTexts(kelto::CDispatchPart& range) {
    kelto::CMacroValue result;
    const auto frame = test::MakeFrame({});
    range.InvokeByDispid(range.GetDispidOfName(u"GetHyperlink"), u"GetHyperlink", kMethod, *frame, result);
    kelto::MacroArray* elements = result.GetArray();
    if (elements == nullptr) return std::nullopt;
    std::u16string texts;
    // Each text is followed by a bar, so an empty element still shows as a place between bars and
    // texts cannot run together. An answer that is no array was turned into none above.
    for (const char16_t* name : {u"Caption", u"Address", u"SubAddress"}) {
        kelto::CMacroString text;
        elements->Slot(std::u16string(name)).ToString(text);
        texts.append(text.View()).push_back(u'|');
    }
    return texts;
}

TEST_F(RangesObjectTest, AHyperlinkIsSetOnARangeReadChangedAndCancelledBackToItsText) {
    const int32_t plainUnits = engine_.Body()->GetCount();
    ListRange(2, 5);
    const Object range = Item(1);
    ASSERT_TRUE(range);
    EXPECT_EQ(Number(*range, u"HasHyperlink", kMethod), 0);
    EXPECT_FALSE(HyperlinkTexts(*range));
    EXPECT_EQ(Number(*range, u"CancelHyperlink", kMethod), 0) << "no link to cancel";
    EXPECT_EQ(Number(*range, u"ChangeHyperlink", kMethod, {test::Missing(), test::Text(u"x")}), 0);

    EXPECT_EQ(Number(*range, u"SetHyperlink", kMethod, {test::Text(u"http://a/"), test::Text(u"top")}), 1);
    // The link's parts are kept in the body itself, so its count grows although the visible
    // caption stays "cde".
    EXPECT_GT(engine_.Body()->GetCount(), plainUnits);
    EXPECT_EQ(Number(*range, u"HasHyperlink", kMethod), 1);
    EXPECT_EQ(HyperlinkTexts(*range), u"cde|http://a/|top|");
    EXPECT_EQ(Number(*range, u"SetHyperlink", kMethod, {test::Text(u"http://b/")}), 0) << "no link in a link";

    // Each text given is written, the others stay.
    const struct {
        std::initializer_list<kelto::CMacroArgSpec> arguments;
        const char16_t* texts;
    } changes[] = {
        {{test::Missing(), test::Text(u"http://b/")}, u"cde|http://b/|top|"},
        {{test::Missing(), test::Missing(), test::Text(u"mid")}, u"cde|http://b/|mid|"},
        {{test::Text(u"CDEF")}, u"CDEF|http://b/|mid|"},
    };
    for (const auto& change : changes) {
        // The first four characters label the case. They are plain ASCII, so narrowing them to
        // char loses nothing.
        SCOPED_TRACE(std::string(change.texts, change.texts + 4));
        EXPECT_EQ(Number(*range, u"ChangeHyperlink", kMethod, change.arguments), 1);
        EXPECT_EQ(HyperlinkTexts(*range), change.texts);
    }
    EXPECT_EQ(Number(*range, u"ChangeHyperlink", kMethod), 0) << "nothing given, nothing written";

    EXPECT_EQ(Number(*range, u"CancelHyperlink", kMethod), 1);
    EXPECT_EQ(Number(*range, u"HasHyperlink", kMethod), 0);
    EXPECT_FALSE(HyperlinkTexts(*range));
    // Cancelling removes the units the link added and keeps its last caption. "CDEF" took the
    // place of "cde", 4 units for 3, hence one more than at the start.
    EXPECT_EQ(engine_.Body()->GetCount(), plainUnits + 1) << "the caption stays as plain text, one unit longer";
}

TEST_F(RangesObjectTest, AHyperlinkIsRefusedForRangesThatAreNotCharactersOrWords) {
    const int32_t plainUnits = engine_.Body()->GetCount();
    for (const int32_t type : {CRangeUnit::kTypeLines, CRangeUnit::kTypeParagraphs, CRangeUnit::kTypeRectangle,
                               CRangeUnit::kTypeWholeText}) {
        SCOPED_TRACE(type);
        Select(type, 1, 3);
        ASSERT_EQ(Root().GetCaret().EndRange(), 1);
        // The list is not cleared between types, so the newest range is read at the current count.
        const Object range = Item(List().GetCount());
        ASSERT_TRUE(range);
        EXPECT_EQ(Number(*range, u"SetHyperlink", kMethod, {test::Text(u"http://a/")}), 0);
        EXPECT_EQ(Number(*range, u"HasHyperlink", kMethod), 0);
    }
    // Checked after all four refusals: a link that was begun and then given up would leave units
    // behind in the body.
    EXPECT_EQ(engine_.Body()->GetCount(), plainUnits);
}

}  // namespace
}  // namespace vlk::ranges_object_test
