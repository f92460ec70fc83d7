// The argument tests: numbers, strings and objects with and without a default value, and the
// copy of an array argument.
#include <gtest/gtest.h>

#include "common/dispatch/automation_object.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/macro_value_tests.h"
#include "tests/library/frame/value_fixtures.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

TEST(MacroValueTestsTest, NumbersStringsAndObjects) {
    CMacroValue number, text, withDefault, withoutDefault;
    number.SetLong(5);
    // Digits in a string: the type decides, not whether the text could be read as a number.
    SetTextValue(text, u"5");
    const auto defaulted = kelto::AdoptDispatch(new test::CNumberWithDefault);
    const auto plain = kelto::AdoptDispatch(new test::CWithoutDefault);
    // The value takes its own reference, so that it and the local pointer can each release theirs.
    withDefault.SetObject(defaulted.Get(), kelto::macro_ref::kAddRef);
    withoutDefault.SetObject(plain.Get(), kelto::macro_ref::kAddRef);

    EXPECT_TRUE(IsNumericValue(number));
    EXPECT_FALSE(IsNumericValue(text));
    EXPECT_TRUE(IsStringValue(text));
    EXPECT_FALSE(IsStringValue(number));

    EXPECT_TRUE(HasDefaultMember(withDefault));
    EXPECT_FALSE(HasDefaultMember(withoutDefault));
    EXPECT_FALSE(IsNumericValue(withoutDefault));
    EXPECT_FALSE(IsStringValue(withoutDefault));
    // The object's own type is not a number, whatever its default value is.
    EXPECT_FALSE(IsNumericValue(withDefault));
    // The tests must not replace the object by its default value while they look at it; the same
    // object is still in the variable.
    EXPECT_EQ(withDefault.GetObject(), static_cast<plat::IUnknown*>(defaulted.Get()));
}

TEST(MacroValueTestsTest, CopyToArrayTakesArraysAndReferencesOnly) {
    CMacroValue target;
    target.SetLong(99);

    CMacroValue number;
    number.SetLong(1);
    // A plain value is refused and the target keeps its 99.
    EXPECT_FALSE(CopyToArray(number, target));
    EXPECT_EQ(target.ToLong(), 99);

    CMacroValue text;
    SetTextValue(text, u"abc");
    CMacroValue toText;
    toText.SetValueRef(&text);
    // True does not mean that something was copied: a reference is accepted whatever it points to,
    // but with text behind it the target still holds 99.
    EXPECT_TRUE(CopyToArray(toText, target));
    EXPECT_EQ(target.ToLong(), 99);

    CMacroValue array;
    array.MakeArray();
    // Slot makes the element if it is missing, whereas Find, used below, just looks it up.
    array.GetArray()->Slot(MacroArray::Key{1}).SetLong(10);
    array.GetArray()->Slot(MacroArray::Key{2}).SetLong(20);
    CMacroValue toArray;
    toArray.SetValueRef(&array);
    EXPECT_TRUE(CopyToArray(toArray, target));
    // These two are asserts because the lines below read through the target's array, and the
    // checks on the copy mean nothing if both values share one.
    ASSERT_EQ(target.GetType(), kelto::macro_type::kArray);
    ASSERT_NE(target.GetArray(), array.GetArray());
    EXPECT_EQ(target.GetArray()->Find(MacroArray::Key{2})->ToLong(), 20);

    array.GetArray()->Slot(MacroArray::Key{1}).SetLong(11);  // the copy does not follow
    // The source now has 11 at key 1 while the target still has 10, so the elements were copied
    // and not just the array's handle.
    EXPECT_EQ(target.GetArray()->Find(MacroArray::Key{1})->ToLong(), 10);
}

}  // namespace
}  // namespace klib
