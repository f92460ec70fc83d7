// SetCharAttribute's arguments put on a run of characters given by box, paragraph, index and
// count, as search and replace of character styles puts them.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/macro_args.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk {
namespace {

class CharAttrsAtTest : public testing::EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        SetBodyText(u"abcdef");
        cursor_ = std::make_unique<CStyleParaCursor>(State());
        ASSERT_EQ(cursor_->SelectText(0), 1);
        ASSERT_EQ(cursor_->GetParaKeyOf(0, key_, page_), 1);
    }
    // SetCharAttribute with one real argument (0 Size, 4 AbsCharSpace, 6 AbsBaseShift) alone.
    int SetSize(double points, int32_t index, int32_t count, int32_t paragraph = 0, uint32_t argument = 0) {
        std::array<kelto::CMacroArgSpec, 32> specs{};
        specs[argument].SetDouble(points);
        std::vector<const kelto::CMacroArgSpec*> pointers;
        for (const kelto::CMacroArgSpec& spec : specs) pointers.push_back(&spec);
        kelto::CMacroArgs frame(static_cast<uint16_t>(specs.size()));
        frame.SetFromSpecs(pointers);
        return cursor_->SetCharAttrsAt(frame, key_, page_, paragraph, index, count);
    }
    CTextAttrRecord RecordAt(int32_t index) {
        CTextAttrRecord record;
        EXPECT_TRUE(Body()->GetCharAttr(index, record));
        return record;
    }
    uint16_t SizeAt(int32_t index) { return RecordAt(index).CharSize; }
    std::unique_ptr<CStyleParaCursor> cursor_;
    CALayoutKey key_;
    int32_t page_ = 0;
};

TEST_F(CharAttrsAtTest, TheRunOfCountCharactersTakesTheArguments) {
    EXPECT_EQ(SetSize(14, 1, 2), 1);
    EXPECT_EQ(SizeAt(0), 0);
    EXPECT_EQ(SizeAt(1), 494);  // 14 points in hundredths of a millimetre
    EXPECT_EQ(SizeAt(2), 494);
    EXPECT_EQ(SizeAt(3), 0);
    EXPECT_EQ(SetSize(9, 4, 0x7FFFFFFF), 1) << "a count past the text stops at its end";
    EXPECT_EQ(SizeAt(5), 318);
    EXPECT_EQ(SetSize(9, -1, 2), 0);
    EXPECT_EQ(SetSize(9, 0, 0), 0);
    EXPECT_EQ(SetSize(9, 0, 1, 40), 0) << "no such paragraph";
}

// Points are first rounded to hundredths (thousandths up only above zero), then stored in
// hundredths of a millimetre.
TEST_F(CharAttrsAtTest, PointsAreStoredInHundredthsOfAMillimetre) {
    constexpr uint32_t kSize = 0;
    constexpr uint32_t kAbsCharSpace = 4;
    constexpr uint32_t kAbsBaseShift = 6;
    struct Case {
        uint32_t argument;
        double points;
        int32_t stored;
    };
    for (const Case& c : {Case{kSize, 10.5, 370}, Case{kSize, 10.4999, 370}, Case{kAbsCharSpace, -1.005, -35},
                          Case{kAbsCharSpace, 1.006, 36}, Case{kAbsBaseShift, 2, -71},
                          Case{kAbsBaseShift, 1.006, -36}}) {
        // Two characters: the last character of a span takes no spacing.
        ASSERT_EQ(SetSize(c.points, 0, 2, 0, c.argument), 1) << c.points;
        const CTextAttrRecord record = RecordAt(0);
        const int32_t stored = c.argument == kSize ? record.CharSize
                               : c.argument == kAbsCharSpace ? record.CharSpace
                                                             : record.BaseShift;
        EXPECT_EQ(stored, c.stored) << c.argument << ": " << c.points;
    }
}

}  // namespace
}  // namespace vlk
