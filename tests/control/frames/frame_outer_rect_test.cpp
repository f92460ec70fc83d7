#include "control/frames/frame_outer_rect.h"

#include <gtest/gtest.h>

#include <cstring>

#include "control/core/runtime/runtime_library_table.h"
#include "platform/registry/registry.h"

namespace vlk {
namespace {

using plat::ModuleWord;

// What the stand-in library does with the next call: leave a block of `blockSize` bytes (none
// for 0, a handle that is no block for -1) and report `result`.
struct LibraryBehaviour {
    int32_t blockSize = 16;
    ModuleWord result = 1;
};
LibraryBehaviour behaviour;
int32_t lastMode = 0;
ModuleWord lastShape = 0;
plat::GlobalHandle lastBlock = 0;

// Answers the rectangle grown by the mode on every side.
ModuleWord OuterRect(std::span<const ModuleWord> arguments) {
    // Arguments arrive as plain machine words, so the two pointers are cast back here; their order
    // of request, rectangle and mode is part of the call's contract.
    auto* request = reinterpret_cast<FrameOuterRectRequest*>(arguments[0]);
    FrameRect rect;
    std::memcpy(&rect, reinterpret_cast<const void*>(arguments[1]), sizeof rect);
    lastMode = static_cast<int32_t>(arguments[2]);
    lastShape = request->shape;
    const int32_t grow = lastMode;
    const FrameRect answer{rect.left - grow, rect.top - grow, rect.right + grow, rect.bottom + grow};
    lastBlock = 0;
    if (behaviour.blockSize > 0) {
        lastBlock = plat::GlobalAlloc(static_cast<size_t>(behaviour.blockSize));
        void* bytes = plat::GlobalLock(lastBlock);
        // The copy is limited to the block's size, so the 8-byte case gets only left and top, half
        // of an answer.
        std::memcpy(bytes, &answer, std::min(sizeof answer, static_cast<size_t>(behaviour.blockSize)));
        EXPECT_TRUE(plat::GlobalUnlock(lastBlock));
    } else if (behaviour.blockSize < 0) {
        lastBlock = ~plat::GlobalHandle{0};
    }
    // The handle is stored even when failure is reported, so the caller has a block to free in
    // that case as well.
    request->result = lastBlock;
    return behaviour.result;
}

constexpr plat::ModuleEntry kRuledLineEntries[] = {{"GetOuttoWkzr", 3, &OuterRect}};
constexpr plat::ModuleDefinition kRuledLines{"veduru32.dll", kRuledLineEntries};

class FrameOuterRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRegistry_ = plat::InstallRegistry(&registry_);
        ClearRuntimeLibraryHandles();
        ASSERT_TRUE(plat::TheModuleTable().Register(kRuledLines));
    }
    void TearDown() override {
        // The loaded libraries are let go before their module leaves the table, and the caller's
        // registry is put back last.
        FreeRuntimeLibraries();
        EXPECT_TRUE(plat::TheModuleTable().Unregister(kRuledLines.name));
        plat::InstallRegistry(previousRegistry_);
    }

    plat::Registry registry_;
    plat::Registry* previousRegistry_ = nullptr;
};

TEST_F(FrameOuterRectTest, CopiesTheLibrarysAnswerAndFreesItsBlock) {
    const struct {
        const char* name;
        LibraryBehaviour library;
        int32_t result;
    } cases[] = {
        {"16-byte answer", {16, 1}, 1},
        {"larger block: its first 16 bytes", {24, 1}, 1},
        {"failure reported", {16, 0}, 0},
        {"no block", {0, 1}, 0},
        {"block too small to read", {8, 1}, 0},
        {"handle that is no block", {-1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        behaviour = c.library;
        FrameOuterRectRequest request{0x5150, 77};
        // The -9 sides are a marker: on a failed call they must still be there, as `out` is
        // written only on success.
        FrameRect out{-9, -9, -9, -9};
        EXPECT_EQ(GetFrameOuterRect(request, {10, 20, 110, 220}, out, 3), c.result);
        EXPECT_EQ(lastMode, 3);
        EXPECT_EQ(lastShape, 0x5150);
        EXPECT_EQ(request.result, 0u);
        if (c.result == 1) {
            // Mode 3 grows each side by 3: 10 and 20 become 7 and 17, 110 and 220 become 113 and
            // 223.
            EXPECT_EQ(out.left, 7);
            EXPECT_EQ(out.top, 17);
            EXPECT_EQ(out.right, 113);
            EXPECT_EQ(out.bottom, 223);
        } else {
            EXPECT_EQ(out.left, -9);
            EXPECT_EQ(out.bottom, -9);
        }
        EXPECT_EQ(plat::GlobalSize(lastBlock), 0u) << "the block was freed";
    }
}

TEST_F(FrameOuterRectTest, WithoutTheLibraryNothingIsAnswered) {
    FreeRuntimeLibraries();
    ASSERT_TRUE(plat::TheModuleTable().Unregister(kRuledLines.name));
    FrameOuterRectRequest request;
    FrameRect out{1, 2, 3, 4};
    EXPECT_EQ(GetFrameOuterRect(request, {}, out, 1), 0);
    EXPECT_EQ(out.right, 3);
    // TearDown expects to unregister the module successfully, so it has to be in the table again.
    ASSERT_TRUE(plat::TheModuleTable().Register(kRuledLines));
}

}  // namespace
}  // namespace vlk
