// The frame collections and item objects of the frame controller, called by name as a host
// does: the frames of one kind in slot order, picked by position or name, enumerated and added
// at the caret, items that read their frame afresh (defaults once it is gone or the controller
// went) and select it, and the controller's services on frames (shown whole, link targets).

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/dispatch/macro_enum.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/frameobjects/frame_caret_site.h"
#include "control/frameobjects/frame_collection.h"
#include "control/frames/figure_doc_frame.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/layout/pages/layout_object.h"
#include "control/styles/frame_text_format.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/control/frameobjects/frame_automation_calls.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"

namespace vlk {
namespace {

using namespace frame_calls;

// Member names and argument values go through a generic call helper, and the outcome is then
// checked in the frame store, the layout, the undo journal or a recording caret site. The base
// fixture supplies `controller`, `frames` and `document`, which the helpers and the tests share,
// so a frame registered by one helper shows up in the collections another one fetches. A test that
// expects an add to succeed has to install the caret site first, because an added frame is
// anchored there. Items report lengths in millimetres where the store holds hundredths, and
// several stored enumerations from 0 read one higher through an item.
class FrameItemsTest : public testing::FrameControllerFixture {
protected:
    // The reference is taken before the move because the unique pointer is null afterwards. The
    // controller owns the site from then on, so the reference is good only while the controller
    // keeps that site.
    FakeCaretSite& InstallCaret() {
        auto site = std::make_unique<FakeCaretSite>();
        FakeCaretSite& held = *site;
        controller->SetCaretSite(std::move(site));
        return held;
    }
    // Arguments go in by position: name, left, top, then a fixed width of 30 mm and height of 40
    // mm. A refused add comes back as a null object, so callers test the result before they
    // dereference it.
    static Object Add(kelto::CDispatchPart& collection, const char16_t* name, double left = 10, double top = 20) {
        kelto::CMacroValue result;
        Call(collection, u"Add", kMethod,
             {test::Text(name), test::Double(left), test::Double(top), test::Double(30), test::Double(40)}, result);
        return ObjectOf(result);
    }
    // A kind without a collection yields a null object, which differs from a collection that is
    // merely empty. Tests dereference the result only for kinds known to have one.
    Object Collection(uint16_t kind) {
        CFrameCollection* collection = controller->GetCollectionOfKind(kind);
        return collection != nullptr ? collection->GetCollectionDispatch() : nullptr;
    }
    // The index may be an integer position counted from 1 or a text that is matched against names.
    // No match gives a null object, so a chained read such as FrameID needs an index that is known
    // to exist.
    static Object Item(kelto::CDispatchPart& collection, const kelto::CMacroArgSpec& index) {
        kelto::CMacroValue result;
        Call(collection, u"Item", kMethod, {index}, result);
        return ObjectOf(result);
    }
    // Ownership of the frame passes to the store, and the returned slot index is what tests use
    // from then on. The checks are EXPECT because ASSERT returns without a value, which a function
    // returning an index cannot do.
    int32_t Named(std::unique_ptr<CDocFrame> frame, const char16_t* name) {
        const int32_t index = frames->RegisterFrame(std::move(frame));
        EXPECT_GE(index, 0);
        EXPECT_EQ(frames->SetName(index, name), 1);
        return index;
    }
    // Anything other than S_OK becomes a null object, so the end of the enumeration tests as
    // false. The count pointer can be null because one element is requested and the status alone
    // tells whether it arrived.
    static Object Next(kelto::IMacroEnumVariant& enumerator) {
        kelto::CMacroValue value;
        if (enumerator.Next(1, &value, nullptr) != plat::S_OK) return nullptr;
        return ObjectOf(value);
    }
};

TEST_F(FrameItemsTest, EachCollectionShowsItsKindInSlotOrder) {
    // The merge field is registered ahead of both boxes, so collection positions and slot numbers
    // differ. A lookup that mistook a position for a slot would return the wrong frame below.
    const int32_t merge = Named(std::make_unique<CMergeFieldDocFrame>(), u"差込");
    const int32_t first = PlacedFrame(true);
    const int32_t second = Named(std::make_unique<CLayoutBoxDocFrame>(), u"枠2");
    const Object boxes = Collection(CDocFrame::kLayoutBox);
    const Object merges = Collection(CDocFrame::kMergeField);
    ASSERT_TRUE(boxes && merges);
    EXPECT_EQ(boxes.Get(), Collection(CDocFrame::kLayoutBox).Get()) << "the controller keeps its collections";
    // Figures have no collection, so the controller answers null rather than an empty collection.
    // The embedded object kind, used in the enumeration test, does have one even with no frame in
    // it.
    EXPECT_EQ(Collection(CDocFrame::kFigure).Get(), nullptr);

    EXPECT_EQ(Number(*boxes, u"Count"), 2);
    EXPECT_EQ(Number(*merges, u"Count"), 1);
    EXPECT_EQ(Number(*Item(*merges, test::Short(1)), u"FrameID"), merge) << "whatever its slot";
    EXPECT_EQ(Number(*Item(*boxes, test::Long(2)), u"FrameID"), second);
    EXPECT_EQ(Number(*Item(*boxes, test::Text(u"枠2")), u"FrameID"), second);
    EXPECT_EQ(Number(*Item(*boxes, test::Text(u"")), u"FrameID"), first) << "the first box without a name";
    // Positions run from 1 to 2 here, so 0 and 3 fall just outside. A double is not accepted as a
    // position even when it equals one, and the last name belongs to a merge field, which the box
    // collection does not search.
    for (const kelto::CMacroArgSpec& missing : {test::Short(0), test::Short(3), test::Double(1.0), test::Text(u"差込")}) {
        EXPECT_EQ(Item(*boxes, missing).Get(), nullptr);
    }
    // Both temporary objects live until the end of the full expression, so the second cannot reuse
    // the address of the first and the pointer comparison is meaningful.
    EXPECT_NE(Item(*boxes, test::Short(1)).Get(), Item(*boxes, test::Short(1)).Get()) << "a new item every call";

    // The first box deleted: position 1 is the next box of the kind.
    ASSERT_EQ(frames->DeleteFrame(first), 1);
    EXPECT_EQ(Number(*boxes, u"Count"), 1);
    EXPECT_EQ(Number(*Item(*boxes, test::Short(1)), u"FrameID"), second);
}

TEST_F(FrameItemsTest, AnItemReadsItsFrameAndDefaultsOnceItIsGone) {
    const int32_t box = PlacedFrame(true);
    // These setters take stored units: 1234 hundredths reads back as 12.34 mm, and alignment 1
    // reads back as 2 because the item counts alignments from 1.
    frames->SetHOffset(box, 1234);
    frames->SetHAlign(box, 1);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    EXPECT_EQ(Number(*item, u"ObjectType"), 101);
    EXPECT_EQ(Number(*item, u"Type"), 3) << "page-anchored, shown 1-based";
    EXPECT_EQ(Number(*item, u"HAlign"), 2);
    EXPECT_DOUBLE_EQ(Number(*item, u"HOffset"), 12.34);
    EXPECT_DOUBLE_EQ(Number(*item, u"Width"), 10.0);
    EXPECT_EQ(Number(*item, u"Page"), 1);
    EXPECT_EQ(Number(*item, u"Location"), 0) << "a page-anchored frame";
    EXPECT_EQ(Number(*item, u"Row"), 0) << "a page-anchored frame";
    EXPECT_EQ(Number(*item, u"Column"), 0);
    EXPECT_EQ(Number(*item, u"Selected"), 0);
    // The selection is changed directly in the controller, not through the item, to show that the
    // item looks the state up at the moment of the read.
    ASSERT_EQ(controller->GetFrameSelection().Add(box), 1);
    EXPECT_NE(Number(*item, u"Selected"), 0);

    ASSERT_EQ(frames->DeleteFrame(box), 1);
    // The defaults fit the same conversions as live values: a stored -1 gives -0.01 mm, and an
    // anchor type of 0 shows as 1. A caller cannot tell a deleted frame by its Type alone, since 1
    // is also a valid type.
    EXPECT_DOUBLE_EQ(Number(*item, u"Width"), -0.01);
    EXPECT_DOUBLE_EQ(Number(*item, u"HOffset"), 0.0);
    EXPECT_EQ(Number(*item, u"Type"), 1);
    EXPECT_EQ(Number(*item, u"Page"), 0);
    EXPECT_EQ(Number(*item, u"Row"), 0);
    EXPECT_EQ(Number(*item, u"Column"), 0);
    EXPECT_EQ(Text(*item, u"name"), u"");
    // The identifier survives the deletion because it belongs to the item itself and is not looked
    // up in the store.
    EXPECT_EQ(Number(*item, u"FrameID"), box);
}

TEST_F(FrameItemsTest, EachWriteIsOneUndoStepAndBadValuesChangeNothing) {
    const int32_t box = PlacedFrame(true);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    const auto put = [&item](const char16_t* name, const kelto::CMacroArgSpec& value) {
        kelto::CMacroValue result;
        Call(*item, name, kelto::invoke_flag::kPropertyPut, {value}, result);
    };
    // This second box has two uses: its name is the duplicate that a later rename must be refused
    // for, and its width shows whether a write through a dead item lands on another frame.
    const int32_t other = Named(std::make_unique<CLayoutBoxDocFrame>(), u"他");

    // 20.259 mm is 2025.9 hundredths. Truncation gives 2025 where rounding would give 2026, so the
    // value tells the two apart.
    put(u"Width", test::Double(20.259));
    EXPECT_EQ(frames->GetWidth(box), 2025) << "hundredths truncated";
    // Left has to be read before the offset is written. The frame starts with a zero offset, so
    // the new offset of 15 mm appears in full as the difference between the two readings.
    const double left = Number(*item, u"Left");
    put(u"HOffset", test::Double(15.0));
    CALayoutRect rect;
    ASSERT_EQ(controller->GetLayoutManager().GetFrameRect(box, rect), 1);
    EXPECT_EQ(rect.Right - rect.Left, 2025) << "the box is placed anew";
    EXPECT_DOUBLE_EQ(Number(*item, u"Left"), left + 15.0);
    // The item counts alignments from 1, so 3 is stored as 2.
    put(u"HAlign", test::Short(3));
    EXPECT_EQ(frames->GetHAlign(box), 2);
    put(u"Print", test::Bool(false));
    EXPECT_EQ(Number(*item, u"Print"), 0);
    put(u"name", test::Text(u"枠"));
    EXPECT_EQ(Text(*item, u"name"), u"枠");

    // Refused values open no undo step: the undos below take back the writes above one by one.
    for (const char16_t* refused : {u"他", u"", u"123456789012345678901234567890123"}) put(u"name", test::Text(refused));
    // 1e12 mm would be 1e14 hundredths, far beyond a 32-bit integer, and an extent must also be
    // greater than zero. For Type, -32768 is the smallest 16-bit value, so taking off one for the
    // stored form would no longer fit 16 bits.
    put(u"Width", test::Double(1e12));
    put(u"Width", test::Double(0.0));
    put(u"Height", test::Double(-1.0));
    put(u"Type", test::Short(-32768));
    EXPECT_EQ(Text(*item, u"name"), u"枠");
    EXPECT_EQ(frames->GetWidth(box), 2025);

    // The undos run backwards through name, Print and HAlign. Had a refused write opened a step of
    // its own, the first undo would have consumed that and the name would still be set. The
    // earlier HOffset step is left in place, hence 1500 at the end.
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Text(*item, u"name"), u"");
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_NE(Number(*item, u"Print"), 0);
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(frames->GetHAlign(box), 0);
    EXPECT_EQ(frames->GetHOffset(box), 1500);

    // The item of a deleted frame writes nothing.
    const int32_t otherWidth = frames->GetWidth(other);
    ASSERT_EQ(frames->DeleteFrame(box), 1);
    put(u"Width", test::Double(5.0));
    EXPECT_EQ(frames->GetWidth(other), otherWidth);
}

TEST_F(FrameItemsTest, AddMakesAFrameOfTheKindAtTheCaretAsOneUndoStep) {
    FakeCaretSite& caret = InstallCaret();
    const Object boxes = Collection(CDocFrame::kLayoutBox);
    const Object merges = Collection(CDocFrame::kMergeField);
    ASSERT_TRUE(boxes && merges);
    // Both settings deliberately contradict the collection used next. The box collection has to
    // put its own kind in place of the prepared one, and the index of 4 shows whether the make
    // settings are reset afterwards.
    controller->GetFrameSetup().SetMergeFieldIndex(4);
    controller->GetFrameSetup().SetMakeKind(CFrameSetup::kMakeMergeField);

    const Object box = Add(*boxes, u"枠", 10, 20.259);
    ASSERT_TRUE(box) << "a layout box, whatever kind the setup was prepared for";
    const auto slot = static_cast<int32_t>(Number(*box, u"FrameID"));
    EXPECT_EQ(frames->GetFrameKind(slot), CDocFrame::kLayoutBox);
    EXPECT_EQ(Text(*box, u"name"), u"枠");
    EXPECT_DOUBLE_EQ(Number(*box, u"HOffset"), 10.0);
    EXPECT_DOUBLE_EQ(Number(*box, u"VOffset"), 20.25) << "hundredths truncated";
    EXPECT_DOUBLE_EQ(Number(*box, u"Height"), 40.0);
    EXPECT_EQ(Number(*box, u"Type"), 2) << "the setup's paragraph anchor";
    EXPECT_DOUBLE_EQ(Number(*box, u"TextMargin"), 2.0);
    EXPECT_EQ(Number(*box, u"PageFrameBasePosition"), 2);
    EXPECT_GE(frames->GetFrameTextStoreId(slot), 0) << "the box has a text of its own";
    // The caret site records the slot with the anchor type it was given. That type is the stored
    // form, so 1 here is the same anchor that the item shows as Type 2.
    EXPECT_EQ(caret.anchored, (std::vector<std::pair<int32_t, int32_t>>{{slot, 1}}));
    EXPECT_EQ(controller->GetFrameSetup().GetMakeKind(), CFrameSetup::kMakeLayoutBox) << "reset after the make";
    EXPECT_EQ(controller->GetFrameSetup().GetMergeFieldIndex(), 1);

    // The add above reset the make settings, so the index must be set again right before the add
    // it is meant for. Text direction counts from 1 in the setup, so 2 becomes text flow 1 in the
    // frame.
    controller->GetFrameSetup().SetMergeFieldIndex(3);
    controller->GetFrameSetup().SetTextDirection(2);
    const Object merge = Add(*merges, u"枠");
    ASSERT_TRUE(merge) << "a name of the other kind is free";
    const auto* field = dynamic_cast<CMergeFieldDocFrame*>(frames->GetFrame(static_cast<int32_t>(Number(*merge, u"FrameID"))));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMergeItem(), 3);
    EXPECT_EQ(field->GetTextLayout().TextFlow, 1) << "vertical text";

    CUndoJournal* journal = document.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    // Creating, naming, placing and anchoring a frame are undone together. One undo therefore
    // removes the merge field whole and leaves the box, and the next removes the box.
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Number(*merges, u"Count"), 0);
    EXPECT_EQ(Number(*boxes, u"Count"), 1);
    ASSERT_EQ(journal->Undo(), 1);
    EXPECT_EQ(Number(*boxes, u"Count"), 0);
}

// IFrameSetup shows the setup's settings 1-based and in millimetres; what it sets is what the
// next Add makes, and the make settings go back after it.
TEST_F(FrameItemsTest, TheSetupObjectSetsWhatTheNextAddMakes) {
    const Object setup = controller->GetFrameSetupDispatch();
    ASSERT_TRUE(setup);
    EXPECT_EQ(controller->GetFrameSetupDispatch().Get(), setup.Get()) << "the controller keeps one";
    const auto put = [&setup](const char16_t* name, const kelto::CMacroArgSpec& value) {
        kelto::CMacroValue result;
        Call(*setup, name, kelto::invoke_flag::kPropertyPut, {value}, result);
    };
    // Naming the pair type in the first entry fixes the element type for the whole list. The names
    // are held there as pointers, so literals of different lengths fit. The loop has to run before
    // the writes below, since it reads the initial settings.
    for (const auto& [name, value] : {std::pair{u"Type", 2.0}, {u"HAlign", 1.0}, {u"VAlign", 1.0}, {u"TextAlign", 2.0},
                                      {u"TextMargin", 2.0}, {u"TextDir", 1.0}, {u"MergeFieldIndex", 1.0},
                                      {u"xvlFrameMakeMode", 0.0}}) {
        EXPECT_DOUBLE_EQ(Number(*setup, name), value);
    }
    put(u"Type", test::Short(4));
    EXPECT_EQ(Number(*setup, u"Type"), 2) << "no such type: unchanged";
    put(u"Type", test::Short(1));
    put(u"HAlign", test::Short(7));
    put(u"VAlign", test::Short(3));
    put(u"TextAlign", test::Short(3));
    // The first margin is 123.9 hundredths and is stored as 123. The second is too large for the
    // stored integer, so it must leave the 1.23 in place rather than clamp or wrap.
    put(u"TextMargin", test::Double(1.239));
    put(u"TextMargin", test::Double(1e12));
    put(u"TextDir", test::Short(2));
    put(u"MergeFieldIndex", test::Long(5));
    EXPECT_EQ(Number(*setup, u"Type"), 1);
    EXPECT_EQ(Number(*setup, u"HAlign"), 7) << "stored without a range check";
    EXPECT_DOUBLE_EQ(Number(*setup, u"TextMargin"), 1.23) << "hundredths truncated; a margin past 32 bits is refused";
    EXPECT_EQ(Number(*setup, u"TextDir"), 2);

    FakeCaretSite& caret = InstallCaret();
    const Object merges = Collection(CDocFrame::kMergeField);
    ASSERT_TRUE(merges);
    const Object merge = Add(*merges, u"差込");
    ASSERT_TRUE(merge);
    // The setup shows types from 1 while the caret site receives the stored form, so Type 1
    // arrives as 0. Comparing the whole vector also shows that the caret is asked once per add.
    EXPECT_EQ(caret.checkedTypes, std::vector<int32_t>{0}) << "the caret is asked for a character anchor";
    EXPECT_EQ(caret.anchored.back().second, 0);
    EXPECT_EQ(Number(*merge, u"Type"), 1);
    EXPECT_EQ(Number(*merge, u"HAlign"), 7);
    EXPECT_EQ(Number(*merge, u"VAlign"), 3);
    EXPECT_EQ(Number(*merge, u"TextAlign"), 3);
    EXPECT_DOUBLE_EQ(Number(*merge, u"TextMargin"), 1.23);
    const auto* field = dynamic_cast<CMergeFieldDocFrame*>(frames->GetFrame(static_cast<int32_t>(Number(*merge, u"FrameID"))));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetMergeItem(), 5);
    EXPECT_EQ(field->GetTextLayout().TextFlow, 1) << "vertical text";
    // Two groups of settings behave differently after an add: the merge field index returns to 1,
    // while the anchor type, and with it the general frame settings, carries over to the next
    // frame.
    EXPECT_EQ(Number(*setup, u"MergeFieldIndex"), 1) << "reset after the make";
    EXPECT_EQ(Number(*setup, u"Type"), 1) << "the settings stay";
}

// The setup's Decoration goes in as an array and reads back the same; the next box made takes it
// (its old decoration recorded for undo).
TEST_F(FrameItemsTest, TheSetupDecorationGoesOntoTheNextBox) {
    const Object setup = controller->GetFrameSetupDispatch();
    ASSERT_TRUE(setup);
    kelto::CMacroValue initial;
    Call(*setup, u"Decoration", kGet, {}, initial);
    ASSERT_EQ(initial.GetType(), kelto::macro_type::kArray);
    // Element 36 holds the number of outline points and the coordinates follow it in pairs. With
    // no points the array ends there, at 37 elements; one point adds two more, which is the 39
    // read back below.
    EXPECT_EQ(initial.GetArray()->Count(), 37U) << "no outline points";

    kelto::MacroArray array;
    // The array is copied so that it can be changed and handed back. Starting from the values just
    // read keeps every element that is not set here at its current setting.
    array.CopyFrom(*initial.GetArray());
    array.Slot(4).SetDouble(0.5);  // a length: 50 hundredths
    array.Slot(15).SetLong(3);
    array.Slot(18).SetLong(1);
    array.Slot(30).SetLong(CFrameOutline::kPolygon);
    // The count in element 36 and the coordinates in 37 and 38 belong together. The coordinates
    // lie beyond the 37 elements copied, so the array grows as these slots are written.
    array.Slot(36).SetLong(1);
    array.Slot(37).SetLong(70);
    array.Slot(38).SetLong(80);
    kelto::CMacroValue result;
    Call(*setup, u"Decoration", kelto::invoke_flag::kPropertyPut, {kelto::CMacroArgSpec().SetArray(&array)}, result);
    const CFrameBorder& border = controller->GetFrameSetup().GetDecorationBorder();
    // Array positions and fields do not run in step: element 4 lands in `values[0]` as hundredths,
    // element 15 in `value72`, and element 18 becomes the bit 0x08 of `sides69`.
    EXPECT_EQ(border.values[0], 50);
    EXPECT_EQ(border.value72, 3);
    EXPECT_EQ(border.sides69, 0x08);
    EXPECT_EQ(border.word3, CFrameOutline::kPolygon);
    kelto::CMacroValue read;
    Call(*setup, u"Decoration", kGet, {}, read);
    EXPECT_EQ(read.GetArray()->Count(), 39U);
    EXPECT_EQ(read.GetArray()->Find(38)->ToLong(), 80);

    InstallCaret();
    const Object boxes = Collection(CDocFrame::kLayoutBox);
    ASSERT_TRUE(boxes);
    const Object box = Add(*boxes, u"枠");
    ASSERT_TRUE(box);
    const CFrameDecoration* decoration = frames->GetFrame(static_cast<int32_t>(Number(*box, u"FrameID")))->GetDecoration();
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->border.values[0], 50);
    EXPECT_EQ(decoration->outline.PointsInUse(), 1);
    EXPECT_EQ(decoration->outline.points[0], (plat::gfx::Point{70, 80}));
}

TEST_F(FrameItemsTest, AddRefusedMakesNothing) {
    const Object boxes = Collection(CDocFrame::kLayoutBox);
    ASSERT_TRUE(boxes);
    // The last error is cleared first so that the code checked below can only come from this add.
    document.control.SetLastError(0);
    EXPECT_FALSE(Add(*boxes, u"枠")) << "the document's own caret site finds no caret here";
    EXPECT_EQ(static_cast<uint32_t>(document.control.GetLastError()), CFrameController::kNoCaret);

    FakeCaretSite& caret = InstallCaret();
    // The caret site's own refusal code is expected to reach LastError unchanged. The type it was
    // asked about is 1, the stored form of the setup's paragraph anchor.
    caret.refusal = 0x01011389;
    EXPECT_FALSE(Add(*boxes, u"枠"));
    EXPECT_EQ(document.control.GetLastError(), 0x01011389);
    EXPECT_EQ(caret.checkedTypes, std::vector<int32_t>{1});

    caret.refusal = 0;
    document.control.SetLastError(0);
    ASSERT_TRUE(Add(*boxes, u"枠"));
    EXPECT_FALSE(Add(*boxes, u"枠")) << "another box has the name";
    EXPECT_FALSE(Add(*boxes, u"123456789012345678901234567890123"));
    // From here the caret site accepts the caret but fails at the anchoring itself. By then the
    // frame is already registered, so the add has to take it out of the store again.
    caret.anchors = false;
    EXPECT_FALSE(Add(*boxes, u"")) << "a frame that cannot be anchored is deleted again";
    // The two refused names were turned away before anchoring, so the site saw just the successful
    // add and the failed one. The slot of the failed one must be empty again.
    EXPECT_EQ(caret.anchored.size(), 2U);
    EXPECT_EQ(frames->GetFrame(caret.anchored.back().first), nullptr);
    EXPECT_EQ(Number(*boxes, u"Count"), 1);
    EXPECT_EQ(document.control.GetLastError(), 0) << "only the caret check sets LastError";
}

// An item's Decoration write replaces the frame's border and outline as one undo step;
// ChangeDecoration keeps what the outline kind does not use and sets TextAlignAsDecoration.
TEST_F(FrameItemsTest, DecorationWritesAreOneUndoStepEach) {
    const int32_t box = PlacedFrame(true);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    // The reference is held across all the writes and undos below, so those must change the
    // frame's decoration in place. Replacing the decoration object would leave this reference
    // dangling.
    const CFrameDecoration& decoration = *frames->GetFrame(box)->GetDecoration();
    kelto::CMacroValue read;
    Call(*item, u"Decoration", kGet, {}, read);
    ASSERT_EQ(read.GetType(), kelto::macro_type::kArray);

    kelto::MacroArray array;
    array.CopyFrom(*read.GetArray());
    // Element 0 is a length, so 1.25 mm becomes 125 in the border elements. Element 31 is a plain
    // number and goes into the outline's second word as it is.
    array.Slot(0).SetDouble(1.25);
    array.Slot(31).SetLong(6);
    kelto::CMacroValue result;
    Call(*item, u"Decoration", kelto::invoke_flag::kPropertyPut, {kelto::CMacroArgSpec().SetArray(&array)}, result);
    EXPECT_EQ(GetBorderElements(decoration.border)[0], 125);
    EXPECT_EQ(decoration.outline.secondWord, 6);

    array.Slot(0).SetDouble(2.0);
    array.Slot(31).SetLong(9);  // outline kind 0: a change leaves the second word
    Call(*item, u"ChangeDecoration", kMethod, {kelto::CMacroArgSpec().SetArray(&array), test::Bool(true)}, result);
    EXPECT_EQ(result.ToLong(), 0);
    EXPECT_EQ(GetBorderElements(decoration.border)[0], 200);
    EXPECT_EQ(decoration.outline.secondWord, 6);
    EXPECT_NE(Number(*item, u"TextAlignAsDecoration"), 0);

    kelto::CMacroValue notArray;
    // A value of the wrong type raises a macro exception, unlike an out-of-range number written to
    // Width, which is ignored silently. The check after it shows that the border was not touched
    // first.
    EXPECT_THROW(Call(*item, u"Decoration", kelto::invoke_flag::kPropertyPut, {test::Long(3)}, notArray),
                 kelto::CMacroException);
    EXPECT_EQ(GetBorderElements(decoration.border)[0], 200) << "a refused array changes nothing";

    CUndoJournal& journal = *document.control.GetUndoJournal();
    // The failed write left no step, so the first undo takes back ChangeDecoration, border and
    // alignment flag together, and the second takes back the plain Decoration write.
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(GetBorderElements(decoration.border)[0], 125);
    EXPECT_EQ(Number(*item, u"TextAlignAsDecoration"), 0);
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(GetBorderElements(decoration.border)[0], 0);
    EXPECT_EQ(decoration.outline.secondWord, 0);
}

// A box with a background: its Decoration read and written back (one length changed) keeps the
// background in the decoration's chunks; Undo takes the length back and keeps the background.
TEST_F(FrameItemsTest, ADecorationWrittenBackKeepsTheBackground) {
    const int32_t box = PlacedFrame(true);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    CFrameDecoration& decoration = *frames->GetFrame(box)->GetDecoration();
    decoration.border.backgroundPresent = 1;
    decoration.background.leadingWord = 3;
    decoration.background.data[0] = 0x5A;
    // Writes the decoration out as chunks and reads them into a fresh one, which shows what would
    // survive saving. The capture is by reference, so each call sees the decoration as it stands
    // then. The byte count check makes sure the reader consumed everything that was written.
    const auto reloaded = [&decoration] {
        std::vector<uint8_t> bytes;
        decoration.AppendChunks(bytes);
        CFrameDecoration read;
        EXPECT_EQ(read.ReadChunks(bytes), bytes.size());
        return std::pair{read.border.backgroundPresent, read.background.data[0]};
    };
    kelto::CMacroValue read;
    Call(*item, u"Decoration", kGet, {}, read);
    ASSERT_EQ(read.GetType(), kelto::macro_type::kArray);
    kelto::MacroArray array;
    array.CopyFrom(*read.GetArray());
    array.Slot(0).SetDouble(1.25);
    kelto::CMacroValue result;
    Call(*item, u"Decoration", kelto::invoke_flag::kPropertyPut, {kelto::CMacroArgSpec().SetArray(&array)}, result);
    EXPECT_EQ(GetBorderElements(decoration.border)[0], 125);
    EXPECT_EQ(reloaded(), (std::pair<uint16_t, uint8_t>{1, 0x5A}));

    ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1);
    EXPECT_EQ(GetBorderElements(decoration.border)[0], 0);
    EXPECT_EQ(reloaded(), (std::pair<uint16_t, uint8_t>{1, 0x5A}));
}

TEST_F(FrameItemsTest, BasePositionsTheDecorationFlagAndTheWideSide) {
    const int32_t box = PlacedFrame(true);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    const auto put = [&item](const char16_t* name, const kelto::CMacroArgSpec& value) {
        kelto::CMacroValue result;
        Call(*item, name, kelto::invoke_flag::kPropertyPut, {value}, result);
    };
    EXPECT_EQ(Number(*item, u"CharFrameBasePosition"), 0);
    EXPECT_EQ(Number(*item, u"PageFrameBasePosition"), 1);
    EXPECT_EQ(Number(*item, u"TextAlignAsDecoration"), 0);
    // The two base positions are numbered differently: the character one is stored as given, while
    // the page one counts from 1 in the item, so 3 is stored as 2.
    put(u"CharFrameBasePosition", test::Short(5));
    put(u"PageFrameBasePosition", test::Short(3));
    put(u"TextAlignAsDecoration", test::Bool(true));
    EXPECT_EQ(Number(*item, u"CharFrameBasePosition"), 5) << "passed through unchanged";
    EXPECT_EQ(frames->GetPageFrameBase(box), 2);
    EXPECT_EQ(Number(*item, u"PageFrameBasePosition"), 3);
    EXPECT_NE(Number(*item, u"TextAlignAsDecoration"), 0);
    // Written straight into the store, so it adds no undo step. The value 0x0100 is nonzero as a
    // whole but its low byte is 0, which is why the item reads it as false.
    frames->SetTextAlignAsDecoration(box, 0x0100);
    EXPECT_EQ(Number(*item, u"TextAlignAsDecoration"), 0) << "only the low byte counts";

    CUndoJournal& journal = *document.control.GetUndoJournal();
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(Number(*item, u"TextAlignAsDecoration"), 0);
    EXPECT_EQ(frames->GetPageFrameBase(box), 2) << "one write an undo step";
    // The second undo reaches the page base write. The character base was written before that, so
    // its step remains and the value stays 5.
    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_EQ(frames->GetPageFrameBase(box), 0);
    EXPECT_EQ(Number(*item, u"CharFrameBasePosition"), 5);


    const int32_t placed = PlacedFrame(true);
    const Object wide = controller->GetFrameItem(placed);
    ASSERT_TRUE(wide);
    EXPECT_EQ(Number(*wide, u"xvlWideSide"), 2) << "at the page's left edge: more room to the right";
    // 150 mm moves the frame far enough right that the wider free side is the left one, shown as
    // 1. The offset in the store does not move the laid-out frame, so the relayout must come
    // before the read.
    frames->SetHOffset(placed, 15000);
    ASSERT_EQ(controller->RelayoutFrame(placed), 1);
    EXPECT_EQ(Number(*wide, u"xvlWideSide"), 1);
    frames->SetHOffset(placed, 0);
    frames->SetHAlign(placed, 1);
    ASSERT_EQ(controller->RelayoutFrame(placed), 1);
    EXPECT_EQ(Number(*wide, u"xvlWideSide"), 1) << "centred";
    EXPECT_EQ(Number(*item, u"xvlWideSide"), 1) << "a frame not laid out";
}

// Style gives a new IFrameStyle at every read, over a copy of the box's text format taken then:
// later changes of the frame's format do not show, its size does. A merge field has one too;
// a deleted frame none.
TEST_F(FrameItemsTest, StyleReadsACopyOfTheTextFormatOfABoxOrMergeField) {
    const int32_t box = PlacedFrame(true);
    // With the margins of 100 set below on every side, 10200 by 5200 leaves an inner area of 10000
    // by 5000. The line count further down is worked out from that inner width.
    frames->SetSize(box, 10200, 5200);
    CFrameTextFormat& format = *frames->GetFrameBoxRecord(box);
    InitBoxTextLayoutStyle(format);
    for (int32_t& margin : format.FrameValues) margin = 100;
    format.TextFlow = 1;
    format.DisplayUnit0 = 0;
    format.Format.CharSize = 1050;
    format.Format.CharHRatio = 100;
    format.Format.CharVRatio = 100;
    format.Format.LineSpaceMode = 1;
    format.Format.LineSpace = 500;
    format.Format.CharSpaceMode = 0;
    format.Format.CharSpace = 0;
    format.Format.PackingMode = 7;
    format.Format.ParenOverlap = 2;
    format.Format.TabUnit = 1;
    format.Format.TabWidth = 1250;
    format.Format.Shadow = 3;
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    kelto::CMacroValue value;
    Call(*item, u"Style", kGet, {}, value);
    const Object style = ObjectOf(value);
    ASSERT_TRUE(style);
    kelto::CMacroValue again;
    Call(*item, u"Style", kGet, {}, again);
    EXPECT_NE(ObjectOf(again).Get(), style.Get()) << "a new object at every read";

    // Expected values follow from the format set above. The line pitch is character size plus line
    // space, 1050 + 500 = 1550, or 15.5 mm. The character size is given in points: 2540 hundredths
    // of a millimetre make an inch of 72 points. Text flow counts from 1, so the stored 1 reads as
    // 2.
    const struct {
        const char16_t* name;
        double want;
    } reads[] = {
        {u"__FrameWidth", 102},   {u"__FrameHeight", 52},  {u"__TextFlow", 2},    {u"__TopMargin", 1},
        {u"__LinePitch", 15.5},   {u"__CharPitch", 5.25},  {u"ColumnType", 0},    {u"__PackingMode", 1},
        {u"ParenOverlap", 0},     {u"__TabWidth", 12.5},   {u"TabUnit", 0},       {u"__CharShadow", 1},
        {u"__CharSize", 1050 * 72.0 / 2540}, {u"ItemValueError", 0},
    };
    for (const auto& read : reads) {
        EXPECT_DOUBLE_EQ(Number(*style, read.name), read.want) << plat::Utf16ToUtf8(read.name);
    }
    // Vertical writing: the lines are stacked across the inner width.
    EXPECT_EQ(Number(*style, u"__LineCount"), 10000 / 1550);

    // `format` refers to the frame's live record, so this changes the frame after the style took
    // its copy. The size is changed as well to show that the two are read from different places.
    format.TextFlow = 0;
    frames->SetSize(box, 20200, 5200);
    EXPECT_EQ(Number(*style, u"__TextFlow"), 2) << "the copy, not the frame";
    EXPECT_DOUBLE_EQ(Number(*style, u"__FrameWidth"), 202) << "the frame's size read afresh";

    const int32_t merge = Named(std::make_unique<CMergeFieldDocFrame>(), u"差込");
    const Object mergeItem = controller->GetFrameItem(merge);
    ASSERT_TRUE(mergeItem);
    kelto::CMacroValue mergeStyle;
    Call(*mergeItem, u"Style", kGet, {}, mergeStyle);
    EXPECT_TRUE(ObjectOf(mergeStyle)) << "a merge field has a style";

    ASSERT_EQ(frames->DeleteFrame(box), 1);
    kelto::CMacroValue gone;
    Call(*item, u"Style", kGet, {}, gone);
    EXPECT_FALSE(ObjectOf(gone)) << "a deleted frame has none";
    // The style outlives its frame and can no longer ask for the size, so it keeps the last one it
    // read. The read of 202 above is what put that value there.
    EXPECT_DOUBLE_EQ(Number(*style, u"__FrameWidth"), 202) << "the last size read";
}

TEST_F(FrameItemsTest, SelectedAndSelectMarkTheFrameOnItsPage) {
    FakeCaretSite& caret = InstallCaret();
    const int32_t box = PlacedFrame(true);
    const Object item = controller->GetFrameItem(box);
    ASSERT_TRUE(item);
    kelto::CMacroValue result;
    Call(*item, u"Selected", kelto::invoke_flag::kPropertyPut, {test::Bool(true)}, result);
    Call(*item, u"Select", kMethod, {}, result);
    Call(*item, u"Select", kMethod, {test::Bool(true)}, result);
    Call(*item, u"Select", kMethod, {test::Bool(false)}, result);
    Call(*item, u"Selected", kelto::invoke_flag::kPropertyPut, {test::Bool(false)}, result);
    // In a recorded pair the flag tells whether the mark adds to the selection (true) or replaces
    // it (false). Five calls leave four marks: the fake site records marks without selecting
    // anything, so the last call finds the frame unselected and has nothing to take out.
    EXPECT_EQ(caret.marked, (std::vector<std::pair<int32_t, bool>>{{box, true}, {box, false}, {box, false}, {box, true}}))
        << "Selected adds, Select alone replaces, Select(False) adds; an unselected frame is not taken out";

    caret.marked.clear();
    // The frame is put into the selection directly, since marks on the fake site do not do it. Of
    // the three calls below, one mark is expected: asking for a frame that is already selected
    // adds none, and a mark with the adding flag takes it out.
    ASSERT_EQ(controller->GetFrameSelection().Add(box), 1);
    Call(*item, u"Select", kMethod, {test::Bool(false)}, result);
    Call(*item, u"Selected", kelto::invoke_flag::kPropertyPut, {test::Bool(true)}, result);
    Call(*item, u"Selected", kelto::invoke_flag::kPropertyPut, {test::Bool(false)}, result);
    EXPECT_EQ(caret.marked, (std::vector<std::pair<int32_t, bool>>{{box, true}})) << "a selected frame only leaves";
}

// IsExecutable (Command): whether the frame may take the anchor type Command where it stands;
// the caret site is asked about the line of its anchor box under its corner.
TEST_F(FrameItemsTest, IsExecutableAsksTheLineUnderTheFramesCorner) {
    FakeCaretSite& caret = InstallCaret();
    const int32_t front = PlacedFrame(true);
    const int32_t behind = PlacedFrame(false);
    CALayoutRect rect;
    ASSERT_EQ(document.manager->GetFrameRect(front, rect), 1);
    // The answer is 0 when the frame may take the type and 1 when it may not, so it reads like an
    // error code rather than a truth value.
    const auto isExecutable = [this](int32_t frame, int32_t command) {
        kelto::CMacroValue result;
        Call(*controller->GetFrameItem(frame), u"IsExecutable", kMethod, {test::Long(command)}, result);
        return result.ToLong();
    };
    // Commands count anchor types from 1 while the caret site gets the stored form, so command 2
    // is checked as type 1. Where the site is not to be asked, a nonzero refusal in the row also
    // shows that it has no influence on the answer.
    struct Case {
        int32_t frame;
        int32_t command;
        uint32_t refusal;
        int32_t want;
        int32_t checkedType;  // -1: the caret site is not asked
    };
    for (const Case& c : {Case{front, 3, 1, 0, -1},    // page-anchored already
                          Case{front, 2, 0, 0, 1},     // the line takes a paragraph anchor
                          Case{front, 2, 0x0101138E, 1, 1},
                          Case{front, 1, 0, 0, 0},     // in front of the text it may go into a line
                          Case{behind, 1, 0, 1, -1},   // behind the text it may not
                          Case{front, 0, 0, 0, -1}, Case{front, 4, 1, 0, -1}}) {
        caret.refusal = c.refusal;
        // The recorded checks are cleared for each row, so a size of 1 afterwards means this one
        // call asked exactly once.
        caret.pointChecks.clear();
        EXPECT_EQ(isExecutable(c.frame, c.command), c.want) << c.frame << " " << c.command;
        if (c.checkedType < 0) {
            EXPECT_TRUE(caret.pointChecks.empty()) << c.frame << " " << c.command;
            continue;
        }
        ASSERT_EQ(caret.pointChecks.size(), 1U) << c.frame << " " << c.command;
        const FakeCaretSite::PointCheck& check = caret.pointChecks.front();
        EXPECT_EQ(check.type, c.checkedType);
        EXPECT_EQ(check.page, 0);
        EXPECT_EQ(check.boxKind, layout_kind::kBody) << "the body column holds a page frame's anchor line";
        // The expected point is worked out the same way as by the controller: find the column
        // under the frame's corner, then shift the frame into its inner area. KeepRectInside has
        // its own test below with fixed numbers.
        const CALayoutObject* body = document.manager->HitTestPage(0, rect.Left, rect.Top);
        ASSERT_NE(body, nullptr);
        const CALayoutRect inside = CFrameController::KeepRectInside(rect, body->GetInnerRect());
        EXPECT_EQ(check.point.X, inside.Left) << "the corner of the frame held inside its anchor box";
        EXPECT_EQ(check.point.Y, inside.Top);
    }
    // A deleted frame cannot take a type.
    const Object item = controller->GetFrameItem(front);
    ASSERT_EQ(frames->DeleteFrame(front), 1);
    kelto::CMacroValue result;
    Call(*item, u"IsExecutable", kMethod, {test::Long(2)}, result);
    EXPECT_EQ(result.ToLong(), 1);
}

// A rectangle keeps its size and is only shifted. One that sticks out by 500 at the right and
// bottom moves back by 500. One 6000 wide does not fit the 4000 available; aligning its right edge
// would put the left at -1000, so the left edge is set to 1000 and the right runs over. The
// INT32_MIN row needs a shift of 2147484648, which is more than 32 signed bits hold.
TEST(FrameAnchorGeometryTest, KeepRectInsideShiftsTheRectangleAndTheNearEdgesWin) {
    const CALayoutRect bounds{1000, 2000, 5000, 6000};
    struct Case {
        CALayoutRect rect;
        CALayoutRect want;
    };
    for (const Case& c : {Case{{1500, 2500, 2500, 3500}, {1500, 2500, 2500, 3500}},  // inside: kept
                          Case{{0, 0, 1000, 1000}, {1000, 2000, 2000, 3000}},
                          Case{{4500, 5500, 5500, 6500}, {4000, 5000, 5000, 6000}},
                          Case{{500, 2500, 6500, 3000}, {1000, 2500, 7000, 3000}},  // too wide: left edge inside
                          Case{{INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10}, {1000, 2000, 1010, 2010}}}) {
        EXPECT_EQ(CFrameController::KeepRectInside(c.rect, bounds), c.want) << c.rect.Left << " " << c.rect.Top;
    }
}

// Width is fitted first, then height on the already reduced size: 2000 by 2000 becomes 1000 by
// 1000, then 500 by 500. A direction whose mode bit is absent is ignored even when it overflows.
// The INT32_MAX rows multiply past 32 bits on the way, and the one with height 1 would scale to 0
// without a lower limit of 1.
TEST(FrameAnchorGeometryTest, FitSizeToBlockShrinksProportionallyByTheModeBits) {
    const CALayoutRect block{100, 100, 1100, 600};  // 1000 by 500
    struct Case {
        int32_t width;
        int32_t height;
        uint32_t mode;
        int32_t wantWidth;
        int32_t wantHeight;
    };
    constexpr uint32_t kBoth = CFrameController::kFitWidth | CFrameController::kFitHeight;
    for (const Case& c : {Case{800, 400, kBoth, 800, 400},       // fits: unchanged
                          Case{2000, 400, kBoth, 1000, 200},     // the width decides
                          Case{2000, 2000, kBoth, 500, 500},     // the width, then the height
                          Case{600, 1000, CFrameController::kFitWidth, 600, 1000},
                          Case{600, 1000, CFrameController::kFitHeight, 300, 500},
                          Case{2000, 1000, 0, 2000, 1000},
                          Case{INT32_MAX, 1, kBoth, 1000, 1},   // a shrunk extent stays at least 1
                          Case{INT32_MAX, INT32_MAX, kBoth, 500, 500}}) {
        int32_t width = c.width;
        int32_t height = c.height;
        const int changed = CFrameController::FitSizeToBlock(block, width, height, c.mode);
        EXPECT_EQ(width, c.wantWidth) << c.width << "x" << c.height << " mode " << c.mode;
        EXPECT_EQ(height, c.wantHeight) << c.width << "x" << c.height << " mode " << c.mode;
        // The return value reports whether the size was changed, so a size that already fits gives
        // 0 just like a mode of 0.
        EXPECT_EQ(changed, c.width != c.wantWidth || c.height != c.wantHeight ? 1 : 0);
    }
    int32_t width = 300;
    int32_t height = 300;
    EXPECT_EQ(CFrameController::FitSizeToBlock({0, 0, 0, -5}, width, height, kBoth), 0) << "an empty block fits nothing";
    EXPECT_EQ(width, 300);
}

TEST_F(FrameItemsTest, TheItemOfAFrameComesFromTheCollectionOfItsKind) {
    const int32_t merge = frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>());
    const int32_t figure = frames->RegisterFrame(std::make_unique<CFigureDocFrame>());
    ASSERT_GE(figure, 0);
    EXPECT_EQ(Number(*controller->GetFrameItem(merge), u"ObjectType"), 102);
    // The figure is a registered frame, but its kind has no collection to supply an item. The
    // other two indices name no frame at all, one below the range and one beyond it.
    for (const int32_t id : {figure, -1, 999}) EXPECT_EQ(controller->GetFrameItem(id).Get(), nullptr) << id;
    EXPECT_EQ(controller->GetCurrentFrameItem(-1).Get(), nullptr) << "no caret: no frame at the caret";
    EXPECT_EQ(controller->GetFrameAtCaret(), -1);
}

TEST_F(FrameItemsTest, EnumerationWalksTheKindAndEndsWithIt) {
    const int32_t first = PlacedFrame(true);
    const int32_t second = PlacedFrame(false);
    const Object boxes = Collection(CDocFrame::kLayoutBox);
    const auto enumerator = kelto::NewEnumerator(*boxes);
    ASSERT_TRUE(enumerator);
    EXPECT_EQ(Number(*Next(*enumerator), u"FrameID"), first);
    EXPECT_EQ(Number(*Next(*enumerator), u"FrameID"), second);
    EXPECT_FALSE(Next(*enumerator));
    ASSERT_EQ(enumerator->Reset(), plat::S_OK);
    // Skip moves past the two boxes there are and reports S_FALSE because it fell short of five.
    // The enumerator is then at its end, as the next call confirms.
    EXPECT_EQ(enumerator->Skip(5), plat::S_FALSE) << "only two to pass";
    EXPECT_FALSE(Next(*enumerator));

    const auto empty = kelto::NewEnumerator(*Collection(CDocFrame::kEmbeddedObject));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(Next(*empty));
}

TEST_F(FrameItemsTest, ItemsOfAControllerThatWentFindNothing) {
    const int32_t box = PlacedFrame(true);
    Object item;
    {
        // A second controller over the same frames and layout goes away at the end of this block
        // while the item lives on. The frame itself still exists in the store, so the defaults
        // read afterwards come from the loss of the controller and not of the frame.
        CFrameController other(document.control, *frames, *document.manager);
        item = other.GetFrameItem(box);
        ASSERT_TRUE(item);
        EXPECT_DOUBLE_EQ(Number(*item, u"Width"), 10.0);
    }
    EXPECT_DOUBLE_EQ(Number(*item, u"Width"), -0.01);
    EXPECT_EQ(Number(*item, u"FrameID"), box);
    kelto::CMacroValue parent;
    Call(*item, u"Parent", kGet, {}, parent);
    EXPECT_EQ(parent.GetType(), kelto::macro_type::kEmpty);
}

TEST_F(FrameItemsTest, TheSetupObjectOfAControllerThatWentReadsEmpty) {
    Object setup;
    {
        CFrameController other(document.control, *frames, *document.manager);
        setup = other.GetFrameSetupDispatch();
        ASSERT_TRUE(setup);
        EXPECT_EQ(Number(*setup, u"Type"), 2);
    }
    kelto::CMacroValue type;
    Call(*setup, u"Type", kGet, {}, type);
    EXPECT_EQ(type.GetType(), kelto::macro_type::kEmpty);
    // This write has no expectation of its own; an exception thrown here would fail the test. It
    // shows that a setup object without its controller ignores a write.
    Call(*setup, u"Type", kelto::invoke_flag::kPropertyPut, {test::Short(1)}, type);
}

TEST_F(FrameItemsTest, LinkTargetsLeaveOutTheFrameAndItsChain) {
    const int32_t head = PlacedFrame(true);
    const int32_t tail = PlacedFrame(true);
    const int32_t alone = PlacedFrame(false);
    ASSERT_EQ(frames->LinkFrames(head, tail), 1);
    EXPECT_FALSE(controller->IsLinkTargetAllowed(alone, alone));
    EXPECT_TRUE(controller->IsLinkTargetAllowed(alone, head)) << "an unchained frame may go anywhere else";
    // The tail has no onward link, so a walk that began at it would not meet the head. Finding the
    // head of the chain first is what rules this target out.
    EXPECT_FALSE(controller->IsLinkTargetAllowed(tail, head)) << "the chain is walked from its head";
    EXPECT_TRUE(controller->IsLinkTargetAllowed(tail, alone));

    // Links read from a file that run in a circle end the walk.
    ASSERT_EQ(frames->LinkFrames(tail, head), 1);
    EXPECT_TRUE(controller->IsLinkTargetAllowed(head, alone));
}

TEST_F(FrameItemsTest, AFrameShowsWholeOnlyInsideItsPage) {
    const int32_t box = PlacedFrame(true);
    EXPECT_TRUE(controller->IsFrameShownWhole(box));
    EXPECT_EQ(controller->InvalidateFrame(box), 1);
    // Registered but not laid out, so it has no rectangle on any page. It cannot count as shown
    // whole, and invalidating it reports -1 instead of 1.
    const int32_t unplaced = frames->RegisterFrame(std::make_unique<CLayoutBoxDocFrame>());
    EXPECT_FALSE(controller->IsFrameShownWhole(unplaced));
    EXPECT_EQ(controller->InvalidateFrame(unplaced), -1);
    EXPECT_EQ(controller->EnterFrameText(unplaced), 0) << "confirmed to the host, caret left alone";
}

// A merge field's FieldIndex written on any field of a chain goes onto every field of it as one
// undo step; a chained field is not turned into a layout box; without the editing side the
// delete, cut and copy answer false and change nothing.
TEST_F(FrameItemsTest, FieldIndexSpreadsOverTheChainAndAChainedFieldStaysAMergeField) {
    std::vector<int32_t> chain;
    for (int i = 0; i < 3; ++i) chain.push_back(frames->RegisterFrame(std::make_unique<CMergeFieldDocFrame>()));
    ASSERT_EQ(frames->LinkFrames(chain[0], chain[1]), 1);
    ASSERT_EQ(frames->LinkFrames(chain[1], chain[2]), 1);
    // The middle field is used so that the write has to spread both to the field before it and to
    // the one after it.
    const Object second = controller->GetFrameItem(chain[1]);
    ASSERT_TRUE(second);
    // The static cast is valid because every frame in the chain was registered as a merge field
    // above; it must not be used with other frames.
    const auto fieldIndex = [this](int32_t frame) {
        return static_cast<const CMergeFieldDocFrame*>(frames->GetFrame(frame))->GetMergeItem();
    };

    kelto::CMacroValue result;
    Call(*second, u"FieldIndex", kelto::invoke_flag::kPropertyPut, {test::Long(5)}, result);
    for (const int32_t frame : chain) EXPECT_EQ(fieldIndex(frame), 5) << frame;
    EXPECT_EQ(Number(*second, u"FieldIndex"), 5);
    // One undo has to bring back all three fields, since a step per field would leave two of them
    // at 5.
    ASSERT_EQ(document.control.GetUndoJournal()->Undo(), 1);
    for (const int32_t frame : chain) EXPECT_EQ(fieldIndex(frame), 0) << frame;

    kelto::CMacroValue converted;
    Call(*second, u"ConvertToLayoutBox", kMethod, {}, converted);
    // The refused conversion answers with an empty value rather than an exception, so the frame's
    // kind is checked separately to show that nothing happened.
    EXPECT_EQ(converted.GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(frames->GetFrameKind(chain[1]), CDocFrame::kMergeField);

    for (const char16_t* command : {u"Delete", u"Cut", u"Copy"}) {
        kelto::CMacroValue answer;
        Call(*second, command, kMethod, {}, answer);
        EXPECT_EQ(answer.ToBool(), 0);
    }
    EXPECT_NE(frames->GetFrame(chain[1]), nullptr);
}

}  // namespace
}  // namespace vlk
