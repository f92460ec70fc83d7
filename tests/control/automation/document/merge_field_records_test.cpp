// The merge-field records object of IDocument.MergeFieldRecords, called by name as a host calls
// it, over a control with its panes: the records of a comma-separated data file counted, stepped
// through with wrapping, jumped to and read; every pane shows the record stepped to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/automation/document/vireon_document.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/vire_view_packet.h"
#include "control/window/tiles/tile_child.h"
#include "platform/util/file_io.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/file_argument_frame.h"
#include "tests/support/pane_fixture.h"
#include "tests/support/temp_folder.h"

namespace vlk::merge_field_records_test {
namespace {

// Checks the merge-field records object against two records of the position: its own CurrentNumber
// and the value held in the view settings of every tile. SetUp builds the document object over the
// fixture's control and keeps the records object, and Long, Step and Record call that object's
// members by name. A test starts without merge data and calls TakeDataFile when it needs records.
// The two positions can differ: a step moves both, while GetRecord moves CurrentNumber and leaves
// the panes as they were.
constexpr uint32_t kGet = kelto::invoke_flag::kPropertyGet;
constexpr uint32_t kMethod = kelto::invoke_flag::kMethod;

class MergeFieldRecordsTest : public vlk::testing::PaneFixture {
protected:
    void SetUp() override {
        PaneFixture::SetUp();
        document_ = std::make_unique<CVireonDocument>(Control());
        kelto::CMacroValue records;
        Call(document_->DispatchPart(), u"MergeFieldRecords", kGet, {}, records);
        ASSERT_EQ(records.GetType(), kelto::macro_type::kObject);
        // The cast is not checked at run time, so it leans on the kObject assertion above and on
        // this property answering a CDispatchPart. The member keeps the object for the whole test,
        // as the local value ends with SetUp.
        records_ = plat::ComPtr<kelto::CDispatchPart>(static_cast<kelto::CDispatchPart*>(records.GetObject()));
    }
    // Goes from user to used: the records object first, then the document object, and last the
    // fixture's control that the document object was built on.
    void TearDown() override {
        records_.Reset();
        document_.reset();
        PaneFixture::TearDown();
    }

    static void Call(kelto::CDispatchPart& object, const char16_t* name, uint32_t flags,
                     std::initializer_list<kelto::CMacroArgSpec> arguments, kelto::CMacroValue& result) {
        const auto frame = test::MakeFrame(arguments);
        object.InvokeByDispid(object.GetDispidOfName(name), name, flags, *frame, result);
    }
    int32_t Long(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Call(*records_, name, kGet, arguments, result);
        return result.ToLong();
    }
    void Step(const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        kelto::CMacroValue result;
        Call(*records_, name, kMethod, arguments, result);
    }
    // A null array fails the type check and gives an empty list. The checks are EXPECT because a
    // fatal gtest assertion cannot stand in a function that returns a value.
    std::vector<std::u16string> Record(int32_t record) {
        kelto::CMacroValue result;
        Call(*records_, u"GetRecord", kMethod, {test::Long(record)}, result);
        std::vector<std::u16string> fields;
        EXPECT_EQ(result.GetType(), kelto::macro_type::kArray);
        if (result.GetArray() == nullptr) return fields;
        result.GetArray()->ForEach([&fields](const kelto::MacroArray::Key& key, const kelto::CMacroValue& field) {
            // The expected key is the number of fields read so far plus one, so the first field
            // must have key 1 and the second key 2.
            EXPECT_EQ(std::get<int32_t>(key), static_cast<int32_t>(fields.size()) + 1) << "indexes from 1";
            kelto::CMacroString text;
            field.ToString(text);
            fields.emplace_back(text.View());
        });
        return fields;
    }
    // Takes a comma-separated data file of three records.
    void TakeDataFile() {
        const std::string path = (folder_.Path() / "records.csv").string();
        // There is no header line: "a,b" is record 1, "c,d" record 2 and "e,f" record 3, so Count
        // is 3.
        const std::string csv = "a,b\r\nc,d\r\ne,f\r\n";
        ASSERT_EQ(plat::ReplaceFileAtomically(path, std::vector<uint8_t>(csv.begin(), csv.end()),
                                              plat::NewFileAccess::Private),
                  0);
        // A named local, so that the pointer from c_str() stays valid until Call returns.
        const std::u16string wide = plat::Utf8ToUtf16(path);
        kelto::CMacroValue result;
        Call(document_->DispatchPart(), u"SetPrintMergeFileName", kMethod,
             {test::Text(wide.c_str()), test::Text(u""), test::Short(2), test::Short(0)}, result);
    }
    // The record number each pane shows.
    std::vector<int32_t> Shown() {
        // One entry for each tile, so comparing the whole vector also checks the number of panes.
        std::vector<int32_t> shown;
        for (CTileChild* tile : Manager().GetTiles()) shown.push_back(tile->GetViewPacket()->GetViewSettings()->Aux().value);
        return shown;
    }

    std::unique_ptr<CVireonDocument> document_;
    plat::ComPtr<kelto::CDispatchPart> records_;
    test_support::TempFolder folder_{"merge-records"};
};

TEST_F(MergeFieldRecordsTest, WithoutMergeDataNothingIsCountedOrRead) {
    EXPECT_EQ(Long(u"Count"), 0);
    // -1 stands for no merge list at all; once the step below has made an empty list, the same
    // property gives 0.
    EXPECT_EQ(Long(u"CurrentNumber"), -1);
    EXPECT_TRUE(Record(1).empty());
    for (const char16_t* name : {u"Application", u"Parent"}) {
        kelto::CMacroValue result;
        Call(*records_, name, kGet, {}, result);
        EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    }
    // One object for the document object's life.
    kelto::CMacroValue again;
    Call(document_->DispatchPart(), u"MergeFieldRecords", kGet, {}, again);
    EXPECT_EQ(again.GetObject(), static_cast<plat::IUnknown*>(records_.Get()));
    // A step makes the merge list, which has no records: nothing moves.
    Step(u"Next");
    EXPECT_EQ(Long(u"CurrentNumber"), 0);
    EXPECT_EQ(Long(u"Count"), 0);
}

TEST_F(MergeFieldRecordsTest, TheStepsWrapAroundTheRecordsAndEveryPaneShowsTheRecord) {
    // The second pane is what makes the two-entry comparison with Shown possible.
    ASSERT_NE(Manager().SplitTileAtX(&FirstTile(), 300, 0), nullptr);
    TakeDataFile();
    ASSERT_EQ(Long(u"Count"), 3);
    EXPECT_EQ(Long(u"CurrentNumber"), 0);

    // The rows run in order, each starting where the last one ended. Position 0 belongs to the
    // cycle: with three records, Next goes from 3 to 0 and Previous from 0 back to 3. Jump to -1
    // or 4 lies outside 0 to 3 and leaves the position at 2.
    const struct {
        const char16_t* step;
        int32_t record;  // Jump's argument
        int32_t current;
    } steps[] = {
        {u"Jump", 3, 3},   {u"Next", 0, 0},      {u"Previous", 0, 3}, {u"Previous", 0, 2},
        {u"Jump", -1, 2},  {u"Jump", 4, 2},      {u"Jump", 1, 1},     {u"Next", 0, 2},
    };
    for (const auto& s : steps) {
        // The view makes this a comparison of characters; two char16_t pointers would compare
        // addresses.
        if (s.step == std::u16string_view(u"Jump")) {
            Step(s.step, {test::Long(s.record)});
        } else {
            Step(s.step);
        }
        EXPECT_EQ(Long(u"CurrentNumber"), s.current) << plat::Utf16ToUtf8(s.step) << " " << s.record;
        if (s.step != std::u16string_view(u"Jump")) EXPECT_EQ(Shown(), (std::vector<int32_t>{s.current, s.current}));
    }
}

TEST_F(MergeFieldRecordsTest, GetRecordReadsTheFieldsAndMakesTheRecordCurrent) {
    TakeDataFile();
    EXPECT_EQ(Record(2), (std::vector<std::u16string>{u"c", u"d"}));
    EXPECT_EQ(Long(u"CurrentNumber"), 2);
    EXPECT_EQ(Shown(), std::vector<int32_t>{0}) << "a read draws nothing";
    // A record outside 0 to Count reads the current one.
    EXPECT_EQ(Record(9), (std::vector<std::u16string>{u"c", u"d"}));
    EXPECT_EQ(Long(u"CurrentNumber"), 2);
    EXPECT_EQ(Record(3), (std::vector<std::u16string>{u"e", u"f"}));
}

}  // namespace
}  // namespace vlk::merge_field_records_test
