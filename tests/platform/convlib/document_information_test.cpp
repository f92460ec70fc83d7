/*
 * Checks that a document's property list survives encoding and decoding, that bytes breaking the
 * format are refused whole, and that saves, prints and edits show up in a document's information.
 * EveryType supplies a good list and ListBytes builds lists by hand, so the decoder also meets
 * bytes that a round trip would not give it. The information tests go through the same encoder to
 * feed Read. The last test sends the information through a real file, in the order set, commit,
 * close, reopen and read.
 */
#include "platform/convlib/document_information.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/convlib/document_items.h"
#include "platform/convlib/library_results.h"
#include "platform/util/byte_order.h"
#include "tests/platform/convlib/conversion_library_fixture.h"

namespace plat {
namespace {

// Text entries have the value 0 and number entries an empty text, because an encoded entry carries
// one of the two and a round trip could not bring back the other. Values are held as 32 unsigned
// bits, so -5 is stored as 0xFFFFFFFB.
DocumentProperties EveryType() {
    return {
        {u"名前", PropertyType::kText, u"本文", 0},
        {u"Other", PropertyType::kOtherText, u"", 0},
        {u"Signed", PropertyType::kSigned, u"", static_cast<uint32_t>(-5)},
        {u"Unsigned", PropertyType::kUnsigned, u"", 0xFFFFFFFF},
        {u"Hidden", PropertyType::kHiddenNumber, u"", 7},
        {u"Moment", PropertyType::kMoment, u"", ValueOfMoment({1998, 12, 31, 13, 5, 9})},
        {u"Duration", PropertyType::kDuration, u"", 5370},
    };
}

// The bytes of one property list, built field by field.
struct ListBytes {
    std::vector<uint8_t> bytes;
    // Built over bytes, so bytes has to be declared before it.
    BigEndianAppender out{bytes};

    // The count is written as given and not checked against the entries added later, which lets a
    // case announce two entries and supply one.
    ListBytes(uint16_t format, uint16_t count) {
        out.Append(format);
        out.Append(count);
    }
    // The length prefix counts 16-bit units, not bytes, and no terminator follows: u"n" becomes 00
    // 01 00 6E.
    ListBytes& Units(std::u16string_view text) {
        out.Append(static_cast<uint16_t>(text.size()));
        for (const char16_t unit : text) out.Append(static_cast<uint16_t>(unit));
        return *this;
    }
    ListBytes& Text(std::u16string_view name, std::u16string_view text) {
        out.Append(static_cast<uint16_t>(PropertyType::kText));
        return Units(name).Units(text);
    }
    // The type is a plain number and not a PropertyType, so that a case can pass one the decoder
    // has to refuse, such as 0 or 6.
    ListBytes& Number(uint16_t type, std::u16string_view name, uint32_t value) {
        out.Append(type);
        Units(name);
        out.Append(value);
        return *this;
    }
};

TEST(DocumentPropertiesTest, EveryTypeRoundTrips) {
    const DocumentProperties list = EveryType();
    const std::vector<uint8_t> bytes = EncodeDocumentProperties(list);
    DocumentProperties read;
    ASSERT_EQ(DecodeDocumentProperties(bytes, read), S_OK);
    EXPECT_EQ(read, list);
    // The list still holds seven entries from the first decode, so this also shows that a
    // successful decode replaces what was there and does not append to it.
    ASSERT_EQ(DecodeDocumentProperties(EncodeDocumentProperties({}), read), S_OK);
    EXPECT_TRUE(read.empty());
}

TEST(DocumentPropertiesTest, BadBytesAreCorruptAndLeaveTheListAlone) {
    const std::u16string longName(kMaxPropertyNameUnits + 1, u'名');
    const std::u16string longText(kMaxPropertyTextUnits + 1, u'字');
    // Number returns a reference to the temporary, and bytes is copied out of it before the
    // statement ends. Dropping the last byte then leaves three of the value's four.
    std::vector<uint8_t> truncated = ListBytes(1, 1).Number(3, u"n", 5).bytes;
    truncated.pop_back();
    std::vector<uint8_t> trailing = ListBytes(1, 1).Number(3, u"n", 5).bytes;
    trailing.push_back(0);
    // A name may not repeat even when the two entries differ in type, and the bytes must end
    // exactly where the last announced entry ends.
    const std::vector<uint8_t> cases[] = {
        {},
        {0, 1},
        ListBytes(2, 0).bytes,
        ListBytes(1, kMaxProperties + 1).bytes,
        ListBytes(1, 1).Number(6, u"n", 5).bytes,
        ListBytes(1, 1).Number(0, u"n", 5).bytes,
        ListBytes(1, 1).Number(3, u"", 5).bytes,
        ListBytes(1, 1).Number(3, longName, 5).bytes,
        ListBytes(1, 1).Text(u"t", longText).bytes,
        ListBytes(1, 2).Number(3, u"n", 5).Text(u"n", u"again").bytes,
        ListBytes(1, 2).Number(3, u"n", 5).bytes,
        truncated,
        trailing,
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        // The list starts filled so that a decoder storing entries as it goes would be caught. The
        // repeated name shows this best, since its first entry is good.
        DocumentProperties list = EveryType();
        EXPECT_EQ(DecodeDocumentProperties(bytes, list), STG_E_DOCFILECORRUPT) << bytes.size();
        EXPECT_EQ(list, EveryType());
    }
}

TEST(DocumentPropertiesTest, LongNamesAndTextsAreCutWhenWritten) {
    DocumentProperties list = {{std::u16string(100, u'名'), PropertyType::kText, std::u16string(300, u'字'), 0}};
    // Together with the long entry this makes kMaxProperties + 4 entries, of which the last four
    // are dropped on writing. The names differ in their last unit, '0' + i, so i = 10 gives ':'.
    // Equal names would make the decoder refuse the list.
    for (size_t i = 0; i < kMaxProperties + 3; ++i) {
        list.push_back({u"n" + std::u16string(1, static_cast<char16_t>(u'0' + i)), PropertyType::kSigned, u"", 0});
    }
    DocumentProperties read;
    ASSERT_EQ(DecodeDocumentProperties(EncodeDocumentProperties(list), read), S_OK);
    ASSERT_EQ(read.size(), kMaxProperties);
    EXPECT_EQ(read[0].name.size(), kMaxPropertyNameUnits);
    EXPECT_EQ(read[0].text.size(), kMaxPropertyTextUnits);
}

// A value counts seconds from the start of 1970. For 1998-12-31 13:05:09 that is 10591 days of
// 86400 seconds, 915062400, plus 47109 for the time of day, which gives 915109509. The table is
// checked in both directions.
TEST(DocumentPropertiesTest, Moments) {
    struct Case {
        PropertyMoment moment;
        uint32_t value;
    };
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 1}, 1},
        {{2000, 1, 1, 0, 0, 0}, 946684800},
        {{1998, 12, 31, 13, 5, 9}, 915109509},
        {{2106, 2, 7, 6, 28, 15}, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueOfMoment(c.moment), c.value);
        EXPECT_EQ(MomentOfValue(c.value), c.moment);
    }
    // Zero is taken to mean no moment, so the first second of 1970 cannot be told from none and
    // the earliest usable moment is one second later.
    EXPECT_TRUE(MomentOfValue(0).IsNone());
    EXPECT_EQ(ValueOfMoment({}), 0u);
    EXPECT_EQ(ValueOfMoment({1998, 2, 30, 0, 0, 0}), 0u);   // no such day
    EXPECT_EQ(ValueOfMoment({1969, 12, 31, 0, 0, 0}), 0u);  // before the first
    // A moment too late for 32 bits stops at the largest value, while an impossible or too early
    // one becomes 0.
    EXPECT_EQ(ValueOfMoment({2200, 1, 1, 0, 0, 0}), 0xFFFFFFFFu);
}

TEST(DocumentInformationTest, ANewDocumentHasNothingYet) {
    const DocumentInformation information;
    ASSERT_EQ(information.Properties().size(), kInformationItemCount);
    EXPECT_EQ(information.Properties()[3].name, u"作成日時");
    EXPECT_EQ(DocumentInformation::PropertyName(InformationItem::kPageCount), u"ページ数");
    int32_t pages = 0;
    ASSERT_EQ(information.GetNumber(InformationItem::kPageCount, pages), S_OK);
    EXPECT_EQ(pages, kPageCountUnknown);
    PropertyMoment moment;
    // A moment not yet set gives kNoAnswer, which differs from the E_INVALIDARG that a wrong kind
    // of item gives below.
    EXPECT_EQ(information.GetMoment(InformationItem::kLastPrinted, moment), library_error::kNoAnswer);
    // Starts non-empty so that the empty author has to be written by GetText.
    std::u16string text = u"x";
    ASSERT_EQ(information.GetText(InformationItem::kAuthor, text), S_OK);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(information.GetEditingTimeText(text), S_OK);
    EXPECT_EQ(text, u"0:00:00.00");
    // Each item answers only by its own kind.
    EXPECT_EQ(information.GetText(InformationItem::kCreated, text), E_INVALIDARG);
    EXPECT_EQ(information.GetNumber(InformationItem::kAuthor, pages), E_INVALIDARG);
    EXPECT_EQ(information.GetMoment(InformationItem::kUpdateCount, moment), E_INVALIDARG);
}

TEST(DocumentInformationTest, SavesPrintsAndEdits) {
    DocumentInformation information;
    information.SetPath(u"/home/user/docs/report.kls");
    information.RecordSave({2026, 12, 15, 9, 0, 0}, u"佐藤", 3000);
    // The second save must leave the author and creation moment of the first alone. It moves the
    // last updater and update moment, raises the count to 2 and adds its editing seconds to the
    // earlier ones.
    information.RecordSave({2026, 12, 15, 10, 30, 0}, u"鈴木", 2370);
    information.RecordPrint({2026, 12, 16, 8, 1, 2});
    information.SetPageCount(12);
    ASSERT_EQ(information.SetText(InformationItem::kSubject, u"報告"), S_OK);
    // Text over the limit is accepted and cut, not refused.
    ASSERT_EQ(information.SetText(InformationItem::kCurrentEditor, std::u16string(300, u'人')), S_OK);
    // The file name can be read as text but not set as text, since it comes from SetPath. The
    // update count is refused because it is not a text item.
    EXPECT_EQ(information.SetText(InformationItem::kFileName, u"other.kls"), E_INVALIDARG);
    EXPECT_EQ(information.SetText(InformationItem::kUpdateCount, u"3"), E_INVALIDARG);

    const auto text = [&](InformationItem item) {
        std::u16string value;
        EXPECT_EQ(information.GetText(item, value), S_OK);
        return value;
    };
    const auto number = [&](InformationItem item) {
        int32_t value = 0;
        EXPECT_EQ(information.GetNumber(item, value), S_OK);
        return value;
    };
    const auto moment = [&](InformationItem item) {
        PropertyMoment value;
        EXPECT_EQ(information.GetMoment(item, value), S_OK);
        return value;
    };
    EXPECT_EQ(text(InformationItem::kFileName), u"report.kls");
    EXPECT_EQ(text(InformationItem::kFolderName), u"/home/user/docs");
    EXPECT_EQ(text(InformationItem::kAuthor), u"佐藤");
    EXPECT_EQ(text(InformationItem::kLastUpdater), u"鈴木");
    EXPECT_EQ(text(InformationItem::kSubject), u"報告");
    EXPECT_EQ(text(InformationItem::kCurrentEditor).size(), kMaxPropertyTextUnits);
    EXPECT_EQ(number(InformationItem::kUpdateCount), 2);
    EXPECT_EQ(number(InformationItem::kPageCount), 12);
    EXPECT_EQ(moment(InformationItem::kCreated), (PropertyMoment{2026, 12, 15, 9, 0, 0}));
    EXPECT_EQ(moment(InformationItem::kLastUpdated), (PropertyMoment{2026, 12, 15, 10, 30, 0}));
    EXPECT_EQ(moment(InformationItem::kLastPrinted), (PropertyMoment{2026, 12, 16, 8, 1, 2}));
    std::u16string editing;
    ASSERT_EQ(information.GetEditingTimeText(editing), S_OK);
    // The two saves add up to 3000 + 2370 = 5370 seconds, which is 1 hour, 29 minutes and 30
    // seconds.
    EXPECT_EQ(editing, u"1:29:30.00");

    // Backslashes separate folders too, and the folder is given without its closing separator. A
    // later path without a folder clears the old folder name.
    information.SetPath(u"C:\\文書\\a");
    EXPECT_EQ(text(InformationItem::kFileName), u"a");
    EXPECT_EQ(text(InformationItem::kFolderName), u"C:\\文書");
    information.SetPath(u"b.kls");
    EXPECT_EQ(text(InformationItem::kFolderName), u"");
}

TEST(DocumentInformationTest, ReadKeepsOtherPropertiesAndRefusesMistypedOnes) {
    DocumentInformation saved;
    saved.RecordSave({2026, 1, 2, 3, 4, 5}, u"佐藤", 10);
    DocumentProperties list = saved.Properties();
    list.insert(list.begin(), {u"Extra", PropertyType::kHiddenNumber, u"", 9});
    // The extra property stays in front and the standard ones follow in reverse, so Read has to
    // find them by name and not by position.
    std::reverse(list.begin() + 1, list.end());

    DocumentInformation read;
    ASSERT_EQ(read.Read(EncodeDocumentProperties(list)), S_OK);
    ASSERT_EQ(read.Properties().size(), kInformationItemCount + 1);
    // The standard properties come back in their fixed order, with unknown ones kept behind them.
    // Code that indexes Properties() by InformationItem depends on this.
    EXPECT_EQ(read.Properties().back().name, u"Extra");
    for (size_t i = 0; i < kInformationItemCount; ++i) EXPECT_EQ(read.Properties()[i], saved.Properties()[i]);

    // A list without the standard properties gets them empty.
    DocumentInformation partial;
    ASSERT_EQ(partial.Read(EncodeDocumentProperties({{u"作成者", PropertyType::kText, u"山田", 0}})), S_OK);
    std::u16string author;
    ASSERT_EQ(partial.GetText(InformationItem::kAuthor, author), S_OK);
    EXPECT_EQ(author, u"山田");
    EXPECT_EQ(partial.Properties().size(), kInformationItemCount);

    DocumentInformation unchanged = saved;
    // The list itself is well formed, but a standard name carries text where a moment belongs.
    // Read refuses the whole list and keeps the earlier information.
    EXPECT_EQ(unchanged.Read(EncodeDocumentProperties({{u"作成日時", PropertyType::kText, u"昨日", 0}})),
              STG_E_DOCFILECORRUPT);
    EXPECT_EQ(unchanged.Properties(), saved.Properties());
    EXPECT_EQ(unchanged.Read(std::vector<uint8_t>{1, 2, 3}), STG_E_DOCFILECORRUPT);
    EXPECT_EQ(unchanged.Properties(), saved.Properties());
}

TEST(DocumentInformationTest, CountsStopAtTheirLargestValue) {
    DocumentProperties list = DocumentInformation().Properties();
    // The limits are planted through a list because reaching them by saving would take about two
    // thousand million calls.
    list[static_cast<size_t>(InformationItem::kUpdateCount)].value = std::numeric_limits<int32_t>::max();
    list[static_cast<size_t>(InformationItem::kEditingTime)].value = std::numeric_limits<uint32_t>::max() - 5;
    DocumentInformation information;
    ASSERT_EQ(information.Read(EncodeDocumentProperties(list)), S_OK);
    // Adding 100 to a value 5 below the 32-bit maximum would wrap round to 94, so the sum has to
    // stop at the maximum. The update count must likewise not turn negative.
    information.RecordSave({2026, 1, 2, 3, 4, 5}, u"a", 100);
    int32_t count = 0;
    ASSERT_EQ(information.GetNumber(InformationItem::kUpdateCount, count), S_OK);
    EXPECT_EQ(count, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(information.Properties()[static_cast<size_t>(InformationItem::kEditingTime)].value,
              std::numeric_limits<uint32_t>::max());
}

using DocumentInformationItemTest = ConversionLibraryTest;

TEST_F(DocumentInformationItemTest, TheInformationSurvivesACommitAndAReopen) {
    DocumentInformation information;
    information.RecordSave({2026, 12, 15, 9, 0, 0}, u"佐藤", 5370);
    ASSERT_EQ(information.SetText(InformationItem::kKeywords, u"鍵"), S_OK);
    const int32_t storage = WriteDocument("info.qkd", u"本文");
    ASSERT_EQ(library.SetItem(storage, document_item::kDocumentInformation, information.Write()), S_OK);
    ASSERT_EQ(library.CommitStorage(storage, u""), S_OK);
    library.CloseStorage(storage);

    int32_t file = kNoHandle;
    ASSERT_EQ(library.OpenFile(PathOf("info.qkd"), false, file), S_OK);
    std::vector<uint8_t> item;
    // The item arrives in a vector of the test's own, so the file can be closed before Read parses
    // it.
    ASSERT_EQ(library.GetItem(file, document_item::kDocumentInformation, item), S_OK);
    library.CloseFile(file);
    DocumentInformation reopened;
    ASSERT_EQ(reopened.Read(item), S_OK);
    EXPECT_EQ(reopened.Properties(), information.Properties());
}

}  // namespace
}  // namespace plat
