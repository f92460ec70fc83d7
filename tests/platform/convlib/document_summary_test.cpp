// A document's summary read from its file without loading it: the path's names, the title and
// keyword items and the information as the last save left it; damaged information reads as a
// new document's under the file's names, and a handle that is not open as nothing.

#include "platform/convlib/document_summary.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/convlib/document_items.h"
#include "tests/platform/convlib/conversion_library_fixture.h"

namespace plat {
namespace {

using DocumentSummaryTest = ConversionLibraryTest;

// Title and keyword items are bare UTF-16 with the low byte first and neither length nor
// terminator, so 会 (U+4F1A) becomes 1A 4F. The information item differs, as its fields are
// big-endian.
std::vector<uint8_t> UnitsOf(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

// Commits a document with these information bytes (none when empty), a title and a keyword.
void CommitWith(ConversionLibrary& library, int32_t storage, const std::vector<uint8_t>& information) {
    // A failed ASSERT leaves this function but not the test that called it. The storage handle is
    // closed here, so callers must not use it afterwards.
    ASSERT_EQ(library.SetItem(storage, document_item::kTitle, UnitsOf(u"議事録")), S_OK);
    ASSERT_EQ(library.SetItem(storage, document_item::kKeyword, UnitsOf(u"会議")), S_OK);
    if (!information.empty()) ASSERT_EQ(library.SetItem(storage, document_item::kDocumentInformation, information), S_OK);
    // The items are set before this commit so that they are part of what the file holds when it is
    // opened again.
    ASSERT_EQ(library.CommitStorage(storage, u""), S_OK);
    library.CloseStorage(storage);
}

DocumentSummary SummaryOfFile(ConversionLibrary& library, const std::u16string& path) {
    int32_t file = kNoHandle;
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    EXPECT_EQ(library.OpenFile(path, false, file), S_OK);
    DocumentSummary summary = ReadDocumentSummary(library, file);
    // The summary is used by the tests after this close, so it must not depend on the handle
    // staying open.
    library.CloseFile(file);
    return summary;
}

TEST_F(DocumentSummaryTest, ASavedDocumentGivesItsNamesItemsAndInformation) {
    DocumentInformation information;
    // SetPath is not called on this information. The file and folder names expected below
    // therefore have to come from the path of the opened file and not from the stored item.
    information.RecordSave({2026, 12, 15, 9, 5, 7}, u"佐藤", 5370);
    information.SetPageCount(3);
    CommitWith(library, WriteDocument("summary.qkd", u"本文"), information.Write());

    const DocumentSummary summary = SummaryOfFile(library, PathOf("summary.qkd"));
    EXPECT_EQ(summary.fullName, PathOf("summary.qkd"));
    EXPECT_EQ(summary.title, u"議事録");
    EXPECT_EQ(summary.keyword, u"会議");
    std::u16string text;
    ASSERT_EQ(summary.information.GetText(InformationItem::kFileName, text), S_OK);
    EXPECT_EQ(text, u"summary.qkd");
    ASSERT_EQ(summary.information.GetText(InformationItem::kFolderName, text), S_OK);
    EXPECT_EQ(text, Utf8ToUtf16(Folder().string()));
    ASSERT_EQ(summary.information.GetText(InformationItem::kAuthor, text), S_OK);
    EXPECT_EQ(text, u"佐藤");
    int32_t pages = 0;
    ASSERT_EQ(summary.information.GetNumber(InformationItem::kPageCount, pages), S_OK);
    EXPECT_EQ(pages, 3);
    // Parts of a moment are padded to two digits, so the hour 9 shows as 09.
    EXPECT_EQ(MomentText(summary.information, InformationItem::kCreated), u"2026/12/15 09:05:07");
    // MomentText turns both failures of GetMoment, no moment yet and an item of another kind, into
    // an empty text, so a caller can display the result without checking a status.
    EXPECT_EQ(MomentText(summary.information, InformationItem::kLastPrinted), u"") << "never printed";
    EXPECT_EQ(MomentText(summary.information, InformationItem::kAuthor), u"") << "not a moment";
}

TEST_F(DocumentSummaryTest, DamagedOrMissingInformationReadsAsANewDocumentsUnderTheFilesNames) {
    // A property list starts with the format word 1. The second entry starts with 0xFF00 and the
    // third with 0xEEEE, so neither can be read as one.
    const std::vector<std::vector<uint8_t>> kInformation = {
        {},                        // no information item
        {0xFF, 0x00, 0x13},        // not a property list
        std::vector<uint8_t>(64, 0xEE),
    };
    for (size_t n = 0; n < kInformation.size(); ++n) {
        SCOPED_TRACE(n);
        CommitWith(library, WriteDocument("damaged.qkd", u"本文"), kInformation[n]);
        const DocumentSummary summary = SummaryOfFile(library, PathOf("damaged.qkd"));
        // Damage to the information must not cost the reader the other items: the title is still
        // found, and the file name still comes from the path.
        EXPECT_EQ(summary.title, u"議事録");
        std::u16string text;
        ASSERT_EQ(summary.information.GetText(InformationItem::kFileName, text), S_OK);
        EXPECT_EQ(text, u"damaged.qkd");
        ASSERT_EQ(summary.information.GetText(InformationItem::kAuthor, text), S_OK);
        EXPECT_EQ(text, u"");
        // Starts at -1 so that the 0 of a new document has to be written by GetNumber.
        int32_t saves = -1;
        ASSERT_EQ(summary.information.GetNumber(InformationItem::kUpdateCount, saves), S_OK);
        EXPECT_EQ(saves, 0);
    }
}

TEST_F(DocumentSummaryTest, AHandleThatIsNotOpenGivesAnEmptySummary) {
    // No handle is opened in this test, so the number refers to nothing. The call still returns a
    // summary whose information answers S_OK with empty texts.
    const DocumentSummary summary = ReadDocumentSummary(library, 12345);
    EXPECT_EQ(summary.fullName, u"");
    EXPECT_EQ(summary.title, u"");
    std::u16string text;
    ASSERT_EQ(summary.information.GetText(InformationItem::kFileName, text), S_OK);
    EXPECT_EQ(text, u"");
    DocumentInformation information;
    // A caller that must tell missing information from a new document's can use this result, which
    // the summary itself does not give.
    EXPECT_FALSE(ReadStoredInformation(library, 12345, information));
}

}  // namespace
}  // namespace plat
