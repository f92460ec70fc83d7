/*
 * Exercises the streams that read and save a file of the conversion library, using real files in a
 * temporary folder. The library opens the file and then a storage on it, and OpenFileDataInterface
 * turns that storage into a read or a write stream. Written bytes are kept apart from the file
 * until Commit, which replaces it, so the tests look at the disk on both sides of that call. One
 * storage serves several streams in turn and is closed at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "control/fileio/file_data_interface.h"
#include "platform/util/utf16_string.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

// Binary mode keeps the bytes as they are on disk, so contents compare exactly; a file that cannot
// be opened reads as empty.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The library's storage handle of the file at path.
void OpenStorageOf(plat::ConversionLibrary& library, const std::filesystem::path& path, int32_t& storage) {
    // ASSERT leaves only the function it stands in, which must return void. The handle therefore
    // comes back through storage, and callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    int32_t file = plat::kNoHandle;
    ASSERT_TRUE(plat::Succeeded(library.OpenFile(plat::Utf8ToUtf16(path.string()), false, file)));
    plat::ClassInformation info;
    ASSERT_TRUE(plat::Succeeded(library.OpenStorage(file, {}, storage, info)));
    // The storage stays usable after its file handle is closed; the tests open their streams from
    // it afterwards.
    library.CloseFile(file);
}

TEST(FileDataInterface, ALoadReadsTheFileAndASaveReplacesItOnlyWhenCommitted) {
    test_support::TempFolder folder("file-data-interface");
    const std::filesystem::path path = folder.Path() / "data.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the library opens it.
    std::ofstream(path, std::ios::binary) << "abc";
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t storage = plat::kNoHandle;
    ASSERT_NO_FATAL_FAILURE(OpenStorageOf(library, path, storage));

    plat::ComPtr<plat::IStream> reader;
    ASSERT_TRUE(plat::Succeeded(OpenFileDataInterface(library, storage, DataAccess::kRead, u"", u"", reader)));
    std::string read(8, '\0');
    uint32_t count = 0;
    // More is asked for than the three bytes there are: a short read succeeds and count tells how
    // much of the buffer is valid.
    ASSERT_TRUE(plat::Succeeded(reader->Read(read.data(), 8, &count)));
    EXPECT_EQ(read.substr(0, count), "abc");
    EXPECT_EQ(reader->Write("x", 1, &count), plat::STG_E_ACCESSDENIED);
    EXPECT_EQ(reader->Commit(0), plat::STG_E_ACCESSDENIED);
    // Moves before the start or past the largest size fail and leave the position.
    const std::pair<int64_t, uint32_t> refused[] = {{-1, plat::STREAM_SEEK_SET},
                                                    {-4, plat::STREAM_SEEK_CUR},
                                                    {std::numeric_limits<int64_t>::min(), plat::STREAM_SEEK_END},
                                                    {std::numeric_limits<int64_t>::max(), plat::STREAM_SEEK_CUR}};
    for (const auto& [move, origin] : refused) {
        EXPECT_TRUE(plat::Failed(reader->Seek(move, origin, nullptr))) << move;
    }
    uint64_t position = 0;
    // A move of 0 from the current position only reports where the stream stands.
    ASSERT_TRUE(plat::Succeeded(reader->Seek(0, plat::STREAM_SEEK_CUR, &position)));
    EXPECT_EQ(position, 3u);

    plat::ComPtr<plat::IStream> writer;
    // With the extension BAK the commit keeps the old content beside the file, checked below as
    // data.BAK.
    ASSERT_TRUE(plat::Succeeded(OpenFileDataInterface(library, storage, DataAccess::kWrite, u"BAK", u"", writer)));
    plat::StatStg stat;
    ASSERT_TRUE(plat::Succeeded(writer->Stat(&stat, plat::STATFLAG_NONAME)));
    // A write stream starts empty, not with the old three bytes; otherwise saving "xy" over "abc"
    // would end as "xyc".
    EXPECT_EQ(stat.size, 0u);
    ASSERT_TRUE(plat::Succeeded(writer->Write("xy", 2, &count)));
    EXPECT_EQ(ReadAll(path), "abc");
    ASSERT_TRUE(plat::Succeeded(writer->Commit(0)));
    EXPECT_EQ(ReadAll(path), "xy");
    EXPECT_EQ(ReadAll(folder.Path() / "data.BAK"), "abc");
    library.CloseStorage(storage);
}

// A long save goes to a temporary beside the file as it is written, not held whole in memory: the
// file changes only at the commit, and a stream dropped uncommitted leaves the old file and no
// temporary. Moves back, overwrites and reads of what was written work across the part already
// on disk; a load reads the saved file back piece by piece.
TEST(FileDataInterface, ALongSaveIsWrittenAsItComesAndReachesTheFileOnlyAtItsCommit) {
    test_support::TempFolder folder("file-data-interface-long");
    const std::filesystem::path path = folder.Path() / "long.txt";
    std::ofstream(path, std::ios::binary) << "old";
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t storage = plat::kNoHandle;
    ASSERT_NO_FATAL_FAILURE(OpenStorageOf(library, path, storage));

    std::string expected;
    // Three runs of 100000 different letters make a lost or misplaced block visible.
    for (const char c : {'a', 'b', 'c'}) expected += std::string(100000, c);
    expected.replace(10, 3, "XYZ");
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator());
    };
    // The dropped pass comes first because both passes expect to find "old" in the file before the
    // commit.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        plat::ComPtr<plat::IStream> writer;
        ASSERT_TRUE(plat::Succeeded(OpenFileDataInterface(library, storage, DataAccess::kWrite, u"", u"", writer)));
        uint32_t count = 0;
        for (size_t at = 0; at < expected.size(); at += 1000) {
            // One letter fills the piece, since a run of 100000 holds whole pieces of 1000. The
            // first piece is plain "a" because expected[0] is; its XYZ follows in the overwrite
            // below.
            const std::string piece = std::string(1000, expected[at]);
            ASSERT_TRUE(plat::Succeeded(writer->Write(piece.data(), 1000, &count)));
        }
        ASSERT_TRUE(plat::Succeeded(writer->Seek(10, plat::STREAM_SEEK_SET, nullptr)));
        ASSERT_TRUE(plat::Succeeded(writer->Write("XYZ", 3, &count)));
        std::string back(4, '\0');
        // Offsets 8 to 11 take in two untouched bytes and the first two overwritten ones, hence
        // "aaXY".
        ASSERT_TRUE(plat::Succeeded(writer->Seek(8, plat::STREAM_SEEK_SET, nullptr)));
        ASSERT_TRUE(plat::Succeeded(writer->Read(back.data(), 4, &count)));
        EXPECT_EQ(back.substr(0, count), "aaXY");
        EXPECT_EQ(ReadAll(path), "old");
        EXPECT_EQ(entries(), 2);  // the file and the temporary that takes the bytes
        if (commit) {
            ASSERT_TRUE(plat::Succeeded(writer->Commit(0)));
        }
        // Releasing the stream ends the pass; when nothing was committed, this is the step that
        // has to remove the temporary.
        writer.Reset();
        EXPECT_EQ(entries(), 1);
        // One check for both passes: the file equals the new content exactly when it was
        // committed.
        EXPECT_EQ(ReadAll(path) == expected, commit);
    }

    plat::ComPtr<plat::IStream> reader;
    ASSERT_TRUE(plat::Succeeded(OpenFileDataInterface(library, storage, DataAccess::kRead, u"", u"", reader)));
    std::string read;
    char piece[7000];
    // The 1 only lets the loop begin; a read of 0 bytes ends it. Since 300000 is 42 pieces of 7000
    // and 6000 more, the last piece is a short one.
    for (uint32_t count = 1; count > 0;) {
        ASSERT_TRUE(plat::Succeeded(reader->Read(piece, sizeof piece, &count)));
        read.append(piece, count);
    }
    EXPECT_EQ(read, expected);
    library.CloseStorage(storage);
}

}  // namespace
}  // namespace vlk
