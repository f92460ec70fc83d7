/*
 * Checks argument frames on the value stack and the conversion of argument specs into values. A
 * CMacroArgs reserves its slots at the stack top when constructed and gives them back when
 * destroyed, so inner frames have to end before outer ones. Tests therefore measure the top
 * relative to where they found it. Many checks compare whole tags, because a tag tells an owned
 * string from a borrowed one as well as giving the type. The current argument position and the
 * current error outlive a test, so a test that changes them resets them at its end.
 */
#include "common/macro_args.h"

#include <gtest/gtest.h>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/value_stack.h"
#include "tests/common/values/counted_object.h"

namespace kelto {
namespace {

uint32_t StackTop() { return runtime::TheValueStack().Top(); }

TEST(MacroArgsTest, PositionsBeyondTheCountReadAsTheSharedEmptyValue) {
    CMacroArgs args(2);
    args.GetItemAt(0)->SetLong(1);
    args.GetItemAt(1)->SetLong(2);
    EXPECT_EQ(args.GetCount(), 2);
    EXPECT_EQ(args.GetItem(1)->ToLong(), 2);
    // Index 2 is the first one past the end, and 0xFFFFFFFF would show a bounds check that wraps
    // around. Reading past the end yields one shared empty value, whereas GetItemAt, used for
    // writing, yields null so that nobody writes into that shared value.
    for (uint32_t index : {2u, 5u, 0xFFFFFFFFu}) {
        EXPECT_EQ(args.GetItem(index), &MissingArgumentValue()) << index;
    }
    EXPECT_EQ(MissingArgumentValue().GetTag(), 0x00400001u);
    EXPECT_EQ(MissingArgumentValue().ReadPayload<uint64_t>(8), 0u);
    EXPECT_EQ(args.GetItemAt(2), nullptr);
}

TEST(MacroArgsTest, FrameReleasesItsValuesAndRestoresTheStackTop) {
    const uint32_t top = StackTop();
    // Declared before the frame, because the frame releases its reference to the object when it is
    // destroyed.
    test::CountedObject object;
    {
        CMacroArgs args(3);
        EXPECT_EQ(args.GetBase(), top);
        EXPECT_EQ(StackTop(), top + 3);
        // The specs are named locals because the array below holds pointers to them, which must
        // stay valid through SetFromSpecs.
        const CMacroArgSpec text = CMacroArgSpec().SetWide(u"owned");
        const CMacroArgSpec number = CMacroArgSpec().SetLong(7);
        const CMacroArgSpec objectSpec = CMacroArgSpec().SetObject(&object);
        const CMacroArgSpec* specs[] = {&text, &number, &objectSpec};
        args.SetFromSpecs(specs);
        // This is the tag of a string that owns its buffer; a borrowed one would read 0x4080000E.
        EXPECT_EQ(args.GetItem(0)->GetTag(), 0x8080000Eu);
        EXPECT_EQ(object.ExtraReferences(), 1u);
    }
    EXPECT_EQ(StackTop(), top);
    EXPECT_EQ(object.ExtraReferences(), 0u);
    // A popped slot is set back to empty, not merely left above the top, so no released string or
    // object stays reachable there.
    EXPECT_EQ(runtime::TheValueStack().Slot(top).GetTag(), 0x00400001u);
}

TEST(MacroArgsTest, SlotsKeepTheirAddressWhileTheStackGrows) {
    CMacroArgs outer(1);
    CMacroValue* slot = outer.GetItemAt(0);
    CMacroString holder = CMacroString::ConstructFromWide(u"kept");
    slot->SetString(holder);
    {
        CMacroArgs inner(2000);  // forces the stack to grow
        // Frames lie next to each other: the one slot of the outer frame is followed directly by
        // the first of the inner one.
        EXPECT_EQ(inner.GetBase(), outer.GetBase() + 1);
    }
    // Callers keep raw slot pointers across nested calls, so growth must not move the existing
    // values.
    EXPECT_EQ(outer.GetItem(0), slot);
    EXPECT_EQ(slot->GetStringBuffer()->View(), u"kept");
}

TEST(MacroArgsTest, TrimPopsWhatACalleePushed) {
    const uint32_t top = StackTop();
    CMacroArgs args(3);
    CMacroString holder = CMacroString::ConstructFromWide(u"x");
    args.GetItemAt(2)->SetString(holder);
    // Slot 0 stays and slots 1 and 2 are popped. The string in slot 2 is released and its slot
    // becomes empty, which the check on top + 2 shows.
    args.Trim(1);
    EXPECT_EQ(args.GetCount(), 1);
    EXPECT_EQ(StackTop(), top + 1);
    EXPECT_EQ(runtime::TheValueStack().Slot(top + 2).GetTag(), 0x00400001u);
    args.Trim(5);  // never grows
    EXPECT_EQ(args.GetCount(), 1);
}

TEST(MacroArgsTest, TrimToTheSameCountPopsValuesLeftAboveTheFrame) {
    const uint32_t top = StackTop();
    CMacroArgs args(2);
    // This reserves slots without a frame, so the stack top moves up by two while the count of
    // args stays at 2.
    const uint32_t left = ReserveValueStack(2);  // a callee's values that it did not pop
    const CMacroString holder = CMacroString::ConstructFromWide(u"left behind");
    runtime::TheValueStack().Slot(left + 1).SetString(holder);
    // An equal count must not be taken as nothing to do: Trim also brings the stack top back to
    // the end of the frame.
    args.Trim(args.GetCount());
    EXPECT_EQ(args.GetCount(), 2);
    EXPECT_EQ(StackTop(), top + 2);
    EXPECT_EQ(runtime::TheValueStack().Slot(left + 1).GetTag(), 0x00400001u);
}

TEST(MacroArgsTest, CopyItemNamesTheArgumentAndRestoresThePosition) {
    // Arbitrary values that the calls below would not produce themselves, so finding them again
    // proves the position was restored.
    SetCurrentArgPosition({4, 9});
    CMacroArgs args(3);
    CMacroString text = CMacroString::ConstructFromWide(u"not a number");
    args.GetItemAt(2)->SetString(text);

    CMacroValue copy;
    args.CopyItem(2, &copy);
    EXPECT_EQ(copy.GetTag(), 0x8080000Eu);
    // The copy has a buffer of its own, so changing or freeing one string leaves the other intact.
    EXPECT_NE(copy.GetStringBuffer(), args.GetItem(2)->GetStringBuffer());
    try {
        copy.ToLong();
    } catch (const CMacroException&) {
    }
    EXPECT_EQ(GetCurrentArgPosition().second, 9u);

    try {
        // The scope takes a zero-based index and the error reports a one-based argument, so 2
        // becomes 3. The scope ends while the exception unwinds, which is why the old position is
        // back after the handler.
        CMacroArgScope scope(2);
        args.GetItem(2)->ToLong();
        FAIL();
    } catch (const CMacroException& e) {
        EXPECT_EQ(e.GetError().argument, 3u);
    }
    EXPECT_EQ(GetCurrentArgPosition().first, 4u);
    EXPECT_EQ(GetCurrentArgPosition().second, 9u);
    SetCurrentArgPosition({});
    ResetMacroError();
}

TEST(MacroArgsTest, GetItemResolvedTakesAnObjectsDefaultValue) {
    test::CountedObject object(5);
    CMacroArgs args(1);
    args.GetItemAt(0)->SetObject(&object, macro_ref::kAddRef);
    CMacroValue value;
    // The object is replaced by its default value, so the result is the long 5 and not an object.
    args.GetItemResolved(&value, 0, macro_tag::kResolveAll);
    EXPECT_EQ(value.GetTag(), 0x00400005u);
    // A position past the count overwrites the earlier result with empty instead of leaving the 5
    // in place.
    args.GetItemResolved(&value, 3, macro_tag::kResolveAll);
    EXPECT_EQ(value.GetTag(), 0x00400001u);
}

TEST(MacroArgsTest, SpecsBecomeValues) {
    struct Case {
        const char* name;
        CMacroArgSpec spec;
        uint32_t tag;
    };
    // The raw pointer specs take the addresses of these two, so both must still exist when the
    // loop converts the specs.
    static const uint32_t dateWord = 0x07E80501;
    static const MacroWordPair words{1, 2};
    // Null input differs by kind: null text becomes the borrowed empty string, a null object keeps
    // an object tag, a null array still gives an owned array, and a null unknown or value
    // reference becomes empty.
    const Case cases[] = {
        {"missing", CMacroArgSpec(), 0x00400001},
        {"bool", CMacroArgSpec().SetBool(3), 0x00400002},
        {"short", CMacroArgSpec().SetShort(0x12345), 0x00400004},
        {"long", CMacroArgSpec().SetLong(-1), 0x00400005},
        {"double", CMacroArgSpec().SetDouble(1.5), 0x00400007},
        {"empty literal", CMacroArgSpec().SetWide(u""), 0x4080000E},
        {"null text", CMacroArgSpec().SetWide(nullptr), 0x4080000E},
        {"text", CMacroArgSpec().SetWide(u"a"), 0x8080000E},
        {"null object", CMacroArgSpec().SetObject(nullptr), 0x40880010},
        {"null unknown", CMacroArgSpec().SetUnknown(nullptr), 0x00400001},
        {"array", CMacroArgSpec().SetArray(nullptr), 0x80800013},
        {"null value ref", CMacroArgSpec().SetValueRef(nullptr), 0x00400001},
        {"date", CMacroArgSpec().SetRawPointer(macro_type::kDate, macro_spec::kDateWord, &dateWord), 0x0000000A},
        {"code 8", CMacroArgSpec().SetRawPointer(macro_type::kCode8, 0, &words), 0x00400008},
        {"byte", CMacroArgSpec().SetRaw(macro_type::kByte, 0, 0x1FF), 0x00400003},
    };
    for (const Case& c : cases) {
        CMacroValue value;
        SetFromSpec(&value, c.spec);
        EXPECT_EQ(value.GetTag(), c.tag) << c.name;
    }

    CMacroValue value;
    SetFromSpec(&value, CMacroArgSpec().SetWide(u""));
    EXPECT_EQ(value.GetStringBuffer(), SharedEmptyBuffer());
    SetFromSpec(&value, CMacroArgSpec().SetShort(0x12345));
    // Only the low 16 bits of 0x12345 are kept, which gives 0x2345.
    EXPECT_EQ(value.ToLong(), 0x2345);

    // For these type numbers the target is not even cleared, so a caller sees whatever it held
    // before.
    for (uint32_t unwritten : {17u, 18u, 20u, 21u}) {
        CMacroValue untouched;
        untouched.SetLong(1);
        SetFromSpec(&untouched, CMacroArgSpec().SetRaw(unwritten, 0, 0));
        EXPECT_EQ(untouched.GetTag(), 0x00400005u) << unwritten;
    }
}

TEST(MacroArgsTest, ArraySpecCopiesTheSourceArray) {
    CMacroValue source;
    source.MakeArray();
    CMacroValue index;
    index.SetLong(1);
    CMacroValue element;
    element.SetLong(10);
    source.GetArray()->Store({&index, 1}, element);

    CMacroValue copy;
    SetFromSpec(&copy, CMacroArgSpec().SetArray(source.GetArray()));
    // The spec carries only a pointer to the source array; the value made from it gets an array of
    // its own with the same single element.
    EXPECT_NE(copy.GetArray(), source.GetArray());
    EXPECT_EQ(ArrayCount(copy), 1u);
}

}  // namespace
}  // namespace kelto
