// A frame's contents clipped to its shape: the ruled-line library's answer for a wrapping frame
// becomes the canvas's clip region (cut by the region in force) while the scope lives, and the
// former region comes back; a frame the library gives no shape is not clipped.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>

#include "control/core/runtime/runtime_library_table.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/view/objects/frame_clip.h"
#include "platform/gfx/device.h"
#include "platform/modules/module_table.h"
#include "platform/registry/registry.h"
#include "tests/control/view/canvas/trace_canvas.h"

namespace vlk::testing {
namespace {

namespace gfx = plat::gfx;

// The shape the stand-in library answers with; it follows the request's canvas word, kind,
// size and rectangle.
FrameOutlineShape answer;

plat::ModuleWord AnswerShape(std::span<const plat::ModuleWord> arguments) {
    auto* request = reinterpret_cast<unsigned char*>(arguments[0]);
    std::memcpy(request + sizeof(plat::ModuleWord) + 6 * sizeof(int32_t), &answer, sizeof answer);
    return 1;
}

constexpr plat::ModuleEntry kEntries[] = {{"DspWkKzr", 1, &AnswerShape}};
constexpr plat::ModuleDefinition kLibrary{"veduru32.dll", kEntries};

class FrameClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRegistry_ = plat::InstallRegistry(&registry_);
        ClearRuntimeLibraryHandles();
        ASSERT_TRUE(plat::TheModuleTable().Register(kLibrary));
        auto frame = std::make_unique<CLayoutBoxDocFrame>(-1);
        frame->SetWrapKind(1);
        frame->SetWrapOutline({{1, 2, 3}, {}});
        index_ = table_.RegisterFrame(std::move(frame));
        ASSERT_GE(index_, 0);
        answer = {};
        answer.kind = FrameOutlineShape::kRectangle;
        answer.count = 2;
        answer.points[0] = {10, 20};
        answer.points[1] = {110, 70};
    }
    void TearDown() override {
        FreeRuntimeLibraries();
        EXPECT_TRUE(plat::TheModuleTable().Unregister(kLibrary.name));
        plat::InstallRegistry(previousRegistry_);
    }

    plat::Registry registry_;
    plat::Registry* previousRegistry_ = nullptr;
    CDocFrameTable table_{nullptr};
    int32_t index_ = -1;
};

TEST_F(FrameClipTest, TheLibrarysShapeClipsTheContentsAndTheFormerRegionComesBack) {
    // Frame 0: the table answers its index, 0, also when the shape was drawn.
    ASSERT_EQ(index_, 0);
    TraceCanvas canvas({400, 400});
    gfx::Device& device = *canvas.GetDevice();
    {
        const FrameClipScope clip(canvas, table_, index_, {0, 0, 200, 200});
        ASSERT_TRUE(clip.IsSet());
        ASSERT_NE(device.ClipRegion(), nullptr);
        EXPECT_EQ(device.ClipRegion()->Bounds(), (gfx::Rect{10, 20, 110, 70}));
    }
    EXPECT_EQ(device.ClipRegion(), nullptr);

    const gfx::Region former(gfx::Rect{0, 0, 50, 50});
    device.SelectClipRegion(&former);
    {
        const FrameClipScope clip(canvas, table_, index_, {0, 0, 200, 200});
        ASSERT_NE(device.ClipRegion(), nullptr);
        EXPECT_EQ(device.ClipRegion()->Bounds(), (gfx::Rect{10, 20, 50, 50}));
    }
    ASSERT_NE(device.ClipRegion(), nullptr);
    EXPECT_TRUE(*device.ClipRegion() == former);
}

TEST_F(FrameClipTest, AFrameWithoutAShapeIsNotClipped) {
    TraceCanvas canvas({400, 400});
    answer.kind = FrameOutlineShape::kNone;
    EXPECT_FALSE(FrameClipScope(canvas, table_, index_, {0, 0, 200, 200}).IsSet());
    answer.kind = FrameOutlineShape::kRectangle;
    EXPECT_FALSE(FrameClipScope(canvas, table_, index_ + 1, {0, 0, 200, 200}).IsSet());  // no such frame
    EXPECT_EQ(canvas.GetDevice()->ClipRegion(), nullptr);
}

}  // namespace
}  // namespace vlk::testing
