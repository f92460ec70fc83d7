// Enumerating copies of values passed in from outside: each type as its macro value, a
// by-reference value as the value it names, unknown types as empty, and the copies independent
// of the caller's variables.
#include <gtest/gtest.h>

#include <vector>

#include "common/dispatch/value_list_enumerator.h"
#include "common/macro_string.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"

namespace kelto::test {
namespace {

// Fills only the type and the two plain value fields. Strings and by-reference values need their
// pointer or text member set afterwards, as the test does for entries 4 to 6.
plat::Variant Of(uint16_t vt, int32_t number = 0, double real = 0) {
    plat::Variant value;
    value.vt = vt;
    value.intValue = number;
    value.realValue = real;
    return value;
}

TEST(ValueListEnumeratorTest, EachValueAsItsMacroTypeByReferenceResolved) {
    int16_t shortVariable = 7;
    double realVariable = 2.5;
    std::vector<plat::Variant> values{Of(plat::VT_I2, -3), Of(plat::VT_I4, 70000), Of(plat::VT_BOOL, -1),
                                      Of(plat::VT_R8, 0, 1.25), Of(plat::VT_BSTR), Of(plat::VT_I2 | plat::VT_BYREF),
                                      Of(plat::VT_R8 | plat::VT_BYREF), Of(plat::VT_ARRAY | plat::VT_I4)};
    values[4].text = u"名前";
    values[5].shortRef = &shortVariable;
    values[6].realRef = &realVariable;
    CMacroValue holder;
    // The enumerator is stored in the holder as a plain unknown object, so the test has to ask it
    // for the enumeration interface before it can walk the values.
    ASSERT_TRUE(CValueListEnumerator::StoreNew(values, holder));
    shortVariable = 8;  // the copies were taken when the event came
    realVariable = 9.0;
    ASSERT_EQ(holder.GetType(), macro_type::kUnknown);
    plat::ComPtr<IMacroEnumVariant> enumerator;
    ASSERT_EQ(holder.GetObject()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumerator.Out())), plat::S_OK);

    CMacroValue out[10];
    uint32_t fetched = 0;
    // Ten values are asked for and eight exist, so the call reports S_FALSE while still delivering
    // the eight and their count.
    EXPECT_EQ(enumerator->Next(10, out, &fetched), plat::S_FALSE);
    ASSERT_EQ(fetched, values.size());
    // One row for each input, in the same order. The by-reference rows expect 7 and 2.5, the
    // contents at the time of storing, not the later 8 and 9.0. The array type has no macro value
    // here and comes out empty.
    const struct {
        uint32_t type;
        double number;
    } expected[] = {{macro_type::kShort, -3}, {macro_type::kLong, 70000}, {macro_type::kBool, 1},
                    {macro_type::kDouble, 1.25}, {macro_type::kString, 0}, {macro_type::kShort, 7},
                    {macro_type::kDouble, 2.5}, {macro_type::kEmpty, 0}};
    for (size_t n = 0; n < values.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(out[n].GetType(), expected[n].type);
        // The variant's true is -1 and the table says 1, so a boolean is checked only for being
        // nonzero.
        if (expected[n].type == macro_type::kBool) {
            EXPECT_NE(out[n].ToLong(), 0);
        } else if (expected[n].type != macro_type::kString && expected[n].type != macro_type::kEmpty) {
            EXPECT_EQ(out[n].ToDouble(), expected[n].number);
        }
    }
    CMacroString text;
    out[4].ToString(text);
    EXPECT_EQ(text.View(), u"名前");

    // Reset, skip and clone walk the same copies.
    ASSERT_EQ(enumerator->Reset(), plat::S_OK);
    // Skipping 5 of the 8 values leaves the position at entry 5, the by-reference short.
    EXPECT_EQ(enumerator->Skip(5), plat::S_OK);
    plat::ComPtr<IMacroEnumVariant> clone;
    // The clone starts at the position of its source, so its first value is the 7 of entry 5 and
    // not the -3 of entry 0.
    ASSERT_EQ(enumerator->Clone(clone.Out()), plat::S_OK);
    CMacroValue next;
    EXPECT_EQ(clone->Next(1, &next, &fetched), plat::S_OK);
    EXPECT_EQ(next.ToLong(), 7);
    // The original still has at most three values left, so a skip of 10 runs off the end and
    // reports S_FALSE.
    EXPECT_EQ(enumerator->Skip(10), plat::S_FALSE);
    ResetMacroError();
}

}  // namespace
}  // namespace kelto::test
