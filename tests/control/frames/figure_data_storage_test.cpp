/*
 * Checks how a manager's drawing data goes to a storage and comes back, and how figure rectangles
 * are worked out from that data. Saved data is read by a manager in a fresh table, so nothing can
 * be taken from the writer's memory. Layout box data has a longer path: an insert load holds it in
 * a separate list, a merge moves it to the main list under a new box index, and a link step then
 * ties it to the figure entries. Rectangles are computed from regions in library units, with the
 * results held to 32 bits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/frames/doc_frame_table.h"
#include "control/frames/drawing_data_trim.h"
#include "control/frames/figure_manager.h"
#include "control/frames/layout_box_doc_frame.h"
#include "platform/com/hresult.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/frames/figure_test_support.h"

namespace vlk {
namespace {

class FigureDataStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(storage.Out())));
        manager = table.GetFigureManager();
        ASSERT_NE(manager, nullptr);
    }

    // The page count of a memory's drawing data.
    static uint32_t PageCount(const CFigureMemory& memory) {
        std::vector<uint8_t> data;
        uint32_t count = 0;
        EXPECT_TRUE(plat::HugeArrayCopyOut(memory.Arrays().arrays[0], data));
        EXPECT_TRUE(ReadDrawingPageCount(data, count));
        return count;
    }

    // A storage whose only content is a "layout_info" stream of these bytes.
    static plat::ComPtr<plat::IStorage> StorageWithLayoutInfo(const std::vector<uint8_t>& image) {
        plat::ComPtr<plat::IStorage> figureData;
        plat::ComPtr<plat::IStream> info;
        uint32_t written = 0;
        if (plat::Failed(plat::CreateMemoryStorage(figureData.Out())) ||
            plat::Failed(figureData->CreateStream(u"layout_info", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                                  info.Out())) ||
            plat::Failed(info->Write(image.data(), static_cast<uint32_t>(image.size()), &written))) {
            return {};
        }
        return figureData;
    }

    CDocFrameTable table{nullptr};
    CFigureManager* manager = nullptr;
    plat::ComPtr<plat::IStorage> storage;
};

TEST_F(FigureDataStorageTest, CurrentFormatSaveDropsTheEmptyPagesAtTheEnd) {
    CFigureMemory& body = manager->GetBodyMemory();
    ASSERT_TRUE(test::PutFigure(*manager, body, 1, test::FigureData(0, 0, 9, 9)));
    ASSERT_TRUE(test::PutFigure(*manager, body, 2, test::FigureData(5, 5, 9, 9)));
    // Pages 3 and 4 end up empty.
    ASSERT_TRUE(test::PutFigure(*manager, body, 4, test::FigureData(5, 5, 9, 9)));
    // The cut acts on the current page, which is page 4 after the last placement, and removes its
    // only figure, number 0.
    ASSERT_EQ(rtlib::VOV_cutFig(manager->GetLibraryId(), 0), 1);
    ASSERT_GE(manager->AddFigureEntry(test::EntryAt(CFigureManager::kBody, 0, 1, 0)), 0);
    const uint32_t untrimmed = PageCount(body);
    ASSERT_EQ(untrimmed, 4u);
    ASSERT_EQ(manager->Save(storage.Get(), true), 1);

    CDocFrameTable other{nullptr};
    CFigureManager& reader = *other.GetFigureManager();
    ASSERT_EQ(reader.Load(storage.Get(), other), 1);
    // Trimming goes by the drawing data and not by the entries: page 2 has a figure but no entry,
    // and it is kept.
    EXPECT_EQ(PageCount(reader.GetBodyMemory()), 2u);
    EXPECT_EQ(test::FiguresOnPage(reader, reader.GetBodyMemory(), 2), 1);

    // The older format keeps every page.
    plat::ComPtr<plat::IStorage> older;
    ASSERT_TRUE(plat::Succeeded(plat::CreateMemoryStorage(older.Out())));
    // The same manager is saved again and still yields 4 pages, so the first save trimmed what it
    // wrote and left the memory itself unchanged.
    ASSERT_EQ(manager->Save(older.Get(), false), 1);
    CDocFrameTable third{nullptr};
    ASSERT_EQ(third.GetFigureManager()->Load(older.Get(), third), 1);
    EXPECT_EQ(PageCount(third.GetFigureManager()->GetBodyMemory()), untrimmed);
}

TEST_F(FigureDataStorageTest, LayoutDataOfAnIdThatIsNotABoxIsSkippedOnLoadAndTakenOnInsert) {
    CFigureMemory boxMemory;
    ASSERT_EQ(manager->SelectMemory(boxMemory, CFigureManager::kLayoutBox, 7), 1);
    ASSERT_TRUE(test::PutFigure(*manager, boxMemory, 1, test::FigureData(0, 0, 9, 9)));
    ASSERT_GE(manager->AddFigureEntry(test::EntryAt(CFigureManager::kLayoutBox, 7, 1, 0)), 0);
    ASSERT_EQ(manager->Save(storage.Get(), true), 1);

    CDocFrameTable other{nullptr};
    CFigureManager& reader = *other.GetFigureManager();
    // The new table has no box with index 7, so a plain load passes over that data and still
    // succeeds.
    ASSERT_EQ(reader.Load(storage.Get(), other), 1);
    EXPECT_TRUE(reader.GetLayoutDataList().empty());

    // An insert load cannot check ids against the table, because they are those of the source
    // document; the data waits under its old id 7.
    ASSERT_EQ(reader.LoadForInsert(storage.Get()), 1);
    ASSERT_EQ(reader.GetInsertedLayoutDataList().size(), 1u);
    EXPECT_EQ(reader.GetInsertedLayoutDataList()[0]->layoutId, 7);

    // Merged under the box's new index, then linked to the figures of that box.
    CIndexMap map;
    // The map leads from the id in the inserted data to the index of the box in this table, here 7
    // to 2.
    ASSERT_TRUE(map.Add(7, 2));
    reader.MergeInsertedLayoutData(map);
    EXPECT_TRUE(reader.GetInsertedLayoutDataList().empty());
    ASSERT_EQ(reader.GetLayoutDataList().size(), 1u);
    EXPECT_EQ(reader.GetLayoutDataList()[0]->layoutId, 2);
    // The entry must name box 2, the index after the merge, and must exist before the link step,
    // which stores the position of the matching layout data, 0, in its destination.
    const int32_t figure = reader.AddFigureEntry(test::EntryAt(CFigureManager::kLayoutBox, 2, 1, 0));
    reader.LinkLayoutDataToFigures();
    EXPECT_EQ(reader.GetFigureEntry(figure)->destination.layoutSlot, 0);
}

TEST_F(FigureDataStorageTest, BadLayoutInfoFailsTheLoad) {
    // Each image is a four-byte count followed by four-byte ids, high byte first. The last case
    // holds -2; the next test shows that -1 is accepted.
    const std::vector<std::vector<uint8_t>> bad = {
        {0, 0, 0, 2, 0, 0, 0, 7},                              // a count its data does not back
        {0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 7},                  // a box listed twice
        {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE},                  // a negative frame index
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        const plat::ComPtr<plat::IStorage> figureData = StorageWithLayoutInfo(bad[i]);
        ASSERT_TRUE(figureData);
        EXPECT_EQ(manager->LoadForInsert(figureData.Get()), 0) << "case " << i;
        // A refused image must leave nothing behind, including ids read before the bad one.
        EXPECT_TRUE(manager->GetInsertedLayoutDataList().empty()) << "case " << i;
    }
}

TEST_F(FigureDataStorageTest, LayoutIdsWithoutDrawingDataGetNoMemory) {
    // Ids 3 and 5 are listed, but the storage holds no drawing data for either.
    const plat::ComPtr<plat::IStorage> figureData =
        StorageWithLayoutInfo({0, 0, 0, 3, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 5});
    ASSERT_TRUE(figureData);
    ASSERT_EQ(manager->LoadForInsert(figureData.Get()), 1);
    EXPECT_TRUE(manager->GetInsertedLayoutDataList().empty());
}

TEST(FigureRectTest, RegionInLibraryUnitsGivesTheDocumentRectangle) {
    CFigureEntry entry;
    CFigureManager::RectFromRegion({0, 0, 99, 199}, entry);
    // Library coordinates are moved by 16384 and scaled by 5 / 2, so 0 becomes 16384 * 5 / 2 =
    // 40960.
    EXPECT_EQ(entry.left, 40960);
    EXPECT_EQ(entry.top, 40960);
    // Both edges belong to the region, so the width is (99 - 0 + 1) * 5 / 2 = 250 and the height
    // 200 * 5 / 2 = 500.
    EXPECT_EQ(entry.width, 250);
    EXPECT_EQ(entry.height, 500);
    // A region given right to left has the same extent.
    CFigureManager::RectFromRegion({99, 0, 0, 199}, entry);
    // The 1 is added before the sign is dropped: 0 - 99 + 1 = -98, taken as 98, gives 98 * 5 / 2 =
    // 245.
    EXPECT_EQ(entry.width, 245);
    // Regions of stored drawing data at the ends of the range are held to 32 bits.
    CFigureManager::RectFromRegion({INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MAX}, entry);
    EXPECT_EQ(entry.left, INT32_MAX);
    EXPECT_EQ(entry.top, INT32_MIN);
    // The width is taken from the region, not from the limited left edge: (10 + 1) * 5 / 2 = 27.5,
    // cut to 27.
    EXPECT_EQ(entry.width, 27);
    EXPECT_EQ(entry.height, INT32_MAX);
}

TEST_F(FigureDataStorageTest, ComputedRectanglesComeFromTheDrawingData) {
    ASSERT_TRUE(test::PutFigure(*manager, manager->GetBodyMemory(), 1, test::FigureData(0, 0, 99, 199)));
    const int32_t index = manager->AddFigureEntry(test::EntryAt(CFigureManager::kBody, 0, 1, 0));
    ASSERT_EQ(manager->ComputeFigureRects(), 1);
    const CFigureEntry& entry = *manager->GetFigureEntry(index);
    EXPECT_EQ(entry.left, 40960);
    EXPECT_EQ(entry.top, 40960);
    EXPECT_EQ(entry.width, 250);
    EXPECT_EQ(entry.height, 500);
}

TEST_F(FigureDataStorageTest, ManyEntriesOnTwoMemoriesAreMeasuredFromTheirData) {
    constexpr int32_t kFigures = 4000;
    plat::FigurePages pages;
    pages.pages.resize(1);
    // Figure i starts at x = i and is 4 by 8 units, so its left edge tells which figure an entry
    // was measured from.
    for (int32_t i = 0; i < kFigures; ++i) pages.pages[0].push_back(test::FigureData(i, 0, i + 3, 7));
    std::vector<uint8_t> data;
    ASSERT_TRUE(plat::SerializeDrawingData(pages, data));
    for (CFigureMemory* memory : {&manager->GetBodyMemory(), &manager->GetFootnoteMemory()}) {
        // The data is put straight into each memory's array, so both memories hold the same 4000
        // figures.
        ASSERT_TRUE(plat::HugeArrayAssign(memory->Arrays().arrays[0], data));
    }
    // The entries alternate between the memories, last figure first.
    for (int32_t i = 0; i < kFigures; ++i) {
        // Body entries get the even indexes and footnote entries the odd ones, while figure
        // numbers run down from 3999 to 0.
        for (int32_t kind : {CFigureManager::kBody, CFigureManager::kFootnote}) {
            ASSERT_GE(manager->AddFigureEntry(test::EntryAt(kind, 0, 1, kFigures - 1 - i)), 0);
        }
    }
    ASSERT_EQ(manager->ComputeFigureRects(), 1);
    const CFigureEntry& first = *manager->GetFigureEntry(0);
    // Entry 0 is figure 3999: (3999 + 16384) * 5 / 2 = 50957, the half being cut off.
    EXPECT_EQ(first.left, (kFigures - 1 + 16384) * 5 / 2);
    // Index 7999 is the footnote entry of figure 0, hence the plain 40960.
    const CFigureEntry& last = *manager->GetFigureEntry(2 * kFigures - 1);
    EXPECT_EQ(last.left, 40960);
    EXPECT_EQ(last.width, 10);
    EXPECT_EQ(last.height, 20);
    // An entry whose figure is not there fails the measurement.
    ASSERT_GE(manager->AddFigureEntry(test::EntryAt(CFigureManager::kBody, 0, 1, kFigures)), 0);
    EXPECT_EQ(manager->ComputeFigureRects(), 0);
    EXPECT_EQ(manager->GetLastError(), plat::kFigureBadNumber);
}

}  // namespace
}  // namespace vlk
