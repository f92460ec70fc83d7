/*
 * Saves and reloads documents under a controlled clock and checks the information record kept with
 * them: update count, page count, file name, subject and the moments of creation, update and
 * printing. Each save updates the record and each load brings it back. A caller changes it by
 * taking a copy, editing that copy and handing it back before the next save. The tests also cover
 * a record that cannot be decoded, whose bytes must pass through a load and save unchanged, and a
 * file object that was never opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/fileio/doc_file.h"
#include "control/fileio/file_results.h"
#include "platform/base/clock.h"
#include "platform/convlib/document_information.h"
#include "platform/convlib/document_items.h"
#include "platform/util/utf16_string.h"
#include "tests/control/fileio/text_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;
using plat::InformationItem;
using test::Document;

// Seconds and smaller fields keep the defaults of SystemTime; the expected moments below count on
// zero seconds.
plat::SystemTime Moment(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute) {
    plat::SystemTime time;
    time.year = year;
    time.month = month;
    time.day = day;
    time.hour = hour;
    time.minute = minute;
    return time;
}

class DocFileInformationTest : public ::testing::Test {
protected:
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }

    // The information of the document at path, as a load gives it.
    plat::DocumentInformation InformationOf(const char* name) {
        Document document;
        EXPECT_EQ(document.Load(PathOf(name)), fr::kOk);
        plat::DocumentInformation information;
        EXPECT_TRUE(document.file.GetDocumentInformation(information));
        return information;
    }

private:
    test_support::TempFolder folder_{"kelto-doc-file-information"};
};

int32_t NumberOf(const plat::DocumentInformation& information, InformationItem item) {
    // Starts at -1, which no test expects, so a read that fails without setting the number cannot
    // pass for a real count of 0.
    int32_t number = -1;
    EXPECT_EQ(information.GetNumber(item, number), plat::S_OK);
    return number;
}

std::u16string TextOf(const plat::DocumentInformation& information, InformationItem item) {
    std::u16string text;
    EXPECT_EQ(information.GetText(item, text), plat::S_OK);
    return text;
}

plat::PropertyMoment MomentOf(const plat::DocumentInformation& information, InformationItem item) {
    plat::PropertyMoment moment;
    EXPECT_EQ(information.GetMoment(item, moment), plat::S_OK);
    return moment;
}

TEST_F(DocFileInformationTest, EverySaveIsRecordedAndTheRecordSurvivesALoad) {
    // The clock starts at 13:05 UTC with an offset of 9 * 60 minutes, which makes 22:05 local time
    // on the same day. The scoped installation is declared after the clock, so it is undone before
    // the clock is destroyed.
    plat::VirtualClock clock(plat::UnixMillisecondsFromSystemTime(Moment(1998, 12, 31, 13, 5)), 0, 9 * 60);
    plat::ScopedClock scoped(clock);
    {
        Document document;
        plat::DocumentInformation fresh;
        ASSERT_TRUE(document.file.GetDocumentInformation(fresh));
        EXPECT_EQ(NumberOf(fresh, InformationItem::kUpdateCount), 0);
        ASSERT_EQ(document.SaveAs(PathOf("info.qkd")), fr::kOk);
        // Ninety minutes in milliseconds. The second save thus falls at 23:35 local time, which
        // separates the update moment from the creation moment, still 22:05.
        clock.Advance(90 * 60 * 1000);
        ASSERT_EQ(document.SaveAs(PathOf("info.qkd")), fr::kOk);
    }
    plat::DocumentInformation information = InformationOf("info.qkd");
    EXPECT_EQ(NumberOf(information, InformationItem::kUpdateCount), 2);
    EXPECT_EQ(NumberOf(information, InformationItem::kPageCount), 1);  // the owner's answer
    EXPECT_EQ(TextOf(information, InformationItem::kFileName), u"info.qkd");
    // Moments of the local clock (nine hours ahead of UTC).
    EXPECT_EQ(MomentOf(information, InformationItem::kCreated), (plat::PropertyMoment{1998, 12, 31, 22, 5, 0}));
    EXPECT_EQ(MomentOf(information, InformationItem::kLastUpdated), (plat::PropertyMoment{1998, 12, 31, 23, 35, 0}));

    // What a field or a print changes is kept by the next save, under the new file's names.
    Document document;
    ASSERT_EQ(document.Load(PathOf("info.qkd")), fr::kOk);
    ASSERT_EQ(information.SetText(InformationItem::kSubject, u"報告"), plat::S_OK);
    information.RecordPrint({1999, 1, 5, 8, 0, 0});
    // The edits above touched only the caller's copy. Handing it back puts them in the document,
    // and the save after it writes them to the file.
    ASSERT_TRUE(document.file.SetDocumentInformation(information));
    ASSERT_EQ(document.SaveAs(PathOf("copy.qkd")), fr::kOk);
    const plat::DocumentInformation copy = InformationOf("copy.qkd");
    EXPECT_EQ(TextOf(copy, InformationItem::kSubject), u"報告");
    EXPECT_EQ(TextOf(copy, InformationItem::kFileName), u"copy.qkd");
    // The count goes on from the loaded record, 2 + 1 = 3, instead of starting again for a new
    // path. The creation moment is carried over in the same way.
    EXPECT_EQ(NumberOf(copy, InformationItem::kUpdateCount), 3);
    EXPECT_EQ(MomentOf(copy, InformationItem::kCreated), (plat::PropertyMoment{1998, 12, 31, 22, 5, 0}));
    EXPECT_EQ(MomentOf(copy, InformationItem::kLastPrinted), (plat::PropertyMoment{1999, 1, 5, 8, 0, 0}));
}

TEST_F(DocFileInformationTest, ABadInformationItemIsKeptAsItIs) {
    const std::vector<uint8_t> damaged = {1, 2, 3, 4};
    {
        Document document;
        // Called in the middle of the save, while CurrentStorage is the storage being written. The
        // four bytes replace the information item there, so the finished file holds a record that
        // cannot be decoded.
        document.owner.control.whileSaving = [&] {
            const int32_t current = document.file.Converter()->CurrentStorage();
            ASSERT_EQ(plat::TheConversionLibrary().SetItem(current, plat::document_item::kDocumentInformation, damaged),
                      plat::S_OK);
        };
        ASSERT_EQ(document.SaveAs(PathOf("damaged.qkd")), fr::kOk);
    }
    Document document;
    ASSERT_EQ(document.Load(PathOf("damaged.qkd")), fr::kOk);
    plat::DocumentInformation information;
    // The damaged record does not stop the load above; only asking for the information fails.
    EXPECT_FALSE(document.file.GetDocumentInformation(information));
    ASSERT_EQ(document.SaveAs(PathOf("damaged.qkd")), fr::kOk);
    std::vector<uint8_t> item;
    int32_t file = plat::kNoHandle;
    // The item is read straight from the file, since GetDocumentInformation could report only that
    // decoding fails, not whether the bytes are still the same.
    ASSERT_EQ(plat::TheConversionLibrary().OpenFile(PathOf("damaged.qkd"), false, file), plat::S_OK);
    ASSERT_EQ(plat::TheConversionLibrary().GetItem(file, plat::document_item::kDocumentInformation, item), plat::S_OK);
    plat::TheConversionLibrary().CloseFile(file);
    EXPECT_EQ(item, damaged);

    // Without a file object's converter there is nothing to keep it in.
    CDocFile unopened;
    EXPECT_FALSE(unopened.SetDocumentInformation(information));
    ASSERT_TRUE(unopened.GetDocumentInformation(information));
    EXPECT_EQ(NumberOf(information, InformationItem::kPageCount), plat::kPageCountUnknown);
}

}  // namespace
}  // namespace vlk
