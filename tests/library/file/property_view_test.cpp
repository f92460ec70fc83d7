// The document-information view: its fourteen rows titled once and filled from the file, the
// editing time in minutes and the page count in pages, the rows a document without pages leaves
// empty, and the view that is told to show nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/dispatch/global_objects.h"
#include "library/file/document_management.h"
#include "library/file/property_view.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/file/property_view_fixture.h"

namespace klib::test {
namespace {

// Gives each test a new engine, view and record list. The raw pointers are there to reach the
// fakes' fields; ownership lies with infoPart_ and viewPart_, and the record list is held by the
// view's own records member.
class PropertyViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        infoPart_ = kelto::AdoptDispatch(info = new CFakePropertyInfo);
        kelto::RegisterGlobalObject(u"MacroEngine", infoPart_);
        viewPart_ = kelto::AdoptDispatch(view = new CFakePropertyView);
        view->records = kelto::AdoptDispatch(records = new CFakeViewRecords);
    }
    void TearDown() override {
        ReleaseSharedFileObjects();
        kelto::ClearGlobalObjects();
    }

    // Runs the procedure the way a macro would, with the view, the path and the show flag as
    // arguments 0 to 2, and returns its result as a bool. The list holds only pointers, so the
    // specs are named locals that last until the call is over.
    bool Fill(const char16_t* path, bool show) {
        kelto::CMacroArgSpec specs[3];
        specs[0].SetObject(viewPart_.Get());
        specs[1].SetWide(path);
        specs[2].SetBool(show ? 1 : 0);
        const kelto::CMacroArgSpec* list[] = {&specs[0], &specs[1], &specs[2]};
        kelto::CMacroArgs args(3);
        args.SetFromSpecs(list);
        kelto::CMacroValue result;
        FilerSetPropertyViewProcedure(args, result);
        return result.ToBool();
    }
    std::u16string Data(size_t row) const { return TextOf(records->Record(row).data); }

    CFakePropertyInfo* info = nullptr;
    CFakePropertyView* view = nullptr;
    CFakeViewRecords* records = nullptr;

private:
    plat::ComPtr<kelto::CDispatchPart> infoPart_;
    plat::ComPtr<kelto::CDispatchPart> viewPart_;
};

// Two fills of one view tell adding from overwriting: 14 rows instead of 28 mean the titles were
// added once, while the data comes from the second file. Rows 1 and 14 hold the same path because
// the fake answers every text property with the last opened one.
TEST_F(PropertyViewTest, RowsAreTitledOnceAndFilledFromTheFile) {
    EXPECT_TRUE(Fill(u"/d/a.qkd", true));
    EXPECT_TRUE(Fill(u"/d/b.qkd", true));
    ASSERT_EQ(records->records.size(), 14u);
    EXPECT_EQ(records->Record(1).title, u"ﾌｧｲﾙ名");
    EXPECT_EQ(records->Record(14).title, u"現在編集者");
    EXPECT_EQ(Data(1), u"/d/b.qkd");
    EXPECT_EQ(Data(14), u"/d/b.qkd");
    EXPECT_EQ(Data(10), u"42 分");
    EXPECT_EQ(Data(13), u"3 ﾍﾟｰｼﾞ");
    EXPECT_FALSE(view->noEntry);
    EXPECT_EQ(info->closes, 2);
    EXPECT_EQ(view->refreshes, 2);
}

TEST_F(PropertyViewTest, ADocumentWithoutPagesShowsNoCountsDatesOrPaper) {
    info->pageCount = 0;
    EXPECT_TRUE(Fill(u"/d/empty.qkd", true));
    for (size_t row = 9; row <= 13; ++row) {
        // The type alone would prove nothing, as a record's data is empty until put. The flag
        // shows that the row was written, and written as empty.
        EXPECT_TRUE(records->Record(row).dataPut);
        EXPECT_EQ(records->Record(row).data.GetType(), kelto::macro_type::kEmpty) << row;
    }
    EXPECT_EQ(Data(8), u"/d/empty.qkd");
}

// A refused view still gets its 14 rows and one refresh, but opened stays empty, so the message is
// set without touching the file.
TEST_F(PropertyViewTest, NothingShownWithoutOpeningTheFile) {
    EXPECT_FALSE(Fill(u"/d/a.qkd", false));
    EXPECT_TRUE(view->noEntry);
    EXPECT_EQ(view->noEntryMsg, u"表示できません");
    EXPECT_TRUE(info->opened.empty());
    EXPECT_EQ(view->refreshes, 1);
    EXPECT_EQ(records->records.size(), 14u);
}

}  // namespace
}  // namespace klib::test
