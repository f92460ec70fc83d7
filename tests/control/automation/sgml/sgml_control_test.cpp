// The document's SGML object: its own ISGML members all answer Empty, and the document's SGML
// property asks for the library once, whatever the library's object.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/macro_value.h"
#include "control/automation/sgml/sgml_control.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/automation/sgml/recording_sgml_library.h"
#include "tests/control/fileio/file_argument_frame.h"

namespace vlk::sgml_control_test {
namespace {

// Drives the document's SGML automation through kelto::CDispatchPart: a member's name gives a
// dispid, and InvokeByDispid runs it with a kind and an argument frame and leaves the answer in a
// CMacroValue. One test walks a table of names over a CSGMLControl it makes itself. The other
// reads the SGML property of a hosted document while a RecordingSgmlLibrary is registered, and
// counts how often an instance was created.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;

TEST(SgmlControlTest, EveryISGMLMemberAnswersEmpty) {
    automation_test::HostedDocument hosted;
    auto* sgml = new CSGMLControl(&hosted.control, hosted.document.get());
    kelto::CDispatchPart& part = sgml->DispatchPart();
    // The arguments field picks the frame built in the loop: 0 is an empty frame, 1 one string, 2
    // two strings, 3 two strings and a number; -1 stands for a number alone, as for JumpError.
    const struct {
        const char16_t* name;
        uint32_t kind;
        int arguments;  // strings first, then a number
    } members[] = {
        {u"DTD", kGet, 0},           {u"StyleFileName", kGet, 0},      {u"DTDFileName", kGet, 0},
        {u"Errors", kGet, 0},        {u"ErrorCount", kGet, 0},         {u"GetDOCTYPE", kMethod, 1},
        {u"GetKindOfDSF", kMethod, 1}, {u"SetMarkForError", kMethod, 0}, {u"JumpError", kMethod, -1},
        {u"PreviousTag", kMethod, 0}, {u"NextTag", kMethod, 0},         {u"SearchTag", kMethod, 0},
        {u"LoadDTD", kMethod, 2},    {u"LoadTemplate", kMethod, 0},    {u"Formatting", kMethod, 0},
        {u"Verify", kMethod, 0},     {u"InsertTag", kMethod, 3},       {u"GetTagType", kMethod, 0},
        {u"GetTagName", kMethod, 0}, {u"GetTagAttributesCount", kMethod, 0}, {u"GetTagAttributes", kMethod, -1},
        {u"ReplaceTag", kMethod, 2}, {u"CollectTags", kMethod, -1},     {u"GetEnableTagListCount", kMethod, 0},
        {u"GetEnableTagList", kMethod, 0}, {u"InsertEntity", kMethod, 1}, {u"GetEntity", kMethod, 0},
        {u"GetErrorInfo", kMethod, -1},
    };
    EXPECT_EQ(std::size(members), 28u);
    for (const auto& m : members) {
        const auto frame = m.arguments == 0   ? test::MakeFrame({})
                           : m.arguments == -1 ? test::MakeFrame({test::Short(1)})
                           : m.arguments == 1  ? test::MakeFrame({test::Text(u"a")})
                           : m.arguments == 2  ? test::MakeFrame({test::Text(u"a"), test::Text(u"b")})
                                               : test::MakeFrame({test::Text(u"a"), test::Text(u"b"), test::Short(1)});
        kelto::CMacroValue result;
        // A value other than Empty goes in first, so the check after the call passes only if the
        // call itself wrote Empty.
        result.SetLong(5);
        const int32_t dispid = part.GetDispidOfName(m.name);
        ASSERT_GT(dispid, 0) << std::string(m.name, m.name + std::char_traits<char16_t>::length(m.name));
        part.InvokeByDispid(dispid, m.name, m.kind, *frame, result);
        EXPECT_TRUE(kelto::IsEmptyValue(result)) << dispid;
    }
    sgml->Detach();
}

TEST(SgmlControlTest, AScriptedLibraryIsAskedForOnceAcrossReads) {
    // Declared before the document, so it is registered first and, as locals are destroyed in
    // reverse order, outlives the document.
    sgml_test::RecordingSgmlLibrary library;
    automation_test::HostedDocument hosted;
    kelto::CDispatchPart& part = hosted.document->DispatchPart();
    for (int read = 0; read < 3; ++read) {
        kelto::CMacroValue result;
        const auto frame = test::MakeFrame({});
        part.InvokeByDispid(part.GetDispidOfName(u"SGML"), u"SGML", kGet, *frame, result);
        // This library has no automation object: the read is Empty, the connection stays.
        EXPECT_TRUE(kelto::IsEmptyValue(result));
    }
    // CreateInstance ran once for three reads although each of them came back Empty: an Empty
    // answer must not make the next read ask again.
    EXPECT_EQ(library.created, 1);
    EXPECT_NE(library.open, nullptr);
}

}  // namespace
}  // namespace vlk::sgml_control_test
