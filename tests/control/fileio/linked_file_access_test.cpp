/*
 * Checks how linked files are brought to a local path, by a network fetch or a local copy, and
 * what is left on disk when that fails. The queries tell from the source whether a fetch is
 * needed. Fetches run against a fake fetcher, which is installed for the whole process and
 * replaced by the former one at the end. Both ways share the limit kMaxLinkedFileBytes, and a
 * failure must leave the destination with its former bytes.
 */
#include "control/fileio/linked_file_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/convlib/library_results.h"
#include "platform/net/url_fetch.h"
#include "platform/storage/storage_result.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Counts the entries directly in the folder; a subfolder would count as one.
size_t FileCount(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(LinkedFileAccess, OnlyNetworkUrlsNeedAFetch) {
    // The scheme is matched without regard to letter case, as the HTTPS row shows, and a file URL
    // counts as local.
    const struct {
        std::u16string_view source;
        bool fetch;
    } cases[] = {{u"http://h/a.gif", true}, {u"HTTPS://h/a.gif", true}, {u"ftp://h/a", true},
                 {u"file:///C|/a.gif", false}, {u"C:\\a.gif", false}, {u"a.gif", false}};
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value makes a query that leaves its output
        // untouched fail the test.
        bool fetch = !c.fetch;
        EXPECT_EQ(QuerySourceFetch(c.source, fetch), plat::S_OK);
        EXPECT_EQ(fetch, c.fetch) << std::string(c.source.begin(), c.source.end());
        fetch = !c.fetch;
        EXPECT_EQ(QueryDestinationFetch(c.source, fetch), plat::S_OK);
        EXPECT_EQ(fetch, c.fetch);
    }
}

TEST(LinkedFileAccess, AFetchReplacesItsDestinationWholeOrNotAtAll) {
    test_support::TempFolder temp("linked_file_access");
    const fs::path destination = temp.Path() / "a.gif";
    WriteFile(destination, "old");
    const auto previous = plat::net::InstallFetcher(
        [](std::string_view url, const plat::net::FetchLimits& limits, const plat::net::FetchSink& sink) {
            EXPECT_EQ(limits.maxBytes, kMaxLinkedFileBytes);
            const std::string body = "GIF89a new";
            // The whole body is delivered before the status is chosen, so for the "cut" URL the
            // failure comes when bytes have already been received. A false from the sink means it
            // takes no more.
            if (!sink({reinterpret_cast<const uint8_t*>(body.data()), body.size()})) return plat::net::FetchStatus::kFailed;
            return url.find("cut") != std::string_view::npos ? plat::net::FetchStatus::kTimedOut
                                                              : plat::net::FetchStatus::kOk;
        });
    EXPECT_EQ(FetchLinkedFile(u"http://h/cut.gif", destination.string()), plat::library_error::kGeneral);
    EXPECT_EQ(ReadFile(destination), "old");
    // The one file is the destination with its old bytes; a leftover download would make it two.
    EXPECT_EQ(FileCount(temp.Path()), 1u) << "the partial download is removed";

    EXPECT_EQ(FetchLinkedFile(u"http://h/a.gif", destination.string()), plat::S_OK);
    EXPECT_EQ(ReadFile(destination), "GIF89a new");

    plat::net::InstallFetcher({});  // the network, off in tests
    EXPECT_EQ(FetchLinkedFile(u"http://h/a.gif", (temp.Path() / "b.gif").string()),
              plat::library_error::kNotSupported);
    EXPECT_EQ(FetchLinkedFile(u"file:///etc/passwd", (temp.Path() / "b.gif").string()),
              plat::library_error::kNotSupported);
    // The refused fetches must not have created b.gif, not even as an empty file.
    EXPECT_EQ(FileCount(temp.Path()), 1u);
    // The fetcher is process-wide state, so the former one is put back for the tests that follow.
    plat::net::InstallFetcher(previous);
}

TEST(LinkedFileAccess, ACopyTakesARegularFileWithinTheLimit) {
    test_support::TempFolder temp("linked_file_access");
    const fs::path source = temp.Path() / "p.gif";
    const fs::path destination = temp.Path() / "copy.gif";
    WriteFile(source, "GIF89a local");
    EXPECT_TRUE(CanOpenLinkedFile(source.string()));
    EXPECT_EQ(CopyLinkedFile(source.string(), destination.string()), plat::S_OK);
    EXPECT_EQ(ReadFile(destination), "GIF89a local");

    // A file beyond the limit (sparse: it takes no room), a folder, a missing file: nothing copied.
    const fs::path large = temp.Path() / "large.gif";
    WriteFile(large, "");
    // One byte over the limit is the smallest size that must be refused.
    fs::resize_file(large, kMaxLinkedFileBytes + 1);
    fs::create_directory(temp.Path() / "folder");
    const struct {
        fs::path source;
        // Opening and copying are judged apart: the oversized file can be opened, yet its copy is
        // refused.
        bool opens;
        plat::HRESULT result;
    } cases[] = {
        {large, true, plat::library_error::kGeneral},
        {temp.Path() / "folder", false, plat::library_error::kGeneral},
        {temp.Path() / "missing.gif", false, plat::STG_E_FILENOTFOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanOpenLinkedFile(c.source.string()), c.opens) << c.source;
        EXPECT_EQ(CopyLinkedFile(c.source.string(), destination.string()), c.result) << c.source;
        // The copy made earlier is still at the destination, so this shows that a refused copy
        // neither truncates nor removes it.
        EXPECT_EQ(ReadFile(destination), "GIF89a local") << c.source;
    }
}

}  // namespace
}  // namespace vlk
