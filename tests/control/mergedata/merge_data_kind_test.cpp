/*
 * Checks how the class name and version of a merge file turn into two codes, the source kind and
 * the item-list kind. The first three tests answer the class questions from a fake with settable
 * fields, so the rules can be tried without files; the last one writes real files and lets the
 * conversion library answer. In both, a class is read first and its text may then be matched
 * against the list of calculation-table classes. The fake's open balance and the library's
 * open-handle count catch a detection by path that leaves its file open.
 */
#include "control/mergedata/merge_data_kind.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/merge_table_files.h"
#include "platform/util/utf16_string.h"
#include "tests/support/merge_table_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// Answers as a conversion library would for one file of a given class.
class FakeFileClasses : public IMergeFileClasses {
public:
    bool classReadable = true;
    plat::ClassInformation fileClass;
    bool loadRefused = false;
    bool listAvailable = true;
    std::vector<std::u16string> calcClasses;
    // The flags of each class read in call order, failed reads included, since they are recorded
    // before classReadable is looked at.
    std::vector<uint32_t> queryFlags;
    // Opens minus closes: 0 after a detection means that every handle given out was returned.
    int32_t opened = 0;

    bool ReadFileClass(int32_t, uint32_t flags, plat::ClassInformation& out) override {
        queryFlags.push_back(flags);
        if (!classReadable) return false;
        out = fileClass;
        return true;
    }
    bool LoadConverterRefuses(int32_t) override { return loadRefused; }
    bool ClassText(const plat::ClassInformation& info, std::u16string& text) override {
        // Gives "Sheet/2" for class "Sheet" of version 2, the form the entries of calcClasses must
        // have to match. The version is a single digit, so it has to stay within 0 to 9.
        text = info.className + u"/" + static_cast<char16_t>(u'0' + info.version);
        return true;
    }
    bool CalcTableClassTexts(std::vector<std::u16string>& texts) override {
        // The list is handed over even when the answer is false, so code that ignored the result
        // would still see the entries.
        texts = calcClasses;
        return listAvailable;
    }
    int32_t OpenFile(std::u16string_view path) override {
        if (path.empty()) return plat::kNoHandle;
        ++opened;
        return 7;
    }
    void CloseFile(int32_t) override { --opened; }
};

TEST(MergeDataKindTest, SourceAndItemListKindsOfClasses) {
    struct Case {
        std::u16string name;
        uint16_t version;
        bool loadRefused;
        std::vector<std::u16string> calcClasses;
        uint16_t sourceKind;  // from a record holding 77: a kind left unset stays 77
        int32_t itemListKind;
    };
    // The rows sit on the edges of the rules. Versions 2 and 9 of "VL Kelto" lie just outside 3 to
    // 8 and leave the record at 77; "VL Addres" and "text" show that names match exactly, case
    // included; "Sheet/3" against version 2 shows that the version is part of the match. A refused
    // load turns the source kind of "Sheet" from 18 to 48 but leaves its item-list kind at 5, and
    // does not change "Unicode Text".
    const Case cases[] = {
        {u"VL Kelto", 2, false, {}, 77, 99},
        {u"VL Kelto", 3, false, {}, 3, 1},
        {u"VL Kelto", 4, false, {}, 4, 2},
        {u"VL Kelto", 5, false, {}, 5, 3},
        {u"VL Kelto", 6, false, {}, 6, 4},
        {u"VL Kelto", 7, false, {}, 7, 5},
        {u"VL Kelto", 8, false, {}, 8, 5},
        {u"VL Kelto", 9, false, {}, 77, 99},
        {u"VL Address Book", 1, false, {}, 17, 5},
        {u"VL Address Book", 2, false, {}, 32, 99},
        {u"VL Addres", 1, false, {}, 32, 99},
        {u"Text", 0, false, {}, 16, 18},
        {u"Unicode Text", 3, true, {}, 16, 18},
        {u"Text", 1, false, {u"Text/1"}, 16, 18},
        {u"RTF", 1, false, {}, 32, 102},
        {u"RTF", 1, false, {u"RTF/1"}, 18, 102},
        {u"HTML", 1, false, {u"HTML/1"}, 18, 99},
        {u"Unknown CDF", 0, false, {}, 32, 99},
        {u"Sheet", 2, false, {u"Other/1", u"Sheet/2"}, 18, 5},
        {u"Sheet", 2, false, {u"Sheet/3"}, 32, 99},
        {u"Sheet", 2, true, {u"Sheet/2"}, 48, 5},
        {u"text", 0, false, {}, 32, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::Utf16ToUtf8(c.name) + " " + std::to_string(c.version));
        FakeFileClasses classes;
        classes.fileClass.className = c.name;
        classes.fileClass.version = c.version;
        classes.loadRefused = c.loadRefused;
        classes.calcClasses = c.calcClasses;
        MergeSourceKindRecord kind{77};
        // The result is 1 even where the code stays 77: it says that the class was read, not that
        // a kind was assigned.
        EXPECT_EQ(DetectSourceKind(1, kind, classes), 1);
        EXPECT_EQ(kind.code, c.sourceKind);
        EXPECT_EQ(GetItemListKind(1, classes), c.itemListKind);
        // One read by each of the two calls above, with different flags. The check has to stand
        // before the two predicates below, which are given the same fake and could add reads of
        // their own.
        EXPECT_EQ(classes.queryFlags, (std::vector<uint32_t>{0x100000, 0x110000}));
        EXPECT_EQ(IsAddressBookSource(1, classes), c.sourceKind == 17);
        EXPECT_EQ(IsCalcTableSource(1, classes), c.sourceKind == 18);
    }
}

TEST(MergeDataKindTest, ClassThatCannotBeReadOrListed) {
    FakeFileClasses classes;
    classes.classReadable = false;
    MergeSourceKindRecord kind{5};
    EXPECT_EQ(DetectSourceKind(1, kind, classes), 0);
    // A failed read leaves the caller's record as it was.
    EXPECT_EQ(kind.code, 5);
    // This form returns the kind itself, so 0 is its sign of failure.
    EXPECT_EQ(GetSourceKind(1, classes), 0);
    EXPECT_EQ(GetItemListKind(1, classes), 99);

    // Without the calculation-table list a class stays "other".
    FakeFileClasses unlisted;
    unlisted.fileClass.className = u"Sheet";
    unlisted.calcClasses = {u"Sheet/0"};
    unlisted.listAvailable = false;
    EXPECT_EQ(GetSourceKind(1, unlisted), 32);
    EXPECT_EQ(GetItemListKind(1, unlisted), 99);
}

TEST(MergeDataKindTest, PathDetectionClosesWhatItOpens) {
    FakeFileClasses classes;
    classes.fileClass.className = u"Text";
    MergeSourceKindRecord kind;
    EXPECT_EQ(DetectSourceKindOfPath(u"x.txt", kind, classes), 1);
    EXPECT_EQ(kind.code, 16);
    // The path form opens the file itself, so the balance must be back at 0 when it returns.
    EXPECT_EQ(classes.opened, 0);

    // Now the open succeeds and the class read after it fails; the handle must be closed on this
    // way out too.
    classes.classReadable = false;
    kind.code = 0;
    EXPECT_EQ(DetectSourceKindOfPath(u"x.txt", kind, classes), 0);
    EXPECT_EQ(classes.opened, 0);
    // The fake gives no handle for an empty path, which makes this the case of a failed open.
    EXPECT_EQ(DetectSourceKindOfPath(u"", kind, classes), 0);
}

// The conversion library's own answers for files on disk: files that are not compound files by
// their first bytes, compound files by their class information.
TEST(MergeDataKindTest, FilesThroughTheConversionLibrary) {
    test_support::TempFolder folder("mergedata-kind");
    struct Case {
        std::string content;               // the bytes of a plain file, when no class is given
        std::u16string className;          // a compound file of that class and version
        uint16_t version;
        uint16_t sourceKind;
        int32_t itemListKind;
    };
    // RTF and HTML share source kind 32 and are told apart only by the item-list kind, 102 against
    // 99. The last row raises the calculation-table version by one, which is enough to make the
    // class an unlisted one.
    const Case cases[] = {
        {"a,b\r\n1,2\r\n", u"", 0, 16, 18},
        {"{\\rtf1 x}", u"", 0, 32, 102},
        {"<html><body>x</body></html>", u"", 0, 32, 99},
        {"", u"VL Kelto", 6, 6, 4},
        {"", std::u16string(plat::kAddressBookClass), plat::kAddressBookVersion, 17, 5},
        {"", std::u16string(plat::kCalcTableClass), plat::kCalcTableVersion, 18, 5},
        {"", std::u16string(plat::kCalcTableClass), plat::kCalcTableVersion + 1, 32, 99},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content + plat::Utf16ToUtf8(c.className));
        // The names f0, f1 and so on carry no extension, so the answers can come only from the
        // content.
        const std::filesystem::path path = folder.Path() / ("f" + std::to_string(index++));
        if (c.className.empty()) {
            // The temporary stream is closed at the end of this statement, so the bytes are in the
            // file before it is opened below. Binary mode keeps the line ends as given.
            std::ofstream(path, std::ios::binary) << c.content;
        } else {
            test_support::MergeDocumentSpec spec;
            spec.className = c.className;
            spec.version = c.version;
            ASSERT_TRUE(test_support::WriteMergeDocument(path.string(), spec));
        }
        const std::u16string widePath = plat::Utf8ToUtf16(path.string());
        MergeSourceKindRecord kind;
        ASSERT_EQ(DetectSourceKindOfPath(widePath, kind), 1);
        EXPECT_EQ(kind.code, c.sourceKind);
        int32_t file = plat::kNoHandle;
        // GetItemListKind needs a handle, while the detection above opened and closed its own.
        // This one is closed by hand at the end of the pass, or the count after the loop would not
        // be 0.
        ASSERT_TRUE(plat::Succeeded(plat::TheConversionLibrary().OpenFile(widePath, false, file)));
        EXPECT_EQ(GetItemListKind(file), c.itemListKind);
        plat::TheConversionLibrary().CloseFile(file);
    }
    MergeSourceKindRecord kind;
    EXPECT_EQ(DetectSourceKindOfPath(plat::Utf8ToUtf16((folder.Path() / "missing").string()), kind), 0);
    // Covers the handles of all passes above and the failed open of the missing file.
    EXPECT_EQ(plat::TheConversionLibrary().OpenHandleCount(), 0u);
}

}  // namespace
}  // namespace vlk
