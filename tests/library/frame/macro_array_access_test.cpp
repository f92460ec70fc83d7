// Macro-array elements by index specs, by index and by key.
#include <gtest/gtest.h>

#include <string>

#include "common/macro_string.h"
#include "library/frame/macro_array_access.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

std::u16string Text(const CMacroValue& value) {
    kelto::CMacroString text;
    value.ToString(text);
    return std::u16string(text.View());
}

// Gives each test its own empty array in array_, so elements stored by one test are not seen by
// another.
class MacroArrayAccessTest : public ::testing::Test {
protected:
    MacroArrayAccessTest() { array_.MakeArray(); }

    CMacroValue array_;
};

TEST_F(MacroArrayAccessTest, PutThenGetByIndexSpecs) {
    // The value comes first and the indexes follow, from the outermost inwards. The next line
    // stores 42 under "name" and then 2, creating the nested array on the way.
    PutArrayItem(array_, CMacroArgSpec().SetWide(u"one"), CMacroArgSpec().SetLong(1));
    PutArrayItem(array_, CMacroArgSpec().SetLong(42), CMacroArgSpec().SetWide(u"name"), CMacroArgSpec().SetLong(2));
    CMacroValue result;
    EXPECT_TRUE(GetArrayItem(array_, result, CMacroArgSpec().SetLong(1)));
    EXPECT_EQ(Text(result), u"one");
    // Reading takes the same path without the value. Both kinds of key, text and number, can be
    // mixed in one path.
    EXPECT_TRUE(GetArrayItem(array_, result, CMacroArgSpec().SetWide(u"name"), CMacroArgSpec().SetLong(2)));
    EXPECT_EQ(result.ToLong(), 42);
}

TEST_F(MacroArrayAccessTest, MissingElementGivesFalseAndAnEmptyResult) {
    CMacroValue result;
    result.SetLong(9);
    // A missing element is an ordinary answer: false, the old 9 cleared away, and no macro error
    // set.
    EXPECT_FALSE(GetArrayItem(array_, result, CMacroArgSpec().SetLong(7)));
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

TEST_F(MacroArrayAccessTest, NonArraysAreNotArrays) {
    CMacroValue text;
    const kelto::CMacroString holder = kelto::CMacroString::ConstructFromWide(u"abc");
    text.SetString(holder);
    CMacroValue result;
    result.SetLong(9);
    // On a value that is no array the result keeps its 9, unlike the missing element of a real
    // array, which empties it.
    EXPECT_FALSE(GetArrayItem(text, result, CMacroArgSpec().SetLong(0)));
    EXPECT_EQ(result.ToLong(), 9);
    // Reading from a non-array just fails, but storing into one throws.
    EXPECT_THROW(PutArrayItem(text, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0)), kelto::CMacroException);
    // This fixture has no destructor that resets the error, so the test clears it before the next
    // one runs.
    kelto::ResetMacroError();
}

TEST_F(MacroArrayAccessTest, ElementExistsOnlyThroughNestedArrays) {
    PutArrayItem(array_, CMacroArgSpec().SetLong(5), CMacroArgSpec().SetLong(1));
    EXPECT_TRUE(HasArrayElementAt(array_, CMacroArgSpec().SetLong(1)));
    // Element 1 holds the long 5, not an array, so a path that goes on through it ends in false.
    EXPECT_FALSE(HasArrayElementAt(array_, CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(0)));
    EXPECT_FALSE(HasArrayElementAt(array_, CMacroArgSpec().SetLong(2)));
    // With no index the path ends at the array itself, which exists.
    EXPECT_TRUE(HasArrayElementAt(array_));
    PutArrayItem(array_, CMacroArgSpec().SetLong(6), CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(4));
    // Both steps exist here: 3 leads to the nested array made by the put above, and 4 to the value
    // 6 inside it.
    EXPECT_TRUE(HasArrayElementAt(array_, CMacroArgSpec().SetLong(3), CMacroArgSpec().SetLong(4)));
}

TEST_F(MacroArrayAccessTest, SingleElementsByIndexAndKeyAreCopies) {
    kelto::MacroArray& array = *array_.GetArray();
    const kelto::CMacroString owned = kelto::CMacroString::ConstructFromWide(u"caption");
    CMacroValue value;
    value.SetString(owned);
    CMacroValue view;
    view.CopyShallow(value);  // a transient view of the owned string
    SetArrayItemByIndex(array, 0, view);
    // The view must come out owning its string although it was just the source of the store, so a
    // caller cannot assume that its value argument stays unchanged.
    EXPECT_TRUE(view.IsOwned());
    const kelto::CMacroString key = kelto::CMacroString::ConstructFromWide(u"F1");
    SetArrayItemByKey(array, key.GetBuffer(), value);

    // Returns a pointer to the element inside the array, or null for an unknown key, hence the
    // assert before it is used.
    CMacroValue* byKey = GetArrayItemByKey(array, key);
    ASSERT_NE(byKey, nullptr);
    EXPECT_EQ(Text(*byKey), u"caption");
    // Equal text in a different buffer shows that the string was copied, not shared.
    EXPECT_NE(byKey->GetStringBuffer(), value.GetStringBuffer());
    EXPECT_EQ(GetArrayItemByKey(array, kelto::CMacroString::ConstructFromWide(u"F2")), nullptr);

    // Source and target are the same element. A store that cleared the target before reading the
    // source would lose the text.
    SetArrayItemByIndex(array, 0, *array.Find(0));  // storing an element onto itself keeps it
    EXPECT_EQ(Text(*array.Find(0)), u"caption");
}

// Run under AddressSanitizer: an element that still pointed at its source would be read after
// the source is gone.
TEST_F(MacroArrayAccessTest, StoredValuesOutliveWhatTheyWereStoredFrom) {
    kelto::MacroArray& array = *array_.GetArray();
    {
        const kelto::CMacroString owner = kelto::CMacroString::ConstructFromWide(u"borrowed");
        kelto::CMacroString lender;
        // lender works on owner's buffer, so the value made from it depends on a string that ends
        // with this block.
        lender.Attach(owner.GetBuffer(), kelto::MacroStringMode::kShared);
        CMacroValue borrowed;
        borrowed.SetString(lender);
        SetArrayItemByIndex(array, 0, borrowed);
        // The same buffer serves as key and as value, so the key too must be copied to be found
        // after the block.
        SetArrayItemByKey(array, owner.GetBuffer(), borrowed);

        CMacroValue target;
        target.SetString(kelto::CMacroString::ConstructFromWide(u"by reference"));
        CMacroValue reference;
        reference.SetValueRef(&target);
        // Element 1 gets the reference through the index specs and element 2 through a direct
        // store, since both ways have to resolve it.
        PutArrayItem(array_, CMacroArgSpec().SetValueRef(&target), CMacroArgSpec().SetLong(1));
        SetArrayItemByIndex(array, 2, reference);
    }
    // By now owner, lender and target are destroyed, so the reads below succeed just on what the
    // array itself holds.
    CMacroValue result;
    EXPECT_TRUE(GetArrayItem(array_, result, CMacroArgSpec().SetLong(0)));
    EXPECT_EQ(Text(result), u"borrowed");
    EXPECT_TRUE(GetArrayItem(array_, result, CMacroArgSpec().SetWide(u"borrowed")));
    EXPECT_EQ(Text(result), u"borrowed");
    for (int32_t index : {1, 2}) {
        EXPECT_TRUE(GetArrayItem(array_, result, CMacroArgSpec().SetLong(index)));
        // The tag is the one an owned string copy has in the late-bound call tests. A stored
        // reference to target would show a different one.
        EXPECT_EQ(result.GetTag(), 0x8080000Eu) << index;
        EXPECT_EQ(Text(result), u"by reference") << index;
    }
}

}  // namespace
}  // namespace klib::test
