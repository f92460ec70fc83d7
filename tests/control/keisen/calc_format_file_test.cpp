/*
 * Checks how a formula list is kept on disk: a 144-byte head, a four-byte block, then one 68-byte
 * record for each expression. The tests name a file in a temporary folder first, then read or
 * write the list through the file object and compare the raw bytes with what it reports. A read
 * can itself write, since an empty file is filled with the default list, so the byte checks also
 * pin when a file must stay untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/keisen/calc_format_file.h"
#include "platform/util/file_io.h"
#include "tests/control/keisen/table_calc_fake_text.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

class CalcFormatFileTest : public ::testing::Test {
protected:
    // Each byte becomes one UTF-16 unit without decoding, so the name is right only while the
    // folder's path is plain ASCII.
    std::u16string NameOf(const char* file) {
        const std::string path = (folder.Path() / file).string();
        return std::u16string(path.begin(), path.end());
    }
    std::vector<uint8_t> Bytes(const char* file) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(plat::ReadWholeFile((folder.Path() / file).string(), 1 << 20, false, bytes), 0);
        return bytes;
    }
    // The assertion leaves only this helper, so after a failed write the calling test still runs
    // on.
    void Write(const char* file, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(plat::ReplaceFileAtomically((folder.Path() / file).string(), bytes, plat::NewFileAccess::Private), 0);
    }

    test_support::TempFolder folder{"calc-format"};
    CCalcFormatFile file;
};

TEST_F(CalcFormatFileTest, AnAbsentFileGetsTheDefaults) {
    ASSERT_EQ(file.SetCalcFileName(NameOf("new.cal")), 0);
    EXPECT_TRUE(Bytes("new.cal").empty());  // made, empty
    const std::vector<std::u16string> list = file.ReadExpressions();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list.front(), u"＃合計＝Ｚ");
    EXPECT_EQ(list.back(), u"Ａ／Ｂ＝Ｚ");
    const std::vector<uint8_t> bytes = Bytes("new.cal");
    ASSERT_EQ(bytes.size(), 144u + 4 + 7 * 68);
    // The explicit length 5 makes the comparison include the zero byte after CAL7.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), std::string("CAL7\0", 5));
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "QXW_STK.");
    EXPECT_EQ(bytes[60], 0x19);
    EXPECT_EQ(bytes[130], 7);  // the index block's count
    EXPECT_EQ(file.SetCalcFileName(u"/no/such/folder/x.cal"), CCalcFormatFile::kFileError);
}

TEST_F(CalcFormatFileTest, WritesListsWhole) {
    ASSERT_EQ(file.SetCalcFileName(NameOf("list.cal")), 0);
    ASSERT_TRUE(file.WriteExpressions(std::vector<std::u16string>{}));
    std::vector<uint8_t> bytes = Bytes("list.cal");
    ASSERT_EQ(bytes.size(), 148u);
    EXPECT_EQ(bytes[130], 0);
    EXPECT_EQ(bytes[132], 4);                 // data size
    EXPECT_EQ(bytes[136], 148);               // file length
    EXPECT_TRUE(file.ReadExpressions().empty());

    // The cut is in bytes: 60 bytes at two per unit leave 30 of the 70 units.
    const std::u16string longest(70, u'Ａ');  // 140 bytes: cut to 60
    ASSERT_TRUE(file.WriteExpressions(std::vector<std::u16string>{u"Ａ＋Ｂ＝Ｚ", longest}));
    const std::vector<std::u16string> list = file.ReadExpressions();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], u"Ａ＋Ｂ＝Ｚ");
    EXPECT_EQ(list[1], std::u16string(30, u'Ａ'));

    const std::u16string longName = NameOf("") + std::u16string(300, u'x');
    static_cast<void>(file.SetCalcFileName(longName));  // the cut name may be too long for the folder
    EXPECT_EQ(file.GetCalcFileName(), longName.substr(0, CCalcFormatFile::kMaxNameUnits));
}

TEST_F(CalcFormatFileTest, DamagedFilesLoseNothing) {
    ASSERT_EQ(file.SetCalcFileName(NameOf("d.cal")), 0);
    ASSERT_TRUE(file.WriteExpressions(std::vector<std::u16string>{u"Ａ＋Ｂ＝Ｚ"}));
    const std::vector<uint8_t> good = Bytes("d.cal");

    // Another file's content is not overwritten: the defaults are offered, the file stays.
    const std::vector<uint8_t> other{'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 's', 't'};
    Write("d.cal", other);
    EXPECT_EQ(file.ReadExpressions().size(), 7u);
    EXPECT_EQ(Bytes("d.cal"), other);

    struct Damage {
        size_t at;
        uint8_t value;
    };
    // With one expression the data size is 4 + 68 = 72. Offset 132 is its low byte, so 0xFF claims
    // 255 bytes where 72 follow the head; 144 and 145 lie in the four bytes before the first
    // record.
    const Damage damages[] = {{132, 0xFF}, {135, 0x80}, {144, 0x7F}, {145, 0x7F}};
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = good;
        bytes[d.at] = d.value;
        Write("d.cal", bytes);
        EXPECT_LE(file.ReadExpressions().size(), 1u) << d.at;
        EXPECT_EQ(Bytes("d.cal"), bytes) << d.at;
    }
    // The first record starts at 148, so 150 bytes hold only two bytes of it and no whole
    // expression.
    std::vector<uint8_t> torn(good.begin(), good.begin() + 150);
    Write("d.cal", torn);
    EXPECT_TRUE(file.ReadExpressions().empty());
    // A missing result would become the one-element fallback and fail, so this tells an empty list
    // from no list at all.
    EXPECT_EQ(CCalcFormatFile::ListOfFile(torn).value_or(std::vector<uint8_t>{1}).size(), 0u);
}

}  // namespace
}  // namespace vlk
