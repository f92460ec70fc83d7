// The document's page setup object called by name as a host calls it: the fields and the
// character grid it shows of the stored page layout, the held working copy, the bulk changes
// that store a new layout, and the byte image of the record with its refusals.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "control/automation/document/page_setup_object.h"
#include "control/automation/document/page_setup_values.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/special_font_names.h"
#include "control/textstore/doc_text_stores.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk {
namespace {

using automation_test::HostedDocument;
using test::Bool;
using test::Double;
using test::Short;
using test::Text;

// Drives the object through dispatch calls by name and checks most effects in the layout the
// document's style sheet holds, so an answer and what was stored are compared by separate routes.
// The fixture fetches the object once; its helpers either call members on it or read and change
// the stored layout behind its back. Bulk changes follow an order: __Initialize loads a working
// copy, __SetDocumentStyle rebuilds it, and Reflect stores it; reading a property between the last
// two loses the rebuilt copy. The remaining tests need no document: they check the grid
// arithmetic, the unit conversions and the decoration records directly on layouts built in memory.
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;
constexpr uint32_t kMethod = 1;
// Number of argument places in a __SetDocumentStyle call. It must stay above the highest position
// in the enum below, which is 51.
constexpr size_t kDocumentStyleSettings = 52;

// part_ is a plain pointer that outlives the macro value it was read from, so these tests rely on
// the document keeping the object alive, which the first test checks by asking for it again.
// GoogleTest builds a new fixture for each test, so a layout changed in one test does not reach
// the next.
class PageSetupObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        kelto::CMacroValue setup;
        kelto::CDispatchPart& document = document_.document->DispatchPart();
        const auto none = test::MakeFrame({});
        document.InvokeByDispid(document.GetDispidOfName(u"PageSetup"), u"PageSetup", kGet, *none, setup);
        part_ = dynamic_cast<kelto::CDispatchPart*>(setup.GetObject());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the helpers can use
        // part_ without checking it.
        ASSERT_NE(part_, nullptr);
    }

    CLayoutStyleSheet& Styles() { return *GetDocumentModel(document_.control)->GetStyleSheet(); }
    // Reads through the style sheet and not through the page setup object, so it shows what the
    // document really holds and leaves a pending working copy alone. Each call fills a new layout,
    // so a "before" copy does not move with later changes. The check is EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::unique_ptr<CDocPageLayout> Stored() {
        auto layout = std::make_unique<CDocPageLayout>();
        EXPECT_NE(Styles().GetDocPageLayout(*layout), 0);
        return layout;
    }
    // Reads the whole layout, lets the caller change some fields and writes it back, so fields not
    // named keep their values. The page setup object is not told, which is how the tests imitate a
    // change made another way.
    template <class Change>
    void ChangeStored(Change change) {
        const std::unique_ptr<CDocPageLayout> layout = Stored();
        change(*layout);
        ASSERT_NE(Styles().SetDocPageLayout(*layout, 0), 0);
    }

    // Always addresses the page setup object itself; fonts and decorations are separate objects
    // and need PutOn or the local lambdas. The frame lives only for this call.
    void Call(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments,
              kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        part_->InvokeByDispid(part_->GetDispidOfName(name), name, flags, *frame, result);
    }
    double Get(const char16_t* name) {
        kelto::CMacroValue result;
        Call(name, kGet, {}, result);
        return result.ToDouble();
    }
    // The view belongs to the local macro string, so the characters are copied before it goes out
    // of scope.
    std::u16string GetText(const char16_t* name) {
        kelto::CMacroValue result;
        Call(name, kGet, {}, result);
        kelto::CMacroString text;
        result.ToString(text);
        return std::u16string(text.View());
    }
    // An empty answer becomes -1, which keeps "answered nothing" apart from a real 0. A test that
    // expects 0 therefore also proves that the method gave a value.
    int32_t Method(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Call(name, kMethod, arguments, result);
        return kelto::IsEmptyValue(result) ? -1 : result.ToLong();
    }
    // __SetDocumentStyle with the settings given by their interface position, the others missing.
    int32_t SetDocumentStyle(const std::vector<std::pair<size_t, kelto::CMacroArgSpec>>& given) {
        // The answer is 1 when the given settings make a layout different from the current one and
        // 0 when they change nothing.
        kelto::CMacroValue result;
        return automation_test::CallWithPositions(*part_, u"__SetDocumentStyle", kDocumentStyleSettings, given, result)
            .ToLong();
    }
    // A decoration of __PageDecos; the page setup object keeps it.
    kelto::CDispatchPart* Decoration(int32_t index) {
        // The collection and item values are locals, yet the returned pointer is used after they
        // are gone; that works only because the page setup object holds on to its decorations.
        kelto::CMacroValue decos;
        Call(u"__PageDecos", kGet, {}, decos);
        auto* collection = dynamic_cast<kelto::CDispatchPart*>(decos.GetObject());
        const auto frame = test::MakeFrame({test::Long(index)});
        kelto::CMacroValue item;
        collection->InvokeByDispid(0, u"Item", kMethod, *frame, item);
        return dynamic_cast<kelto::CDispatchPart*>(item.GetObject());
    }
    static void PutOn(kelto::CDispatchPart* part, const char16_t* name, kelto::CMacroArgSpec value) {
        const auto frame = test::MakeFrame({value});
        kelto::CMacroValue ignored;
        part->InvokeByDispid(part->GetDispidOfName(name), name, kPut, *frame, ignored);
    }

    // The array is passed by address, so it has to live until the call returns.
    void PutArray(const char16_t* name, const kelto::MacroArray& array) {
        kelto::CMacroValue result;
        Call(name, kPut, {kelto::CMacroArgSpec().SetArray(&array)}, result);
    }

    HostedDocument document_;
    kelto::CDispatchPart* part_ = nullptr;
};

TEST_F(PageSetupObjectTest, TheObjectIsMadeOnceAndKept) {
    kelto::CMacroValue again;
    kelto::CDispatchPart& document = document_.document->DispatchPart();
    const auto none = test::MakeFrame({});
    document.InvokeByDispid(document.GetDispidOfName(u"PageSetup"), u"PageSetup", kGet, *none, again);
    // Compares addresses, not contents: a second object with equal fields would fail here, and
    // part_ in the fixture would then be unreliable.
    EXPECT_EQ(again.GetObject(), part_);
}

TEST_F(PageSetupObjectTest, FieldsShowTheStoredLayoutInTheirUnits) {
    // Several fields are stored in another form than they are shown. Lengths are hundredths of a
    // millimetre, so 18200 shows as 182.0. TextFlow, FootNotePosition and DocFlag4881 count from 0
    // but show from 1, so 1 shows as 2. PrintNet and ParenOverlapOff are shown the other way
    // round: 0 shows as 1, and 2 shows as 0.
    ChangeStored([](CDocPageLayout& layout) {
        layout.PaperWidth = 18200;
        layout.TopMargin = 2550;
        layout.Body.CharSize = 508;  // 14.4 pt
        layout.TextFlow = 1;
        layout.DoublePrint = 3;
        layout.PrintNet = 0;
        layout.PackingMode = kPackingOn;
        layout.ParenOverlapOff = 2;
        layout.DocFlag4881 = 1;
        layout.FootNotePosition = 1;
        layout.Block2CharGap = kNoBlocks;
        layout.Block2CharPitch = kNoBlocks;
        layout.Block3CharGap = 500;
        layout.Body.AreaFlag24 = 1;
        layout.Body.AreaValues28[0] = 7;
    });
    const struct {
        const char16_t* name;
        double expected;
    } cases[] = {
        {u"__PaperWidth", 182.0},     {u"__TopMargin", 25.5},       {u"__CharSize", 14.4},
        {u"__TextFlow", 2},           {u"__DoubleLeaf", 0},         {u"__PrintNet", 1},
        {u"__PackingMode", 1},        {u"__ParenOverlap", 0},       {u"HalfParenFont", 2},
        {u"__FootNotePosition", 2},   {u"__Block2CharCount", 0},    {u"__Block2ColumnGap", 0.0},
        {u"__Block2CharPitch", 0.0},  {u"__Block3ColumnGap", 5.0},  {u"IndentColumn", 0},
    };
    // The tolerance is for values such as 508 hundredths of a millimetre, which becomes 14.4
    // points only up to floating-point rounding. The row index is printed because a failed number
    // alone would not tell which field it came from.
    for (const auto& field : cases) EXPECT_NEAR(Get(field.name), field.expected, 1e-9) << (&field - cases);
    // The width was set to 182 mm above and the name still answers A4, so the name is kept apart
    // from the measurements and a new width does not rename the paper.
    EXPECT_EQ(GetText(u"__PaperName"), u"A4");
}

TEST_F(PageSetupObjectTest, GettersReadTheStoredLayoutAgainUnlessInitializeHoldsIt) {
    ChangeStored([](CDocPageLayout& layout) { layout.TopMargin = 2000; });
    EXPECT_DOUBLE_EQ(Get(u"__TopMargin"), 20.0);
    ChangeStored([](CDocPageLayout& layout) { layout.TopMargin = 3000; });
    EXPECT_DOUBLE_EQ(Get(u"__TopMargin"), 30.0) << "a change made another way shows at once";
    // From here until __End the getters answer from the held copy, so the change to 1000 below
    // stays hidden from them although it is stored at once.
    Method(u"__Initialize");
    ChangeStored([](CDocPageLayout& layout) { layout.TopMargin = 1000; });
    EXPECT_DOUBLE_EQ(Get(u"__TopMargin"), 30.0) << "the held copy";
    Method(u"__End");
    EXPECT_DOUBLE_EQ(Get(u"__TopMargin"), 10.0);
}

TEST_F(PageSetupObjectTest, FootnoteAndOptionChangesAreStored) {
    // The arguments are the flag, the margin in millimetres, the position and the numbering. The
    // last two count from 1 for the caller and from 0 in the record, so 2 and 3 are stored as 1
    // and 2, while 12.5 mm becomes 1250.
    Method(u"__SetDocumentFootNote", {Short(1), Double(12.5), Short(2), Short(3)});
    std::unique_ptr<CDocPageLayout> stored = Stored();
    EXPECT_EQ(stored->FootNote, 1);
    EXPECT_EQ(stored->FootNoteMargin, 1250);
    EXPECT_EQ(stored->FootNotePosition, 1);
    EXPECT_EQ(stored->FootNoteNumber, 2);

    // The third argument allows parentheses to overlap but the field records the opposite: false
    // stores 2 and true stores 0. The fourth makes the roman font follow the Japanese one, stored
    // as a special id in slot 2 instead of the id of a font.
    Method(u"SetDocumentOption", {Bool(true), Bool(true), Bool(false), Bool(true)});
    stored = Stored();
    EXPECT_EQ(stored->AutoExpand, 1);
    EXPECT_EQ(stored->PackingMode, kPackingOn);
    EXPECT_EQ(stored->ParenOverlapOff, 2);
    EXPECT_EQ(stored->Body.FontIds[2], kAsJapaneseFontId);
    // Off again: the roman font that followed the Japanese one becomes a font of its own.
    Method(u"SetDocumentOption", {Bool(false), Bool(false), Bool(true), Bool(false)});
    stored = Stored();
    EXPECT_EQ(stored->AutoExpand, 0);
    EXPECT_EQ(stored->PackingMode, 0);
    EXPECT_EQ(stored->ParenOverlapOff, 0);
    EXPECT_GE(stored->Body.FontIds[2], 0);
    // A roman font of its own stays as it is.
    const int16_t own = stored->Body.FontIds[2];
    // The same call a second time must change nothing: slot 2 already holds a font of its own, and
    // replacing it again would lose the user's choice.
    Method(u"SetDocumentOption", {Bool(false), Bool(false), Bool(true), Bool(false)});
    EXPECT_EQ(Stored()->Body.FontIds[2], own);
}

TEST_F(PageSetupObjectTest, ItemValueSetsTheKeysGivenAndLeavesTheOthers) {
    // The array is used as a map with string keys. BasePosition 2 is stored as 1, counting from 0,
    // and the special Japanese font name becomes the follow-the-Japanese id instead of being
    // looked up as a font.
    kelto::MacroArray items;
    SetStringResult(items.Slot(std::u16string(u"HeadForbiddenChar")), u"、。");
    items.Slot(std::u16string(u"BasePosition")).SetLong(2);
    SetStringResult(items.Slot(std::u16string(u"RomanFont")), kJapaneseFontName);
    const std::unique_ptr<CDocPageLayout> before = Stored();
    PutArray(u"ItemValue", items);
    const std::unique_ptr<CDocPageLayout> after = Stored();
    EXPECT_EQ(GetText(u"__HeadForbiddenChar"), u"、。");
    EXPECT_EQ(after->Body.BasePosition, 1);
    EXPECT_EQ(after->Body.FontIds[2], kAsJapaneseFontId);
    // The Japanese font and the tail characters had no key in the array, so they must equal the
    // layout read before the call.
    EXPECT_EQ(after->Body.FontIds[0], before->Body.FontIds[0]);
    EXPECT_EQ(std::u16string_view(after->TailForbiddenChars), std::u16string_view(before->TailForbiddenChars));
}

TEST_F(PageSetupObjectTest, TheRecordImageGoesBackWithTheDocumentsOwnTextsAndAnImageOfAnotherSizeIsRefused) {
    kelto::CMacroValue image;
    Call(u"RegRecordStyle", kGet, {}, image);
    ASSERT_NE(image.GetArray(), nullptr);
    ASSERT_EQ(image.GetArray()->Count(), CDocPageLayout::kSize);
    // The left margin (offset 140) becomes 0x00 0x3C = 15360 hundredths: bytes above 127 pass.
    kelto::MacroArray changed;
    changed.CopyFrom(*image.GetArray());
    // The margin is a four-byte number with its lowest byte first. Clearing all four and then
    // setting the first to 0xC8 gives 200, whatever margin the document had before.
    for (int32_t i = 140; i < 144; ++i) changed.Slot(i).SetByte(0);
    changed.Slot(140).SetByte(0xC8);  // 200, kept by the runtime as -56
    PutArray(u"InternalStyleData", changed);
    EXPECT_EQ(Stored()->LeftMargin, 200);

    // Store ids in the image that name another text (the body's) leave the page-number text.
    document_.Type(u"本文の文字");
    // The text is read before the forged image goes in, so the later comparison shows that the
    // document's own text was kept and not the body text typed just above.
    const std::u16string pageNumber = GetText(u"PageNumberDecoration");
    // Offsets 532 and 533 hold a store id, low byte first, here pointed at the body's store.
    // Accepting it would make the page-number text and the body share one store.
    changed.Slot(532).SetByte(CDocTextStores::kBodyStoreId & 0xFF);
    changed.Slot(533).SetByte(CDocTextStores::kBodyStoreId >> 8);
    PutArray(u"InternalStyleData", changed);
    EXPECT_EQ(GetText(u"PageNumberDecoration"), pageNumber);

    const struct {
        const char* why;
        std::vector<int32_t> bytes;
    } refused[] = {{"too short", {1, 2}}, {"a value that is no byte", std::vector<int32_t>(CDocPageLayout::kSize, 256)}};
    // One array fails on its length and the other has the right length but holds 256, one more
    // than a byte can carry. The margin is checked after each refusal to show that the image is
    // tested before anything is stored, not halfway through.
    for (const auto& bad : refused) {
        kelto::MacroArray array;
        for (size_t i = 0; i < bad.bytes.size(); ++i) array.Slot(static_cast<int32_t>(i)).SetLong(bad.bytes[i]);
        EXPECT_THROW(PutArray(u"RegRecordStyle", array), kelto::CMacroException) << bad.why;
        EXPECT_EQ(Stored()->LeftMargin, 200) << bad.why;
    }
}

TEST_F(PageSetupObjectTest, ThePaperNamedIsStoredAndANameOfNoPaperChangesNothing) {
    kelto::CMacroValue result;
    // The lookup ignores case and the answer uses the paper's own spelling, so b5 comes back as
    // B5. An unknown name is passed over without an exception, so a caller learns of it only by
    // reading the name back.
    Call(u"__PaperName", kPut, {Text(u"b5")}, result);
    EXPECT_EQ(GetText(u"__PaperName"), u"B5");
    Call(u"__PaperName", kPut, {Text(u"no such paper")}, result);
    EXPECT_EQ(GetText(u"__PaperName"), u"B5");
}

TEST_F(PageSetupObjectTest, ThePageNumberTextIsReplacedAsOneUndoStep) {
    const std::u16string before = GetText(u"PageNumberDecoration");
    kelto::CMacroValue result;
    Call(u"PageNumberDecoration", kPut, {Text(u"第#頁")}, result);
    EXPECT_EQ(GetText(u"PageNumberDecoration"), u"第#頁");
    CUndoJournal* journal = document_.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    // One Undo has to bring back the whole earlier text. If removing the old text and inserting
    // the new one were recorded separately, this would stop at a state between the two.
    ASSERT_NE(journal->Undo(), 0);
    EXPECT_EQ(GetText(u"PageNumberDecoration"), before);
}

TEST_F(PageSetupObjectTest, TheDocumentsOwnLayoutHasNoNameAndIsNotDeleted) {
    kelto::CMacroValue name;
    // A name longer than an entry can hold is accepted without an exception and has no effect,
    // since the document's own layout answers an empty name afterwards.
    Call(u"StyleName", kPut, {Text(u"a name far longer than the thirty-two characters an entry may have")}, name);
    Call(u"StyleName", kGet, {}, name);
    EXPECT_TRUE(kelto::IsEmptyValue(name));
    EXPECT_EQ(Method(u"Delete"), 0);
    EXPECT_EQ(Method(u"Reflect"), 0);
}

// Positions of some of __SetDocumentStyle's settings.
enum : size_t {
    // Positions count from 0 in the method's argument order. They must match its interface
    // exactly, because a wrong one puts the value into a neighbouring setting without any error.
    kPaperNameSetting = 0,
    kPaperWidthSetting = 1,
    kTopMarginSetting = 5,
    kBottomMarginSetting = 6,
    kLeftMarginSetting = 7,
    kCharCountSetting = 12,
    kLineCountSetting = 13,
    kPackingSetting = 21,
    kStartPageSetting = 24,
    kBlock2PitchSetting = 39,
    kPageNumberSetting = 44,
    kColumnTypeSetting = 45,
    kStartNumberSetting = 46,
    kHalfParenSetting = 51,
};

TEST_F(PageSetupObjectTest, SetDocumentStyleRebuildsTheWorkingCopyWhichReflectAppliesAsOneUndoStep) {
    // Kept to tell a setting that was not given, such as the left margin, from one that was, and
    // to check that Undo brings back the earlier values.
    const std::unique_ptr<CDocPageLayout> before = Stored();
    Method(u"__Initialize");
    EXPECT_EQ(SetDocumentStyle({{kPaperNameSetting, Text(u"B5")},
                                {kPaperWidthSetting, Double(182.0)},
                                {kTopMarginSetting, Double(30.0)},
                                {kBottomMarginSetting, Double(25.5)},
                                {kColumnTypeSetting, Bool(false)},
                                {kCharCountSetting, test::Long(30)},
                                {kLineCountSetting, test::Long(20)},
                                {kPackingSetting, Bool(true)},
                                {kStartPageSetting, test::Long(2)},
                                {kStartNumberSetting, test::Long(5)},
                                {kHalfParenSetting, test::Long(2)}}),
              1);
    // The document is not changed until Reflect.
    EXPECT_EQ(Stored()->TopMargin, before->TopMargin);
    // The check above goes through Stored() and not Get(), because a getter here would reload the
    // stored layout and Reflect would have nothing to apply. After Reflect the getters can be used
    // again, as they are below.
    EXPECT_EQ(Method(u"Reflect"), 0);
    const std::unique_ptr<CDocPageLayout> after = Stored();
    EXPECT_EQ(after->PaperWidth, 18200);
    EXPECT_EQ(after->TopMargin, 3000);
    EXPECT_EQ(after->BottomMargin, 2550);
    EXPECT_EQ(after->LeftMargin, before->LeftMargin) << "a setting not given keeps the stored one";
    EXPECT_EQ(after->Body.ColumnType, 0);
    EXPECT_EQ(after->Body.CharCount, 30);
    EXPECT_EQ(after->LineCount, 20);
    EXPECT_EQ(after->PackingMode, kPackingOn);
    // The start page counts from 1 for the caller and from 0 in the record, so 2 is stored as 1.
    // The start number beside it is stored as given.
    EXPECT_EQ(after->StartPage, 1);
    EXPECT_EQ(after->StartPageNumber, 5);
    EXPECT_EQ(after->DocFlag4881, 1);
    EXPECT_EQ(GetText(u"__PaperName"), u"B5");
    EXPECT_EQ(Get(u"__LineCount"), 20);
    EXPECT_EQ(Get(u"__CharCount"), 30);

    CUndoJournal* journal = document_.control.GetUndoJournal();
    ASSERT_NE(journal, nullptr);
    // The margin and the line count are both checked after a single Undo, which shows that Reflect
    // records all its changes together.
    ASSERT_NE(journal->Undo(), 0);
    EXPECT_EQ(Stored()->TopMargin, before->TopMargin);
    EXPECT_EQ(Stored()->LineCount, before->LineCount);
}

TEST_F(PageSetupObjectTest, SetDocumentStyleAnswersFalseForTheCurrentLayoutAndAGetterDropsTheRebuiltCopy) {
    Method(u"__Initialize");
    // No settings at all rebuild the current layout, so there is nothing to change and the answer
    // is 0. The next call shows that a setting which is given but equal to the present value
    // counts the same way.
    EXPECT_EQ(SetDocumentStyle({}), 0);
    EXPECT_EQ(SetDocumentStyle({{kPageNumberSetting, Text(u"")}}), 0) << "the same (empty) page-number text";
    EXPECT_EQ(SetDocumentStyle({{kTopMarginSetting, Double(41.0)}}), 1);
    EXPECT_NE(Get(u"__TopMargin"), 41.0) << "a getter reloads the stored layout over the new copy";
    // Reflect answers 0 whether or not it had a changed copy to apply, so its result does not show
    // that the change was lost; only the stored margin does.
    EXPECT_EQ(Method(u"Reflect"), 0);
    EXPECT_NE(Stored()->TopMargin, 4100);
}

TEST_F(PageSetupObjectTest, SetDocumentStyleWritesTheDecorationsThePageNumberTextAndTheBlockForms) {
    // Starts with a block gap of 500, so that the block pitch of 0 given later has something to
    // clear: both block fields must then become kNoBlocks, not 0.
    ChangeStored([](CDocPageLayout& layout) {
        layout.Block2CharPitch = 0;
        layout.Block2CharGap = 500;
    });
    Method(u"__Initialize");
    // Index 1 of the collection is the odd-page head and index 5 the odd-page foot. The values set
    // on them reach the layout only when __SetDocumentStyle builds the new copy and Reflect stores
    // it.
    kelto::CDispatchPart* head = Decoration(1);
    PutOn(head, u"__Position", Short(1));
    PutOn(head, u"__Margin", Double(12.5));
    kelto::CDispatchPart* foot = Decoration(5);
    PutOn(foot, u"__Position", Short(2));
    PutOn(foot, u"__Margin", Double(8.0));
    EXPECT_EQ(SetDocumentStyle({{kBottomMarginSetting, Double(20.0)},
                                {kLeftMarginSetting, Double(15.0)},
                                {kPageNumberSetting, Text(u"- # -")},
                                {kBlock2PitchSetting, Double(0.0)}}),
              1);
    EXPECT_EQ(Method(u"Reflect"), 0);
    const std::unique_ptr<CDocPageLayout> after = Stored();
    const CHeaderFooterRecord& headRecord = after->HeaderFooter[CHeaderFooterRecord::kOddTop];
    EXPECT_EQ(headRecord.Visible, 1) << "odd pages only: the even head is off";
    EXPECT_EQ(headRecord.Position, 0);
    EXPECT_EQ(headRecord.Margin, 1250);
    // A foot keeps the bottom margin itself in Margin and its place inside that margin in
    // DecoValue16. With a new bottom margin of 20 mm and a foot margin of 8 mm that is 2000 and
    // 2000 - 800 = 1200. Using the old bottom margin would give a wrong offset.
    const CHeaderFooterRecord& footRecord = after->HeaderFooter[CHeaderFooterRecord::kOddBottom];
    EXPECT_EQ(footRecord.Position, 1);
    EXPECT_EQ(footRecord.Margin, 2000) << "a foot is measured from the new bottom margin";
    EXPECT_EQ(footRecord.DecoValue16, 1200);
    EXPECT_EQ(after->Block2CharPitch, kNoBlocks);
    EXPECT_EQ(after->Block2CharGap, kNoBlocks);
    EXPECT_EQ(GetText(u"PageNumberDecoration"), u"- # -");

    // The decorations read back as written, the foot's margin from the bottom margin.
    Method(u"__Initialize");
    kelto::CDispatchPart* part = Decoration(5);
    kelto::CMacroValue margin;
    const auto none = test::MakeFrame({});
    part->InvokeByDispid(part->GetDispidOfName(u"__Margin"), u"__Margin", kGet, *none, margin);
    // Filling turns the stored pair back: 2000 - 1200 = 800, which is 8.0 mm, the value first set.
    EXPECT_DOUBLE_EQ(margin.ToDouble(), 8.0);
    Method(u"__End");
}

TEST_F(PageSetupObjectTest, FontObjectsTakeTheLayoutsFontsOnInitializeAndKeepSlotsTheirKind) {
    ChangeStored([](CDocPageLayout& layout) {
        layout.Body.CharSize = 508;
        layout.Body.CharVRatio = 80;
        layout.FootnoteArea.CharSize = 254;
    });
    kelto::CMacroValue font;
    Call(u"__Font", kGet, {}, font);
    auto* body = dynamic_cast<kelto::CDispatchPart*>(font.GetObject());
    ASSERT_NE(body, nullptr);
    // Call works only on the page setup object, so fonts are read through this lambda and set
    // through the one below.
    const auto get = [](kelto::CDispatchPart& part, const char16_t* name) {
        kelto::CMacroValue value;
        const auto none = test::MakeFrame({});
        part.InvokeByDispid(part.GetDispidOfName(name), name, kGet, *none, value);
        return value.ToDouble();
    };
    EXPECT_EQ(get(*body, u"__Size"), 0.0) << "not filled before __Initialize";
    Method(u"__Initialize");
    EXPECT_NEAR(get(*body, u"__Size"), 14.4, 1e-9);
    // The ratio is stored as 80 and shown ten times as large.
    EXPECT_EQ(get(*body, u"__VerticalRatio"), 800);
    kelto::CMacroValue footnote;
    Call(u"FootnoteFont", kGet, {}, footnote);
    // The footnote font takes its size from the footnote area and not from the body: 254
    // hundredths of a millimetre are 7.2 points.
    EXPECT_NEAR(get(*dynamic_cast<kelto::CDispatchPart*>(footnote.GetObject()), u"__Size"), 7.2, 1e-9);

    // The special names; a roman-only font does not go into the Japanese slot.
    const auto put = [](kelto::CDispatchPart& part, const char16_t* name, const char16_t* text) {
        kelto::CMacroValue ignored;
        const auto frame = test::MakeFrame({Text(text)});
        part.InvokeByDispid(part.GetDispidOfName(name), name, kPut, *frame, ignored);
    };
    const auto name = [](kelto::CDispatchPart& part, const char16_t* member) {
        kelto::CMacroValue value;
        const auto none = test::MakeFrame({});
        part.InvokeByDispid(part.GetDispidOfName(member), member, kGet, *none, value);
        kelto::CMacroString text;
        value.ToString(text);
        return std::u16string(text.View());
    };
    put(*body, u"__RomanFontName", std::u16string(kJapaneseFontName).c_str());
    EXPECT_EQ(name(*body, u"__RomanFontName"), kJapaneseFontName);
    const std::u16string japanese = name(*body, u"__JapaneseFontName");
    // Refused without an exception, so the test reads the name first and compares it afterwards.
    put(*body, u"__JapaneseFontName", u"Times New Roman");
    EXPECT_EQ(name(*body, u"__JapaneseFontName"), japanese);
}

// The grid computed from a layout: pitches in 0.01 mm and counts.
TEST(PageGridTest, PitchesAndCountsFollowTheGridModeAndNeverDivideByZero) {
    auto layout = std::make_unique<CDocPageLayout>();
    // Fills in every default first, so the grid depends only on the fields set below and not on
    // leftover values.
    DefaultDocPageLayout(*layout);
    layout->PaperWidth = 21000;
    layout->PaperHeight = 29700;
    layout->TopMargin = layout->BottomMargin = 3000;
    layout->LeftMargin = layout->RightMargin = 2000;
    layout->TextFlow = 0;
    layout->DoublePrint = 0;
    layout->Body.CharSize = 400;
    layout->Body.CharHRatio = 100;
    layout->Body.CharVRatio = 100;
    layout->Block2CharGap = layout->Block2CharPitch = kNoBlocks;
    layout->Block3CharGap = layout->Block3CharPitch = kNoBlocks;

    // From the counts: 40 lines over 237 mm, 40 characters over 170 mm.
    layout->Body.ColumnType = 0;
    layout->LineCount = 40;
    layout->Body.CharCount = 40;
    // With ColumnType 0 the counts are given and the pitches follow. The text area is 29700 - 6000
    // = 23700 high and 21000 - 4000 = 17000 wide. The line pitch is 23700 / 40 = 592, the fraction
    // dropped. The character pitch is half the size plus a share of the width left over: 200 +
    // (17000 - 8000) / 40 = 425.
    PageGrid grid = ComputePageGrid(*layout);
    EXPECT_EQ(grid.linePitch, 23700 / 40);
    EXPECT_EQ(grid.charPitch, 200 + (17000 - 40 * 400 / 2) / 40);
    EXPECT_EQ(grid.lineCount, 40);
    EXPECT_EQ(grid.charCount, 40);

    // From the size and absolute spacings.
    layout->Body.ColumnType = 1;
    layout->Body.LineSpaceMode = 1;
    layout->Body.LineSpace = 200;
    layout->Body.CharSpaceMode = 1;
    layout->Body.CharSpace = 25;
    // With ColumnType 1 the size and spacings are given and the counts follow. The line pitch is
    // 400 + 200 = 600 and the character pitch 200 + 25 = 225. Only whole places count, so 23700 /
    // 600 gives 39 lines and 17000 / 225 gives 75 characters.
    grid = ComputePageGrid(*layout);
    EXPECT_EQ(grid.linePitch, 600);
    EXPECT_EQ(grid.charPitch, 225);
    EXPECT_EQ(grid.lineCount, 23700 / 600);
    EXPECT_EQ(grid.charCount, 17000 / 225);

    // Two blocks 1000 apart at relative spacing 0: each block's pitch is W ÷ 2.
    layout->Block2CharGap = 1000;
    layout->Block2CharPitch = 0;
    // The 102400 is half the divisor and rounds the pitch to the nearest unit: 41062400 / 204800
    // gives 200. Each of the two blocks is (17000 - 1000) / 2 = 8000 wide and holds 40 characters.
    // The three-block count stays 0 because those fields still hold kNoBlocks.
    grid = ComputePageGrid(*layout);
    EXPECT_EQ(grid.block2CharPitch, (100 * 400 * 1024 + 102400) / 204800);
    EXPECT_EQ(grid.block2CharCount, (17000 - 1000) / 2 / grid.block2CharPitch);
    EXPECT_EQ(grid.block3CharCount, 0);

    // Counts and sizes of nothing, and extreme lengths, give 0 or a value, never a fault.
    layout->Body.ColumnType = 0;
    layout->LineCount = 0;
    layout->Body.CharCount = 0;
    layout->Body.CharSize = 0;
    layout->PaperWidth = INT32_MAX;
    layout->LeftMargin = INT32_MIN;
    // The zeros reach every place where a count or pitch is a divisor, and the width less the left
    // margin goes beyond 32 bits, so that difference cannot be formed in a plain int32_t.
    grid = ComputePageGrid(*layout);
    EXPECT_EQ(grid.linePitch, 0);
    EXPECT_EQ(grid.charPitch, 0);
    EXPECT_EQ(grid.block2CharCount, 0);
}

TEST(PageSetupUnitsTest, MillimetresBecomeHundredthsRoundedHalfUpAndHeld) {
    const struct {
        double millimetres;
        int32_t hundredths;
    } cases[] = {
        {12.5, 1250},   {0.004, 0},     {0.005, 1},      {-1.0, -99},
        {std::numeric_limits<double>::quiet_NaN(), 0},   {1e300, INT32_MAX}, {-1e300, INT32_MIN},
    };
    // A half is added to the hundredths and the fraction is then cut towards zero: 0.005 gives 0.5
    // + 0.5 = 1, while -1.0 gives -100 + 0.5 = -99.5 and so -99. Not-a-number becomes 0, and
    // values out of range are held at the int32_t limits, since converting them directly is
    // undefined in C++.
    for (const auto& each : cases) EXPECT_EQ(MillimetresToHundredths(each.millimetres), each.hundredths) << each.millimetres;
    // 2540 hundredths of a millimetre are one inch, which is 72 points.
    EXPECT_DOUBLE_EQ(HundredthsToPoints(2540), 72.0);
}

}  // namespace
}  // namespace vlk

namespace vlk {
namespace {

// Kind, position, deal and distances of the nine records as the decorations write them back,
// and what filling shows of them again.
TEST(PageDecorationsTest, RecordsTakeKindsPositionsDealsAndDistancesFromTheDecorations) {
    auto layout = std::make_unique<CDocPageLayout>();
    layout->BottomMargin = 2000;
    layout->LeftMargin = 1800;
    PageDecoSet set;
    // Positions here count from 1, with 0 meaning the decoration is not shown, while the records
    // count from 0. Items not assigned below keep position 0, and this is how the rows for the odd
    // right and the odd foot get kind 0.
    set.oddEven = 1;
    set.items[CHeaderFooterRecord::kPageNumberArea] = {.position = 2, .margin = 700};
    set.items[CHeaderFooterRecord::kOddTop] = {.position = 1, .deal = 1, .margin = 1000};
    set.items[CHeaderFooterRecord::kEvenTop] = {.position = 1, .margin = 1100};
    // Set deliberately deeper than the left margin of 1800. The offset would be 1800 - 2500 =
    // -700, so it is held at 0.
    set.items[CHeaderFooterRecord::kOddLeft] = {.position = 3, .deal = 1, .margin = 2500};
    set.items[CHeaderFooterRecord::kEvenRight] = {.position = 4, .alignment = 2, .margin = 900};
    WritePageDecorations(set, *layout);

    struct Expected {
        int area;
        uint8_t kind, position, deal, oddEven;
        int32_t distance, offset;
    };
    // The same deal of 1 is stored as 2 for the odd head, whose even partner is shown, and as 1
    // for the odd left side, which has none. The hidden foot still gets distances: a margin of 0
    // measured from the bottom margin gives 2000 - 0 = 2000.
    const Expected table[] = {
        {CHeaderFooterRecord::kPageNumberArea, 1, 1, 0, 0, 700, 0},
        {CHeaderFooterRecord::kOddTop, 2, 0, 2, 1, 1000, 0},       // the even head is shown too
        {CHeaderFooterRecord::kEvenTop, 3, 0, 0, 1, 1100, 0},
        {CHeaderFooterRecord::kOddRight, 0, 3, 0, 1, 0, 0},
        {CHeaderFooterRecord::kEvenRight, 3, 3, 0, 1, 900, 0},
        {CHeaderFooterRecord::kOddLeft, 1, 2, 1, 1, 1800, 0},      // inside the left margin: no offset below 0
        {CHeaderFooterRecord::kOddBottom, 0, 1, 0, 1, 2000, 2000},
    };
    for (const Expected& row : table) {
        const CHeaderFooterRecord& record = layout->HeaderFooter[row.area];
        // Adds the area number to each failure in this row, as the checks alone would not tell
        // which record was wrong.
        SCOPED_TRACE(row.area);
        EXPECT_EQ(record.Visible, row.kind);
        EXPECT_EQ(record.Position, row.position);
        EXPECT_EQ(record.Format.DecoFlag21, row.deal);
        EXPECT_EQ(record.Format.DecoFlag22, row.oddEven);
        EXPECT_EQ(record.Margin, row.distance);
        EXPECT_EQ(record.DecoValue16, row.offset);
    }
    EXPECT_EQ(layout->HeaderFooter[CHeaderFooterRecord::kEvenRight].Format.AreaFlag44, 2);

    // Reading back restores the positions that count from 1 and the plain deal of 1. It cannot
    // restore a distance that was held: the left side gives 1800 - 0 = 1800, not the 2500 written.
    const PageDecoSet shown = PageDecorationsOf(*layout);
    EXPECT_EQ(shown.oddEven, 1);
    EXPECT_EQ(shown.items[CHeaderFooterRecord::kPageNumberArea].position, 2);
    EXPECT_EQ(shown.items[CHeaderFooterRecord::kOddTop].position, 1);
    EXPECT_EQ(shown.items[CHeaderFooterRecord::kOddTop].deal, 1);
    EXPECT_EQ(shown.items[CHeaderFooterRecord::kOddRight].position, 0);
    EXPECT_EQ(shown.items[CHeaderFooterRecord::kEvenRight].margin, 900);
    EXPECT_EQ(shown.items[CHeaderFooterRecord::kOddLeft].margin, 1800) << "the offset was held at 0";
}

}  // namespace
}  // namespace vlk
