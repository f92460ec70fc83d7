/*
 * Writes merge files into a temporary folder and opens them for the tests. The write methods
 * return the UTF-16 path of the new file, which a test passes to the code under test or to Open
 * for a handle. Open keeps each handle in a list that the destructor closes, so tests need not
 * close them.
 */
#pragma once
// Files for the merge-data source tests, in a folder of the test's own, opened through the
// conversion library.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/convlib/conversion_library.h"
#include "platform/convlib/merge_table_files.h"
#include "platform/util/file_io.h"
#include "tests/support/merge_table_document.h"
#include "tests/support/temp_folder.h"

namespace vlk::test {

class MergeFiles {
public:
    MergeFiles() : folder_("merge-source") {}
    ~MergeFiles() {
        // The destructor body runs before the members are destroyed, so the files are closed while
        // their folder still exists.
        for (const int32_t file : opened_) plat::TheConversionLibrary().CloseFile(file);
    }

    std::u16string Path(std::string_view name) const {
        const std::string path = (folder_.Path() / std::string(name)).string();
        // One UTF-16 unit for each byte, which is the same text as long as the path is ASCII.
        return std::u16string(path.begin(), path.end());
    }
    std::string LocalPath(std::string_view name) const { return (folder_.Path() / std::string(name)).string(); }

    std::u16string WriteBytes(std::string_view name, std::string_view bytes) {
        const std::span data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // A failed write is reported but does not end the test: the fatal ASSERT forms cannot be
        // used in a function that returns a value.
        EXPECT_EQ(plat::ReplaceFileAtomically(LocalPath(name), data, plat::NewFileAccess::Private), 0);
        return Path(name);
    }
    std::u16string WriteDocument(std::string_view name, const test_support::MergeDocumentSpec& spec) {
        EXPECT_TRUE(test_support::WriteMergeDocument(LocalPath(name), spec));
        return Path(name);
    }
    // An address book or calculation table with the rows given.
    std::u16string WriteTable(std::string_view name, std::u16string_view className, std::string_view rows) {
        test_support::MergeDocumentSpec spec;
        spec.className = std::u16string(className);
        // Both kinds of table get version 1; the class name alone tells them apart.
        spec.version = 1;
        spec.namedStreams[std::u16string(plat::kTableRowsStream)] = std::vector<uint8_t>(rows.begin(), rows.end());
        return WriteDocument(name, spec);
    }
    // Opens a written file; closed with the fixture.
    int32_t Open(const std::u16string& path) {
        int32_t file = plat::kNoHandle;
        EXPECT_EQ(plat::TheConversionLibrary().OpenFile(path, false, file), plat::S_OK);
        opened_.push_back(file);
        return file;
    }

private:
    test_support::TempFolder folder_;
    std::vector<int32_t> opened_;
};

}  // namespace vlk::test
