// The link under a page point: the frame box there, asked in its own coordinates, gives the
// clickable-map area or the hyperlink under the point; a selected frame gives none.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/embed_doc_frame.h"
#include "control/frames/embedded_object.h"
#include "control/frames/link_records.h"
#include "tests/control/frameobjects/frame_controller_fixture.h"
#include "tests/control/frames/click_map_blocks.h"

namespace vlk::frame_link_hit_test {
namespace {

// A loaded object of 300 x 300 natural units that leaves hit tests to the frame.
class PictureObject final : public IEmbeddedObject {
public:
    std::shared_ptr<IObjectHitQuery> QueryHitInterface() override { return nullptr; }
    bool HasBaselineMetrics() const override { return false; }
    bool GetBaselineMetrics(int32_t&, int32_t&, int32_t&) override { return false; }
    std::optional<plat::gfx::Size> GetNaturalExtent() const override { return plat::gfx::Size{300, 300}; }
    bool OffersOutline() const override { return false; }
    std::optional<plat::gfx::Rect> GetOutlineRect(const plat::gfx::Rect&, plat::gfx::Point) override {
        return std::nullopt;
    }
    bool IsRunning() const override { return true; }
    void Close() override {}
};

std::u16string Text(const char16_t* text) { return text != nullptr ? std::u16string(text) : u"<null>"; }

class FrameLinkHitTest : public testing::FrameControllerFixture {
protected:
    void TearDown() override {
        for (const int32_t frame : made) static_cast<CEmbedDocFrame*>(frames->GetFrame(frame))->SetOleItem(nullptr);
    }

    // A page-anchored embedded frame of 3000 x 3000 on page 0 with the hyperlink "plain"; its
    // item's saved extent is the frame's, ten times its object's natural extent.
    int32_t PlacedObject() {
        auto made_frame = std::make_unique<CEmbedDocFrame>();
        EXPECT_EQ(made_frame->GetHyperlinkRecord()->Address.Set(u"plain"), 1);
        const int32_t index = frames->RegisterFrame(std::move(made_frame));
        EXPECT_GE(index, 0);
        frames->SetType(index, 2);
        frames->SetSize(index, 3000, 3000);
        items.push_back(std::make_unique<CVadFrameInfo>(index));
        items.back()->SetExtents({3000, 3000}, {});
        items.back()->AttachObject(std::make_unique<PictureObject>());
        static_cast<CEmbedDocFrame*>(frames->GetFrame(index))->SetOleItem(items.back().get());
        made.push_back(index);
        EXPECT_EQ(document.manager->PlaceTextFrame(index, nullptr, 0, 0, 0, 0, 0), 1);
        return index;
    }

    CALayoutRect FrameRect(int32_t frame) const {
        CALayoutRect rect;
        EXPECT_EQ(document.manager->GetFrameRect(frame, rect), 1);
        return rect;
    }

    std::vector<std::unique_ptr<CVadFrameInfo>> items;
    std::vector<int32_t> made;
};

TEST_F(FrameLinkHitTest, APointGivesTheMapAreaOrHyperlinkOfTheFrameUnderIt) {
    const int32_t frame = PlacedObject();
    const CALayoutRect rect = FrameRect(frame);
    struct Case {
        const char* name;
        bool mapped;
        int32_t x;  // frame coordinates
        int32_t y;
        int32_t expected;  // 1: the frame, 0: -1
        std::u16string address;
    };
    // The map's area is the natural extent's left half: frame x below 1500.
    const std::vector<Case> cases{
        {"without a map, the hyperlink", false, 2000, 500, 1, u"plain"},
        {"inside the map's area", true, 500, 500, 1, u"left"},
        {"on the map but outside its area", true, 2000, 500, 0, u""},
        {"beside the frame", true, -10, 500, 0, u""},
    };
    for (const Case& c : cases) {
        CClickableMapRecord* map = frames->GetClickableMapRecord(frame);
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->SetMap(c.mapped ? testing::RectangleMapBlock({0, 0, 150, 300}, u"left", u"part")
                                       : std::vector<uint8_t>()),
                  1);
        const char16_t* address = nullptr;
        const char16_t* subAddress = nullptr;
        const CALayoutPoint at{rect.Left + c.x, rect.Top + c.y};
        EXPECT_EQ(controller->HitTestFrameLink(0, at, address, subAddress), c.expected != 0 ? frame : -1) << c.name;
        if (c.expected != 0) {
            EXPECT_EQ(Text(address), c.address) << c.name;
            EXPECT_EQ(Text(subAddress), c.mapped ? u"part" : u"<null>") << c.name;
        }
    }

    // A selected frame takes the click as the selection's.
    ASSERT_EQ(controller->GetFrameSelection().Add(frame), 1);
    const char16_t* address = nullptr;
    const char16_t* subAddress = nullptr;
    EXPECT_EQ(controller->HitTestFrameLink(0, {rect.Left + 500, rect.Top + 500}, address, subAddress), -1);
    EXPECT_EQ(address, nullptr);
}

}  // namespace
}  // namespace vlk::frame_link_hit_test
