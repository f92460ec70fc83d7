// Definition-file projects as bytes: what is written reads back whole, and bytes cut short,
// padded, nested too deep or claiming more than they hold are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "host/objects/project_file.h"

namespace khost::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// Fills the caption and the element with unlike content: text, bool, long and double values, text
// and number keys, arrays two levels below the caption and names outside ASCII. A field that the
// encoder drops or swaps then shows up in the comparisons.
ProjectImage SampleProject() {
    ProjectImage project;
    project.name = u"TOOLBOX";
    project.majorVersion = 8;
    project.minorVersion = 2;
    project.revision = 3;
    project.caption->MakeArray();
    MacroArray& caption = *project.caption->GetArray();
    caption.Slot(MacroArray::Key{std::u16string(u"CRT")}).SetString(kelto::CMacroString::ConstructFromWide(u"VL Kelto"));
    caption.Slot(MacroArray::Key{std::u16string(u"ImageSave")}).SetBool(-1);
    CMacroValue& list = caption.Slot(MacroArray::Key{std::u16string(u"ToolBars")});
    list.MakeArray();
    CMacroValue& entry = list.GetArray()->Slot(MacroArray::Key{1});
    entry.MakeArray();
    entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"Visible")}).SetLong(-1);
    entry.GetArray()->Slot(MacroArray::Key{std::u16string(u"Ratio")}).SetDouble(2.5);
    ProjectElementImage& element = project.elements.emplace_back();
    element.name = u"標準";
    element.type = 5;
    element.subType = 3;
    element.locationType = 2;
    element.location = u"標準";
    element.tag->SetLong(7);
    element.definition = u"新規作成,開く";
    return project;
}

TEST(ProjectFileTest, WrittenProjectReadsBackWhole) {
    const std::vector<uint8_t> bytes = EncodeProject(SampleProject());
    const auto read = DecodeProject(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, u"TOOLBOX");
    EXPECT_EQ(read->majorVersion, 8);
    EXPECT_EQ(read->minorVersion, 2);
    EXPECT_EQ(read->revision, 3);
    const MacroArray& caption = *read->caption->GetArray();
    EXPECT_EQ(caption.Find(MacroArray::Key{std::u16string(u"CRT")})->GetStringBuffer()->View(), u"VL Kelto");
    EXPECT_TRUE(caption.Find(MacroArray::Key{std::u16string(u"ImageSave")})->ToBool());
    const CMacroValue* entry = caption.Find(MacroArray::Key{std::u16string(u"ToolBars")})->GetArray()->Find(MacroArray::Key{1});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetArray()->Find(MacroArray::Key{std::u16string(u"Visible")})->ToLong(), -1);
    // 2.5 is exact in binary, so plain equality is enough to show that the double kept its bits.
    EXPECT_EQ(entry->GetArray()->Find(MacroArray::Key{std::u16string(u"Ratio")})->ToDouble(), 2.5);
    ASSERT_EQ(read->elements.size(), 1u);
    const ProjectElementImage& element = read->elements[0];
    EXPECT_EQ(element.name, u"標準");
    EXPECT_EQ(element.type, 5);
    EXPECT_EQ(element.subType, 3);
    EXPECT_EQ(element.locationType, 2);
    EXPECT_EQ(element.location, u"標準");
    EXPECT_EQ(element.tag->ToLong(), 7);
    EXPECT_EQ(element.definition, u"新規作成,開く");
    // Encoding the decoded project again must give the same bytes. This also covers what the
    // checks above do not name, such as the order of the array entries.
    EXPECT_EQ(EncodeProject(*read), bytes);
}

TEST(ProjectFileTest, EveryCutAndPaddingIsRefused) {
    const std::vector<uint8_t> bytes = EncodeProject(SampleProject());
    // Starts at 0, so empty input is covered too, and stops one byte short of the whole. No prefix
    // may pass for a smaller project.
    for (size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(DecodeProject(std::span(bytes.data(), size))) << size;
    }
    std::vector<uint8_t> padded = bytes;
    // One byte behind a complete project is enough: the decoder has to end exactly where the bytes
    // do.
    padded.push_back(0);
    EXPECT_FALSE(DecodeProject(padded));
}

// The header up to the caption: magic, format 1, an empty name and three version numbers.
std::vector<uint8_t> HeaderBytes() {
    std::vector<uint8_t> bytes = {'K', 'P', 'R', 'J', 1, 0, 0, 0, 0, 0};
    // Ten bytes and twelve zeros make 22. What a test appends next is read as the caption,
    // followed by the element count.
    bytes.resize(bytes.size() + 12, 0);
    return bytes;
}

// Writes the lowest byte first whatever the machine's own order: 0x7FFFFFFF becomes FF FF FF 7F.
void AppendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

TEST(ProjectFileTest, ClaimsBeyondTheBytesAndDeepNestingAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> bytes = HeaderBytes();
        bytes.push_back(5);  // an array claiming four thousand million elements
        AppendU32(bytes, 0xFFFFFFFFu);
        cases.push_back({"huge array", bytes});
    }
    {
        std::vector<uint8_t> bytes = HeaderBytes();
        // Kind 0 is an empty caption, so the next four bytes are taken as the number of elements,
        // and no element follows them.
        bytes.push_back(0);
        AppendU32(bytes, 0x7FFFFFFFu);  // elements
        cases.push_back({"huge element count", bytes});
    }
    {
        std::vector<uint8_t> bytes = HeaderBytes();
        // One level takes ten bytes: array kind 5, a count of 1, key kind 0 and the number key 1.
        // The value of that key is the next level's array. After 40 levels the input is otherwise
        // complete, so only its depth can be the reason for the refusal.
        for (int depth = 0; depth < 40; ++depth) {
            bytes.push_back(5);
            AppendU32(bytes, 1);
            bytes.push_back(0);
            AppendU32(bytes, 1);
        }
        bytes.push_back(0);
        AppendU32(bytes, 0);
        cases.push_back({"nested 40 deep", bytes});
    }
    {
        std::vector<uint8_t> bytes = HeaderBytes();
        bytes.push_back(9);  // no such value kind
        AppendU32(bytes, 0);
        cases.push_back({"unknown value kind", bytes});
    }
    {
        std::vector<uint8_t> bytes = HeaderBytes();
        bytes.push_back(5);  // one key twice
        AppendU32(bytes, 2);
        // Both entries are number key 1 with an empty value. The count of 2 matches the bytes, so
        // nothing but the repetition is wrong.
        for (int i = 0; i < 2; ++i) {
            bytes.push_back(0);
            AppendU32(bytes, 1);
            bytes.push_back(0);
        }
        AppendU32(bytes, 0);
        cases.push_back({"repeated key", bytes});
    }
    {
        std::vector<uint8_t> bytes = HeaderBytes();
        // The rest is the same as the accepted input at the end of this test, so the refusal comes
        // from the format number alone.
        bytes[4] = 2;  // another format
        bytes.push_back(0);
        AppendU32(bytes, 0);
        cases.push_back({"other format", bytes});
    }
    for (const Case& c : cases) EXPECT_FALSE(DecodeProject(c.bytes)) << c.what;

    // The counterpart to the cases: header, empty caption and no elements decode. Without it a
    // mistake in HeaderBytes would let the refusals pass for the wrong reason.
    std::vector<uint8_t> empty = HeaderBytes();
    empty.push_back(0);
    AppendU32(empty, 0);
    EXPECT_TRUE(DecodeProject(empty));
}

}  // namespace
}  // namespace khost::test
