/*
 * Checks the numeric, boolean, text and word pair conversions of a CMacroValue. Tests fill a value
 * through a setter or SetText, convert it, and compare either the result or the error code.
 * ErrorOf turns a thrown CMacroException into a plain code, so that good and failing rows can
 * share one table. It also resets the recorded macro error, which would otherwise carry over into
 * the next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"

namespace kelto {
namespace {

// The holder dies when this function returns. That works because SetString copies the text of an
// owning holder, so the value keeps its own buffer. Clear runs first to let go of whatever an
// earlier call left in the value.
void SetText(CMacroValue& value, const char16_t* text) {
    CMacroString holder = CMacroString::ConstructFromWide(text);
    value.Clear();
    value.SetString(holder);
}

// Runs the conversion and gives kNone if it returns normally. A CMacroException must carry the
// same code as the recorded current error, which is then reset so the next call starts without it.
// Exceptions of other types pass through to the test framework.
MacroErrorCode ErrorOf(const std::function<void()>& convert) {
    try {
        convert();
    } catch (const CMacroException& e) {
        EXPECT_EQ(CurrentMacroError().code, e.GetError().code);
        ResetMacroError();
        return e.GetError().code;
    }
    return MacroErrorCode::kNone;
}

TEST(MacroValueConvertTest, ShortAndByteRanges) {
    struct Case {
        int32_t input;
        bool fitsShort;
        bool fitsByte;
    };
    // The rows sit on both sides of each limit. 128 fits a short but is one above the signed byte
    // maximum 127, and -32769 is one below the short minimum, so both conversions overflow.
    const Case cases[] = {
        {32767, true, false}, {32768, false, false}, {-32768, true, false}, {-32769, false, false},
        {127, true, true},    {128, true, false},    {-128, true, true},    {-129, true, false},
    };
    for (const Case& c : cases) {
        CMacroValue value;
        value.SetLong(c.input);
        // The inner comparison runs only if ToShort returns. For an overflowing row the throw
        // skips it and just the code is checked.
        EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(value.ToShort(), c.input); }),
                  c.fitsShort ? MacroErrorCode::kNone : MacroErrorCode::kOverflow)
            << c.input;
        EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(value.ToByte(), c.input); }),
                  c.fitsByte ? MacroErrorCode::kNone : MacroErrorCode::kOverflow)
            << c.input;
    }
}

TEST(MacroValueConvertTest, ToLongFromEveryScalarKind) {
    struct Case {
        const char* name;
        std::function<void(CMacroValue&)> set;
        std::optional<int32_t> expected;  // nullopt: type mismatch
    };
    // The word pair row captures this by reference, so it has to stay alive until the loop below
    // has run.
    const MacroWordPair words{1, 2};
    // Fractions are rounded, not cut off: 2.5 gives 2, -1.75 gives -2 and the text 3.7 gives 4.
    // Text may have blanks around the number, but trailing letters, an empty string or digits
    // outside ASCII are a type mismatch and not a zero.
    const Case cases[] = {
        {"empty", [](CMacroValue&) {}, 0},
        {"bool", [](CMacroValue& v) { v.SetBool(5); }, 1},
        {"byte", [](CMacroValue& v) { v.SetByte(-3); }, -3},
        {"short", [](CMacroValue& v) { v.SetShort(-300); }, -300},
        {"double rounds half to even", [](CMacroValue& v) { v.SetDouble(2.5); }, 2},
        {"single", [](CMacroValue& v) { v.SetSingle(-1.75f); }, -2},
        {"text", [](CMacroValue& v) { SetText(v, u"  -12 "); }, -12},
        {"text with fraction", [](CMacroValue& v) { SetText(v, u"3.7"); }, 4},
        {"text with exponent", [](CMacroValue& v) { SetText(v, u"+1e3"); }, 1000},
        {"word pair", [&](CMacroValue& v) { v.SetCode12(&words); }, std::nullopt},
        {"not a number", [](CMacroValue& v) { SetText(v, u"12abc"); }, std::nullopt},
        {"empty text", [](CMacroValue& v) { SetText(v, u""); }, std::nullopt},
        {"full-width digits", [](CMacroValue& v) { SetText(v, u"\uFF11"); }, std::nullopt},
        {"infinity", [](CMacroValue& v) { SetText(v, u"inf"); }, std::nullopt},
        {"array", [](CMacroValue& v) { v.MakeArray(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        CMacroValue value;
        c.set(value);
        // Stays 0 when ToLong throws, which is what value_or(0) expects for the mismatch rows
        // below.
        int32_t converted = 0;
        const MacroErrorCode error = ErrorOf([&] { converted = value.ToLong(); });
        EXPECT_EQ(error, c.expected ? MacroErrorCode::kNone : MacroErrorCode::kTypeMismatch) << c.name;
        EXPECT_EQ(converted, c.expected.value_or(0)) << c.name;
    }
}

TEST(MacroValueConvertTest, ToLongOverflow) {
    // The first two inputs lie one outside the int32_t range on either side. NaN has no integer
    // value and is reported as overflow too, not as a type mismatch.
    for (double input : {2147483648.0, -2147483649.0, std::nan(""), 1e300}) {
        CMacroValue value;
        value.SetDouble(input);
        EXPECT_EQ(ErrorOf([&] { value.ToLong(); }), MacroErrorCode::kOverflow) << input;
    }
    CMacroValue huge;
    // This text is a well-formed number too large for a double, so it overflows, while the word
    // inf in the table above is a type mismatch.
    SetText(huge, u"1e999");
    EXPECT_EQ(ErrorOf([&] { huge.ToLong(); }), MacroErrorCode::kOverflow);
    CMacroValue edge;
    // The lowest int32_t is still in range, so the limit check must include it.
    edge.SetDouble(-2147483648.0);
    EXPECT_EQ(edge.ToLong(), INT32_MIN);
}

TEST(MacroValueConvertTest, ToBoolAndToDouble) {
    CMacroValue value;
    // The words for true and false are matched without regard to case, and a leading blank is
    // skipped.
    SetText(value, u" TRUE");
    EXPECT_TRUE(value.ToBool());
    SetText(value, u"false");
    EXPECT_FALSE(value.ToBool());
    // Numeric text is true when it is not zero, so a fraction below 1 counts as true as well.
    SetText(value, u"0.5");
    EXPECT_TRUE(value.ToBool());
    EXPECT_DOUBLE_EQ(value.ToDouble(), 0.5);
    value.Clear();
    EXPECT_FALSE(value.ToBool());
    value.SetSingle(0.1f);
    EXPECT_FLOAT_EQ(value.ToSingle(), 0.1f);
}

TEST(MacroValueConvertTest, ToStringOfEachKind) {
    struct Case {
        std::function<void(CMacroValue&)> set;
        std::u16string expected;
    };
    // A third is written with 15 significant digits. The date packs the day in bits 0 to 7, the
    // month in bits 8 to 15 and the year from bit 16, so 5, 12 and 2023 print as 2023/12/05 with
    // the day padded to two digits.
    const Case cases[] = {
        {[](CMacroValue&) {}, u""},
        {[](CMacroValue& v) { v.SetBool(1); }, u"True"},
        {[](CMacroValue& v) { v.SetLong(-42); }, u"-42"},
        {[](CMacroValue& v) { v.SetDouble(0.1); }, u"0.1"},
        {[](CMacroValue& v) { v.SetDouble(1.0 / 3); }, u"0.333333333333333"},
        {[](CMacroValue& v) { v.SetSingle(2.5f); }, u"2.5"},
        {[](CMacroValue& v) { v.SetDate(5u | (12u << 8) | (2023u << 16)); }, u"2023/12/05"},
        {[](CMacroValue& v) { SetText(v, u"abc"); }, u"abc"},
    };
    for (const Case& c : cases) {
        CMacroValue value;
        c.set(value);
        // Old text in the holder shows that ToString replaces it, even when the value is empty and
        // the result is an empty string.
        CMacroString holder = CMacroString::ConstructFromWide(u"previous");
        value.ToString(holder);
        EXPECT_EQ(holder.View(), c.expected);
    }
}

TEST(MacroValueConvertTest, ToStringOfAStringGivesAnOwnedCopy) {
    CMacroValue value;
    SetText(value, u"abc");
    CMacroString holder;
    value.ToString(holder);
    EXPECT_TRUE(holder.IsOwner());
    EXPECT_NE(holder.GetBuffer(), value.GetStringBuffer());

    // A value that borrows the holder's own buffer converts into that holder safely.
    CMacroValue borrowing;
    // The tag and pointer are written by hand because SetString would copy the text of this owning
    // holder. Source and destination are now one buffer, so ToString must not release the holder's
    // old text before it has read it.
    borrowing.SetTagWord(macro_tag::kStringBorrowed);
    borrowing.WritePayload(macro_payload::kData, holder.GetBuffer());
    borrowing.ToString(holder);
    EXPECT_EQ(holder.View(), u"abc");
}

TEST(MacroValueConvertTest, WordPairConversions) {
    const MacroWordPair words{3, 4};
    CMacroValue value;
    value.SetCode13(&words);
    EXPECT_EQ(value.ToCode13().second, 4u);
    // Both kinds hold a MacroWordPair, yet one does not convert to the other. Only the empty
    // value, tested next, yields a pair of zeros.
    EXPECT_EQ(ErrorOf([&] { value.ToCode12(); }), MacroErrorCode::kTypeMismatch);
    value.Clear();
    EXPECT_EQ(value.ToCode12().first, 0u);
}

TEST(MacroValueConvertTest, ErrorsNameTheArgumentBeingRead) {
    // The scope is given 2 and the error reports argument 3, one more than the number passed in.
    CMacroArgScope scope(2);
    CMacroValue value;
    SetText(value, u"x");
    try {
        value.ToLong();
        FAIL();
    } catch (const CMacroException& e) {
        EXPECT_EQ(e.GetError().argument, 3u);
    }
    // The exception is caught here and not in ErrorOf, so the recorded error has to be reset by
    // hand.
    ResetMacroError();
}

}  // namespace
}  // namespace kelto
