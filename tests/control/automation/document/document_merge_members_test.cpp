// The document's print-merge members called by name as a host calls them: version-6 merge table
// files checked and exported (arguments that are missing or not text refused), and the merge
// items' data file with its field count and names, taken and dropped.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/document/vireon_document.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame.h"
#include "control/frames/frame_descriptor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"
#include "control/links/merge_item_list.h"
#include "platform/convlib/merge_table_files.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/merge_table_document.h"
#include "tests/support/pane_fixture.h"
#include "tests/support/temp_folder.h"

namespace vlk::document_merge_members_test {
namespace {

using test::Long;
using test::Missing;
using test::Short;
using test::Text;

// The flag decides which side of a name is invoked. MergeFieldIndexCount read with kGet answers
// the number of fields, while the same name with kPut picks the record shown.
constexpr uint32_t kGet = 2;
constexpr uint32_t kMethod = 1;
constexpr uint32_t kPut = 4;

// Calls members by name through the dispatch part, so each call also exercises the name lookup and
// the argument frame. gtest builds a new fixture for each test, so a data file taken in one test
// is never present in the next.
class DocumentMergeMembersTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on table.qbw
    // being on disk.
    void SetUp() override {
        ASSERT_TRUE(test_support::WriteMergeDocument(Local("table.qbw"), test_support::SampleMergeTableDocument()));
    }
    // Local() serves the file helpers, which take narrow paths; Path() gives the same file as the
    // UTF-16 text the members are handed.
    std::string Local(const char* name) const { return (folder_.Path() / name).string(); }
    std::u16string Path(const char* name) const { return plat::Utf8ToUtf16(Local(name)); }

    void Call(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments,
              kelto::CMacroValue& result) {
        kelto::CDispatchPart& part = document_.document->DispatchPart();
        const auto frame = test::MakeFrame(arguments);
        part.InvokeByDispid(part.GetDispidOfName(name), name, flags, *frame, result);
    }
    // Also used to run SetPrintMergeFileName with the number dropped; its effect is then judged by
    // reading other members.
    int32_t CallLong(const char16_t* name, uint32_t flags, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Call(name, flags, arguments, result);
        return result.ToLong();
    }
    // Collects the names in the order ForEach visits them and ignores the keys, so comparing the
    // vectors checks the order of the fields too.
    std::vector<std::u16string> FieldNames() {
        kelto::CMacroValue names;
        Call(u"MergeFieldIndex", kGet, {}, names);
        std::vector<std::u16string> out;
        // An empty value has no array to walk, so this must return before GetArray() is
        // dereferenced.
        if (kelto::IsEmptyValue(names)) return out;
        names.GetArray()->ForEach([&out](const kelto::MacroArray::Key&, const kelto::CMacroValue& element) {
            kelto::CMacroString text;
            element.ToString(text);
            out.emplace_back(text.View());
        });
        return out;
    }

    // Declared before document_, so it is destroyed after it: the folder object outlives the
    // document that was given paths inside it.
    test_support::TempFolder folder_{"merge-members"};
    automation_test::HostedDocument document_;
};

TEST_F(DocumentMergeMembersTest, MergeTableFilesAreCheckedAndExported) {
    const std::u16string table = Path("table.qbw");
    const std::u16string target = Path("out.csv");
    EXPECT_EQ(CallLong(u"xvlCheckV6MergeFilePassword", kMethod, {Text(table.c_str())}), 0);
    // The second argument may be missing here, unlike the path in front of it.
    EXPECT_EQ(CallLong(u"xvlCheckV6MergeFile", kMethod, {Text(table.c_str()), Missing()}), 0);
    EXPECT_EQ(CallLong(u"xvlConvertV6MergeFileToCSV", kMethod, {Text(table.c_str()), Text(u""), Text(target.c_str())}), 0);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(plat::ReadWholeFile(Local("out.csv"), 1024, false, bytes), 0);
    // One line of field names and two records, each ended by CRLF. The merge item test below
    // counts on the same three fields and two records.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "A,B,C\r\n1,2,3\r\n4,5,6\r\n");

    // A path that is missing or not text cannot be passed on.
    EXPECT_EQ(CallLong(u"xvlCheckV6MergeFilePassword", kMethod, {}), -1);
    EXPECT_EQ(CallLong(u"xvlCheckV6MergeFile", kMethod, {Long(7), Text(u"")}), -1);
    // The first two arguments are the ones that succeeded above, so the -1 comes from the missing
    // target alone.
    EXPECT_EQ(CallLong(u"xvlConvertV6MergeFileToCSV", kMethod, {Text(table.c_str()), Text(u""), Missing()}), -1);
}

TEST_F(DocumentMergeMembersTest, TheMergeItemsTakeAndDropTheirDataFile) {
    const std::u16string table = Path("table.qbw");
    EXPECT_EQ(CallLong(u"MergeFieldIndexCount", kGet), 0) << "no data file yet";
    EXPECT_TRUE(FieldNames().empty());

    CallLong(u"SetPrintMergeFileName", kMethod, {Text(table.c_str()), Text(u""), Short(1), Short(0)});
    kelto::CMacroValue path;
    Call(u"PrintMergeFileName", kGet, {}, path);
    kelto::CMacroString name;
    path.ToString(name);
    EXPECT_EQ(std::u16string(name.View()), table);
    // The count is that of the fields A, B and C, not of the two records.
    EXPECT_EQ(CallLong(u"MergeFieldIndexCount", kGet), 3);
    EXPECT_EQ(FieldNames(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    // Written, the count names the record shown; a record past the data's two is ignored.
    const CMergeItemList& items = *GetDocumentModel(document_.control)->GetMergeItems(0);
    // The pairs build on each other: 5 is expected to show 2 only because the pair before it set
    // 2. Putting 0 is accepted and leaves the records.
    for (const auto& [put, shown] : {std::pair{2, 2}, std::pair{5, 2}, std::pair{0, 0}}) {
        kelto::CMacroValue none;
        Call(u"MergeFieldIndexCount", kPut, {Short(put)}, none);
        EXPECT_EQ(items.GetCurrentNumber(), shown) << put;
        // Item 1 is the first field. At record 2, the row 4,5,6, it gives "4"; at number 0 it
        // gives the field's name, "A".
        EXPECT_EQ(items.GetItemValue(1), shown == 2 ? u"4" : u"A");
    }

    // A file that is no merge data leaves the data file as it was.
    ASSERT_EQ(plat::ReplaceFileAtomically(Local("page.rtf"), std::vector<uint8_t>{'{', '\\', 'r', 't', 'f'},
                                          plat::NewFileAccess::Private),
              0);
    // The file exists and can be opened, so it is its content that gets it refused. The count
    // staying 3 shows the table is still in use.
    CallLong(u"SetPrintMergeFileName", kMethod, {Text(Path("page.rtf").c_str()), Text(u""), Short(1), Short(0)});
    EXPECT_EQ(CallLong(u"MergeFieldIndexCount", kGet), 3);

    // An empty path drops the data file, which takes the count and the names back to where the
    // test began.
    CallLong(u"SetPrintMergeFileName", kMethod, {Text(u""), Text(u""), Short(0), Short(0)});
    EXPECT_EQ(CallLong(u"MergeFieldIndexCount", kGet), 0);
    EXPECT_TRUE(FieldNames().empty());
}

// The field names of a data file reach the host cut to 255 characters.
TEST_F(DocumentMergeMembersTest, MergeFieldIndexCutsLongFieldNames) {
    // Longer than the limit of 255, so 45 characters have to go.
    const std::string longName(300, 'N');
    test_support::MergeDocumentSpec book;
    book.className = std::u16string(plat::kAddressBookClass);
    book.version = 1;
    // The first row gives the field names and the second is a record, so two fields are expected
    // below.
    const std::string rows = longName + ",Tel\r\nAnn,1\r\n";
    book.namedStreams[std::u16string(plat::kTableRowsStream)] = std::vector<uint8_t>(rows.begin(), rows.end());
    ASSERT_TRUE(test_support::WriteMergeDocument(Local("book.adr"), book));

    CallLong(u"SetPrintMergeFileName", kMethod, {Text(Path("book.adr").c_str()), Text(u""), Short(1), Short(0)});
    ASSERT_EQ(CallLong(u"MergeFieldIndexCount", kGet), 2);
    // Only the long name is cut; "Tel" arrives whole, in its place after it.
    EXPECT_EQ(FieldNames(), (std::vector<std::u16string>{std::u16string(255, u'N'), u"Tel"}));
}

// A control with its window, whose layout places a merge field on the first page.
class MergeFieldRefreshTest : public vlk::testing::PaneFixture {
protected:
    // The document object lives for this one call. The steps below still find the data file of an
    // earlier step, so that file is held on the control's side and not by this object.
    void SetPrintMergeFileName(const std::u16string& path) {
        CVireonDocument document(Control());
        kelto::CDispatchPart& part = document.DispatchPart();
        const auto frame = test::MakeFrame({Text(path.c_str()), Text(u""), Short(2), Short(0)});
        kelto::CMacroValue result;
        part.InvokeByDispid(part.GetDispidOfName(u"SetPrintMergeFileName"), u"SetPrintMergeFileName", kMethod, *frame,
                            result);
    }
    // Looks the box up anew on every call. A pointer kept across a change of data file could refer
    // to a box that has since been replaced.
    CALayoutObject* BoxOf(int32_t frame) { return GetLayoutManager(Control())->FindFrameObject(frame); }

    test_support::TempFolder folder_{"merge-refresh"};
};

// A line number no box of this document reaches: a box that still shows it was not made anew.
constexpr int32_t kStaleLineNumber = 77;

// Each step stamps the box with a false line number and then sets a path. Reading 0 afterwards
// means a new box, reading 77 means the old one was kept.
TEST_F(MergeFieldRefreshTest, TheMergeFieldsBoxesAreMadeAnewWhenTheDataFileChanges) {
    CFrameDescriptor descriptor;
    descriptor.Kind = CDocFrame::kMergeField;
    descriptor.SetFromAutomation(10, 5, 40, 20);
    ASSERT_EQ(GetDocumentModel(Control())->GetFrameController()->CreateFrameFromSpec(descriptor), 1);
    // Read only after the frame has been created, since this is the index under which the layout
    // is searched for the box.
    const int32_t field = descriptor.FrameIndex;
    ASSERT_NE(BoxOf(field), nullptr);
    const std::string csv = (folder_.Path() / "data.csv").string();
    // A line of names without any record is enough to be taken as a data file.
    ASSERT_EQ(plat::ReplaceFileAtomically(csv, std::vector<uint8_t>{'a', ',', 'b', '\r', '\n'}, plat::NewFileAccess::Private),
              0);
    struct Step {
        const char* what;
        std::u16string path;
        int32_t firstLine;
    };
    // The order matters: the third step needs the file taken in the first and kept through the
    // second, and the fourth needs it already dropped.
    const Step steps[] = {
        {"a data file taken", plat::Utf8ToUtf16(csv), 0},
        {"a file that is refused changes nothing", plat::Utf8ToUtf16((folder_.Path() / "missing.csv").string()),
         kStaleLineNumber},
        {"the data file dropped", u"", 0},
        {"nothing to drop", u"", kStaleLineNumber},
    };
    for (const Step& step : steps) {
        // Stamped again on every turn, because a step that makes the box anew loses the mark.
        BoxOf(field)->SetFirstLine(kStaleLineNumber);
        SetPrintMergeFileName(step.path);
        ASSERT_NE(BoxOf(field), nullptr) << step.what;
        EXPECT_EQ(BoxOf(field)->GetFirstLine(), step.firstLine) << step.what;
    }
    // The last step makes nothing anew, so the box still carries 77; this gives it back the 0 that
    // fresh boxes showed.
    BoxOf(field)->SetFirstLine(0);
}

}  // namespace
}  // namespace vlk::document_merge_members_test
