#include "control/automation/formats/style_formats.h"

#include <gtest/gtest.h>

namespace vlk {
namespace {

TEST(StyleFormatsTest, OnlyTheFixedSlotKindReservesItsSevenSlots) {
    for (const int32_t kind : {CStyleFormats::kDocumentKind, 1, CStyleFormats::kFixedSlotKind}) {
        CStyleFormats formats(kind);
        formats.ReserveFixedSlots();
        EXPECT_EQ(formats.Items().size(), kind == CStyleFormats::kFixedSlotKind ? 7u : 0u) << kind;
    }
}

TEST(StyleFormatsTest, ReleasingDetachesOnlyTheItemsStillHeldElsewhere) {
    CStyleFormats formats(CStyleFormats::kFixedSlotKind);
    formats.ReserveFixedSlots();
    auto held = std::make_shared<CStyleFormatItem>();
    std::weak_ptr<CStyleFormatItem> dropped;
    {
        auto item = std::make_shared<CStyleFormatItem>();
        dropped = item;
        formats.AddItem(std::move(item));
    }
    formats.AddItem(held);
    formats.ReleaseItems();
    EXPECT_TRUE(formats.Items().empty());
    EXPECT_TRUE(held->detached);
    EXPECT_TRUE(dropped.expired());
}

}  // namespace
}  // namespace vlk
