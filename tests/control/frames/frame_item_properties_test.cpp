// The frame item's class tests and the item side of the automation's icon properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/frames/client_document.h"
#include "platform/com/ole_interfaces.h"
#include "platform/util/byte_order.h"
#include "tests/control/frames/storage_bytes.h"

namespace vlk::frame_item_properties_test {
namespace {

// The getters and setters report through GetStatus as well as through their return value: 1 stands
// after a call that worked and -143 after one that could not answer. The three setters here leave
// 1 although the item is not iconic yet, so icon properties may be stored before the icon flag is
// set.
TEST(FrameItemPropertiesTest, IconPropertiesAnswerOnlyForAnIconicItem) {
    CVadFrameInfo item(-1);
    item.SetIconFileName(u"icon.exe");
    item.SetIconLabel(u"ラベル");
    item.SetIconIndex(0x18005);  // the low 16 bits, sign-extended
    EXPECT_EQ(item.GetStatus(), 1);

    std::u16string text;
    EXPECT_FALSE(item.GetIconFileName(text));
    EXPECT_EQ(item.GetStatus(), -143);
    EXPECT_EQ(text, u"icon.exe") << "the file is still given";
    // The index has no separate success result, so -1 is its refusal value and the status tells it
    // apart from a stored index.
    EXPECT_EQ(item.GetIconIndex(), -1);
    EXPECT_EQ(item.GetStatus(), -143);

    item.SetDisplayAsIconFlag(true);
    EXPECT_TRUE(item.GetIconLabel(text));
    EXPECT_EQ(text, u"ラベル");
    // 0x18005 keeps its low half 0x8005, which is 32773 and has the sign bit set, so it reads back
    // as 32773 - 65536 = -32763.
    EXPECT_EQ(item.GetIconIndex(), 0x8005 - 0x10000);
    EXPECT_EQ(item.GetStatus(), 1);

    // With the icon data gone the setter has nowhere to put the label and only changes the status.
    // The getter then leaves the caller's string alone, unlike the non-iconic case above, where it
    // fails but still fills the text.
    item.SetIconData(nullptr);
    item.SetIconLabel(u"x");
    EXPECT_EQ(item.GetStatus(), -143) << "no icon data";
    text = u"kept";
    EXPECT_FALSE(item.GetIconLabel(text));
    EXPECT_EQ(text, u"kept");
}

TEST(FrameItemPropertiesTest, TypesClassesAndAmbientProperties) {
    CVadFrameInfo item(-1);
    // Types 0 to 3 map to themselves; 4 lies past the range and falls back to 0.
    for (const auto& [type, expected] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}) {
        item.SetItemType(type);
        EXPECT_EQ(item.GetOleType(), expected) << type;
    }

    // Without an object the class comes from the item's storage; a static item has none.
    plat::ComPtr<plat::IStorage> own = test::NewMemoryStorage();
    ASSERT_TRUE(plat::Succeeded(own->SetClass(CVadFrameInfo::kToolControlClass)));
    item.SetItemStorage(own.Get());
    item.SetItemType(CVlClientItem::kEmbeddedType);
    EXPECT_TRUE(item.IsToolControlItem());
    EXPECT_FALSE(item.IsEquationItem());
    // The storage still carries the tool control's class here, so the type alone must suppress it;
    // the next line restores the type for the checks that follow.
    item.SetItemType(CVlClientItem::kStaticType);
    EXPECT_FALSE(item.IsToolControlItem());
    item.SetItemType(CVlClientItem::kEmbeddedType);

    plat::Variant hatching;
    item.GetAmbientProperty(&hatching, plat::DISPID_AMBIENT_SHOWHATCHING);
    EXPECT_EQ(hatching.vt, plat::VT_BOOL);
    // In a VT_BOOL variant true is -1, all bits set, not 1.
    EXPECT_EQ(hatching.intValue, -1);
    plat::Variant handles;
    item.GetAmbientProperty(&handles, plat::DISPID_AMBIENT_SHOWGRABHANDLES);
    EXPECT_EQ(handles.intValue, -1) << "the tool control shows grab handles";
    // The class is changed on the storage the item already holds, without another SetItemStorage.
    // The item must therefore look at the storage when asked, not at a class remembered from the
    // first question.
    ASSERT_TRUE(plat::Succeeded(own->SetClass(CVadFrameInfo::kEquation3Class)));
    EXPECT_TRUE(item.IsEquationItem());
    // The variant still holds -1 from the tool control, so a 0 shows that the call really wrote an
    // answer.
    item.GetAmbientProperty(&handles, plat::DISPID_AMBIENT_SHOWGRABHANDLES);
    EXPECT_EQ(handles.intValue, 0);
    plat::Variant other;
    item.GetAmbientProperty(&other, -715);
    EXPECT_EQ(other.vt, plat::VT_EMPTY) << "no answer";

    // Blank: embedded and never saved since made, or no usable extent.
    item.SetItemExtent({100, 0});
    EXPECT_TRUE(item.IsBlankObject());
    item.SetItemExtent({100, 100});
    EXPECT_FALSE(item.IsBlankObject());
}

// Builds the stored stream by hand: the record begins at byte 84, with the mark at 84, the kind at
// 86 and three metrics at 108, 112 and 116. The mark, the kind and the length must all fit before
// any metric is taken.
TEST(FrameItemPropertiesTest, AnEquationWithoutItsObjectReadsItsStoredMetrics) {
    struct Case {
        const char* what;
        uint16_t mark;
        uint16_t kind;
        size_t length;
        int32_t result;
    };
    const Case cases[] = {
        {"the record", 46, 2, 130, 1},
        {"another mark", 45, 2, 130, 0},
        {"another kind", 46, 1, 130, 0},
        {"cut short", 46, 2, 129, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(130, 0);
        plat::StoreLittle<uint16_t>(bytes.data() + 84, c.mark);
        plat::StoreLittle<uint16_t>(bytes.data() + 86, c.kind);
        plat::StoreLittle<int32_t>(bytes.data() + 84 + 24, 100);
        plat::StoreLittle<int32_t>(bytes.data() + 84 + 28, 200);
        plat::StoreLittle<int32_t>(bytes.data() + 84 + 32, 41);
        // Cutting after the fields are stored removes one trailing byte and no field, so the
        // 129-byte case is refused for its length alone: 84 + 46 = 130 bytes are needed.
        bytes.resize(c.length);
        plat::ComPtr<plat::IStorage> own = test::NewMemoryStorage();
        ASSERT_TRUE(plat::Succeeded(own->SetClass(CVadFrameInfo::kEquation3Class)));
        test::PutStream(own.Get(), u"VLEQ3Contents", bytes);
        CVadFrameInfo item(-1);
        item.SetItemType(CVlClientItem::kEmbeddedType);
        item.SetItemStorage(own.Get());
        // This holds for the damaged cases too: it tells that the item is of a kind that has
        // metrics, not that they can be read.
        EXPECT_TRUE(item.HasBaselineMetrics());
        BaselineMetrics metrics;
        ASSERT_EQ(item.GetBaselineMetrics(metrics), c.result);
        if (c.result == 0) continue;
        // Each metric is scaled by 5 / 2: 100 gives 250, 200 gives 500, and 41 gives 102.5, cut to
        // 102.
        EXPECT_EQ(metrics.m1, 250);
        EXPECT_EQ(metrics.m2, 500);
        EXPECT_EQ(metrics.m3, 102) << "1/40 mm x 5 / 2, truncated";
    }
}

}  // namespace
}  // namespace vlk::frame_item_properties_test
