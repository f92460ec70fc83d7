/*
 * Checks the macro array: access by key, order of keys, copying and the lifetime of elements.
 * Store and Read take a span with one index per level, while Find and Slot take a single key that
 * is either an integer or a string. Store resolves references and takes its own copy or reference
 * where the source might go away, so elements do not depend on the caller's variables. Failing
 * calls throw and also set the current error, which the tests reset before they go on.
 */
#include "common/runtime/macro_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "tests/common/values/counted_object.h"

namespace kelto {
namespace {

class MacroArrayTest : public ::testing::Test {
protected:
    MacroArrayTest() { array_.MakeArray(); }

    // Returns a reference into the fixture's own pair of indices, so a later call with the same
    // position changes what an earlier reference shows.
    CMacroValue& Index(size_t i, int32_t value) {
        indices_[i].SetLong(value);
        return indices_[i];
    }

    CMacroValue array_;
    CMacroValue indices_[2];
};

TEST_F(MacroArrayTest, StoresAndReadsByIndexAndKey) {
    CMacroString text = CMacroString::ConstructFromWide(u"value");
    CMacroValue element;
    element.SetString(text);
    Index(0, 3);
    // The span covers just the first of the two indices, so this is a store at one level. Passing
    // indices_ whole addresses two levels.
    array_.GetArray()->Store({indices_, 1}, element);

    CMacroString keyText = CMacroString::ConstructFromWide(u"key");
    CMacroValue key;
    key.SetString(keyText);
    array_.GetArray()->Store({&key, 1}, element);
    EXPECT_EQ(ArrayCount(array_), 2u);

    CMacroValue out;
    array_.GetArray()->Read({&key, 1}, &out);
    EXPECT_EQ(out.GetTag(), 0x8080000Eu);
    EXPECT_EQ(out.GetStringBuffer()->View(), u"value");

    // The string "3" is a key, not the index 3.
    CMacroString three = CMacroString::ConstructFromWide(u"3");
    CMacroValue threeKey;
    threeKey.SetString(three);
    // The array holds the integer 3 and the string key from above, so a read with the string "3"
    // finds neither and throws.
    EXPECT_THROW(array_.GetArray()->Read({&threeKey, 1}, &out), CMacroException);
    ResetMacroError();
}

TEST_F(MacroArrayTest, NestedLevels) {
    CMacroValue element;
    element.SetLong(7);
    Index(0, 1);
    Index(1, 2);
    // Stores 7 at [1][2]. The array at [1] does not exist yet and is made on the way.
    array_.GetArray()->Store(indices_, element);

    CMacroValue out;
    array_.GetArray()->Read(indices_, &out);
    EXPECT_EQ(out.ToLong(), 7);

    // A scalar level cannot hold a further level.
    Index(0, 9);
    array_.GetArray()->Store({indices_, 1}, element);
    try {
        // Element [9] holds the number 7, so going on to [9][2] fails. A store reports a type
        // mismatch and a read a missing element, and callers can tell the two apart by the code.
        array_.GetArray()->Store(indices_, element);
        FAIL();
    } catch (const CMacroException& e) {
        EXPECT_EQ(e.GetError().code, MacroErrorCode::kTypeMismatch);
    }
    try {
        array_.GetArray()->Read(indices_, &out);
        FAIL();
    } catch (const CMacroException& e) {
        EXPECT_EQ(e.GetError().code, MacroErrorCode::kMissingElement);
    }
    ResetMacroError();
}

TEST_F(MacroArrayTest, CopiesAreDeepAndStoringTheArrayInItselfIsSafe) {
    CMacroValue element;
    element.SetLong(1);
    Index(0, 0);
    array_.GetArray()->Store({indices_, 1}, element);

    CMacroValue copy;
    copy.Copy(array_);
    EXPECT_EQ(copy.GetTag(), 0x80800013u);
    EXPECT_NE(copy.GetArray(), array_.GetArray());

    Index(0, 1);
    // The element has to be a copy of the array as it was, with one entry; storing the array
    // itself would make it contain itself. The array then has entries 0 and 1, while the earlier
    // copy keeps its single one.
    array_.GetArray()->Store({indices_, 1}, array_);
    EXPECT_EQ(ArrayCount(array_), 2u);
    EXPECT_EQ(ArrayCount(copy), 1u);
}

// Run under AddressSanitizer: an element that still pointed at its source would be read after
// the source is gone.
TEST_F(MacroArrayTest, ElementsOutliveBorrowedSourcesAndReferencedValues) {
    test::CountedObject object;
    MacroArray& array = *array_.GetArray();
    {
        const CMacroString owner = CMacroString::ConstructFromWide(u"borrowed text");
        CMacroString lender;
        // The lender points at the owner's buffer without owning it, and the value made from it is
        // borrowed too, as its tag shows.
        lender.Attach(owner.GetBuffer(), MacroStringMode::kShared);
        CMacroValue borrowed;
        borrowed.SetString(lender);
        ASSERT_EQ(borrowed.GetTag(), 0x4080000Eu);
        array.Store({&Index(0, 0), 1}, borrowed);

        CMacroValue lent;
        // A lent object is held without counting a reference. The array must add its own, which is
        // the single extra reference counted below.
        lent.SetObject(&object, macro_ref::kLend);
        array.Store({&Index(0, 1), 1}, lent);

        CMacroValue target;
        target.SetString(CMacroString::ConstructFromWide(u"referenced text"));
        CMacroValue reference;
        reference.SetValueRef(&target);
        CMacroValue referenceToReference;
        // Two references in a row: the array must follow the chain to the string at its end and
        // store that, since all three values disappear with this block.
        referenceToReference.SetValueRef(&reference);
        array.Store({&Index(0, 2), 1}, referenceToReference);
    }
    CMacroValue out;
    array.Read({&Index(0, 0), 1}, &out);
    EXPECT_EQ(out.GetTag(), 0x8080000Eu);
    EXPECT_EQ(out.GetStringBuffer()->View(), u"borrowed text");
    EXPECT_EQ(array.Find(1)->GetTag(), 0x80880010u);
    EXPECT_EQ(object.ExtraReferences(), 1u);
    array.Read({&Index(0, 2), 1}, &out);
    EXPECT_EQ(out.GetType(), macro_type::kString);
    EXPECT_EQ(out.GetStringBuffer()->View(), u"referenced text");

    // What lives as long as the process stays borrowed: the shared empty string and Nothing.
    CMacroValue empty;
    empty.SetString(CMacroString());
    array.Store({&Index(0, 3), 1}, empty);
    EXPECT_EQ(array.Find(3)->GetTag(), 0x4080000Eu);
    CMacroValue nothing;
    nothing.SetNothing(macro_type::kObject);
    array.Store({&Index(0, 4), 1}, nothing);
    EXPECT_EQ(array.Find(4)->GetTag(), nothing.GetTag());
    EXPECT_EQ(array.Find(4)->GetObject(), runtime::NothingObject());

    out.Clear();
    // The object is a local of the test and the array belongs to the fixture, which is destroyed
    // later. Clearing here releases the reference while the object still exists.
    array_.Clear();
    EXPECT_EQ(object.ExtraReferences(), 0u);
}

// Copies the keys out in the order ForEach visits them, so that order can be compared as a whole.
std::vector<MacroArray::Key> KeysInOrder(const MacroArray& array) {
    std::vector<MacroArray::Key> keys;
    array.ForEach([&](const MacroArray::Key& key, const CMacroValue&) { keys.push_back(key); });
    return keys;
}

// Integers before strings, each in ascending order; a string key is not the integer it spells.
TEST_F(MacroArrayTest, KeysAreVisitedInKeyOrderWhateverTheOrderOfInsertion) {
    MacroArray& array = *array_.GetArray();
    // Strings compare unit by unit with a prefix first: the empty string, then "3", then AB before
    // ABC before B.
    const std::vector<MacroArray::Key> sorted = {-5, 0, 3, 70000, std::u16string(u""), std::u16string(u"3"),
                                                 std::u16string(u"AB"), std::u16string(u"ABC"), std::u16string(u"B"),
                                                 std::u16string(u"a long key of many units")};
    // Ascending, descending and mixed insertion must all lead to the same order.
    for (const std::vector<size_t>& order : {std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                                             std::vector<size_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                                             std::vector<size_t>{5, 0, 9, 2, 7, 4, 1, 8, 3, 6}}) {
        // Copying from an empty array drops the elements of the previous round.
        array.CopyFrom(MacroArray());
        // Each element holds the place of its key in the sorted list, so a lookup that lands on
        // the wrong element shows up as a wrong number.
        for (size_t i : order) array.Slot(sorted[i]).SetLong(static_cast<int32_t>(i));
        EXPECT_EQ(KeysInOrder(array), sorted);
        for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(array.Find(sorted[i])->ToLong(), static_cast<int32_t>(i));
        // Neither key was stored: "A" is only a prefix of stored keys, and 4 falls between 3 and
        // 70000. Find answers null for both and adds nothing, as the count at the end confirms.
        EXPECT_EQ(array.Find(std::u16string(u"A")), nullptr);
        EXPECT_EQ(array.Find(4), nullptr);
    }
    // A lasting key and a copied one with the same units are the same element.
    array.SlotOfLastingKey(u"AB").SetLong(42);
    EXPECT_EQ(array.Find(std::u16string(u"AB"))->ToLong(), 42);
    EXPECT_EQ(array.Count(), sorted.size());
}

// Run under AddressSanitizer: an element that moved when others were added would leave the
// reference dangling; a key kept by reference would be read after its string is gone.
TEST_F(MacroArrayTest, ElementsStayInPlaceAndKeepTheirOwnKeys) {
    MacroArray& array = *array_.GetArray();
    CMacroValue& first = array.Slot(std::u16string(u"first key of the array"));
    first.SetLong(1);
    for (int32_t i = 0; i < 5000; ++i) array.Slot(i);    // each appended at the end
    for (int32_t i = -1; i > -5000; --i) array.Slot(i);  // each inserted at the front
    first.SetLong(2);
    EXPECT_EQ(array.Find(std::u16string(u"first key of the array")), &first);
    EXPECT_EQ(first.ToLong(), 2);

    const std::unique_ptr<MacroArray> clone = array.Clone();
    array_.Clear();
    // One string key, the 5000 integers from 0 to 4999 and the 4999 from -1 to -4999 make 10000.
    // The clone is read after its source was cleared, so it must hold its own keys and elements.
    EXPECT_EQ(clone->Count(), 10000u);
    EXPECT_EQ(std::get<std::u16string>(KeysInOrder(*clone).back()), u"first key of the array");
}

// Randomly keyed arrays stay logarithmic per access: 100,000 keys in a random order.
TEST_F(MacroArrayTest, ManyRandomKeysAreFoundAndOrdered) {
    std::vector<MacroArray::Key> keys;
    for (int32_t i = 0; i < 50000; ++i) {
        keys.emplace_back(i * 7 - 100000);
        // The last unit runs from 0x3000 to 0xF34F without wrapping, so all 50000 strings differ,
        // and the count can be compared with the number of keys.
        keys.emplace_back(u"key " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(i % 7, u'x') +
                          std::u16string(1, static_cast<char16_t>(0x3000 + i)));
    }
    std::vector<MacroArray::Key> shuffled = keys;
    // A fixed seed keeps the order the same from run to run.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(115));
    MacroArray& array = *array_.GetArray();
    for (size_t i = 0; i < shuffled.size(); ++i) array.Slot(shuffled[i]).SetLong(static_cast<int32_t>(i));
    ASSERT_EQ(array.Count(), keys.size());
    for (size_t i = 0; i < shuffled.size(); i += 97) EXPECT_EQ(array.Find(shuffled[i])->ToLong(), static_cast<int32_t>(i));
    // The expected order comes from the key type's own comparison, so the array must visit its
    // keys in exactly that order.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(KeysInOrder(array), keys);
}

TEST_F(MacroArrayTest, ANullOrEndlessReferenceIsNotStored) {
    CMacroValue loop;
    // A value that refers to itself never reaches a real value, so following it has to end in an
    // error and not in an endless loop.
    loop.SetValueRef(&loop);
    CMacroValue dangling;
    dangling.SetValueRef(nullptr);
    for (const CMacroValue* value : {&loop, &dangling}) {
        EXPECT_THROW(array_.GetArray()->Store({&Index(0, 0), 1}, *value), CMacroException);
        EXPECT_EQ(CurrentMacroError().code, MacroErrorCode::kNoDefaultValue);
        ResetMacroError();
    }
    // The reference is rejected before an element is made, so a failed store leaves no empty entry
    // behind.
    EXPECT_EQ(ArrayCount(array_), 0u);
}

}  // namespace
}  // namespace kelto
