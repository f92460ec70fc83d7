/*
 * Checks how a CMacroValue records its kind and ownership in the tag word, and what copying,
 * resolving and clearing do to the things it refers to. Bit 31 marks content the value must
 * release, while bit 30 appears on borrowed strings, lent objects and value references, which it
 * must not. Tests compare whole tag words, so a changed flag shows up even if the kind is right.
 * For objects, CountedObject exposes the references taken, and a count that does not return to 0
 * reveals a missing or doubled release.
 */
#include "common/macro_value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "common/runtime/macro_object.h"
#include "tests/common/values/counted_object.h"

namespace kelto {
namespace {

// One row of the setter table: a label for failure messages, the setter to run, and the complete
// tag word it must leave.
struct SetterCase {
    const char* name;
    std::function<void(CMacroValue&)> set;
    uint32_t tag;
};

TEST(MacroValueTest, SettersWriteTheirTagWords) {
    const MacroWordPair words{7, 9};
    // The low byte of the tag tells the kinds apart, for example 0x05 for long and 0x13 for array.
    // The new array carries bit 31 because the value owns it. An unknown set from null gets
    // 0x00400001, the same tag as an empty value.
    const SetterCase cases[] = {
        {"bool", [](CMacroValue& v) { v.SetBool(1); }, 0x00400002},
        {"byte", [](CMacroValue& v) { v.SetByte(1); }, 0x00400003},
        {"short", [](CMacroValue& v) { v.SetShort(1); }, 0x00400004},
        {"long", [](CMacroValue& v) { v.SetLong(1); }, 0x00400005},
        {"single", [](CMacroValue& v) { v.SetSingle(1); }, 0x00400006},
        {"double", [](CMacroValue& v) { v.SetDouble(1); }, 0x00400007},
        {"code8", [&](CMacroValue& v) { v.SetCode8(&words); }, 0x00400008},
        {"code9", [](CMacroValue& v) { v.SetCode9(nullptr); }, 0x00C00009},
        {"date", [](CMacroValue& v) { v.SetDate(1); }, 0x0000000A},
        {"time", [](CMacroValue& v) { v.SetTime(1); }, 0x0000000B},
        {"code12", [&](CMacroValue& v) { v.SetCode12(&words); }, 0x0000000C},
        {"code13", [&](CMacroValue& v) { v.SetCode13(&words); }, 0x0000000D},
        {"nothing", [](CMacroValue& v) { v.SetNothing(macro_type::kObject); }, 0x40880010},
        {"unknown null", [](CMacroValue& v) { v.SetUnknown(nullptr, macro_ref::kAddRef); }, 0x00400001},
        {"array", [](CMacroValue& v) { v.MakeArray(); }, 0x80800013},
    };
    for (const SetterCase& c : cases) {
        // A fresh value for each row keeps flags and payload of the previous setter out of the
        // result.
        CMacroValue value;
        c.set(value);
        EXPECT_EQ(value.GetTag(), c.tag) << c.name;
    }
}

TEST(MacroValueTest, ScalarPayloads) {
    CMacroValue value;
    // Fills the payload with a known pattern so that the check at offset 9 can tell how many bytes
    // SetBool writes. SetBool also turns any nonzero input such as 2 into 1.
    value.WritePayload<uint32_t>(8, 0xAAAAAAAA);
    value.SetBool(2);
    EXPECT_EQ(value.ReadPayload<uint8_t>(8), 1);
    EXPECT_EQ(value.ReadPayload<uint8_t>(9), 0xAA);  // the other bytes stay as they were

    // Only the low 16 bits are kept: 0x12345 becomes 0x2345, with no error raised.
    value.SetShort(0x12345);
    EXPECT_EQ(value.ReadPayload<int16_t>(8), 0x2345);

    const MacroWordPair words{7, 9};
    // The pair is stored inside the value, the first word at offset 8 and the second at 12.
    value.SetCode12(&words);
    EXPECT_EQ(value.ReadPayload<uint32_t>(8), 7u);
    EXPECT_EQ(value.ReadPayload<uint32_t>(12), 9u);
}

TEST(MacroValueTest, DateFromTimePacksLocalDayMonthYear) {
    // The date is taken in local time, so the zone is fixed first, and tzset makes the C library
    // read the new setting. It stays in force for later tests in the same process.
    setenv("TZ", "UTC", 1);
    tzset();
    CMacroValue value;
    value.SetDateFromTime(1714564800);  // 2024-05-01 12:00 UTC
    EXPECT_EQ(value.GetTag(), 0x0000000Au);
    // Month and year are stored as calendar numbers, 5 and 2024. The raw tm fields of the C
    // library would be 4 and 124.
    EXPECT_EQ(value.ReadPayload<uint8_t>(8), 1);
    EXPECT_EQ(value.ReadPayload<uint8_t>(9), 5);
    EXPECT_EQ(value.ReadPayload<uint16_t>(10), 2024);
}

TEST(MacroValueTest, StringFromOwningHolderIsAnIndependentCopy) {
    CMacroString holder = CMacroString::ConstructFromWide(u"abc");
    CMacroValue value;
    value.SetString(holder);
    EXPECT_EQ(value.GetTag(), 0x8080000Eu);
    // Different buffers mean that either side can go first. Clearing the value leaves the holder's
    // text alone, and below the holder is freed while the value keeps its text.
    EXPECT_NE(value.GetStringBuffer(), holder.GetBuffer());
    value.Clear();
    EXPECT_EQ(holder.View(), u"abc");

    value.SetString(holder);
    holder.Free();
    EXPECT_EQ(value.GetStringBuffer()->View(), u"abc");
}

TEST(MacroValueTest, StringFromSharingHolderBorrows) {
    // A default holder owns nothing and points at the shared empty buffer. The value then borrows
    // that buffer too and gets bit 30 in place of bit 31.
    CMacroString empty;
    CMacroValue value;
    value.SetString(empty);
    EXPECT_EQ(value.GetTag(), 0x4080000Eu);
    EXPECT_EQ(value.GetStringBuffer(), SharedEmptyBuffer());
    EXPECT_EQ(value.GetStringBuffer()->Length(), 0u);
    value.Clear();  // frees nothing
    EXPECT_EQ(SharedEmptyBuffer()->count, 1u);
}

TEST(MacroValueTest, CopiesOfOwnedAndBorrowedStrings) {
    CMacroString holder = CMacroString::ConstructFromWide(u"abc");
    CMacroValue owned;
    owned.SetString(holder);

    CMacroValue copy;
    // Copy duplicates an owned string, so both values carry bit 31 and each releases its own
    // buffer.
    copy.Copy(owned);
    EXPECT_EQ(copy.GetTag(), 0x8080000Eu);
    EXPECT_NE(copy.GetStringBuffer(), owned.GetStringBuffer());

    CMacroValue view;
    // The shallow copy shares the buffer and loses bit 31, otherwise both destructors would free
    // it. Until TakeOwnership runs, the view depends on the source staying alive.
    view.CopyShallow(owned);
    EXPECT_EQ(view.GetTag(), 0x0080000Eu);
    EXPECT_EQ(view.GetStringBuffer(), owned.GetStringBuffer());
    // Duplicates the text into a new buffer and sets bit 31, which cuts the tie to the source
    // value.
    view.TakeOwnership();
    EXPECT_EQ(view.GetTag(), 0x8080000Eu);
    EXPECT_NE(view.GetStringBuffer(), owned.GetStringBuffer());
    EXPECT_EQ(view.GetStringBuffer()->View(), u"abc");

    CMacroString shared;
    CMacroValue borrowed;
    borrowed.SetString(shared);
    CMacroValue borrowedCopy;
    // A string marked with bit 30 keeps that mark in a shallow copy, and TakeOwnership leaves the
    // tag unchanged, so the copy still does not own its buffer.
    borrowedCopy.CopyShallow(borrowed);
    EXPECT_EQ(borrowedCopy.GetTag(), 0x4080000Eu);
    borrowedCopy.TakeOwnership();
    EXPECT_EQ(borrowedCopy.GetTag(), 0x4080000Eu);
}

TEST(MacroValueTest, ShallowCopyDropsBits24To27) {
    CMacroValue source;
    // 0x0F000000 covers exactly bits 24 to 27. The copy keeps the rest of the word, leaving
    // 0x00400005.
    source.SetTagWord(0x0F400005);
    CMacroValue copy;
    copy.CopyShallow(source);
    EXPECT_EQ(copy.GetTag(), 0x00400005u);
}

TEST(MacroValueTest, ReleasingTwiceIsHarmless) {
    CMacroString holder = CMacroString::ConstructFromWide(u"abc");
    {
        CMacroValue value;
        value.SetString(holder);
        value.FreeOwned();  // drops bit 31, so the destructor frees nothing more
        EXPECT_FALSE(value.IsOwned());
    }
    CMacroValue value;
    value.SetString(holder);
    // The first Clear releases the text and resets the tag to empty, so the second one finds
    // nothing to release.
    value.Clear();
    value.Clear();
    EXPECT_EQ(value.GetTag(), 0x00400001u);
}

TEST(MacroValueTest, ObjectReferencesFollowTheFlags) {
    test::CountedObject object;
    {
        CMacroValue value;
        // With kAddRef the value takes a reference of its own and marks it with bit 31 for
        // release.
        value.SetObject(&object, macro_ref::kAddRef);
        EXPECT_EQ(value.GetTag(), 0x80880010u);
        EXPECT_EQ(object.ExtraReferences(), 1u);

        CMacroValue lent;
        // Lending takes no reference and sets bit 30, so the count of 2 further down comes from
        // value and copy alone.
        lent.SetObject(&object, macro_ref::kLend);
        EXPECT_EQ(lent.GetTag(), 0x40880010u);

        CMacroValue copy;
        copy.Copy(value);
        EXPECT_EQ(object.ExtraReferences(), 2u);
    }
    // The two owning values gave back one reference each. Had the lent one released as well, the
    // count would be wrong here.
    EXPECT_EQ(object.ExtraReferences(), 0u);

    object.AddRef();  // a reference handed over to the value
    {
        CMacroValue value;
        // Handing over adopts the reference taken just above. The count stays 1, and the value's
        // destructor gives that reference back.
        value.SetObject(&object, macro_ref::kHandOver);
        EXPECT_EQ(value.GetTag(), 0x80880010u);
        EXPECT_EQ(object.ExtraReferences(), 1u);
    }
    EXPECT_EQ(object.ExtraReferences(), 0u);

    CMacroValue unknown;
    unknown.SetUnknown(&object, macro_ref::kAddRef);
    EXPECT_EQ(unknown.GetTag(), 0x80820017u);
    unknown.Clear();
    EXPECT_EQ(object.ExtraReferences(), 0u);
}

TEST(MacroValueTest, NullObjectIsTheTypedNothing) {
    CMacroValue value;
    // A null object is not stored as a null pointer. The value points at the shared nothing object
    // and carries bit 30, so that object is never released through it.
    value.SetObject(nullptr, macro_ref::kAddRef);
    EXPECT_EQ(value.GetTag(), 0x40880010u);
    EXPECT_EQ(value.GetObject(), runtime::NothingObject());
    EXPECT_FALSE(runtime::IsNotNothing(value.GetObject()));
    // Mode 1 accepts the nothing object as an object, while mode 2 demands a real one.
    EXPECT_TRUE(IsObjectValue(value, 1));
    EXPECT_FALSE(IsObjectValue(value, 2));

    CMacroObjectRef ref;
    // A reference set from the nothing object becomes null, so callers can test the reference
    // itself.
    EXPECT_EQ(ref.SetFromValue(value), nullptr);
    EXPECT_FALSE(ref);
}

TEST(MacroValueTest, NothingOfAKindWithoutObjectsIsEmpty) {
    CMacroValue value;
    // A string has no nothing object to point at, so the result is the plain empty tag.
    value.SetNothing(macro_type::kString);
    EXPECT_EQ(value.GetTag(), 0x00400001u);
}

TEST(MacroValueTest, ObjectRefTakesAndReleasesReferences) {
    test::CountedObject object;
    CMacroValue value;
    value.SetObject(&object, macro_ref::kAddRef);
    {
        CMacroObjectRef ref;
        // The reference counts on its own: one for value and one for ref make 2.
        EXPECT_EQ(ref.SetFromValue(value), &object);
        EXPECT_EQ(object.ExtraReferences(), 2u);
        // Attaching the same object releases one reference and takes one, so the count does not
        // move.
        ref.Attach(&object, true);  // the previous pointer is released
        EXPECT_EQ(object.ExtraReferences(), 2u);
        CMacroValue fromRef;
        fromRef.SetObject(ref.Get(), macro_ref::kAddRef);
        EXPECT_EQ(object.ExtraReferences(), 3u);
    }
    EXPECT_EQ(object.ExtraReferences(), 1u);

    CMacroValue text;
    CMacroString holder = CMacroString::ConstructFromWide(u"x");
    text.SetString(holder);
    CMacroObjectRef ref;
    // A text is not an object, so this throws and leaves the reference null.
    EXPECT_THROW(ref.SetFromValue(text), CMacroException);
    EXPECT_FALSE(ref);
}

TEST(MacroValueTest, ValueReferencesResolveToTheirTarget) {
    CMacroString holder = CMacroString::ConstructFromWide(u"abc");
    CMacroValue target;
    target.SetString(holder);
    CMacroValue ref;
    // The reference holds a pointer to the target and does not own it, as bit 30 shows. The target
    // has to outlive it.
    ref.SetValueRef(&target);
    EXPECT_EQ(ref.GetTag(), 0x40A00016u);
    EXPECT_EQ(ref.ReadPayload<uint32_t>(16), 0u);

    CMacroValue resolved;
    // Follows the reference to the target and ends up with its own duplicate of the text, bit 31
    // set, so the result no longer needs the target.
    resolved.CopyShallowResolved(ref, macro_tag::kResolveAll);
    EXPECT_EQ(resolved.GetTag(), 0x8080000Eu);
    EXPECT_NE(resolved.GetStringBuffer(), target.GetStringBuffer());

    CMacroValue untouched;
    // The mask selects which kinds are resolved. Value references are not among the object kinds,
    // so this one is copied as a reference.
    untouched.CopyShallowResolved(ref, macro_tag::kObjectKinds);
    EXPECT_EQ(untouched.GetType(), macro_type::kValueRef);
}

TEST(MacroValueTest, ObjectsResolveToTheirDefaultValue) {
    test::CountedObject withDefault(42);
    test::CountedObject withoutDefault;
    {
        CMacroValue value;
        value.SetObject(&withDefault, macro_ref::kAddRef);
        CMacroValue resolved;
        // Resolving replaces the object by its default value 42, stored as a long. References
        // taken on the way are given back, as the count of 0 after the block shows.
        resolved.CopyShallowResolved(value, macro_tag::kResolveAll);
        EXPECT_EQ(resolved.GetTag(), 0x00400005u);
        EXPECT_EQ(resolved.ToLong(), 42);
        EXPECT_EQ(value.ToLong(), 42);  // conversions see through objects too
    }
    EXPECT_EQ(withDefault.ExtraReferences(), 0u);

    CMacroValue value;
    value.SetObject(&withoutDefault, macro_ref::kAddRef);
    CMacroValue resolved;
    try {
        resolved.CopyShallowResolved(value, macro_tag::kResolveAll);
        FAIL() << "no default value";
    } catch (const CMacroException& e) {
        EXPECT_EQ(e.GetError().code, MacroErrorCode::kNoDefaultValue);
    }
    // Both values live until the end of the test, so they are cleared by hand before the count is
    // checked. Without this, the reference held by value would still be counted.
    resolved.Clear();
    value.Clear();
    EXPECT_EQ(withoutDefault.ExtraReferences(), 0u);
}

TEST(MacroValueTest, ValueTests) {
    CMacroValue value;
    EXPECT_TRUE(IsEmptyValue(value));
    // A long of 0 is a value in its own right and not empty. Asking for the array count of
    // something that is no array gives 0 and no error.
    value.SetLong(0);
    EXPECT_FALSE(IsEmptyValue(value));
    EXPECT_FALSE(IsObjectValue(value, 1));
    EXPECT_EQ(ArrayCount(value), 0u);

    test::CountedObject object;
    value.SetObject(&object, macro_ref::kLend);
    EXPECT_FALSE(IsEmptyValue(value));
    EXPECT_TRUE(IsObjectValue(value, 2));
}

// Making an array of a value that owns an array or a text lets the old one go (the leak check of
// the sanitized build sees one left behind).
TEST(MacroValueTest, MakeArrayReleasesWhatTheValueOwned) {
    CMacroValue value;
    value.MakeArray();
    // Slot creates the entry for key 1. Not finding that key after the second MakeArray proves the
    // array is new and was not reused.
    value.GetArray()->Slot(MacroArray::Key{1}).SetLong(1);
    value.MakeArray();
    EXPECT_EQ(value.GetArray()->Find(MacroArray::Key{1}), nullptr);
    CMacroValue text;
    // Passing a temporary holder works since the text of an owning holder is copied.
    text.SetString(CMacroString::ConstructFromWide(u"text"));
    text.TakeOwnership();
    text.MakeArray();
    EXPECT_EQ(text.GetType(), macro_type::kArray);
}

}  // namespace
}  // namespace kelto

