/*
 * Checks how macro arguments become C++ values: typed numbers, strings, passwords, file types,
 * file names and followed references. A test typically builds a frame, passes one item to a
 * decoder and compares the result code, 0 for success and 5 for an unusable argument. Outputs are
 * often preloaded with a marker, so that an untouched, a cleared and a replaced output can be told
 * apart. The file-name tests also go through the fake resolver to see which look-ups happen.
 */
#include "control/fileio/file_arguments.h"

#include <gtest/gtest.h>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "tests/common/values/counted_object.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using test::Bool;
using test::Double;
using test::Long;
using test::MakeFrame;
using test::Missing;
using test::Short;
using test::Text;

TEST(FileArgumentsTest, TypedArgumentsMatchTheirTypeExactly) {
    struct Case {
        CMacroArgSpec argument;
        uint32_t type;
        uint16_t result;
        int32_t out;  // 99: left unchanged
    };
    const Case cases[] = {
        {Bool(true), argument_type::kBool, 0, 1},
        {Bool(false), argument_type::kBool, 0, 0},
        {Short(-3), argument_type::kShort, 0, -3},
        {Long(70000), argument_type::kLong, 0, 70000},
        {Short(4), argument_type::kLong, 5, 99},  // no conversion between numbers
        {Long(4), argument_type::kShort, 5, 99},
        {Short(1), argument_type::kBool, 5, 99},
        {Text(u"1"), argument_type::kShort, 5, 99},
        {Missing(), argument_type::kBool, 5, 99},
        {Double(2.0), 7, 5, 99},  // a type it does not read
    };
    for (const Case& c : cases) {
        const auto frame = MakeFrame({c.argument});
        // Set again for each case: Long(4) asked for as kShort must give 5 and leave 99, while
        // Bool(false) must overwrite it with 0.
        int32_t out = 99;
        EXPECT_EQ(GetTypedArgument(*frame->GetItem(0), out, c.type), c.result) << c.type;
        EXPECT_EQ(out, c.out) << c.type;
    }
}

TEST(FileArgumentsTest, StringsAndPasswordsComeOnlyFromText) {
    const auto frame = MakeFrame({Text(u"ShiftJIS"), Text(u""), Missing(), Long(5)});
    std::u16string text = u"old";
    EXPECT_EQ(DecodeStringArgument(*frame->GetItem(0), text), 0);
    EXPECT_EQ(text, u"ShiftJIS");
    // An empty text is a valid string and gives 0; the missing argument below gives 5 although
    // both end with an empty output.
    EXPECT_EQ(DecodeStringArgument(*frame->GetItem(1), text), 0);
    EXPECT_EQ(text, u"");
    // Filled again because the previous call emptied it; otherwise the check after the missing
    // argument could not show that the decoder clears the output.
    text = u"old";
    EXPECT_EQ(DecodeStringArgument(*frame->GetItem(2), text), 5);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(DecodeStringArgument(*frame->GetItem(3), text), 5);

    SecretText password;
    EXPECT_EQ(DecodePasswordArgument(*frame->GetItem(0), password), 0);
    EXPECT_EQ(password.View(), u"ShiftJIS");
    // The password still holds the text of item 0 when the loop begins, so the empty text at index
    // 1 has to clear it; the missing argument and the number must then leave it empty.
    for (uint32_t noPassword : {1u, 2u, 3u}) {
        (void)DecodePasswordArgument(*frame->GetItem(noPassword), password);
        EXPECT_TRUE(password.Empty()) << noPassword;
    }
}

TEST(FileArgumentsTest, SecretTextMovesWithoutCopiesAndEndsEmpty) {
    SecretText first;
    // The explicit length of 5 keeps the NUL in the middle; a view made from the pointer alone
    // would end after "pa".
    ASSERT_TRUE(first.Assign(std::u16string_view(u"pa\0ss", 5)));
    EXPECT_EQ(first.View(), std::u16string_view(u"pa\0ss", 5));
    SecretText second(std::move(first));
    // Reading the source after the move is intended: being empty then is part of what the type
    // promises here.
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(second.View().size(), 5u);
    SecretText third;
    // The target holds text of its own first, so the move assignment has to replace something.
    ASSERT_TRUE(third.Assign(u"other"));
    third = std::move(second);
    EXPECT_EQ(third.View().size(), 5u);
    third.Wipe();
    EXPECT_TRUE(third.Empty());
    EXPECT_EQ(third.View(), u"");
}

TEST(FileArgumentsTest, FileTypeFromNumberTextOrNothing) {
    kelto::test::CountedObject object;
    // The cases below pick items by position, so the order here matters. The last two longs do not
    // fit 16 bits: cut down, 0x10008 would become 8 and -40000 would become 25536.
    const auto frame = MakeFrame({Short(10), Long(70), Text(u"RTFV1.0"), Missing(), Double(1.0),
                                  CMacroArgSpec().SetObject(&object), Long(0x10008), Long(-40000)});
    struct Case {
        uint32_t index;
        uint16_t result;
        int16_t code;
        std::u16string name;
    };
    const Case cases[] = {
        {0, 0, 10, u""},
        {1, 0, 70, u""},
        {2, 0, 90, u"RTFV1.0"},
        {3, 0, 51, u"kept"},  // an empty argument changes nothing
        {4, 5, -1, u""},
        {5, 5, -1, u""},
        {6, 5, -1, u""},  // a long beyond 16 bits is not cut down to another type
        {7, 5, -1, u""},
    };
    for (const Case& c : cases) {
        // A fresh start for each case. A number sets the code and clears the name, a text gives
        // code 90 and keeps the text as the name, and a refused argument gives -1 with no name.
        FileTypeValue value{51, u"kept"};
        EXPECT_EQ(DecodeFileTypeArgument(*frame->GetItem(c.index), value), c.result) << c.index;
        EXPECT_EQ(value.code, c.code) << c.index;
        EXPECT_EQ(value.name, c.name) << c.index;
    }
}

TEST(FileArgumentsTest, FileNameAsTextOrAsAnObjectWithAPathHandle) {
    // The resolver's tables are keyed by address, so these objects differ for it only by which
    // table they are put in; withoutHandle is put in none.
    kelto::test::CountedObject withProperty;
    kelto::test::CountedObject documentInfo;
    kelto::test::CountedObject withTextProperty;
    kelto::test::CountedObject withoutHandle;
    kelto::test::CountedObject withUnknownHandle;
    test::FakeNameResolver resolver;
    resolver.pathHandleProperties[&withProperty] = [](CMacroValue& value) { value.SetShort(7); };
    resolver.pathHandleProperties[&withTextProperty] = [](CMacroValue& value) {
        const kelto::CMacroString text = kelto::CMacroString::ConstructFromWide(u"seven");
        value.SetString(text);
    };
    // Handle 12 has no entry in paths, so the object yields a handle but the look-up of its path
    // fails.
    resolver.pathHandleProperties[&withUnknownHandle] = [](CMacroValue& value) { value.SetLong(12); };
    // This object has no path-handle property and can be resolved only through its inner document
    // handle.
    resolver.innerHandles[&documentInfo] = 9;
    resolver.paths = {{7, u"/docs/seven.kd"}, {9, u"/docs/nine.kd"}};

    const auto frame = MakeFrame({Text(u"/docs/a.kd"), CMacroArgSpec().SetObject(&withProperty),
                                  CMacroArgSpec().SetObject(&documentInfo), CMacroArgSpec().SetObject(&withTextProperty),
                                  CMacroArgSpec().SetObject(&withoutHandle), CMacroArgSpec().SetObject(&withUnknownHandle),
                                  CMacroArgSpec().SetObject(nullptr), Missing(), Long(3)});
    struct Case {
        uint32_t index;
        uint16_t result;
        std::u16string name;
        int32_t handle;
        int lookups;  // path look-ups the case makes
    };
    // At index 1 the property gives 7, paths turns 7 into /docs/seven.kd and one look-up is
    // counted. At index 5 handle 12 is looked up once and not found, and the handle handed back is
    // -1, not 12.
    const Case cases[] = {
        {0, 0, u"/docs/a.kd", -1, 0},
        {1, 0, u"/docs/seven.kd", 7, 1},
        {2, 0, u"/docs/nine.kd", 9, 1},
        {3, 5, u"", -1, 0},  // a handle property that is no number
        {4, 5, u"", -1, 0},  // no handle: nothing is looked up or opened
        {5, file_result::kFileNotFound, u"", -1, 1},
        {6, 5, u"", -1, 0},  // Nothing
        {7, 5, u"", -1, 0},
        {8, 5, u"", -1, 0},
    };
    for (const Case& c : cases) {
        // The resolver is shared by the cases, so the counter is reset to count this case alone.
        resolver.pathLookups = 0;
        // Old values in both outputs show that a failure clears the name and sets the handle to
        // -1.
        std::u16string name = u"stale";
        int32_t handle = 42;
        EXPECT_EQ(DecodeFileNameArgument(resolver, *frame->GetItem(c.index), name, handle), c.result) << c.index;
        EXPECT_EQ(name, c.name) << c.index;
        EXPECT_EQ(handle, c.handle) << c.index;
        EXPECT_EQ(resolver.pathLookups, c.lookups) << c.index;
        // A failed decode is told by its result code alone and must not leave a macro error set.
        EXPECT_EQ(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone) << c.index;
    }
}

TEST(FileArgumentsTest, FileNameWithAnEmbeddedNulIsRefused) {
    kelto::CMacroString holder;
    // The count of 22 takes in the 10 units of the path, the NUL and the 11 units after it, so the
    // string really holds the second part.
    holder.AppendChars(u"/docs/a.kd\0/etc/passwd", 22);
    CMacroValue value;
    value.SetString(holder);
    test::FakeNameResolver resolver;
    std::u16string name;
    int32_t handle = 0;
    EXPECT_EQ(DecodeFileNameArgument(resolver, value, name, handle), 5);
    EXPECT_EQ(name, u"");
}

TEST(FileArgumentsTest, ReferencesAreFollowedAndDanglingOnesReadAsMissing) {
    CMacroValue target;
    target.SetBool(1);
    CMacroValue reference;
    reference.SetValueRef(&target);
    CMacroValue referenceToReference;
    referenceToReference.SetValueRef(&reference);
    int32_t out = 0;
    // Two references are followed in one call, from the outer one through reference to target.
    EXPECT_EQ(GetTypedArgument(referenceToReference, out, argument_type::kBool), 0);
    EXPECT_EQ(out, 1);

    CMacroValue dangling;
    dangling.SetValueRef(nullptr);
    // The addresses are compared, because the result has to be the shared missing value itself and
    // not an equal one.
    EXPECT_EQ(&ArgumentValue(dangling), &kelto::MissingArgumentValue());
    CMacroValue selfReference;
    // Following this reference leads back to itself without end, so ArgumentValue has to stop and
    // answer as for a missing argument.
    selfReference.SetValueRef(&selfReference);
    EXPECT_EQ(&ArgumentValue(selfReference), &kelto::MissingArgumentValue());
}

TEST(FileArgumentsTest, OptionsRecordStartsWithoutAFileHandle) {
    // Each field starts with something other than its expected value, so each check below shows
    // that the field was really written.
    CLoadSaveOptions options{u"ShiftJIS", 3, 4, 5, u"title", u"key", 1};
    InitFileOptions(options);
    EXPECT_EQ(options.codeSetName, u"");
    EXPECT_EQ(options.linkItemNumber, 0);
    EXPECT_EQ(options.visualPage, 0);
    EXPECT_EQ(options.fileHandle, -1);
    EXPECT_EQ(options.title, u"");
    EXPECT_EQ(options.keyword, u"");
    EXPECT_EQ(options.busy, 0);
}

}  // namespace
}  // namespace vlk
