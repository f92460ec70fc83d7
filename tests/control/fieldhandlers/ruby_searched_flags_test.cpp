// The search's passed mark of rubies: from a position on, the first line that holds rubies has
// all of its rubies marked, and no other.

#include <gtest/gtest.h>

#include <cstdint>

#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/ruby_handler.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

class RubySearchedFlagsTest : public FieldTextFixture {
protected:
    bool IsMarked(int32_t pos) {
        CParaCursor cursor(State());
        EXPECT_GE(cursor.SeekCharIndex(pos), 0);
        uint32_t flags = 0;
        EXPECT_EQ(FieldsOf(cursor)->GetFieldFlags(pos, flags), 1);
        return (flags & ruby_field::kSearchedBit) != 0;
    }
};

TEST_F(RubySearchedFlagsTest, TheFirstLineWithRubiesFromThePositionsLineOnIsMarked) {
    SetBodyText(u"ab\ncd\nef");
    // One ruby on the first line, two on the second, none on the third.
    ASSERT_GT(AddField(4, ruby_field::kKind, u"d", ruby_field::kAttributes), 0);
    ASSERT_GT(AddField(3, ruby_field::kKind, u"c", ruby_field::kAttributes), 0);
    ASSERT_GT(AddField(0, ruby_field::kKind, u"a", ruby_field::kAttributes), 0);
    // Where a ruby starts: its base text stands behind its header.
    const auto rubyOf = [this](char16_t base) { return static_cast<int32_t>(BodyText().find(base)) - ResultOf(0); };

    // The position's own line counts from its start: the first line's ruby alone.
    CRubyHandler fromFirstLine(EditRoot());
    ASSERT_EQ(fromFirstLine.ClearSearchedFlags(At(static_cast<int32_t>(BodyText().find(u'b')))), 1);
    EXPECT_TRUE(IsMarked(rubyOf(u'a')));
    EXPECT_FALSE(IsMarked(rubyOf(u'c')));
    EXPECT_FALSE(IsMarked(rubyOf(u'd')));

    CRubyHandler fromSecondLine(EditRoot());
    ASSERT_EQ(fromSecondLine.ClearSearchedFlags(At(rubyOf(u'd'))), 1);
    EXPECT_TRUE(IsMarked(rubyOf(u'c')));
    EXPECT_TRUE(IsMarked(rubyOf(u'd')));

    CRubyHandler fromLastLine(EditRoot());
    EXPECT_EQ(fromLastLine.ClearSearchedFlags(At(static_cast<int32_t>(BodyText().find(u'f')))), 0);
}

}  // namespace
}  // namespace vlk::testing
