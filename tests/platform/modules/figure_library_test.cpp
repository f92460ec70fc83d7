/*
 * Drives the figure library through its table of named entries, passing numbers and addresses as
 * machine words as a module caller would. A thread comes first, then figure memories built on huge
 * arrays, then an id through which figures are put, read, cut and drawn on a chosen page. Other
 * tests save and load drawing files, feed in damaged ones, and inspect the pixels a bitmap device
 * receives. The huge arrays behind it all are also tested alone.
 */
#include "platform/modules/figures/figure_library.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/devices.h"
#include "platform/modules/figures/drawing_file.h"
#include "platform/modules/figures/figure_paint.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/storage/memory_storage.h"
#include "platform/util/byte_order.h"

namespace {

using plat::ModuleWord;

// Finds the entry by a linear search over the names. A missing name fails the test at once. An
// entry that gives no result returns -99, which differs from the results expected here, so the
// caller's comparison fails.
ModuleWord Call(std::span<const plat::ModuleEntry> entries, std::string_view name, std::vector<ModuleWord> arguments) {
    for (const plat::ModuleEntry& entry : entries) {
        if (entry.name == name) return entry.Call(arguments).value_or(-99);
    }
    ADD_FAILURE() << "no entry " << name;
    return -99;
}

ModuleWord Vov(std::string_view name, std::vector<ModuleWord> arguments) {
    return Call(plat::FigureLibraryEntries(), name, std::move(arguments));
}

// Hands over a bare address without type or length, so the object must stay alive for as long as
// the library may use it.
ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

class FigureLibraryTest : public ::testing::Test {
public:
    void SetUp() override {
        thread = Vov("VOV_createThread", {});
        ASSERT_NE(thread, 0);
        // The arrays must exist before the memory is initialised over them. The second memory
        // serves as a target for loading.
        for (plat::FigureMemory* made : {&memory, &other}) {
            for (plat::HugeArrayHandle& array : made->arrays) array = plat::HugeArrayCreate();
            ASSERT_EQ(Vov("VOV_initHWMM", {thread, Word(made), 2002, 0}), 1);
        }
        // The id is tied to the first memory until VOV_changeID moves it to another.
        id = Vov("VOV_getID", {thread, Word(&memory)});
        ASSERT_NE(id, 0);
    }
    void TearDown() override {
        // Erasing a memory does not free its arrays; the caller does that afterwards, and each
        // free must still succeed. The thread goes last because erasing needs it.
        for (plat::FigureMemory* made : {&memory, &other}) {
            EXPECT_EQ(Vov("VOV_eraseHWMM", {thread, Word(made)}), 1);
            for (plat::HugeArrayHandle array : made->arrays) EXPECT_TRUE(plat::HugeArrayFree(array));
        }
        EXPECT_EQ(Vov("VOV_deleteThread", {thread}), 1);
    }

    // Makes the page the id's destination and adds the figure there. No length is passed, so the
    // library has to take it from the figure's own head. The fatal assertions require a function
    // that returns void.
    void Put(int32_t page, const std::vector<uint8_t>& figure) {
        ASSERT_EQ(Vov("VOV_setDestination", {thread, id, page}), 1);
        ASSERT_EQ(Vov("VOV_putFig", {id, Word(figure.data())}), 1);
    }

    // Copies out the first array, which holds the page table followed by the figures.
    std::vector<uint8_t> DrawingData(const plat::FigureMemory& of) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(plat::HugeArrayCopyOut(of.arrays[0], bytes));
        return bytes;
    }

    ModuleWord thread = 0;
    ModuleWord id = 0;
    plat::FigureMemory memory;
    plat::FigureMemory other;
};

TEST_F(FigureLibraryTest, DrawingDataHoldsThePageCountAndSixBytePageEntries) {
    Put(1, plat::MakeFigure(3, {1, 2, 3, 4}, {}));
    Put(3, plat::MakeFigure(3, {1, 2, 3, 4}, std::vector<uint8_t>(6, 1)));
    const std::vector<uint8_t> data = DrawingData(memory);
    // Four bytes of page count, three page entries of six bytes, and figures of 24 and 24 + 6
    // bytes make 76. Page 2 was never written but still has an entry.
    ASSERT_EQ(data.size(), 4u + 3 * 6 + 24 + 30);
    EXPECT_EQ(plat::LoadBig<uint32_t>(data.data()), 3u);
    // An entry is a 16-bit figure count followed by a 32-bit byte length. The entries for pages 1,
    // 2 and 3 start at 4, 10 and 16.
    EXPECT_EQ(plat::LoadBig<uint16_t>(data.data() + 4), 1u);
    EXPECT_EQ(plat::LoadBig<uint32_t>(data.data() + 6), 24u);
    EXPECT_EQ(plat::LoadBig<uint16_t>(data.data() + 10), 0u);
    EXPECT_EQ(plat::LoadBig<uint32_t>(data.data() + 16 + 2), 30u);
    EXPECT_EQ(Vov("VOV_inquirePageNumber", {thread, Word(&memory), 3}), 1);
    // Counts figures, not pages: two figures on three pages give 2.
    EXPECT_EQ(Vov("VOV_inquireTotalNumber", {thread, Word(&memory)}), 2);
}

TEST_F(FigureLibraryTest, FiguresAreInsertedCutAndReadOnTheirPage) {
    for (int32_t name = 0; name < 3; ++name) Put(1, plat::MakeFigure(3, {name, 0, name, 0}, {}));
    const auto inserted = plat::MakeFigure(4, {9, 9, 9, 9}, {});
    // Inserting at 1 turns 0, 1, 2 into 0, new, 1, 2. Cutting number 0 then leaves the new figure
    // first, which is what the read below expects.
    EXPECT_EQ(Vov("VOV_insertFig", {id, 1, Word(inserted.data())}), 1);
    EXPECT_EQ(Vov("VOV_insertFig", {id, 9, Word(inserted.data())}), 0);
    EXPECT_EQ(Vov("VOV_getError", {thread}), plat::kFigureBadNumber);
    EXPECT_EQ(Vov("VOV_cutFig", {id, 0}), 1);
    std::vector<uint8_t> read(24);
    EXPECT_EQ(Vov("VOV_getFig", {id, 0, Word(read.data()), 24, 15}), 24);
    EXPECT_EQ(read, inserted);
    // A buffer of 10 bytes cannot take the 24-byte figure, so the call returns -1 and the reason
    // is fetched separately from the thread.
    EXPECT_EQ(Vov("VOV_getFig", {id, 0, Word(read.data()), 10, 15}), -1);
    EXPECT_EQ(Vov("VOV_getError", {thread}), plat::kFigureBufferTooSmall);
    // Three figures remain, numbered 0 to 2.
    EXPECT_EQ(Vov("VOV_getFig", {id, 3, Word(read.data()), 24, 15}), -1);
    EXPECT_EQ(Vov("VOV_getError", {thread}), plat::kFigureBadNumber);
    const auto broken = plat::MakeFigure(plat::kFigureTypeWithArray, {0, 0, 0, 0}, {});  // its array is not live
    EXPECT_EQ(Vov("VOV_putFig", {id, Word(broken.data())}), 0);
    EXPECT_EQ(Vov("VOV_getError", {thread}), plat::kFigureBadData);
}

TEST_F(FigureLibraryTest, RegionsTurnAndMove) {
    auto figure = plat::MakeFigure(3, {100, 100, 109, 119}, {});
    // 5760 is a quarter of the 23040 used for a full ellipse below. Around 100,100 the corner at
    // offset 9,19 goes to offset -19,9, so the left side becomes 81 and the bottom 109.
    ASSERT_EQ(Vov("VOV_rotateFig", {thread, Word(figure.data()), 5760, 100, 100, 0}), 1);
    plat::FigureRegion region = plat::ReadFigureRegion(figure);
    EXPECT_EQ(region.left, 100 - 19);
    EXPECT_EQ(region.right, 100);
    EXPECT_EQ(region.bottom, 109);
    // A turn of 1000 is refused, and the region must stay as it was for the move below: 81 + 19 =
    // 100 and 100 - 100 = 0.
    ASSERT_EQ(Vov("VOV_rotateFig", {thread, Word(figure.data()), 1000, 0, 0, 0}), 0);
    ASSERT_EQ(Vov("VOV_moveFigPara", {thread, Word(figure.data()), 19, -100}), 1);
    region = plat::ReadFigureRegion(figure);
    EXPECT_EQ(region.left, 100);
    EXPECT_EQ(region.top, 0);
    int32_t box[4] = {};
    ASSERT_EQ(Vov("VOV_calcFigRegion", {thread, Word(figure.data()), Word(box), 0}), 1);
    // The right side, 100 before the move and 119 after it.
    EXPECT_EQ(box[2], 119);
    const plat::FigureEllipseArc arc{0, 0, 100, 50, 0, 23040, 0};
    int32_t point[2] = {};
    ASSERT_EQ(Vov("VOV_calcEllipPoint", {thread, Word(&arc), 5760, Word(point)}), 1);
    // A quarter of the way round, the point is straight above the centre by the half axis of 50,
    // as y grows downwards.
    EXPECT_EQ(point[0], 0);
    EXPECT_EQ(point[1], -50);
}

TEST_F(FigureLibraryTest, WordsAtTheEndsOfTheirRangeAreHeldTo32Bits) {
    // Words have 64 bits and figure coordinates 32. Sums such as -100 plus this value must stop at
    // the end of the 32-bit range and not wrap round.
    constexpr ModuleWord kHuge = INT64_MAX;
    auto moved = plat::MakeFigure(3, {-100, -100, 100, 100}, {});
    ASSERT_EQ(Vov("VOV_moveFigPara", {thread, Word(moved.data()), kHuge, INT64_MIN}), 1);
    EXPECT_EQ(plat::ReadFigureRegion(moved).left, INT32_MAX);
    EXPECT_EQ(plat::ReadFigureRegion(moved).top, INT32_MIN);
    auto expanded = plat::MakeFigure(3, {-100, -100, 100, 100}, {});
    // Expanding pushes the left side down to the lowest value and the right side up to the
    // highest.
    ASSERT_EQ(Vov("VOV_expandFig", {thread, Word(expanded.data()), 0, 0, kHuge, kHuge}), 1);
    EXPECT_EQ(plat::ReadFigureRegion(expanded).left, INT32_MIN);
    EXPECT_EQ(plat::ReadFigureRegion(expanded).right, INT32_MAX);
    // Only success is checked here; the point is that a centre at both extremes is still accepted.
    ASSERT_EQ(Vov("VOV_rotateFig", {thread, Word(expanded.data()), 5760, kHuge, INT64_MIN, 0}), 1);
    ASSERT_EQ(Vov("VOV_setViewport", {thread, id, 1, INT64_MIN, 0, kHuge, kHuge}), 1);
    EXPECT_EQ(Vov("VOV_convDeviceX", {thread, id, kHuge}), INT32_MAX);
}

TEST_F(FigureLibraryTest, DrawingFilesRoundTripWithTheArraysContent) {
    const std::vector<uint8_t> content(1000, 0x33);
    const plat::HugeArrayHandle array = plat::HugeArrayCreateFrom(content);
    auto withArray = plat::MakeFigure(plat::kFigureTypeWithArray, {1, 1, 2, 2}, {});
    plat::SetFigureArrayHandle(withArray, array);
    Put(1, plat::MakeFigure(3, {1, 2, 3, 4}, std::vector<uint8_t>(5, 7)));
    Put(2, withArray);
    // The caller's array is freed before saving, so the file can hold its content only if putting
    // the figure made a copy.
    ASSERT_TRUE(plat::HugeArrayFree(array));
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    const auto files = plat::DrawingFileEntries();
    ASSERT_EQ(Call(files, "DRFL_SaveVOV", {Word(storage.Get()), thread, Word(&memory), 1, 0}), 1);
    ASSERT_EQ(Call(files, "DRFL_LoadVOV", {Word(storage.Get()), thread, Word(&other), 1, 0, 0}), 1);
    EXPECT_EQ(Vov("VOV_inquireTotalNumber", {thread, Word(&other)}), 2);
    // Moves the id to the loaded memory and selects page 2 for reading, where the figure with the
    // array was put.
    ASSERT_EQ(Vov("VOV_changeID", {thread, id, Word(&other)}), 1);
    ASSERT_EQ(Vov("VOV_setSource", {thread, id, 2}), 1);
    std::vector<uint8_t> head(42);
    ASSERT_EQ(Vov("VOV_getFig", {id, 0, Word(head.data()), 42, 15}), 42);
    std::vector<uint8_t> loaded;
    // The handle in the figure just read leads to an array that loading created, and its content
    // is compared with the original bytes.
    ASSERT_TRUE(plat::HugeArrayCopyOut(plat::FigureArrayHandle(head), loaded));
    EXPECT_EQ(loaded, content);
    plat::ComPtr<plat::IStorage> empty;
    ASSERT_EQ(plat::CreateMemoryStorage(empty.Out()), plat::S_OK);
    // A storage without a drawing gives -1, where a load that works gives 1.
    EXPECT_EQ(Call(files, "DRFL_LoadVOV", {Word(empty.Get()), thread, Word(&other), 1, 0, 0}), -1);
}

// Damaged drawing files fail and leave the memory as it was.
TEST_F(FigureLibraryTest, DamagedDrawingFilesChangeNothing) {
    Put(1, plat::MakeFigure(3, {1, 2, 3, 4}, std::vector<uint8_t>(4, 9)));
    std::vector<uint8_t> good;
    ASSERT_EQ(plat::EncodeDrawingFile(memory, plat::kDrawingFileKind, good), plat::kFigureOk);
    // Adds a second figure after encoding, so the memory differs from the file. A damaged file
    // that was partly loaded would therefore show up in the comparison.
    Put(1, plat::MakeFigure(3, {5, 5, 5, 5}, {}));
    const std::vector<uint8_t> before = DrawingData(memory);
    // Offsets: magic 0, version 4, kind 6, page count 8, figure count 12, length 14, figure 18.
    const struct {
        std::string name;
        // Breaks one thing in a valid file. The figure is 24 + 4 = 28 bytes long, so 27
        // contradicts its record, and 2000 pages would need at least 4000 bytes for their figure
        // counts alone.
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"version", [](auto& b) { b[5] = 2; }},
        {"kind", [](auto& b) { b[7] = 1; }},
        {"too many pages", [](auto& b) { plat::StoreBig<uint32_t>(b.data() + 8, 2049); }},
        {"pages beyond the data", [](auto& b) { plat::StoreBig<uint32_t>(b.data() + 8, 2000); }},
        {"figures beyond the data", [](auto& b) { plat::StoreBig<uint16_t>(b.data() + 12, 60000); }},
        {"record beyond the data", [](auto& b) { plat::StoreBig<uint32_t>(b.data() + 14, 0xFFFFFFF0); }},
        {"record shorter than a head", [](auto& b) { plat::StoreBig<uint32_t>(b.data() + 14, 8); }},
        {"figure length not the record's", [](auto& b) { plat::StoreBig<uint32_t>(b.data() + 18 + 4, 27); }},
        {"array figure of another length", [](auto& b) { b[18 + 2] = plat::kFigureTypeWithArray; }},
        {"bytes after the end", [](auto& b) { b.push_back(0); }},
        {"cut short", [](auto& b) { b.pop_back(); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_NE(plat::DecodeDrawingFile(bytes, plat::kDrawingFileKind, memory), plat::kFigureOk);
        EXPECT_EQ(DrawingData(memory), before);
    }
    // The untouched bytes still load, which shows that the damage caused the failures. Page 1 goes
    // back from two figures to one.
    ASSERT_EQ(plat::DecodeDrawingFile(good, plat::kDrawingFileKind, memory), plat::kFigureOk);
    EXPECT_EQ(Vov("VOV_inquirePageNumber", {thread, Word(&memory), 1}), 1);
}

// Each kind of figure is painted on the id's device at its place: document units (library
// units x 5/2 from -16384) are the device's logical units, here one a pixel.
TEST_F(FigureLibraryTest, DrawPaintsTheFiguresShapeOnTheDevice) {
    // Turns document units into library units: 50 becomes 50 * 2 / 5 - 16384 = -16364, and drawing
    // turns it back with 20 * 5 / 2 = 50. The inputs are multiples of 5, so the integer division
    // loses nothing.
    const auto lib = [](int32_t units) { return units * 2 / 5 - 16384; };
    const plat::FigureRegion region{lib(50), lib(50), lib(350), lib(250)};
    // Halfway down the left side, the middle of the region, and a point 6 pixels in from the upper
    // left corner.
    const plat::gfx::Point edge{50, 150}, centre{200, 150}, corner{56, 56};
    struct Case {
        uint8_t type;
        bool edgeInked, centreInked, cornerInked;
    };
    // Type 3 leaves the middle blank, the ellipse misses the corner, and the line runs through the
    // middle and away from the left side. At x 56 the line is at y 54, so the corner point is
    // inked only because the stroke is wider than one pixel.
    for (const Case& c : {Case{3, true, false, true}, Case{plat::kFigureTypeEllipse, true, false, false},
                          Case{plat::kFigureTypeLine, false, true, true}}) {
        std::unique_ptr<plat::gfx::Device> device = plat::gfx::CreateBitmapDevice({0, 0, 400, 300}, 24, plat::gfx::kWhite);
        ASSERT_NE(device, nullptr);
        // The id is given a bare address while the device lives for one round, so a new device, or
        // 0, has to be set before the next draw.
        ASSERT_EQ(Vov("VOV_changeRIR_DH", {id, Word(device.get())}), 1);
        const std::vector<uint8_t> figure = plat::MakeFigure(c.type, region, std::vector<uint8_t>{c.type});
        ASSERT_EQ(Vov("VOV_draw", {thread, id, Word(figure.data())}), 1);
        const auto inked = [&](plat::gfx::Point p) { return device->Pixels()->ColourAt(p) == plat::kFigureInk; };
        EXPECT_EQ(inked(edge), c.edgeInked) << int{c.type};
        EXPECT_EQ(inked(centre), c.centreInked) << int{c.type};
        EXPECT_EQ(inked(corner), c.cornerInked) << int{c.type};
    }
    plat::FigureDrawLog log;
    ASSERT_TRUE(plat::GetFigureDrawLog(id, log));
    // The log belongs to the id and adds up over the three rounds, although the device changed
    // each time.
    EXPECT_EQ(log.figuresDrawn, 3U);
    EXPECT_EQ(log.paintsFailed, 0U);
    // Without a device the figure is only logged.
    ASSERT_EQ(Vov("VOV_changeRIR_DH", {id, 0}), 1);
    const std::vector<uint8_t> figure = plat::MakeFigure(3, region, std::vector<uint8_t>{3});
    EXPECT_EQ(Vov("VOV_draw", {thread, id, Word(figure.data())}), 1);
}

// A freed handle must keep failing in later calls, and an array created afterwards must not get
// the same number, or an old handle would reach someone else's data.
TEST(HugeArrayTest, HandlesAreCheckedAndNeverReused) {
    const uint8_t bytes[] = {1, 2, 3};
    const plat::HugeArrayHandle array = plat::HugeArrayCreateFrom(bytes);
    ASSERT_NE(array, 0u);
    uint8_t out[3] = {};
    // Reading 3 bytes from offset 1 would end at 4 in an array of 3 and is refused whole; 2 bytes
    // end exactly at 3.
    EXPECT_FALSE(plat::HugeArrayRead(array, 1, out, 3));
    EXPECT_TRUE(plat::HugeArrayRead(array, 1, out, 2));
    EXPECT_EQ(out[1], 3);
    EXPECT_TRUE(plat::HugeArrayFree(array));
    EXPECT_FALSE(plat::HugeArrayFree(array));
    EXPECT_FALSE(plat::HugeArrayAppend(array, bytes));
    const plat::HugeArrayHandle next = plat::HugeArrayCreate();
    EXPECT_NE(next, array);
    // The size of a freed array is 0, so size alone cannot tell it from an empty one.
    EXPECT_EQ(plat::HugeArraySize(array), 0u);
    EXPECT_TRUE(plat::HugeArrayFree(next));
}

}  // namespace
