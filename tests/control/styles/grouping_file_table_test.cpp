// The grouping file-name table: adding and removing files with undo, the stream, and copy and
// paste between two documents.

#include <gtest/gtest.h>

#include <string>

#include "control/styles/grouping_file_table.h"
#include "control/styles/style_streams.h"
#include "tests/control/styles/style_sheet_fixture.h"
#include "tests/control/styles/style_stream_test_support.h"

namespace vlk {
namespace {

using style_test::HasElement;
using style_test::NewStorage;

// Holds two tables on two separate documents, one to write from and one to load or paste into. The
// documents are declared before the tables because each table is created with a pointer to its
// document's control, and members are built in order of declaration and destroyed in reverse.
class GroupingFileTableTest : public ::testing::Test {
protected:
    GroupingFileTableTest()
        : table(CGroupingFileTable::Create(&document.control)), other(CGroupingFileTable::Create(&second.control)) {}

    uint16_t Add(CGroupingFileTable& into, const std::u16string& path) {
        uint16_t id = 0;
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function
        // returning void. The path in the message is narrowed unit by unit, which is readable for
        // ASCII paths only.
        EXPECT_EQ(into.AddFile(path, CGroupingFileTable::kRootId, id, true), 1) << std::string(path.begin(), path.end());
        return id;
    }
    plat::ComPtr<plat::IStream> Open(plat::IStorage* storage) {
        plat::ComPtr<plat::IStream> stream;
        EXPECT_EQ(OpenStyleStream(storage, CGroupingFileTable::kStreamName, stream), StyleStreamOpen::kOpened);
        return stream;
    }

    test::TestDocument document;
    test::TestDocument second;
    std::unique_ptr<CGroupingFileTable> table;
    std::unique_ptr<CGroupingFileTable> other;
};

TEST_F(GroupingFileTableTest, FilesAreAddedOnceAndRemovalIsUndone) {
    table->SetDocumentPath(u"C:\\doc\\self.kdc");
    const uint16_t a = Add(*table, u"C:\\doc\\a.txt");
    EXPECT_EQ(a, 1);
    uint16_t id = 0;
    // A refused file gives 0: here one that is already in the table, then the document's own path,
    // then a parent id that has no entry.
    EXPECT_EQ(table->AddFile(u"C:\\doc\\a.txt", 0, id, true), 0);
    EXPECT_EQ(table->AddFile(u"C:\\doc\\self.kdc", 0, id, true), 0);
    EXPECT_EQ(table->AddFile(u"x", 9, id, false), 0);  // no such parent
    std::u16string name;
    ASSERT_TRUE(table->GetFileName(a, name));
    EXPECT_EQ(name, u"a.txt");
    // Id 0 is the root, which stands for no file and so has no name.
    EXPECT_FALSE(table->GetFileName(0, name));

    // A child keeps its parent; then the child goes and the parent can go.
    ASSERT_EQ(table->AddFile(u"C:\\doc\\b.txt", a, id, true), 1);
    EXPECT_EQ(table->RemoveFile(a), 0);
    // Closes the undo step before the removal, so that Undo brings back the child alone and does
    // not also take back the additions.
    document.Journal().StoreUndoStep();
    ASSERT_EQ(table->RemoveFile(id), 1);
    // The reference count follows the number of children: 1 while b.txt is there, 0 after its
    // removal, and 1 again after Undo. A parent can be removed only at 0.
    EXPECT_EQ(table->Find(a)->referenceCount, 0);
    ASSERT_EQ(document.Journal().Undo(), 1);
    ASSERT_NE(table->Find(id), nullptr);
    EXPECT_EQ(table->Find(id)->parentId, a);
    EXPECT_EQ(table->Find(a)->referenceCount, 1);
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_EQ(table->Find(id), nullptr);
}

TEST_F(GroupingFileTableTest, TheStreamCarriesEveryEntryButTheRoot) {
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    // A table with nothing but the root saves successfully without creating a stream.
    EXPECT_EQ(table->Save(storage.Get()), 1);
    EXPECT_FALSE(HasElement(storage.Get(), u"GroupingFileName"));
    Add(*table, u"C:\\a");
    Add(*table, u"C:\\b");
    ASSERT_EQ(table->Save(storage.Get()), 1);
    ASSERT_EQ(other->Load(Open(storage.Get()).Get()), 1);
    // Two entries are read and the root, which the loading table has already, makes three. The
    // root's count of 2 is built up again from the loaded children.
    EXPECT_EQ(other->GetCount(), 3u);
    std::u16string path;
    ASSERT_TRUE(other->GetPathText(2, path));
    EXPECT_EQ(path, u"C:\\b");
    EXPECT_EQ(other->Find(0)->referenceCount, 2);
}

TEST_F(GroupingFileTableTest, APasteKeepsOnlyTheEntriesItsFieldsConfirm) {
    const uint16_t a = Add(*table, u"C:\\a");
    const uint16_t b = Add(*table, u"C:\\b");
    const uint16_t c = Add(*table, u"C:\\c");
    table->ClearCopyMarks();
    ASSERT_EQ(table->MarkForCopy(b), 1);
    ASSERT_EQ(table->MarkForCopy(c), 1);
    EXPECT_EQ(table->MarkForCopy(c), 0);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(table->SaveForCopy(storage.Get()), 1);

    // The target holds b already: only c joins, pending.
    const uint16_t heldB = Add(*other, u"C:\\b");
    ASSERT_EQ(other->PasteFrom(0, Open(storage.Get()).Get()), 1);
    EXPECT_EQ(other->GetCount(), 3u);
    uint16_t found = 0;
    // FindPasted answers only for entries that the paste itself added, and FindHeldForPaste only
    // for files the target had before. A source id is found by one or the other, never by both in
    // this test.
    EXPECT_FALSE(other->FindPasted(b, found));
    // Its fields name the entry that holds the file.
    ASSERT_TRUE(other->FindHeldForPaste(b, found));
    EXPECT_EQ(found, heldB);
    EXPECT_FALSE(other->FindHeldForPaste(c, found));
    // Looked up while the paste is still pending, since the argument is the id in the source
    // document, whereas the id received belongs to the target.
    ASSERT_TRUE(other->FindPasted(c, found));
    other->FinishPaste(true);
    std::u16string path;
    ASSERT_TRUE(other->GetPathText(found, path));
    EXPECT_EQ(path, u"C:\\c");
    // Committing takes the paste mark off, so the entry is like one added by hand.
    EXPECT_EQ(other->Find(found)->flags, 0);

    // A paste that is not committed leaves the table as it was.
    test::TestDocument third;
    auto fresh = CGroupingFileTable::Create(&third.control);
    ASSERT_EQ(fresh->PasteFrom(0, Open(storage.Get()).Get()), 1);
    // This table held neither file, so both b and c join the root for now. Dropping the paste
    // removes them again and brings the root's reference count back to 0.
    EXPECT_EQ(fresh->GetCount(), 3u);
    fresh->FinishPaste(false);
    EXPECT_EQ(fresh->GetCount(), 1u);
    EXPECT_EQ(fresh->Find(0)->referenceCount, 0);

    // Nothing marked: the stream is taken out of the storage.
    table->ClearCopyMarks();
    // The storage still has the stream from the earlier copy. Leaving it there would let a later
    // paste bring in files that are no longer marked.
    ASSERT_EQ(table->SaveForCopy(storage.Get()), 1);
    EXPECT_FALSE(HasElement(storage.Get(), u"GroupingFileName"));
    static_cast<void>(a);
}

TEST_F(GroupingFileTableTest, BadStreamsAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t result;
    };
    // Eight bytes of signature and version come first. The case ending in 2 differs only in its
    // last digit and gets a result of its own, -21, while damaged contents give -2.
    const std::vector<uint8_t> header = {'C', 'h', 'l', 'd', 'V', '.', '0', '1'};
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> bytes = header;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // After the header an entry is a two-byte id, a four-byte path length in characters, the path
    // in UTF-16 and two bytes of flags, all high byte first. The id 0xFFFF ends the list. In the
    // good case 0, 4 is id 4, 0, 0, 0, 1 is a length of one, 0, 'x' is the path, and 0x30, 0x01
    // are the flags 0x3001.
    const Case cases[] = {
        {"short header", {'C', 'h'}, -2},
        {"wrong version", {'C', 'h', 'l', 'd', 'V', '.', '0', '2'}, -21},
        {"no end", with({0, 1, 0, 0, 0, 1, 0, 'x', 0, 0}), -2},
        {"empty path", with({0, 1, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}), -2},
        {"huge path", with({0, 1, 0x7F, 0xFF, 0xFF, 0xFF}), -2},
        {"the root's id", with({0, 0, 0, 0, 0, 1, 0, 'x', 0, 0, 0xFF, 0xFF}), -2},
        // The copy and paste marks are not kept from a stream.
        {"one entry", with({0, 4, 0, 0, 0, 1, 0, 'x', 0x30, 0x01, 0xFF, 0xFF}), 1},
    };
    for (const Case& c : cases) {
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        plat::ComPtr<plat::IStream> stream;
        ASSERT_TRUE(CreateStyleStream(storage.Get(), CGroupingFileTable::kStreamName, stream));
        uint32_t written = 0;
        ASSERT_TRUE(plat::Succeeded(stream->Write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &written)));
        // Lets go of the writing stream before the same element is opened again for reading.
        stream.Reset();
        EXPECT_EQ(other->Load(Open(storage.Get()).Get()), c.result) << c.name;
    }
    // All cases load into one table, so what is seen here was left by the last case, the only
    // valid one. Its flags 0x3001 come back as 0x0001, without the two mark bits 0x3000.
    ASSERT_NE(other->Find(4), nullptr);
    EXPECT_EQ(other->Find(4)->flags, 0x0001);
}

}  // namespace
}  // namespace vlk
