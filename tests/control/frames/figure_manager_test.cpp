/*
 * Exercises the figure manager on the library's memories: selecting them by kind and id, switching
 * the destination, and registering, copying, saving and resetting figures. The entry list and the
 * figure data are separate stores, so the tests read entries through the manager and data through
 * VOV calls on the same library id. Those calls work on the memory selected last, so a test that
 * wants another one must change to it first.
 */
#include "control/frames/figure_manager.h"

#include <gtest/gtest.h>

#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"
#include "tests/control/frames/figure_fixture.h"

namespace vlk::test {
namespace {

using FigureManagerTest = FigureFixture;

TEST_F(FigureManagerTest, PageIdsAboveTheLastPageAreRefused) {
    CFigureMemory memory;
    for (int32_t kind : {CFigureManager::kBody, CFigureManager::kFootnote}) {
        // The highest id accepted is 2002; 2003 and -1 are refused with 0, for the body and the
        // footnote alike.
        EXPECT_EQ(manager.SelectMemory(memory, kind, 2003), 0);
        EXPECT_EQ(manager.SelectMemory(memory, kind, -1), 0);
        EXPECT_EQ(manager.SelectMemory(memory, kind, 2002), 1);
        EXPECT_TRUE(memory.IsValid());
    }
}

TEST_F(FigureManagerTest, ALayoutBoxHasOneMemoryHoweverOftenItIsSelected) {
    CFigureMemory first;
    CFigureMemory second;
    ASSERT_EQ(manager.SelectMemory(first, CFigureManager::kLayoutBox, 7), 1);
    const int32_t slot = manager.GetLastLayoutSlot();
    // Selecting box 7 again reuses its slot, so the list stays at one item and both memory objects
    // hold the same array handles. Box 8 then adds a second item.
    ASSERT_EQ(manager.SelectMemory(second, CFigureManager::kLayoutBox, 7), 1);
    EXPECT_EQ(manager.GetLastLayoutSlot(), slot);
    EXPECT_EQ(manager.GetLayoutDataList().size(), 1u);
    EXPECT_EQ(first.Arrays().arrays, second.Arrays().arrays);
    ASSERT_EQ(manager.SelectMemory(second, CFigureManager::kLayoutBox, 8), 1);
    EXPECT_EQ(manager.GetLayoutDataList().size(), 2u);
}

TEST_F(FigureManagerTest, TheDestinationChangesOnlyToAnotherOne) {
    manager.SaveCurrentDestination();
    EXPECT_EQ(manager.SetDestination(1, 0), 0);  // layout kind 1 is the body, id 0 the present page
    EXPECT_EQ(manager.GetCurrentDestination().page, 1);
    // The page is the id plus one: id 0 gave page 1 above, and id 4 gives page 5 here.
    EXPECT_EQ(manager.SetDestination(3, 4), 1);
    EXPECT_EQ(manager.GetCurrentKind(), CFigureManager::kFootnote);
    EXPECT_EQ(manager.GetCurrentKindCode(), 3);
    EXPECT_EQ(manager.GetCurrentDestination().page, 5);
    // Switching does not touch the destination saved at the start, which is still the body.
    EXPECT_EQ(manager.GetSavedDestination().kind, CFigureManager::kBody);
    EXPECT_EQ(manager.GetCurrentMemory()->Arrays().arrays, manager.GetFootnoteMemory().Arrays().arrays);
    EXPECT_EQ(manager.SetDestination(4, 9), 1);
    EXPECT_EQ(manager.GetCurrentDestination().layoutSlot, 0);
    EXPECT_EQ(manager.SetDestinationEx(4, 9), 1);  // a layout box is selected again
    // An id past the last page gives the same 0 as a switch to the present destination, so the
    // return value alone does not tell the two apart.
    EXPECT_EQ(manager.SetDestination(3, 2003), 0);
}

TEST_F(FigureManagerTest, ShiftsThatWouldEmptyTheListDoNothing) {
    AddFigures(2);
    // Taking 3 from numbers 0 and 1 would leave nothing, so the shift is refused as a whole and
    // both numbers stay.
    EXPECT_EQ(manager.ShiftCurrentNumbers(0, -3), 0);
    EXPECT_EQ(manager.GetFigureEntry(0)->number, 0);
    EXPECT_EQ(manager.GetFigureEntry(1)->number, 1);
    // The range runs from number 1 to 1, so 1 becomes 6 and number 0 lies outside it.
    EXPECT_EQ(manager.ShiftCurrentNumbersRange(1, 1, 5), 1);
    EXPECT_EQ(manager.GetFigureEntry(0)->number, 0);
    EXPECT_EQ(manager.GetFigureEntry(1)->number, 6);
}

TEST_F(FigureManagerTest, ExcludedEntriesAreNotFound) {
    AddFigures(2);
    EXPECT_EQ(manager.FindFigureByNumber(1), 1);
    EXPECT_EQ(manager.FindFigure(CFigureManager::kBody, 0, 1), 1);
    // Setting the flag on the entry is enough: both lookups answer -1 from then on.
    manager.GetFigureEntry(1)->excluded = 1;
    EXPECT_EQ(manager.FindFigureByNumber(1), -1);
    EXPECT_EQ(manager.FindFigure(CFigureManager::kBody, 0, 1), -1);
}

TEST_F(FigureManagerTest, RegistrationMeasuresTheRegionInDocumentUnits) {
    // Type 11 is measured by the library's index, other types from the figure's head.
    for (uint8_t type : {uint8_t{11}, uint8_t{3}}) {
        // The corners are inclusive, so 0 to 99 is 100 library units and 0 to 199 is 200. At 2.5
        // document units each, that gives the 250 and 500 below.
        const int32_t index = AddFigure(plat::MakeFigure(type, {0, 0, 99, 199}, {}));
        ASSERT_NE(index, -1);
        const CFigureEntry& entry = *manager.GetFigureEntry(index);
        EXPECT_EQ(entry.left, 40960);
        EXPECT_EQ(entry.top, 40960);
        EXPECT_EQ(entry.width, 250);
        EXPECT_EQ(entry.height, 500);
        // The origin is added to the position when bounds are asked for: 40960 + 10 = 40970. The
        // bottom is inclusive too, hence the - 1.
        manager.SetOrigin(10, 20);
        FrameRect bounds;
        ASSERT_EQ(manager.GetFigureBounds(index, bounds), 1);
        EXPECT_EQ(bounds.left, 40970);
        EXPECT_EQ(bounds.bottom, 40960 + 20 + 500 - 1);
        // Back to zero, so that the second type is measured under the same conditions.
        manager.SetOrigin(0, 0);
    }
    EXPECT_EQ(manager.GetFigureCount(), 2);
    EXPECT_EQ(manager.GetFiguresOnPage(), 2);
}

TEST_F(FigureManagerTest, RegisterFigureTakesTheMarkFromTheData) {
    AddFigures(2);
    // The mark is set in the library's data and not through the manager, so the new entry can only
    // have it from there.
    ASSERT_EQ(rtlib::VOV_setMarkFigs(manager.GetLibraryId(), 1, 1, 1), 1);
    const int32_t index = manager.RegisterFigure(1);
    ASSERT_NE(index, -1);
    EXPECT_TRUE(manager.IsFigureMarked(index));
    EXPECT_FALSE(manager.IsFigureMarked(0));
}

TEST_F(FigureManagerTest, BadIndicesAndRefusedBuffersKeepTheirErrors) {
    AddFigures(1);
    // RemoveFigure reports failure with 0, while CopyToTemporary1 and GetFigureRect use -1; the
    // cause is in the last error either way.
    EXPECT_EQ(manager.RemoveFigure(5, false), 0);
    EXPECT_EQ(manager.GetLastError(), CFigureManager::kErrorBadFigure);
    EXPECT_EQ(manager.RemoveFigure(-1, false), 0);
    EXPECT_EQ(manager.GetLastError(), CFigureManager::kErrorBadFigure);
    EXPECT_EQ(manager.CopyToTemporary1(3), -1);
    EXPECT_EQ(manager.GetLastError(), CFigureManager::kErrorBadFigure);
    FrameRect rect;
    int32_t index = 0;
    EXPECT_EQ(manager.GetFigureRect(4, rect, index), -1);
    EXPECT_EQ(manager.GetLastError(), CFigureManager::kErrorBadFigure);
    // An array that cannot take the data is a memory failure.
    FigureDataRequest request;
    // The index is good, so the failure comes from the array handle of 0.
    request.index = 0;
    request.array = 0;
    EXPECT_EQ(manager.ReadFigureData(request), 0);
    EXPECT_EQ(manager.GetLastError(), CFigureManager::kErrorNoMemory);
}

TEST_F(FigureManagerTest, CopiesToTheTemporariesKeepTheMark) {
    AddFigures(2);
    manager.SetFigureMarked(1, true);
    // A copy that was made answers 0 and a failed one -1, so a plain truth test on the result
    // would read it backwards.
    ASSERT_EQ(manager.CopyToTemporary1(1), 0);
    ASSERT_EQ(manager.CopyToTemporary2(0), 0);
    ASSERT_EQ(manager.GetTemporaryEntries().size(), 2u);
    EXPECT_EQ(manager.GetTemporaryEntries()[0]->destination.kind, CFigureManager::kTemporary1);
    uint8_t word[2] = {};
    // Points the library at the first temporary; without this the head would be read from
    // whichever memory was selected last.
    ASSERT_EQ(rtlib::VOV_changeID(manager.GetThread(), manager.GetLibraryId(), &manager.GetTemporaryMemory1().Arrays()), 1);
    ASSERT_EQ(rtlib::VOV_getFig(manager.GetLibraryId(), 0, word, 2, plat::kFigureReadHead), 2);
    // The mark bit lies in the first word of the head, which is stored high byte first.
    EXPECT_NE(plat::LoadBig<uint16_t>(word) & plat::kFigureMarkBit, 0);
}

TEST_F(FigureManagerTest, DrawingFilesCarryFiguresToTheImportMemory) {
    const std::vector<uint8_t> content(300, 0x5A);
    AddFigure(FigureNamed(1));
    AddFigure(plat::MakeFigure(plat::kFigureTypeWithArray, {1, 2, 3, 4}, content));
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    plat::ComPtr<plat::IStream> file;
    ASSERT_EQ(storage->CreateStream(u"Drawing", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                                    file.Out()),
              plat::S_OK);
    ASSERT_EQ(manager.SaveDrawingFileFrom(manager.GetBodyMemory(), reinterpret_cast<plat::ModuleWord>(file.Get())), 1);
    // The stream is not rewound between saving and loading, and the load still finds both figures.
    ASSERT_EQ(manager.LoadDrawingFile(reinterpret_cast<plat::ModuleWord>(file.Get())), 1);
    const auto& import = manager.GetImportMemory().Arrays();
    EXPECT_EQ(rtlib::VOV_inquirePageNumber(manager.GetThread(), &import, 1), 2);
    ASSERT_EQ(file->SetSize(3), plat::S_OK);
    EXPECT_EQ(manager.LoadDrawingFile(reinterpret_cast<plat::ModuleWord>(file.Get())), 0);
}

TEST_F(FigureManagerTest, AZeroScaleUnitConvertsToZero) {
    const plat::ModuleWord thread = manager.GetThread();
    const plat::ModuleWord id = manager.GetLibraryId();
    ASSERT_EQ(rtlib::VOV_setScaleUnit(thread, id, 0, 0), 1);
    EXPECT_EQ(rtlib::VOV_convDeviceX(thread, id, 5000), 0);
    EXPECT_EQ(rtlib::VOV_convDeviceY(thread, id, -5000), 0);
    manager.SetViewport({100, 100}, 100, 0);
    AddFigures(1);
    manager.DrawFigure(0);
    plat::FigureDrawLog log;
    ASSERT_TRUE(plat::GetFigureDrawLog(id, log));
    EXPECT_EQ(log.figuresDrawn, 1u);
    EXPECT_EQ(log.lastRegion.left, 0);
}

TEST_F(FigureManagerTest, ResetEmptiesTheListsAndMakesFreshMemories) {
    AddFigures(3);
    CFigureMemory layout;
    ASSERT_EQ(manager.SelectMemory(layout, CFigureManager::kLayoutBox, 2), 1);
    // The handles are taken before the reset, because afterwards the body memory holds new ones
    // and the old could not be checked.
    const auto oldBody = manager.GetBodyMemory().Arrays().arrays;
    ASSERT_EQ(manager.Reset(), 1);
    EXPECT_EQ(manager.GetFigureCount(), 0);
    EXPECT_EQ(manager.GetEntryCount(), 0);
    EXPECT_TRUE(manager.GetLayoutDataList().empty());
    EXPECT_FALSE(plat::HugeArrayIsLive(oldBody[0]));
    // The local object still carries its handles, but their arrays are freed, so a memory selected
    // before a reset must be selected again after it.
    EXPECT_FALSE(plat::HugeArrayIsLive(layout.Arrays().arrays[0]));
    EXPECT_EQ(rtlib::VOV_inquireTotalNumber(manager.GetThread(), &manager.GetBodyMemory().Arrays()), 0);
}

}  // namespace
}  // namespace vlk::test
