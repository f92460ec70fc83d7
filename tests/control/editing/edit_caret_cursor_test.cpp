// The caret's automation face, called by name through its dispatch part as a host's script
// calls it: result codes, the switches of a new caret, repeated moves, the character at the
// caret, rows and columns, marks, and positions read and jumped back to.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/member_table.h"
#include "common/runtime/macro_array.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "tests/control/editing/caret_move_fixture.h"
#include "tests/control/editing/edit_sites_fake.h"

namespace vlk::testing {
namespace {

using kelto::CMacroValue;
namespace flag = kelto::invoke_flag;

// One argument of a call: a long, a double, a text, an array of longs or nothing (missing).
struct Arg {
    // Both numeric kinds travel in `number`; a double holds every int32_t exactly, so the cast
    // back to a long in `Call` loses nothing, even for the lowest and highest values.
    enum Kind { kLong, kDouble, kText, kLongs, kMissing } kind;
    double number = 0;
    std::u16string text;
    std::vector<int32_t> longs;

    // These constructors stay implicit so that a braced list such as `{1, u"first"}` turns into
    // arguments of mixed kinds. A literal 0 picks this one, as an exact match beats the conversion
    // to a null pointer.
    Arg(int32_t value) : kind(kLong), number(value) {}  // NOLINT: arguments read as literals
    Arg(double value) : kind(kDouble), number(value) {}  // NOLINT
    Arg(const char16_t* value) : kind(kText), text(value) {}  // NOLINT
    // An array has to be spelled as a vector at the call: `{std::vector<int32_t>{3, 1}}` is one
    // argument, while `{3, 1}` is two longs.
    Arg(std::vector<int32_t> values) : kind(kLongs), longs(std::move(values)) {}  // NOLINT
    // There is no default constructor, so a long is built first and its kind overwritten; the 0
    // left in `number` is not read for this kind.
    static Arg Missing() {
        Arg arg(0);
        arg.kind = kMissing;
        return arg;
    }
};

// Drives the caret by member name and reads the answers back. `Method`, `Get` and `Put` all go
// through `Call`, which differs between them only in the invoke flag, and all share the one
// `result_`.
class CursorTest : public CaretMoveFixture {
protected:
    // Calls member `name` of the caret's ICursor; the result stays in `result_`.
    const CMacroValue& Call(const char16_t* name, uint32_t flags, std::initializer_list<Arg> arguments = {}) {
        // The reference returned points at `result_`, so it shows the latest call only; take what
        // is needed from it before calling another member.
        kelto::CDispatchPart& part = Caret().DispatchPart();
        const int32_t dispid = part.GetDispidOfName(name);
        // This can't be an ASSERT, since gtest allows those only in functions returning void. An
        // unknown name is therefore reported and the invocation below still takes place.
        EXPECT_NE(dispid, kelto::kDispidUnknown) << "no member";
        kelto::CMacroArgs args(static_cast<uint16_t>(arguments.size()));
        uint32_t i = 0;
        for (const Arg& argument : arguments) {
            CMacroValue& slot = *args.GetItemAt(i++);
            switch (argument.kind) {
                case Arg::kLong: slot.SetLong(static_cast<int32_t>(argument.number)); break;
                case Arg::kDouble: slot.SetDouble(argument.number); break;
                case Arg::kText: {
                    kelto::CMacroString text;
                    text.AssignWide(argument.text.c_str());
                    slot.SetString(text);
                    // `text` is destroyed at the end of this block, before the member is invoked,
                    // so the slot must hold the string in its own right by then.
                    slot.TakeOwnership();
                    break;
                }
                case Arg::kLongs: {
                    slot.MakeArray();
                    int32_t index = 0;
                    // Elements take indices from 0 in the order given, so {3, 1, 7, 0} puts 3 in
                    // slot 0 and 0 in slot 3.
                    for (const int32_t value : argument.longs) slot.GetArray()->Slot(index++).SetLong(value);
                    break;
                }
                // The slot stays as the argument list made it but still counts as a position, so
                // the arguments after it keep their places: in `{Missing, n, 1}` n is still the
                // second.
                case Arg::kMissing: break;
            }
        }
        // Without this, a member that writes no result would appear to answer what the call before
        // it did.
        result_.Clear();
        part.InvokeByDispid(dispid, name, flags, args, result_);
        return result_;
    }
    int32_t Method(const char16_t* name, std::initializer_list<Arg> arguments = {}) {
        return Call(name, flag::kMethod, arguments).ToLong();
    }
    // Arguments here select a variant of the property: `Get(u"Row", {2})` reads the row by
    // counting method 2.
    int32_t Get(const char16_t* name, std::initializer_list<Arg> arguments = {}) {
        return Call(name, flag::kPropertyGet, arguments).ToLong();
    }
    // The new value comes last, after any selecting argument: `{2, 1}` on Row means method 2, row
    // 1. No code is handed back, so tests check a put by reading the property or the caret's
    // place.
    void Put(const char16_t* name, std::initializer_list<Arg> arguments) {
        static_cast<void>(Call(name, flag::kPropertyPut, arguments));
    }
    // The caret at a character index of the body text.
    void StandAt(int32_t index) { ASSERT_EQ(Caret().MoveToCharIndex(index, 0, 1), 1); }

    // Kept as a member so a test can check the type of an answer and then its value without
    // invoking the property twice.
    CMacroValue result_;
};

// Anything that is not an array gives the same empty vector as an array without elements;
// otherwise the order is the one `ForEach` visits.
std::vector<int32_t> Longs(const CMacroValue& value) {
    std::vector<int32_t> out;
    if (value.GetType() != kelto::macro_type::kArray) return out;
    value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
        out.push_back(element.ToLong());
    });
    return out;
}

std::u16string Text(const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

// Several error words share a result: 3 and 101 give 500, 4 and 102 give 501, 1 and 103 give
// 0x0101000A. Unlisted words such as 99 and -1 fall to 502, and so does 0; the 0 a member answers
// on success thus does not come from mapping error 0.
TEST(CursorResultTest, ErrorWordsMapToResultCodes) {
    const struct {
        int32_t error;
        int32_t result;
    } cases[] = {
        {0, 502},          {1, 0x0101000A},   {2, 502},   {3, 500},          {4, 501},
        {99, 502},         {100, 502},        {101, 500}, {102, 501},        {103, 0x0101000A},
        {104, 0x010101F6}, {500, 0x010101F6}, {-1, 502},
    };
    for (const auto& c : cases) EXPECT_EQ(CEditCaret::ErrorToResult(c.error), c.result) << c.error;
}

// A layout unit is a hundredth of the coordinate's unit, with halves rounded up in size: 0.005 is
// 0.5 units and becomes 1, 0.004 is 0.4 and becomes 0. The last row is 2147483648 units, one more
// than an int32_t holds, so it is refused like NaN and infinity.
TEST(CursorResultTest, CoordinatesRoundToLayoutUnits) {
    const struct {
        double value;
        bool ok;
        int32_t layout;
    } cases[] = {
        {12.345, true, 1235},
        {0.004, true, 0},
        {0.005, true, 1},
        {-3.5, true, -350},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
        {std::numeric_limits<double>::infinity(), false, 0},
        {1e300, false, 0},
        {21474836.48, false, 0},
    };
    for (const auto& c : cases) {
        int32_t layout = 0;
        EXPECT_EQ(CEditCaret::CoordinateToLayout(c.value, layout), c.ok) << c.value;
        // The output is compared only on success; a refused value promises nothing about it.
        if (c.ok) { EXPECT_EQ(layout, c.layout) << c.value; }
    }
}

TEST_F(CursorTest, NewCaretReadsItsDefaultSwitches) {
    Load(u"abc");
    // 0xA0 is binary 1010 0000: two 2-bit fields, at bits 4-5 and 6-7, each holding 2. The mask's
    // remaining bit, 0x02, must be clear. Stored code 2 is what the two properties below read as
    // unit 1.
    EXPECT_EQ(Caret().GetState() & 0xF2u, 0xA0u) << "both ruled-line unit codes 2, not called by a macro";
    EXPECT_EQ(Get(u"KeisenLineUnit"), 1);
    EXPECT_EQ(Get(u"KeisenColumnUnit"), 1);
    EXPECT_EQ(Get(u"FreeMode"), 0);
    EXPECT_EQ(Get(u"StopLineEdge"), 0);
    EXPECT_TRUE(Call(u"Visible", flag::kPropertyGet).ToBool());
    EXPECT_EQ(Call(u"xvlEdgeCaret", flag::kPropertyGet).GetType(), kelto::macro_type::kBool);
    // Reads the xvlEdgeCaret answer still held from the line above.
    EXPECT_FALSE(result_.ToBool());
    EXPECT_EQ(Get(u"xvlDisableJumpBack"), 0);
    EXPECT_FALSE(Call(u"xvlCallByMacro", flag::kPropertyGet).ToBool());
}

// The unit codes sit side by side in one state word, so each put is followed by a read of the
// other unit to show that only its own bits were written.
TEST_F(CursorTest, SwitchesKeepTheirNeighbours) {
    Load(u"abc");
    Put(u"KeisenLineUnit", {2});
    EXPECT_EQ(Get(u"KeisenLineUnit"), 2);
    EXPECT_EQ(Get(u"KeisenColumnUnit"), 1) << "the column unit is kept";
    Put(u"KeisenColumnUnit", {7});
    EXPECT_EQ(Get(u"KeisenColumnUnit"), 2) << "any value but 1 is unit 2";
    Put(u"KeisenLineUnit", {1});
    EXPECT_EQ(Get(u"KeisenLineUnit"), 1);
    EXPECT_EQ(Get(u"KeisenColumnUnit"), 2);

    // 3 is binary 11 and 2 is binary 10, so the pair separates a test of bit 0 from a test for
    // nonzero.
    Put(u"xvlCallByMacro", {3});
    EXPECT_TRUE(Call(u"xvlCallByMacro", flag::kPropertyGet).ToBool());
    Put(u"xvlCallByMacro", {2});
    EXPECT_FALSE(Call(u"xvlCallByMacro", flag::kPropertyGet).ToBool()) << "only bit 0 of the value counts";
    Put(u"xvlDisableJumpBack", {1});
    EXPECT_EQ(Get(u"xvlDisableJumpBack"), 1);
    Put(u"StopLineEdge", {1});
    EXPECT_EQ(Get(u"StopLineEdge"), 1);
    Put(u"Visible", {0});
    EXPECT_FALSE(Call(u"Visible", flag::kPropertyGet).ToBool());
    Put(u"Visible", {1});
    EXPECT_TRUE(Call(u"Visible", flag::kPropertyGet).ToBool());
    // Unlike the on/off switches, this one keeps the number it was given.
    Put(u"xvlV6Mode", {3});
    EXPECT_EQ(Get(u"xvlV6Mode"), 3);
}

TEST_F(CursorTest, DisableStageListsItsStagesInOrder) {
    Load(u"abc");
    EXPECT_TRUE(Longs(Call(u"DisableStage", flag::kPropertyGet)).empty());
    // 7 and 0 name no stage and are dropped without spoiling the rest of the list; 3 and 1 come
    // back in ascending order.
    Put(u"DisableStage", {std::vector<int32_t>{3, 1, 7, 0}});
    EXPECT_EQ(Longs(Call(u"DisableStage", flag::kPropertyGet)), (std::vector<int32_t>{1, 3}));
    Put(u"DisableStage", {std::vector<int32_t>{2}});
    EXPECT_EQ(Longs(Call(u"DisableStage", flag::kPropertyGet)), (std::vector<int32_t>{2})) << "a put replaces";
    // Stage 2 is still set from the put before, so an empty list here means the put really cleared
    // it.
    Put(u"DisableStage", {5});
    EXPECT_TRUE(Longs(Call(u"DisableStage", flag::kPropertyGet)).empty()) << "not an array: all cleared";
}

TEST_F(CursorTest, RepeatedMovesReportOnlyAFirstRefusal) {
    Load(u"aaa\naaa\naaa");
    // The middle of three rows, leaving exactly one row to move to in either direction.
    ASSERT_EQ(Caret().MoveTo(1, 1, -1, -1, 0, 1), 1);
    // The first step reaches row index 2, the second is refused and ends the repeats. Since one
    // step succeeded the answer is 0, whereas the `Down` further on is refused at its first step
    // and answers 502.
    EXPECT_EQ(Method(u"Down", {3}), 0) << "one row follows: moved once, the later refusal unreported";
    EXPECT_EQ(PlaceOf(Caret()), (Place{2, 1}));
    EXPECT_EQ(Method(u"Up", {0}), 0);
    EXPECT_EQ(PlaceOf(Caret()), (Place{2, 1})) << "Repeats 0 moves nothing";
    EXPECT_EQ(Method(u"Up", {-2}), 0);
    EXPECT_EQ(PlaceOf(Caret()), (Place{2, 1}));
    EXPECT_EQ(Method(u"Down"), 502) << "refused at once with error 100";
    // A missing count means 1, which differs from a given 0.
    EXPECT_EQ(Method(u"Up", {Arg::Missing()}), 0) << "without Repeats the move runs once";
    EXPECT_EQ(PlaceOf(Caret()), (Place{1, 1}));

    EXPECT_EQ(Method(u"JumpEnd"), 0);
    EXPECT_EQ(PlaceOf(Caret()), (Place{2, 3}));
    EXPECT_EQ(Method(u"StartOfLine"), 0);
    EXPECT_EQ(PlaceOf(Caret()), (Place{2, 0}));
    EXPECT_EQ(Method(u"StartOfLine"), 502) << "already there";
}

TEST_F(CursorTest, ARefusedStateGives500) {
    Load(u"aaa\naaa");
    Control().SetStatusFlag(36);  // only the arrow moves run
    EXPECT_EQ(Method(u"JumpEnd"), 500) << "error 101";
    EXPECT_EQ(Caret().GetError(), 101);
    EXPECT_EQ(Method(u"Right", {2}), 0) << "the arrows still move";
    Control().ClearStatusFlag(36);
}

TEST_F(CursorTest, CharacterTypesAtTheCaret) {
    // a, ideographic space, space, tab, form feed, b, paragraph break.
    Load(u"a\u3000 \t\fb\nc");
    // Index 5, the plain b, is left out. The tab, form feed and paragraph break answer their own
    // character codes, 9, 12 and 10, with an empty text; both kinds of space share type 20 and do
    // return their character.
    const struct {
        int32_t index;
        int32_t type;
        std::u16string character;
    } cases[] = {
        {0, 21, u"a"}, {1, 20, u"\u3000"}, {2, 20, u" "}, {3, 9, u""}, {4, 12, u""}, {6, 10, u""},
    };
    for (const auto& c : cases) {
        // Names the index in every failure of this round, including one inside `StandAt`, whose
        // ASSERT leaves only that helper and not the test.
        SCOPED_TRACE(c.index);
        StandAt(c.index);
        EXPECT_EQ(Method(u"GetCharacterType"), c.type);
        EXPECT_EQ(Text(Call(u"GetCharacter", flag::kMethod)), c.character);
    }
}

TEST_F(CursorTest, RowsAndColumnsAreOneBased) {
    Load(u"abcd\nefgh\nijkl");
    // `MoveTo` takes the column first and then the row, both from 0, while `Place` lists the row
    // first. Column 2 on row 1 is thus `Place{1, 2}`, read through the properties as Row 2 and
    // Column 3.
    ASSERT_EQ(Caret().MoveTo(2, 1, -1, -1, 0, 1), 1);
    EXPECT_EQ(Get(u"Row"), 2);
    EXPECT_EQ(Get(u"Row", {2}), 2) << "all on page 1: the same count";
    EXPECT_EQ(Get(u"Column"), 3);
    EXPECT_EQ(Get(u"Page"), 1);
    EXPECT_EQ(Call(u"xvlNextRow", flag::kPropertyGet).GetType(), kelto::macro_type::kLong);
    EXPECT_EQ(result_.ToLong(), 3);
    EXPECT_EQ(Get(u"xvlNextRowPage"), 1);
    EXPECT_EQ(Get(u"LineKind"), 1);
    EXPECT_FALSE(Call(u"OutOfDocument", flag::kPropertyGet).ToBool());

    Put(u"Row", {3});
    EXPECT_EQ(PlaceOf(Caret()), (Place{2, 2})) << "the row changes, the column stays";
    Put(u"Column", {1});
    EXPECT_EQ(PlaceOf(Caret()), (Place{2, 0}));
    Put(u"Row", {2, 1});
    EXPECT_EQ(PlaceOf(Caret()), (Place{0, 0})) << "Method 2, row 1";
}

// The number 0 gets a different code from each member, and `Mark` treats a missing number like 0.
// A usable number that nobody has set is another case: `JumpMark` answers 0 for 7 and stays put.
TEST_F(CursorTest, MarkNumbersOfZeroAndNoMark) {
    Load(u"abc\ndef");
    EXPECT_EQ(Method(u"CancelMark", {0}), 502);
    EXPECT_EQ(Method(u"JumpMark", {0}), 0x010101F6);
    EXPECT_EQ(Method(u"Mark", {0}), 0x01010001);
    EXPECT_EQ(Method(u"Mark", {Arg::Missing()}), 0x01010001);
    StandAt(5);
    const Place before = PlaceOf(Caret());
    EXPECT_EQ(Method(u"JumpMark", {7}), 0) << "no mark 7: nothing moves";
    EXPECT_EQ(PlaceOf(Caret()), before);
}

// Mark numbers are 16-bit in the engine: a number outside 1-65535 names no mark and is answered
// as 0 is, never as the mark its low 16 bits would name.
TEST_F(CursorTest, MarkNumbersOutsideSixteenBitsNameNoMark) {
    Load(u"abc\ndef");
    StandAt(5);
    ASSERT_EQ(Method(u"Mark", {1, u"first"}), 0);
    StandAt(1);
    // Cut to 16 bits, 65537 and -65535 would both become 1, the mark set above; 65536 and the
    // lowest int32_t would become 0, and -1 would become 65535.
    for (const int32_t number : {65537, 65536, -65535, -1, std::numeric_limits<int32_t>::min()}) {
        // The comment differs from "first", so a number wrongly cut down to 1 would show when mark
        // 1 is read after the loop.
        EXPECT_EQ(Method(u"Mark", {number, u"other"}), 0x01010001) << number;
        EXPECT_EQ(Method(u"CancelMark", {number}), 502) << number;
        EXPECT_EQ(Method(u"JumpMark", {number}), 0x010101F6) << number;
        EXPECT_EQ(Text(Call(u"GetMarkComment", flag::kMethod, {number})), u"") << number;
    }
    // Mark 1 stands at index 5, so a jump by a cut-down number would have left index 1.
    EXPECT_EQ(Caret().GetCharIndex(), 1) << "no jump";
    EXPECT_EQ(Method(u"GetMarkCount"), 1);
    EXPECT_EQ(Text(Call(u"GetMarkComment", flag::kMethod, {1})), u"first") << "mark 1 as it was";
    EXPECT_EQ(Method(u"Mark", {65535, u"last"}), 0) << "the largest mark number";
    EXPECT_EQ(Text(Call(u"GetMarkComment", flag::kMethod, {65535})), u"last");
}

TEST_F(CursorTest, MarksAreSetFoundAndJumpedTo) {
    Load(u"abc\ndef");
    // The paragraph break counts as one index, so 5 is the e of "def".
    StandAt(5);
    ASSERT_EQ(Method(u"Mark", {2, u"second"}), 0);
    // Answers the number of the mark where the caret stands, and 0 where there is none, as at
    // index 0 below.
    EXPECT_EQ(Method(u"GetMark"), 2);
    EXPECT_EQ(Method(u"GetMarkCount"), 1);
    EXPECT_EQ(Text(Call(u"GetMarkComment", flag::kMethod, {2})), u"second");
    EXPECT_EQ(Text(Call(u"GetMarkComment", flag::kMethod, {9})), u"");
    StandAt(0);
    EXPECT_EQ(Method(u"GetMark"), 0);
    EXPECT_EQ(Method(u"JumpMark", {2}), 0);
    EXPECT_EQ(Caret().GetCharIndex(), 5);
    StandAt(0);
    // A text argument finds the mark by its comment instead of its number; `CancelMark` accepts
    // the same form.
    EXPECT_EQ(Method(u"JumpMark", {u"second"}), 0);
    EXPECT_EQ(Caret().GetCharIndex(), 5);
    EXPECT_EQ(Method(u"CancelMark", {u"second"}), 0);
    EXPECT_EQ(Method(u"GetMarkCount"), 0);
    EXPECT_EQ(Method(u"CancelMark", {2}), 0x0101000A) << "none left: error 103";
}

TEST_F(CursorTest, APositionReadOnThePageLeadsBackToTheSamePlace) {
    Load(u"abcdef\nghijkl\nmnopqr");
    ASSERT_EQ(Caret().MoveTo(3, 1, -1, -1, 0, 1), 1);
    const Place place = PlaceOf(Caret());
    const CMacroValue& position = Call(u"GetPosition", flag::kMethod, {2});
    ASSERT_EQ(position.GetType(), kelto::macro_type::kArray);
    const kelto::MacroArray& values = *position.GetArray();
    ASSERT_EQ(values.Count(), 3u);
    // `position` and `values` both look into `result_`, so the three numbers are copied out before
    // `JumpPosition` overwrites it.
    const double x = values.Find(std::u16string(u"X方向位置"))->ToDouble();
    const double y = values.Find(std::u16string(u"Y方向位置"))->ToDouble();
    const int32_t page = values.Find(std::u16string(u"ページ番号"))->ToLong();
    EXPECT_EQ(page, 1);

    // Moves away first, so that the jump has to do the work of returning.
    ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    EXPECT_EQ(Method(u"JumpPosition", {x, y, page}), 0);
    EXPECT_EQ(PlaceOf(Caret()), place);
}

TEST_F(CursorTest, PositionsThatNoTextHoldsAreRefused) {
    Load(u"abc");
    const Place place = PlaceOf(Caret());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Method(u"JumpPosition", {nan, 1.0, 1}), 501) << "error 102";
    // 1e12 is finite, but in hundredths it is far beyond an int32_t, so it ends in the same code
    // as NaN. The next call has usable coordinates and fails on the page alone.
    EXPECT_EQ(Method(u"JumpPosition", {1e12, 1.0, 1}), 501);
    EXPECT_EQ(Method(u"JumpPosition", {1.0, 1.0, 999}), 0x010101F6) << "no page 999: error 104";
    EXPECT_EQ(PlaceOf(Caret()), place);
}

TEST_F(CursorTest, PagesAndJumpsKeepWhatTheyAreNotGiven) {
    std::u16string text;
    for (int i = 0; i < 200; ++i) text += u"abcdef\n";
    Load(text);
    ASSERT_EQ(Caret().MoveTo(3, 5, -1, -1, 0, 1), 1);
    // A put of the page goes to that page's first row and keeps the column: column index 3 still
    // reads as Column 4.
    Put(u"Page", {2});
    ASSERT_EQ(Get(u"Page"), 2) << "the text spans more than one page";
    EXPECT_EQ(Get(u"Row"), 1) << "the first row of the page";
    EXPECT_GT(Get(u"Row", {2}), 1) << "counted from the text's start";
    EXPECT_EQ(Get(u"Column"), 4) << "the column is kept";

    const Place place = PlaceOf(Caret());
    EXPECT_EQ(Method(u"Jump", {Arg::Missing(), Arg::Missing(), Arg::Missing()}), 0);
    EXPECT_EQ(PlaceOf(Caret()), place) << "nothing given: nothing changes";
    // The order is page, row, column, each from 1: page 1, row 2, column 1 is `Place{1, 0}`.
    EXPECT_EQ(Method(u"xvlJump", {1, 2, 1}), 0);
    EXPECT_EQ(Get(u"Page"), 1);
    EXPECT_EQ(PlaceOf(Caret()), (Place{1, 0}));
    EXPECT_EQ(Get(u"xvlNextRowPage"), 1);
}

// A page, row, column or paragraph number below 0 names nothing, the lowest one too (it cannot
// be brought down by one): the member answers its code, or a put nothing, and the caret stays.
TEST_F(CursorTest, NumbersBelowZeroAreRefusedAndMoveNothing) {
    std::u16string text;
    for (int i = 0; i < 200; ++i) text += u"abcdef\n";
    Load(text);
    // Starting on a later page, at a column other than 0, makes a wrongful move to a page, row or
    // column start visible.
    ASSERT_EQ(Caret().MoveTo(3, 70, -1, -1, 0, 1), 1);
    ASSERT_GT(Get(u"Page"), 1) << "a row of a later page";
    const Place place = PlaceOf(Caret());
    constexpr int32_t kNoPage = 0x010101F6;  // error 104
    constexpr int32_t kNoPlace = 502;        // error 100
    for (const int32_t n : {std::numeric_limits<int32_t>::min(), -1}) {
        // A put gives no code, so the unmoved caret is the only sign that the value was refused.
        for (const char16_t* put : {u"Page", u"Row", u"Column", u"StandardColumn"}) {
            Put(put, {n});
            EXPECT_EQ(PlaceOf(Caret()), place) << "put " << n;
        }
        Put(u"Row", {2, n});
        EXPECT_EQ(Method(u"Jump", {n, 1, 1}), kNoPage) << n;
        EXPECT_EQ(Method(u"Jump", {1, n, 1}), kNoPlace) << n;
        EXPECT_EQ(Method(u"Jump", {1, 1, n}), kNoPlace) << n;
        // With all three numbers bad the page's code is answered, so a bad page takes precedence
        // over a bad row or column. In the next call the page is missing and the row's code comes
        // through.
        EXPECT_EQ(Method(u"xvlJump", {n, n, n}), kNoPage) << n;
        EXPECT_EQ(Method(u"xvlV6Jump", {Arg::Missing(), n, 1}), kNoPlace) << n;
        EXPECT_EQ(Method(u"JumpText", {1, n}), kNoPlace) << n;
        EXPECT_EQ(Method(u"JumpPosition", {1.0, 1.0, n}), kNoPage) << n;
        EXPECT_EQ(Method(u"JumpParagraph", {n}), kNoPlace) << n;
        EXPECT_EQ(Text(Call(u"GetMarkComment", flag::kMethod, {n})), u"") << n;
        EXPECT_EQ(Text(Call(u"GetMarkText", flag::kMethod, {n})), u"") << n;
        EXPECT_EQ(PlaceOf(Caret()), place) << n;
    }
    // 0 marks the border: it counts as not given and succeeds, while -1 is refused.
    EXPECT_EQ(Method(u"Jump", {0, 0, 0}), 0) << "0 still keeps what is not given";
    EXPECT_EQ(PlaceOf(Caret()), place);
}

// The largest numbers reach the last page, row and column there are: the text's end.
TEST_F(CursorTest, TheLargestNumbersReachTheLastPage) {
    std::u16string text;
    for (int i = 0; i < 200; ++i) text += u"abcdef\n";
    // The last row holds text, so the end lies at column 3 and the largest column number has to be
    // brought back to a real column, not merely to 0.
    Load(text + u"ghi");
    ASSERT_EQ(Method(u"JumpEnd"), 0);
    const int32_t lastPage = Get(u"Page");
    ASSERT_GT(lastPage, 2);
    const Place end = PlaceOf(Caret());
    ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);

    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Put(u"Page", {kMax});
    EXPECT_EQ(Get(u"Page"), lastPage);
    EXPECT_EQ(Method(u"Jump", {lastPage + 1, 1, 1}), 0);
    EXPECT_EQ(Get(u"Page"), lastPage) << "one page past the last";
    // Back to the start, since the caret is already on the last page and the next jump should have
    // to cross the whole text.
    ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    EXPECT_EQ(Method(u"Jump", {kMax, kMax, kMax}), 0);
    EXPECT_EQ(PlaceOf(Caret()), end);
}

TEST_F(CursorTest, RangeModeSelectsAsTheCaretMoves) {
    Load(u"abcdef");
    // The range starts with both ends at the caret, so one exists before anything is selected; it
    // takes the move by `Right` to part the ends.
    Put(u"OnSelectRange", {1});
    EXPECT_EQ(Get(u"OnSelectRange"), 1);
    EXPECT_NE(Caret().GetCurrentRange(), nullptr) << "a range begins at the caret";
    EXPECT_FALSE(Call(u"AsSelectRange", flag::kPropertyGet).ToBool()) << "both ends together";
    EXPECT_EQ(Method(u"Right", {2}), 0);
    EXPECT_TRUE(Call(u"AsSelectRange", flag::kPropertyGet).ToBool());
    // One call drops the range and also turns range mode off; repeating it with nothing selected
    // still answers 0.
    EXPECT_EQ(Method(u"CancelSelectRange"), 0);
    EXPECT_EQ(Caret().GetCurrentRange(), nullptr);
    EXPECT_EQ(Get(u"OnSelectRange"), 0) << "function mode 1 leaves range mode";
    EXPECT_EQ(Method(u"CancelSelectRange"), 0) << "nothing to drop";
}

TEST_F(CursorTest, TypeTwoHoldsUntilTypeOne) {
    Load(u"abc");
    EXPECT_EQ(Get(u"Type"), 1);
    Put(u"Type", {2});
    EXPECT_EQ(Get(u"Type"), 2);
    Put(u"Type", {9});
    EXPECT_EQ(Get(u"Type"), 2) << "other values change nothing";
    Put(u"Type", {1});
    EXPECT_EQ(Get(u"Type"), 1);
}

TEST_F(CursorTest, TypeTwoMakesTheModeSevenCursorAndTypeOneEndsIt) {
    Load(u"abc");
    FakeControllerSite controller;
    // The edit keeps a pointer to this local object, so the site is taken away again at the end of
    // the test, before `controller` is destroyed.
    edit_->SetControllerSite(&controller);
    ASSERT_EQ(Caret().SetFunctionMode(caret_mode::kMode7), 1);
    ASSERT_EQ(Caret().GetModeObject(), nullptr) << "the mode-7 object is off";
    // Mode 7 was entered while its object was disabled, so none was made then. With it enabled,
    // the put of Type 2 makes one, and the log's single entry shows it happened once.
    Caret().SetMode7Enable(1);
    Put(u"Type", {2});
    EXPECT_NE(Caret().GetModeObject(), nullptr);
    EXPECT_EQ(controller.objectLog.size(), 1u) << "made and started";
    Put(u"Type", {1});
    EXPECT_EQ(Caret().GetModeObject(), nullptr);
    ASSERT_EQ(controller.objectLog.size(), 2u);
    EXPECT_EQ(controller.objectLog.back().first, 2) << "finished";

    // From here the controller refuses to start mode 7. Type still reads 2 afterwards, so the type
    // does not depend on the object having been made.
    controller.refusingModes.insert(caret_mode::kMode7);
    Put(u"Type", {2});
    EXPECT_EQ(Caret().GetModeObject(), nullptr) << "an object that cannot start is not kept";
    EXPECT_EQ(Get(u"Type"), 2);
    edit_->SetControllerSite(nullptr);
}

TEST_F(CursorTest, HugeCountsEnd) {
    Load(u"abc\ndef");
    // The repeats must stop at the first refused step instead of counting to 2147483647. Index 7
    // is the text's end: six letters and one break.
    EXPECT_EQ(Method(u"NextCharacter", {std::numeric_limits<int32_t>::max()}), 0);
    EXPECT_EQ(Caret().GetCharIndex(), 7);
    EXPECT_EQ(Method(u"JumpParagraph", {std::numeric_limits<int32_t>::max()}), 0);
    EXPECT_EQ(PlaceOf(Caret()), (Place{1, 0})) << "stops at the last paragraph";
}

TEST_F(CursorTest, InformationArraysHoldEveryKey) {
    Load(u"abc\ndef");
    // `characters` and `flags` look into `result_`, so every check on them has to come before the
    // paragraph call further down replaces it.
    const CMacroValue& characters = Call(u"GetCharacterInformation", flag::kMethod);
    ASSERT_EQ(characters.GetType(), kelto::macro_type::kArray);
    const kelto::MacroArray& flags = *characters.GetArray();
    EXPECT_EQ(flags.Count(), 32u);
    ASSERT_NE(flags.Find(std::u16string(u"行間罫線")), nullptr);
    // The key is present but its value is empty, which sets it apart from the keys below, whose
    // values are booleans that read false.
    EXPECT_EQ(flags.Find(std::u16string(u"行間罫線"))->GetType(), kelto::macro_type::kEmpty);
    for (const char16_t* name : {u"ブロック化", u"組込", u"組込リンク", u"枠あけ", u"SGMLタグ", u"ルビ"}) {
        const CMacroValue* flag = flags.Find(std::u16string(name));
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->GetType(), kelto::macro_type::kBool);
        EXPECT_FALSE(flag->ToBool()) << "plain text carries no items";
    }

    const CMacroValue& paragraph = Call(u"GetParagraphInformation", flag::kMethod);
    ASSERT_EQ(paragraph.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(paragraph.GetArray()->Count(), 12u);
    EXPECT_EQ(paragraph.GetArray()->Find(std::u16string(u"行間罫線"))->GetType(), kelto::macro_type::kEmpty);
    EXPECT_FALSE(paragraph.GetArray()->Find(std::u16string(u"インデント"))->ToBool());
}

TEST_F(CursorTest, JumpsWithoutATargetAnswerTheirCodes) {
    Load(u"abc");
    EXPECT_EQ(Method(u"JumpUpperPane"), 502) << "no other tile";
    // Unlike the missing pane, a field that does not exist is not reported through the code, so a
    // caller can't tell from 0 that a jump took place.
    EXPECT_EQ(Method(u"JumpField", {1}), 0) << "no field: still 0";
    EXPECT_EQ(Method(u"GetText"), 1) << "body text";
}

}  // namespace
}  // namespace vlk::testing
