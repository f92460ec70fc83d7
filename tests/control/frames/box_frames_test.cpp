/*
 * Puts box frames through a document's frame table: creation, chains, saving and loading, undo,
 * deletion and the change of a merge field into a layout box. Much of it turns on who holds a
 * text. Boxes linked in a chain show the text store of the chain's head, so linking, cutting and
 * deleting must leave each box with the right store id and no store lost or deleted too early.
 * Round trips write one document's table into a memory storage and read it into a second document,
 * whose frames are registered by kind in the order they were saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "control/frames/box_layout_block.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_decoration.h"
#include "control/frames/frame_stream_set.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/frames/merge_field_doc_frame.h"
#include "control/styles/font_table.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/records/v5_text_fixture.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

using test::TextOf;

// A document with its frame table, and the frames it makes.
class BoxFramesTest : public ::testing::Test {
protected:
    CDocFrameTable& Table() { return *document.Model().GetFrameTable(); }

    // Frame and kind must match: the cast is not checked at run time. The reference is taken
    // before the pointer moves into the table and stays good after it, since only ownership
    // changes hands and the frame itself stays where it is.
    template <class Frame>
    Frame& Add(uint16_t kind) {
        std::unique_ptr<CDocFrame> frame = Table().CreateFrame(kind);
        auto& typed = static_cast<Frame&>(*frame);
        EXPECT_GE(Table().RegisterFrame(std::move(frame)), 0);
        return typed;
    }

    // A layout box with its own text store holding text.
    CLayoutBoxDocFrame& AddBoxWithText(const std::u16string& text) {
        CLayoutBoxDocFrame& box = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
        EXPECT_EQ(box.CreateTextStore(), 1);
        // InsertChars answers with the number of UTF-16 units it took in, so an empty text expects
        // 0 and just leaves the box with an empty store.
        EXPECT_EQ(document.Store(static_cast<uint16_t>(box.GetTextStoreId()))
                      .InsertChars(0, static_cast<int32_t>(text.size()), text.data()),
                  static_cast<int32_t>(text.size()));
        return box;
    }

    test::TestDocument document;
};

// A storage that one document saves its frames into and another loads them from.
class FrameStorage {
public:
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    FrameStorage() { EXPECT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage_.Out()))); }

    // Saves the frames of the table in table order; false when one fails.
    bool Save(CDocFrameTable& table) {
        CFrameStreamSet streams(&table, storage_.Get(), CFrameStreamSet::Mode::kSave, &info_);
        FrameIterator at;
        while (table.NextFrame(at, false) == 1) {
            if (at.frame->Save(streams) != 1) return false;
        }
        // The text segments are closed only after the last frame has written, and a failure to
        // close counts as a failed save.
        return streams.CloseTextSegments();
    }

    // Registers a frame of each kind in order in table and lets each load its records; false
    // when one fails.
    bool Load(CDocFrameTable& table, std::initializer_list<uint16_t> kinds) {
        CFrameStreamSet streams(&table, storage_.Get(), CFrameStreamSet::Mode::kLoad);
        // The answer is dropped, so the outcome of a load rests on the frames' own results alone.
        static_cast<void>(streams.CheckVersions());
        for (const uint16_t kind : kinds) {
            // The links in the records are table indexes, so the kinds must come in the order of
            // the save: a head with next link 1 means the second kind in the list. Each frame
            // loads right after it is registered, so a head reads its link before the box it
            // points to exists.
            const int32_t index = table.RegisterFrame(table.CreateFrame(kind));
            if (index < 0 || table.GetFrame(index)->Load(streams) != 1) return false;
        }
        return true;
    }

    plat::IStorage* Get() const { return storage_.Get(); }

private:
    plat::ComPtr<plat::IStorage> storage_;
    CDocElementInfo info_;
};

// A text layout as a save keeps it: the block carries the tab kinds and positions up to their
// count only, and not byte 77.
BoxLayoutRecordImage KeptImage(const CFrameTextFormat& record) {
    constexpr size_t kTabKinds = 78;
    constexpr size_t kTabPositions = 112;
    constexpr size_t kTabMax = 32;
    BoxLayoutRecordImage image = ToBoxLayoutImage(record);
    // The cap at 32 keeps both fills inside their arrays, and a mode of 0xFF counts as no tabs at
    // all. With 3 tabs, bytes 81 to 109 and 124 to 239 are cleared; with none, both arrays are
    // cleared whole.
    const size_t count = record.Format.TabPosMode == 0xFF ? 0 : std::min<size_t>(record.Format.TabCount, kTabMax);
    std::fill(image.begin() + kTabKinds + count, image.begin() + kTabKinds + kTabMax, 0);
    std::fill(image.begin() + kTabPositions + 4 * count, image.begin() + kTabPositions + 4 * kTabMax, 0);
    image[77] = 0;
    return image;
}

// Compares only what a save carries, so a record that was loaded can equal the one it came from
// although their unused tab entries differ.
bool SameLayout(const CFrameTextFormat& a, const CFrameTextFormat& b) { return KeptImage(a) == KeptImage(b); }

// Touches border, background and outline, so a part that is lost or mixed up with another on the
// way shows in a comparison.
void Decorate(CFrameDecoration& decoration) {
    decoration.border.values[3] = 40;
    decoration.border.fineUnit = 1;
    decoration.border.backgroundPresent = 1;
    decoration.background.data[5] = 0x5A;
    decoration.outline.kind = CFrameOutline::kPolygon;
    decoration.outline.values[4] = 3;
    decoration.outline.points[1] = {300, 40};
}

TEST_F(BoxFramesTest, TheFactoryMakesEachKindWithItsKindSet) {
    for (const uint16_t kind : {CDocFrame::kEmbeddedObject, CDocFrame::kLayoutBox, CDocFrame::kMergeField, CDocFrame::kFigure}) {
        std::unique_ptr<CDocFrame> frame = Table().CreateFrame(kind);
        ASSERT_NE(frame, nullptr) << kind;
        EXPECT_EQ(frame->GetKind(), kind);
        // A frame has no index until the table registers it.
        EXPECT_EQ(frame->GetIndex(), -1);
        EXPECT_EQ(frame->HasDecoration(), kind != CDocFrame::kFigure) << kind;
        EXPECT_EQ(frame->IsChainable(), kind == CDocFrame::kLayoutBox || kind == CDocFrame::kMergeField) << kind;
    }
    // 0x10002 would turn into 2 if it were cut to 16 bits; the factory has to judge the whole
    // number.
    for (const int32_t kind : {0, 5, -1, 0x10002}) EXPECT_EQ(Table().CreateFrame(kind), nullptr) << kind;
}

TEST_F(BoxFramesTest, BoxFramesCountByKindWhileTheTableHoldsThem) {
    const int32_t box = Table().RegisterFrame(Table().CreateFrame(CDocFrame::kLayoutBox));
    ASSERT_GE(Table().RegisterFrame(Table().CreateFrame(CDocFrame::kMergeField)), 0);
    ASSERT_GE(Table().RegisterFrame(Table().CreateFrame(CDocFrame::kEmbeddedObject)), 0);
    EXPECT_EQ(Table().GetBoxFrameCount(), 3);
    EXPECT_EQ(Table().GetLayoutBoxCount(), 1);
    EXPECT_EQ(Table().GetKindCount(CDocFrame::kMergeField), 1);
    // TakeFrame hands ownership to the caller and reset destroys the frame at once. The count of
    // box frames falls from 3 to 2 and that of layout boxes from 1 to 0.
    Table().TakeFrame(box).reset();
    EXPECT_EQ(Table().GetBoxFrameCount(), 2);
    EXPECT_EQ(Table().GetLayoutBoxCount(), 0);
}

TEST_F(BoxFramesTest, TextFollowsTheDecorationOutlineOnlyWhenTheFrameSaysSo) {
    CLayoutBoxDocFrame& box = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
    box.SetSize(1000, 1000);
    box.SetTextAlign(CDocFrame::kWrapBothSides);
    // With the first point left at the origin, the outline is a right triangle whose slanted edge
    // runs where x + y = 1000.
    CFrameOutline& outline = box.GetDecoration()->outline;
    outline.kind = CFrameOutline::kPolygon;
    outline.values[4] = 3;
    outline.points[1] = {1000, 0};
    outline.points[2] = {0, 1000};

    int32_t start = 0;
    int32_t end = 0;
    // The band runs from 600 down to 800. The rectangle blocks it up to 1000, the triangle only up
    // to 1000 - 600 = 400 at the band's top.
    const FrameRect band{0, 600, 5000, 800};
    ASSERT_EQ(box.GetBlockedSpan(true, band, start, end), 1);
    EXPECT_EQ(end, 1000);  // the rectangle
    EXPECT_EQ(box.HitTest({800, 800}), 1);

    // From here on the triangle decides: the point 800, 800 has the sum 1600 and falls outside
    // although the rectangle holds it, while 200, 200 with the sum 400 stays inside.
    box.SetTextAlignAsDecoration(1);
    ASSERT_EQ(box.GetBlockedSpan(true, band, start, end), 1);
    EXPECT_LE(end, 400);  // the triangle's width at the band's top
    EXPECT_EQ(box.HitTest({800, 800}), 0);
    EXPECT_EQ(box.HitTest({200, 200}), 1);

    // The box now ends at 500, above the band's top of 600, so nothing is blocked. A triangle kept
    // from the old height of 1000 would still reach into the band.
    box.SetSize(1000, 500);  // drops the shapes built on the old size
    ASSERT_EQ(box.GetBlockedSpan(true, band, start, end), 0);
}

TEST_F(BoxFramesTest, AChainOfLayoutBoxesRoundTripsWithOneTextForTheHead) {
    CLayoutBoxDocFrame& head = AddBoxWithText(u"chained text");
    CLayoutBoxDocFrame& second = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
    // StoreLinks takes the previous and the next index and is called on both boxes, so that the
    // two ends agree; -1 stands for no neighbour.
    head.StoreLinks(-1, second.GetIndex());
    second.StoreLinks(head.GetIndex(), -1);
    head.GetBoxRecord()->TextFlow = 1;
    head.GetBoxRecord()->LineCount = 17;
    int16_t font = -1;
    ASSERT_NE(document.Model().GetFontTable()->GetDefaultJapaneseFont(font), 0);
    head.GetBoxRecord()->Format.FontIds[0] = font;
    Decorate(*head.GetDecoration());
    EXPECT_EQ(second.GetTextStoreId(), head.GetTextStoreId());  // taken from the head

    CFontTable& fonts = *document.Model().GetFontTable();
    // The marks are cleared first, so the count of 1 after the save comes from the save itself,
    // which marks the font put into the head's layout.
    fonts.ClearUsedMarks(0);
    FrameStorage storage;
    ASSERT_TRUE(storage.Save(Table()));
    EXPECT_EQ(fonts.GetUsedCount(), 1);

    test::TestDocument loaded;
    CDocFrameTable& table = *loaded.Model().GetFrameTable();
    ASSERT_TRUE(storage.Load(table, {CDocFrame::kLayoutBox, CDocFrame::kLayoutBox}));
    auto& loadedHead = static_cast<CLayoutBoxDocFrame&>(*table.GetFrame(0));
    auto& loadedSecond = static_cast<CLayoutBoxDocFrame&>(*table.GetFrame(1));
    EXPECT_TRUE(SameLayout(loadedHead.GetTextLayout(), head.GetTextLayout()));
    EXPECT_EQ(loadedHead.GetDecoration()->SavePart(CFrameDecoration::Part::kOutline),
              head.GetDecoration()->SavePart(CFrameDecoration::Part::kOutline));
    EXPECT_EQ(loadedHead.GetDecoration()->background.data[5], 0x5A);
    EXPECT_EQ(loadedHead.GetNextLink(), 1);
    EXPECT_EQ(loadedSecond.GetPrevLink(), 0);
    EXPECT_EQ(loadedSecond.GetOldPrevLink(), 0);
    ASSERT_NE(loadedHead.GetTextStoreId(), -1);
    EXPECT_EQ(TextOf(loaded.Store(static_cast<uint16_t>(loadedHead.GetTextStoreId()))), u"chained text");
    // Only the head was given a text; after loading, the second box must again lead to the head's
    // store and not to one of its own.
    EXPECT_EQ(loadedSecond.GetTextStoreId(), loadedHead.GetTextStoreId());
}

// A new layout box or merge field starts from the text layout defaults (not from the unset
// state a stored block is read over), and a save keeps them.
TEST_F(BoxFramesTest, NewBoxesStartFromTheTextLayoutDefaultsAndSaveThem) {
    // One expected value: its byte offset in the image, its width in bytes and the number stored
    // there. Offsets 112, 116 and 112 + 4 * 31 are tab positions 0, 1 and 31; they hold 4, 8 and
    // 128, which is 4 * (i + 1).
    struct Place {
        size_t at;
        size_t width;
        int64_t value;
    };
    // Places in the record's 384-byte image.
    const Place defaults[] = {
        {0, 1, 4},      {2, 1, 2},          {28, 1, 1},      {32, 1, 0},     {36, 4, 1000},  {40, 1, 1},
        {52, 1, 1},     {54, 2, 12},        {56, 1, 1},      {110, 1, 0},    {111, 1, 0},    {112, 4, 4},
        {116, 4, 8},    {112 + 4 * 31, 4, 128}, {240, 1, 0}, {244, 4, 8},    {248, 4, 353},  {252, 4, -1},
        {256, 4, -1},   {268, 4, 300},      {274, 2, 100},   {276, 2, 100},  {300, 4, 0x808080},
        {308, 4, 1000}, {340, 4, 1000},     {352, 4, 1000},  {360, 1, 1},    {364, 1, 1},    {368, 4, 500},
        {372, 1, 1},    {374, 1, 0},        {375, 1, 1},     {376, 1, 0},
    };
    // Widths 1 and 2 are read unsigned and width 4 signed, which lets the entries at 252 and 256
    // be written as -1.
    auto valueAt = [](const BoxLayoutRecordImage& image, const Place& place) -> int64_t {
        switch (place.width) {
            case 1: return image[place.at];
            case 2: return plat::LoadLittle<uint16_t>(image.data() + place.at);
            default: return plat::LoadLittle<int32_t>(image.data() + place.at);
        }
    };
    for (const uint16_t kind : {CDocFrame::kLayoutBox, CDocFrame::kMergeField}) {
        SCOPED_TRACE(kind);
        test::TestDocument made;
        CDocFrameTable& table = *made.Model().GetFrameTable();
        const int32_t index = table.RegisterFrame(table.CreateFrame(kind));
        ASSERT_GE(index, 0);
        // Only the layout box gets a text store before the save; the merge field is saved without
        // one.
        if (kind == CDocFrame::kLayoutBox) {
            ASSERT_EQ(static_cast<CLayoutBoxDocFrame*>(table.GetFrame(index))->CreateTextStore(), 1);
        }
        // Read after the store was made, so the check also shows that making one leaves the layout
        // at its defaults.
        const CFrameTextFormat& fresh = *table.GetFrame(index)->GetBoxRecord();
        const BoxLayoutRecordImage image = ToBoxLayoutImage(fresh);
        for (const Place& place : defaults) EXPECT_EQ(valueAt(image, place), place.value) << "place " << place.at;

        FrameStorage storage;
        ASSERT_TRUE(storage.Save(table));
        test::TestDocument loaded;
        ASSERT_TRUE(storage.Load(*loaded.Model().GetFrameTable(), {kind}));
        EXPECT_TRUE(SameLayout(*loaded.Model().GetFrameTable()->GetFrame(0)->GetBoxRecord(), fresh));
    }
}

TEST_F(BoxFramesTest, AMergeFieldRoundTripsWithItsItem) {
    CMergeFieldDocFrame& field = Add<CMergeFieldDocFrame>(CDocFrame::kMergeField);
    field.SetMergeItem(7);
    field.GetBoxRecord()->FrameValues[2] = 250;
    Decorate(*field.GetDecoration());
    FrameStorage storage;
    ASSERT_TRUE(storage.Save(Table()));

    test::TestDocument loaded;
    CDocFrameTable& table = *loaded.Model().GetFrameTable();
    ASSERT_TRUE(storage.Load(table, {CDocFrame::kMergeField}));
    const auto& read = static_cast<CMergeFieldDocFrame&>(*table.GetFrame(0));
    EXPECT_EQ(read.GetMergeItem(), 7);
    EXPECT_TRUE(SameLayout(read.GetTextLayout(), field.GetTextLayout()));
    // The border is compared here; the chain test above compares the outline and a byte of the
    // background.
    EXPECT_EQ(read.GetDecoration()->SavePart(CFrameDecoration::Part::kBorder),
              field.GetDecoration()->SavePart(CFrameDecoration::Part::kBorder));
}

TEST_F(BoxFramesTest, TheOlderFormatWritesTheOlderBlockAndNoTextSegment) {
    CLayoutBoxDocFrame& box = AddBoxWithText(u"");
    box.GetBoxRecord()->TextFlow = 1;
    // The format is a setting of the table and is set on both sides: the reading table needs the
    // same 0 before it loads.
    Table().SetCurrentFormat(0);
    FrameStorage storage;
    ASSERT_TRUE(storage.Save(Table()));

    test::TestDocument loaded;
    CDocFrameTable& table = *loaded.Model().GetFrameTable();
    table.SetCurrentFormat(0);
    ASSERT_TRUE(storage.Load(table, {CDocFrame::kLayoutBox}));
    const auto& read = static_cast<CLayoutBoxDocFrame&>(*table.GetFrame(0));
    EXPECT_TRUE(SameLayout(read.GetTextLayout(), box.GetTextLayout()));
    // The box must have a store to look up even though its text is empty.
    EXPECT_EQ(TextOf(loaded.Store(static_cast<uint16_t>(read.GetTextStoreId()))), u"");

}

// A box text goes into the older format as a converted copy and comes back converted: a long
// link text keeps its first 50 units, the box's own text is untouched by the save.
TEST_F(BoxFramesTest, TheOlderFormatConvertsTheBoxTextBothWays) {
    std::u16string link(60, u'L');
    // The link stands between other content, so a cut that damaged its surroundings would show in
    // the items after it.
    const std::u16string text = u"x" + v5_test::V6Hyperlink(1, link) + v5_test::ParamItem() + u"y" + v5_test::EndMark();
    CLayoutBoxDocFrame& box = AddBoxWithText(u"");
    CTextStore& store = document.Store(static_cast<uint16_t>(box.GetTextStoreId()));
    v5_test::Fill(store, text);
    Table().SetCurrentFormat(0);
    FrameStorage storage;
    ASSERT_TRUE(storage.Save(Table()));
    // The conversion works on a copy, so the live text still has all 60 units of the link.
    EXPECT_EQ(TextOf(store), text);

    test::TestDocument loaded;
    CDocFrameTable& table = *loaded.Model().GetFrameTable();
    table.SetCurrentFormat(0);
    ASSERT_TRUE(storage.Load(table, {CDocFrame::kLayoutBox}));
    const auto& read = static_cast<CLayoutBoxDocFrame&>(*table.GetFrame(0));
    // Only the link text shrinks, from 60 units to the first 50; what stands around it comes back
    // as it was.
    EXPECT_EQ(TextOf(loaded.Store(static_cast<uint16_t>(read.GetTextStoreId()))),
              u"x" + v5_test::V6Hyperlink(1, link.substr(0, 50)) + v5_test::ParamItem() + u"y" + v5_test::EndMark());
}

TEST_F(BoxFramesTest, UndoRestoresTextLayoutTextStoreDecorationAndMergeItem) {
    CLayoutBoxDocFrame& box = AddBoxWithText(u"t");
    CMergeFieldDocFrame& field = Add<CMergeFieldDocFrame>(CDocFrame::kMergeField);
    field.SetMergeItem(3);
    // A copy, not a reference: the record itself changes below, and the undo is measured against
    // this state.
    const CFrameTextFormat layout = box.GetTextLayout();
    const int32_t store = box.GetTextStoreId();
    CUndoJournal& journal = document.Journal();

    // The step is opened first and each state is recorded before it changes, because undo can only
    // bring back what was recorded. The layout record has to carry more than the layout: no other
    // code is recorded for the box's text store id or the field's merge item, and both must come
    // back.
    journal.StoreUndoStep();
    ASSERT_EQ(box.RecordUndo(undo_code::kFrameBoxLayoutChanged), 1);
    ASSERT_EQ(box.RecordUndo(undo_code::kFrameDecorationChanged), 1);
    ASSERT_EQ(field.RecordUndo(undo_code::kFrameBoxLayoutChanged), 1);
    box.GetBoxRecord()->LineCount = 40;
    field.GetBoxRecord()->LineCount = 41;
    Decorate(*box.GetDecoration());
    // Only the number matters here; the test never looks up a store under this id.
    box.SetTextStoreId(store + 100);
    field.SetMergeItem(5);

    ASSERT_EQ(journal.Undo(), 1);
    EXPECT_TRUE(SameLayout(box.GetTextLayout(), layout));
    // The box's copy serves for the field as well, since both kinds start from the same layout
    // defaults.
    EXPECT_EQ(field.GetTextLayout().LineCount, layout.LineCount);
    EXPECT_EQ(box.GetTextStoreId(), store);
    EXPECT_EQ(field.GetMergeItem(), 3);
    EXPECT_EQ(box.GetDecoration()->border.backgroundPresent, 0);

    // Redo brings back the changed values, so undo must have kept the state it replaced.
    ASSERT_EQ(journal.Redo(), 1);
    EXPECT_EQ(box.GetTextLayout().LineCount, 40);
    EXPECT_EQ(field.GetTextLayout().LineCount, 41);
    EXPECT_EQ(box.GetTextStoreId(), store + 100);
    EXPECT_EQ(field.GetMergeItem(), 5);
    EXPECT_EQ(box.GetDecoration()->border.backgroundPresent, 1);
}

TEST_F(BoxFramesTest, DeletingABoxDeletesItsOwnTextOnlyWhenItStandsAlone) {
    CLayoutBoxDocFrame& alone = AddBoxWithText(u"alone");
    // The ids are fetched while the boxes exist, because the references die with their frames.
    const auto aloneStore = static_cast<uint16_t>(alone.GetTextStoreId());
    CLayoutBoxDocFrame& head = AddBoxWithText(u"head");
    const auto headStore = static_cast<uint16_t>(head.GetTextStoreId());
    CLayoutBoxDocFrame& second = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
    head.StoreLinks(-1, second.GetIndex());
    second.StoreLinks(head.GetIndex(), -1);

    // The deleted box was only showing the head's text. The head loses its next link and keeps its
    // store.
    ASSERT_EQ(Table().DeleteFrame(second.GetIndex()), 1);
    EXPECT_EQ(head.GetNextLink(), -1);
    CTextStore* store = nullptr;
    EXPECT_TRUE(document.Stores().FindStore(headStore, store));
    // This box has no neighbours, so nothing else shows its text and the store goes with it.
    ASSERT_EQ(Table().DeleteFrame(alone.GetIndex()), 1);
    EXPECT_FALSE(document.Stores().FindStore(aloneStore, store));
}

// The chain's text lives in the head's store: when the head goes, the box that heads the chain
// next shows and saves that text, and a box that left a chain never takes the chain's store away.
TEST_F(BoxFramesTest, DeletingABoxKeepsTheTextOfTheChainItLeft) {
    CLayoutBoxDocFrame& head = AddBoxWithText(u"chained text");
    const auto chainStore = static_cast<uint16_t>(head.GetTextStoreId());
    CLayoutBoxDocFrame& second = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
    CLayoutBoxDocFrame& third = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
    head.StoreLinks(-1, second.GetIndex());
    second.StoreLinks(head.GetIndex(), third.GetIndex());
    third.StoreLinks(second.GetIndex(), -1);
    const int32_t thirdIndex = third.GetIndex();
    EXPECT_EQ(third.GetTextStoreId(), chainStore);  // taken from the head

    // Once released, the third box has no neighbours, like the lone box in the test above whose
    // text is deleted with it. The store it showed belongs to the chain, though, so its deletion
    // must spare that store.
    ASSERT_EQ(Table().ReleaseLink(thirdIndex), 1);
    ASSERT_EQ(Table().DeleteFrame(thirdIndex), 1);
    CTextStore* store = nullptr;
    EXPECT_TRUE(document.Stores().FindStore(chainStore, store));

    // The text has to pass to the next box: the second becomes the head, with no previous link and
    // the same store id. If the store went with the old head, that id would lead nowhere.
    ASSERT_EQ(Table().DeleteFrame(head.GetIndex()), 1);
    EXPECT_EQ(second.GetPrevLink(), -1);
    EXPECT_EQ(second.GetTextStoreId(), chainStore);
    FrameStorage storage;
    EXPECT_TRUE(storage.Save(Table()));
}

// The boxes cut off a chain form a chain of their own with a text of its own, new and empty;
// the chain they leave keeps its text. Both come back from a save; undo joins them again.
TEST_F(BoxFramesTest, ABoxSplitOffAChainHeadsAChainWithATextOfItsOwn) {
    CLayoutBoxDocFrame& head = AddBoxWithText(u"chained text");
    const int32_t chainStore = head.GetTextStoreId();
    CLayoutBoxDocFrame& second = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
    CLayoutBoxDocFrame& third = Add<CLayoutBoxDocFrame>(CDocFrame::kLayoutBox);
    head.StoreLinks(-1, second.GetIndex());
    second.StoreLinks(head.GetIndex(), third.GetIndex());
    third.StoreLinks(second.GetIndex(), -1);
    ASSERT_EQ(second.GetTextStoreId(), chainStore);  // taken from the head
    ASSERT_EQ(third.GetTextStoreId(), chainStore);

    // Opening a step before the cut lets one undo take back links and stores together.
    document.Journal().StoreUndoStep();
    // The cut falls before the box that is named: the second and third go together, and the head
    // stays behind alone.
    ASSERT_EQ(Table().SplitLink(second.GetIndex()), 1);
    EXPECT_EQ(head.GetNextLink(), -1);
    EXPECT_EQ(second.GetPrevLink(), -1);
    const int32_t cutStore = second.GetTextStoreId();
    ASSERT_NE(cutStore, -1);
    EXPECT_NE(cutStore, chainStore);
    EXPECT_EQ(TextOf(document.Store(static_cast<uint16_t>(cutStore))), u"");
    // The third box was not named in the call, yet it must follow its new head to the new store.
    EXPECT_EQ(third.GetTextStoreId(), cutStore);
    EXPECT_EQ(head.GetTextStoreId(), chainStore);

    FrameStorage storage;
    // Saved while the chains are apart, before the undo below joins them again.
    ASSERT_TRUE(storage.Save(Table()));
    test::TestDocument loaded;
    CDocFrameTable& table = *loaded.Model().GetFrameTable();
    ASSERT_TRUE(storage.Load(table, {CDocFrame::kLayoutBox, CDocFrame::kLayoutBox, CDocFrame::kLayoutBox}));
    const auto textOf = [&](int32_t index) {
        return TextOf(loaded.Store(static_cast<uint16_t>(table.GetFrameTextStoreId(index))));
    };
    EXPECT_EQ(textOf(0), u"chained text");
    EXPECT_EQ(textOf(1), u"");
    // The loaded boxes 1 and 2 share one store, and box 0 has another, so the split survives the
    // round trip.
    EXPECT_EQ(table.GetFrameTextStoreId(2), table.GetFrameTextStoreId(1));
    EXPECT_NE(table.GetFrameTextStoreId(1), table.GetFrameTextStoreId(0));

    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(head.GetNextLink(), second.GetIndex());
    EXPECT_EQ(second.GetPrevLink(), head.GetIndex());
    EXPECT_EQ(second.GetTextStoreId(), chainStore);
    EXPECT_EQ(third.GetTextStoreId(), chainStore);
    CTextStore* gone = nullptr;
    // The store made by the split goes away with the undo; otherwise it would stay behind with no
    // box showing it.
    EXPECT_FALSE(document.Stores().FindStore(static_cast<uint16_t>(cutStore), gone));
}

TEST_F(BoxFramesTest, AMergeFieldBecomesALayoutBoxInItsSlot) {
    CMergeFieldDocFrame& field = Add<CMergeFieldDocFrame>(CDocFrame::kMergeField);
    const int32_t index = field.GetIndex();
    field.SetOffset(120, 340);
    field.SetName(u"field");
    field.SetPrint(0);
    field.SetZOrder(5);
    field.StoreLayer(1);
    field.GetBoxRecord()->TextFlow = 1;
    Decorate(*field.GetDecoration());
    // The bytes are copied now because the conversion puts another object into the slot; field
    // must not be used after it.
    const std::vector<uint8_t> outline = field.GetDecoration()->SavePart(CFrameDecoration::Part::kOutline);

    ASSERT_EQ(Table().ConvertMergeFieldToLayoutBox(index), 1);
    // The cast is checked at run time, to prove that the slot holds a real layout box and not the
    // old object under another kind.
    auto* box = dynamic_cast<CLayoutBoxDocFrame*>(Table().GetFrame(index));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetIndex(), index);
    EXPECT_EQ(box->GetTable(), &Table());
    EXPECT_EQ(box->GetHOffset(), 120);
    EXPECT_EQ(box->GetVOffset(), 340);
    // Starts with a question mark, so the check for an empty name passes only if GetName has
    // written the terminator itself.
    char16_t name[33] = {u'?'};
    box->GetName(name);
    EXPECT_EQ(name[0], 0);  // the name and the print flag are not taken over
    EXPECT_EQ(box->IsNotPrinted(), 0);
    EXPECT_EQ(box->GetZOrder(), 5);
    EXPECT_EQ(box->GetLayer(), 1);
    EXPECT_EQ(box->GetTextLayout().TextFlow, 1);
    EXPECT_EQ(box->GetDecoration()->SavePart(CFrameDecoration::Part::kOutline), outline);
    // A merge field brings no text along, so the new box starts with an empty store.
    EXPECT_EQ(TextOf(document.Store(static_cast<uint16_t>(box->GetTextStoreId()))), u"");
    EXPECT_EQ(Table().GetLayoutBoxCount(), 1);
    EXPECT_EQ(Table().GetKindCount(CDocFrame::kMergeField), 0);

    // Both refusals answer 0: the first index now holds a layout box, the second holds no frame.
    EXPECT_EQ(Table().ConvertMergeFieldToLayoutBox(index), 0);  // no merge field any more
    EXPECT_EQ(Table().ConvertMergeFieldToLayoutBox(index + 1), 0);
}

// The conversion is not a step of its own: undoing what follows it leaves the box its text.
TEST_F(BoxFramesTest, UndoAfterAConversionKeepsTheBoxText) {
    // Keeps the index and not the reference, since the conversion replaces the frame.
    const int32_t index = Add<CMergeFieldDocFrame>(CDocFrame::kMergeField).GetIndex();
    // The step is opened before the conversion, so anything the conversion recorded would land in
    // the same step as the margin change.
    document.Journal().StoreUndoStep();
    ASSERT_EQ(Table().ConvertMergeFieldToLayoutBox(index), 1);
    const int32_t store = Table().GetFrameTextStoreId(index);
    Table().SetTextMargin(index, 30);

    ASSERT_EQ(document.Journal().Undo(), 1);
    EXPECT_EQ(Table().GetTextMargin(index), 0);
    CTextStore* found = nullptr;
    // Undo takes the margin from 30 back to 0 but must not remove the store made by the
    // conversion; the box stays a layout box and would be left with an id that leads to no text.
    EXPECT_TRUE(document.Stores().FindStore(static_cast<uint16_t>(store), found));
}

}  // namespace
}  // namespace vlk
