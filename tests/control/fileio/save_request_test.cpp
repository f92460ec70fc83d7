/*
 * Checks how the arguments of a macro call are decoded into a save request. The member being
 * called decides what each position means and which flags the save starts with, so equal arguments
 * give different requests for a document's save, a copy and a range. Objects and paths are looked
 * up in a fake resolver, and a decode result of 0 means success.
 */
#include "control/fileio/save_request.h"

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

TEST(SaveRequestTest, FlagsAndCodesOfTheSaveMembers) {
    struct Case {
        const char* what;
        SaveMember member;
        // Initialising the cases from braces keeps the argument lists alive as long as the array.
        // A constructor on Case that took the list would lose that, and the member would refer to
        // a destroyed array.
        std::initializer_list<CMacroArgSpec> arguments;
        int32_t saveCode;
        uint32_t saveFlags;
    };
    // The flags add up from a base for the member: 0x1000000 for SaveAs, 0x21000000 for
    // SaveCopyAs, 8 for a range. The last row is 8 plus 0x20 for the template plus 0x4000000 for
    // the extraction; its Short(3) adds nothing, being a link item number at that position.
    const Case cases[] = {
        {"plain SaveAs", SaveMember::kSaveAs, {Text(u"a.kd")}, 6, 0x1000000},
        {"SaveAs with every option", SaveMember::kSaveAs,
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Short(70), Missing(), Bool(true), Bool(true), Missing(),
          Bool(true), Short(2), Bool(true)},
         5, 0x5010110},
        {"SaveAs to a template adds nothing", SaveMember::kSaveAs,
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Short(51)}, 8, 0x1000000},
        {"SaveCopyAs to a template", SaveMember::kSaveCopyAs,
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Short(71)}, 10, 0x21000020},
        {"SaveCopyAs read-only footnote text", SaveMember::kSaveCopyAs,
         {Text(u"a.txt"), Missing(), Missing(), Missing(), Short(13), Missing(), Missing(), Bool(true)}, 21,
         0x23000100},
        {"a converter named by text", SaveMember::kSaveAs,
         {Text(u"a.rtf"), Missing(), Missing(), Missing(), Text(u"RTFV1.0")}, 90, 0x1000000},
        {"a file type of a wrong kind has no handler", SaveMember::kSaveAs,
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Double(6.0)}, 99, 0x1000000},
        {"options of a wrong type are off", SaveMember::kSaveAs,
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Missing(), Missing(), Short(1), Long(1)}, 6, 0x1000000},
        // A range's save: its own positions (ReadOnly seventh, Extract ninth), no fast or visual save.
        {"a range's plain save", SaveMember::kRangeSaveAs, {Text(u"a.kd")}, 6, 0x8},
        {"a range's read-only save", SaveMember::kRangeSaveAs,
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Missing(), Missing(), Bool(true)}, 6, 0x108},
        {"a range's save to a template, extracted", SaveMember::kRangeSaveAs,
         {Text(u"a.kd"), Missing(), Missing(), Missing(), Short(51), Missing(), Missing(), Short(3), Bool(true)}, 8,
         0x4000028},
    };
    test::FakeNameResolver resolver;
    for (const Case& c : cases) {
        const auto frame = MakeFrame(c.arguments);
        SaveRequest request;
        ASSERT_EQ(DecodeSaveArguments(resolver, *frame, c.member, request), 0) << c.what;
        EXPECT_EQ(request.saveCode, c.saveCode) << c.what;
        EXPECT_EQ(request.saveFlags, c.saveFlags) << c.what;
    }
}

TEST(SaveRequestTest, TextsAndNumbersReachTheOptionsRecord) {
    test::FakeNameResolver resolver;
    SaveRequest request;
    // The link item number is the ninth argument here and the visual page the eleventh; a range's
    // save has its link item number eighth.
    const auto frame = MakeFrame({Text(u"a.kd"), Text(u"Title"), Text(u"pw"), Text(u"Key"), Missing(),
                                  Text(u"ShiftJIS"), Missing(), Missing(), Short(3), Bool(true), Short(4)});
    ASSERT_EQ(DecodeSaveArguments(resolver, *frame, SaveMember::kSaveAs, request), 0);
    EXPECT_EQ(request.fileName, u"a.kd");
    EXPECT_EQ(request.password.View(), u"pw");
    EXPECT_EQ(request.options.title, u"Title");
    EXPECT_EQ(request.options.keyword, u"Key");
    EXPECT_EQ(request.options.codeSetName, u"ShiftJIS");
    EXPECT_EQ(request.options.linkItemNumber, 3);
    EXPECT_EQ(request.options.visualPage, 4);
    // A name given as text brings no file handle with it.
    EXPECT_EQ(request.options.fileHandle, -1);

    // The request still holds the values of the first decode, so the empty texts show that a later
    // decode clears them. A text argument of the wrong type counts as not given and does not fail
    // the call.
    const auto wrongTypes = MakeFrame({Text(u"a.kd"), Long(1), Long(2), Bool(true), Missing(), Short(5)});
    ASSERT_EQ(DecodeSaveArguments(resolver, *wrongTypes, SaveMember::kSaveAs, request), 0);
    EXPECT_EQ(request.options.title, u"");
    EXPECT_TRUE(request.password.Empty());
    EXPECT_EQ(request.options.keyword, u"");
    EXPECT_EQ(request.options.codeSetName, u"");

    // A range's save reads its link item number and leaves it unused.
    const auto range = MakeFrame({Text(u"a.txt"), Text(u"Title"), Missing(), Missing(), Short(11), Text(u"Unicode"),
                                  Missing(), Short(3)});
    ASSERT_EQ(DecodeSaveArguments(resolver, *range, SaveMember::kRangeSaveAs, request), 0);
    EXPECT_EQ(request.options.title, u"Title");
    EXPECT_EQ(request.options.codeSetName, u"Unicode");
    EXPECT_EQ(request.options.linkItemNumber, 0);
}

TEST(SaveRequestTest, FileNameDecidesFirst) {
    kelto::test::CountedObject document;
    test::FakeNameResolver resolver;
    // The name is found in two steps, from the object to handle 5 and from the handle to its path;
    // the handle also ends up in the options.
    resolver.innerHandles[&document] = 5;
    resolver.paths[5] = u"/docs/five.kd";
    SaveRequest request;
    const auto byObject = MakeFrame({CMacroArgSpec().SetObject(&document)});
    ASSERT_EQ(DecodeSaveArguments(resolver, *byObject, SaveMember::kSaveCopyAs, request), 0);
    EXPECT_EQ(request.fileName, u"/docs/five.kd");
    EXPECT_EQ(request.options.fileHandle, 5);

    // Without a file name the other arguments do not help: the decode fails with 5, a result code
    // unrelated to the handle above.
    const auto noName = MakeFrame({Missing(), Text(u"Title"), Text(u"pw")});
    EXPECT_EQ(DecodeSaveArguments(resolver, *noName, SaveMember::kSaveAs, request), 5);
}

}  // namespace
}  // namespace vlk
