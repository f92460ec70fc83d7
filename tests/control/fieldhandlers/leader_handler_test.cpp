// Leaders: the field the handler inserts (attribute value, data with kind, position, colour and
// the repeated character) and the places it refuses, also as IEdit's executability test 7 (and
// the hyperlink test 507 beside it).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/edit_field_commands.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fieldhandlers/leader_handler.h"
#include "control/textstore/text_field_access.h"
#include "tests/control/fieldhandlers/field_text_fixture.h"

namespace vlk::testing {
namespace {

class LeaderHandlerTest : public FieldTextFixture {
protected:
    std::vector<char16_t> LeaderDataAt(int32_t pos) {
        CParaCursor cursor(State());
        EXPECT_GE(cursor.SeekCharIndex(pos), 0);
        CTextFieldAccess& fields = *FieldsOf(cursor);
        EXPECT_EQ(fields.GetFieldKind(pos), CLeaderHandler::kFieldKind);
        uint32_t flags = 0;
        EXPECT_EQ(fields.GetFieldFlags(pos, flags), 1);
        EXPECT_EQ(flags, CLeaderHandler::kFieldValue);
        std::vector<char16_t> data(static_cast<size_t>(fields.GetFieldDataLength(pos)));
        EXPECT_EQ(fields.GetFieldData(pos, data.data(), static_cast<int32_t>(data.size())),
                  static_cast<int32_t>(data.size()));
        return data;
    }
};

TEST_F(LeaderHandlerTest, InsertsKindPositionColourAndTheRepeatedCharacter) {
    struct Case {
        const char16_t* text;
        int32_t at;
        uint16_t kind;
        char16_t repeated;
    };
    const Case cases[] = {
        {u"ab", 1, 3, 0},         // a drawn kind repeats nothing
        {u"ab", 1, 150, 0},
        {u"a・", 1, 200, u'・'},  // kind 200 repeats the character behind it
        {u"ab", 2, 200, u' '},    // at the end of the text there is none: a space
        {u"a\tb", 1, 200, u' '},  // a control unit is no character to repeat
    };
    for (const Case& c : cases) {
        SetBodyText(c.text);
        CLeaderHandler handler(EditRoot(), At(c.at));
        ASSERT_EQ(handler.Insert(CLeaderArgs{c.kind, 0x00FF8040, 2}), 1) << c.kind;
        EXPECT_EQ(LeaderDataAt(c.at), (std::vector<char16_t>{c.kind, 2, 0, 0x8040, 0x00FF, c.repeated})) << c.kind;
    }
}

TEST_F(LeaderHandlerTest, APlaceInsideAFieldIsRefusedAndTheTestSaysWhy) {
    SetBodyText(u"ab");
    ASSERT_GT(AddField(1, 49, u"XY", 1u << 20), 0);
    const std::u16string before = BodyText();
    const CTextPos inside = At(ResultOf(1) + 1);
    CLeaderHandler handler(EditRoot(), inside);
    EXPECT_EQ(handler.Insert(CLeaderArgs{3, 0, 0}), 0);
    EXPECT_EQ(handler.GetRefusal(), CLeaderHandler::kInsideFieldCode);
    EXPECT_EQ(BodyText(), before);

    CEditFieldCommands commands(nullptr);
    struct Case {
        int32_t command;
        CTextPos at;
        bool tested;
        int32_t answer;
    };
    const Case cases[] = {
        {7, inside, true, CLeaderHandler::kInsideFieldCode},
        {7, At(0), true, 0},
        {8, At(0), true, 0},
        {507, At(0), true, 0},
        {507, inside, true, field_rule::kInsideComputedResult},
        {9, inside, true, 0x010111C6},
        {1, At(0), false, -1},
    };
    for (const Case& c : cases) {
        int32_t answer = -1;
        EXPECT_EQ(commands.CheckExecutable(EditRoot(), c.at, c.command, answer), c.tested) << c.command;
        EXPECT_EQ(answer, c.answer) << c.command;
    }
}

}  // namespace
}  // namespace vlk::testing
