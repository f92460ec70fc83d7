/*
 * Checks how the arguments of a macro load call, which may be missing, of a wrong type or in an
 * older order, become a LoadRequest, and how load flags are read afterwards. DecodeLoadArguments
 * takes the argument frame, option bits and a name resolver, here a fake one, and returns 0, 4 for
 * a bad file type or 5 for a bad file name. The remaining tests cover functions that work on flags
 * and options alone: whether a load is whole, which visual page a save uses and how the source
 * stays open.
 */
#include "control/fileio/load_options.h"

#include <gtest/gtest.h>

#include "tests/common/values/counted_object.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk {
namespace {

using kelto::CMacroArgSpec;
using test::Bool;
using test::Double;
using test::Long;
using test::MakeFrame;
using test::Missing;
using test::Short;
using test::Text;

struct LoadCase {
    const char* what;
    // The list does not own its elements. They live as long as the table because the table is
    // initialised in place with braces; a list assigned from a temporary would be left pointing at
    // destroyed values.
    std::initializer_list<CMacroArgSpec> arguments;
    uint32_t fileOptionBits;
    uint16_t result;
    // The sum of what the arguments add: LoadMode 1, 2 and 3 give 0x40, 0x80 and 0x100, Fast gives
    // 0x10, Form 0x20000 and a template type 0x20. A template with Form and LoadMode 2 is thus
    // 0x20000 + 0x20 + 0x80 = 0x200A0.
    uint32_t loadFlags;
    int32_t loadCode;
    std::u16string converterName;
    std::u16string codeSetName;
};

TEST(LoadOptionsTest, ArgumentSetsGiveTheirRequestOrResult) {
    // The newer order is name, password, type, code set, Form, Fast, forced code set, LoadMode. A
    // boolean in fourth place marks the older order, which has no code set, so Form and Fast move
    // up to fourth and fifth and LoadMode to seventh. A number in fourth place does not: the code
    // set is then taken as absent and Form is still read from the fifth.
    const LoadCase cases[] = {
        {"fast load, everything else by default",
         {Text(u"a.kd"), Text(u""), Short(0), Missing(), Missing(), Bool(true)}, 0x11, 0, 0x50, 0, u"Auto", u""},
        {"only the name", {Text(u"a.kd")}, 0x11, 0, 0x40, 0, u"Auto", u""},
        {"older order: a boolean fourth argument is Form, the fifth Fast",
         {Text(u"a.kd"), Missing(), Missing(), Bool(true), Bool(true)}, 0, 0, 0x20050, 0, u"Auto", u""},
        {"older order: LoadMode is the seventh",
         {Text(u"a.kd"), Missing(), Missing(), Bool(false), Missing(), Missing(), Short(3)}, 0, 0, 0x100, 0, u"Auto",
         u""},
        {"text code set, forced, LoadMode 4",
         {Text(u"a.kd"), Missing(), Missing(), Text(u"ShiftJIS"), Missing(), Missing(), Bool(true), Short(4)}, 0, 0,
         0x11040, 0, u"Auto", u"ShiftJIS"},
        {"LoadMode 2", {Text(u"a.kd"), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Short(2)}, 0, 0,
         0x80, 0, u"Auto", u""},
        {"LoadMode 3", {Text(u"a.kd"), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Short(3)}, 0, 0,
         0x100, 0, u"Auto", u""},
        {"LoadMode outside 1-4 adds nothing",
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Short(9)}, 0, 0, 0, 0, u"Auto",
         u""},
        {"LoadMode of a wrong type stays 1",
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Missing(), Missing(), Missing(), Long(4)}, 0, 0, 0x40, 0,
         u"Auto", u""},
        {"a number in place of TextCodeSet is none; the options follow it",
         {Text(u"a.kd"), Missing(), Missing(), Short(1), Bool(true)}, 0, 0, 0x20040, 0, u"Auto", u""},
        {"template type opens a new document read-only whatever the mode",
         {Text(u"a.kd"), Missing(), Short(1), Missing(), Missing(), Missing(), Missing(), Short(4)}, 0, 0, 0x120, 0,
         u"Auto", u""},
        {"template type with Form takes the mode",
         {Text(u"a.kd"), Missing(), Short(1), Missing(), Bool(true), Missing(), Missing(), Short(2)}, 0, 0, 0x200A0, 0,
         u"Auto", u""},
        {"template type with Form and LoadMode 3",
         {Text(u"a.kd"), Missing(), Short(1), Missing(), Bool(true), Missing(), Missing(), Short(3)}, 0, 0, 0x20120, 0,
         u"Auto", u""},
        {"type 8", {Text(u"a.kd"), Missing(), Short(8)}, 0, 0, 0x40120, 0, u"Auto", u""},
        {"option bit 0x4 makes every load a template load", {Text(u"a.kd")}, 0x15, 0, 0x120, 0, u"Auto", u""},
        {"a converter named by text", {Text(u"a.rtf"), Missing(), Text(u"RTFV1.0")}, 0, 0, 0x40, 90, u"RTFV1.0", u""},
        {"a version-5 document", {Text(u"a.kd5"), Missing(), Short(50)}, 0, 0, 0x40, 99, u"KeltoV5.0", u""},
        {"a type without a converter", {Text(u"a.kd"), Missing(), Short(4)}, 0, 4, 0, 0, u"", u""},
        {"a type of a wrong kind", {Text(u"a.kd"), Missing(), Double(0.0)}, 0, 4, 0, 0, u"", u""},
        {"no file name", {Missing(), Missing(), Short(0)}, 0, 5, 0, 0, u"", u""},
        {"a number as file name", {Long(1)}, 0, 5, 0, 0, u"", u""},
    };
    test::FakeNameResolver resolver;
    for (const LoadCase& c : cases) {
        const auto frame = MakeFrame(c.arguments);
        // A new request for each case keeps values of the one before from hiding a field that was
        // not set.
        LoadRequest request;
        EXPECT_EQ(DecodeLoadArguments(resolver, *frame, c.fileOptionBits, request), c.result) << c.what;
        // After a failure only the result is compared; what the request then holds is checked in
        // the next test.
        if (c.result != 0) continue;
        EXPECT_EQ(request.loadFlags, c.loadFlags) << c.what;
        EXPECT_EQ(request.loadCode, c.loadCode) << c.what;
        EXPECT_EQ(request.converterName, c.converterName) << c.what;
        EXPECT_EQ(request.options.codeSetName, c.codeSetName) << c.what;
        // A name given as text brings no file handle, which is shown as -1.
        EXPECT_EQ(request.options.fileHandle, -1) << c.what;
    }
}

TEST(LoadOptionsTest, RequestKeepsTheCallersTypeAndAnOwnedPassword) {
    test::FakeNameResolver resolver;
    LoadRequest request;
    {
        const auto frame = MakeFrame({Text(u"a.kd"), Text(u"secret"), Short(71)});
        ASSERT_EQ(DecodeLoadArguments(resolver, *frame, 0, request), 0);
    }  // the frame and its values are gone; the request keeps its own copies
    EXPECT_EQ(request.fileName, u"a.kd");
    EXPECT_EQ(request.password.View(), u"secret");
    EXPECT_EQ(request.fileType.code, 71);
    EXPECT_EQ(request.converterName, u"KeltoV7.0Template");

    // A number as password is not an error: it counts as no password, and the "secret" of the
    // earlier decode must not remain in the reused request.
    const auto wrongPassword = MakeFrame({Text(u"a.kd"), Long(1234)});
    ASSERT_EQ(DecodeLoadArguments(resolver, *wrongPassword, 0, request), 0);
    EXPECT_TRUE(request.password.Empty());

    const auto failingType = MakeFrame({Text(u"a.kd"), Text(u"other"), Short(14)});
    EXPECT_EQ(DecodeLoadArguments(resolver, *failingType, 0, request), 4);
    EXPECT_EQ(request.fileType.code, 14);  // the load kind is known even when the load ends
    EXPECT_EQ(request.converterName, u"");  // nothing of the earlier request is left
}

TEST(LoadOptionsTest, NameGivenAsObjectCarriesItsPathHandle) {
    kelto::test::CountedObject document;
    kelto::test::CountedObject withoutHandle;
    test::FakeNameResolver resolver;
    // The object yields handle 3, and the resolver turns that handle into the path, so the name is
    // found in two steps.
    resolver.pathHandleProperties[&document] = [](kelto::CMacroValue& value) { value.SetLong(3); };
    resolver.paths[3] = u"/docs/three.kd";

    LoadRequest request;
    const auto frame = MakeFrame({CMacroArgSpec().SetObject(&document)});
    ASSERT_EQ(DecodeLoadArguments(resolver, *frame, 0, request), 0);
    EXPECT_EQ(request.fileName, u"/docs/three.kd");
    EXPECT_EQ(request.options.fileHandle, 3);

    // Cleared so that lookups of the decode above do not count. An object without a handle must
    // end with 5 before any path is looked up.
    resolver.pathLookups = 0;
    const auto refused = MakeFrame({CMacroArgSpec().SetObject(&withoutHandle), Text(u"secret")});
    EXPECT_EQ(DecodeLoadArguments(resolver, *refused, 0, request), 5);
    EXPECT_EQ(resolver.pathLookups, 0);
}

TEST(LoadOptionsTest, WholeLoadTest) {
    // The template bit 0x20 does not decide by itself: 0x20020 is a whole load, while 0x120 is
    // not.
    EXPECT_TRUE(IsWholeLoad(0));
    EXPECT_TRUE(IsWholeLoad(0x50));
    EXPECT_TRUE(IsWholeLoad(0x20020));  // template opened for editing
    EXPECT_FALSE(IsWholeLoad(0x120));   // template opened as a new document
    EXPECT_FALSE(IsWholeLoad(0x102));
    EXPECT_FALSE(IsWholeLoad(0x103));
}

TEST(LoadOptionsTest, VisualPageOnlyWithTheVisualSaveFlag) {
    CLoadSaveOptions options;
    options.visualPage = 6;
    // The page is used only when bit 0x10000 is set. 0x1010000 has it and gives 6; 0x1000010 lacks
    // it and gives 0, although the options hold a page. Null options give 0 even with the bit set.
    EXPECT_EQ(VisualPageForSave(&options, 0x1010000), 6);
    EXPECT_EQ(VisualPageForSave(&options, 0x1000010), 0);
    EXPECT_EQ(VisualPageForSave(nullptr, 0x10000), 0);
}

TEST(LoadOptionsTest, SourceAccessModeAfterLoad) {
    struct Case {
        uint32_t loadFlags;
        uint16_t keptOpenState;
        int32_t accessMode;
    };
    // Mode 1 needs both a load that keeps its source and a state that allows it: 0x40 with state
    // 0x3 stays at 1, while the same load with 0x9 gives 17. Insertion, formats only and a
    // template opened as a new document give 17 even with state 0x3.
    const Case cases[] = {
        {0x40, 0x3, 1},         // whole load, lock kept
        {0x40, 0x9, 17},        // the location cannot keep a lock
        {0x102, 0x3, 17},       // insertion
        {0x103, 0x3, 17},       // formats only
        {0x120, 0x3, 17},       // template as a new document
        {0x20060, 0x3, 1},      // template opened for editing
        {0x20060, 0x9, 17},
        {0x101, 0x0, 1},        // mode 1 is none of the modes that let go
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SourceAccessModeAfterLoad(c.loadFlags, c.keptOpenState), c.accessMode) << std::hex << c.loadFlags;
    }
}

}  // namespace
}  // namespace vlk
