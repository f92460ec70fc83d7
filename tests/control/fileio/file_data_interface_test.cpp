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

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileDataInterface, ALoadReadsTheFileAndASaveReplacesItOnlyWhenCommitted) {
    test_support::TempFolder folder("file-data-interface");
    const std::filesystem::path path = folder.Path() / "data.txt";
    std::ofstream(path, std::ios::binary) << "abc";
    plat::ConversionLibrary& library = plat::TheConversionLibrary();
    int32_t file = plat::kNoHandle;
    ASSERT_TRUE(plat::Succeeded(library.OpenFile(plat::Utf8ToUtf16(path.string()), false, file)));
    int32_t storage = plat::kNoHandle;
    plat::ClassInformation info;
    ASSERT_TRUE(plat::Succeeded(library.OpenStorage(file, {}, storage, info)));
    library.CloseFile(file);

    plat::ComPtr<plat::IStream> reader;
    ASSERT_TRUE(plat::Succeeded(OpenFileDataInterface(library, storage, DataAccess::kRead, u"", u"", reader)));
    std::string read(8, '\0');
    uint32_t count = 0;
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
    ASSERT_TRUE(plat::Succeeded(reader->Seek(0, plat::STREAM_SEEK_CUR, &position)));
    EXPECT_EQ(position, 3u);

    plat::ComPtr<plat::IStream> writer;
    ASSERT_TRUE(plat::Succeeded(OpenFileDataInterface(library, storage, DataAccess::kWrite, u"BAK", u"", writer)));
    plat::StatStg stat;
    ASSERT_TRUE(plat::Succeeded(writer->Stat(&stat, plat::STATFLAG_NONAME)));
    EXPECT_EQ(stat.size, 0u);
    ASSERT_TRUE(plat::Succeeded(writer->Write("xy", 2, &count)));
    EXPECT_EQ(ReadAll(path), "abc");
    ASSERT_TRUE(plat::Succeeded(writer->Commit(0)));
    EXPECT_EQ(ReadAll(path), "xy");
    EXPECT_EQ(ReadAll(folder.Path() / "data.BAK"), "abc");
    library.CloseStorage(storage);
}

}  // namespace
}  // namespace vlk
