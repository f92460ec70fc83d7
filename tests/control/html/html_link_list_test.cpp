/*
 * Checks CHtmlLinkList, which gathers the links of a page, downloads them into the conversion
 * folder, and copies files out for an export. The fixture maps drive Q: to a temporary folder, so
 * a path given to the list can be checked as a real file under root_. Downloads go through
 * TestFetcher, which reads served_ when called and counts into fetches_, so a test may add URLs
 * after SetUp. The fixture's tests first add uses, then download or copy by index, then compare
 * names and folder contents.
 */
#include "control/html/html_link_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/net/url_fetch.h"
#include "platform/registry/registry.h"
#include "platform/util/path_map.h"
#include "tests/support/scoped_registry.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_allocator.h"

namespace vlk {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kOptionsKey = u"SOFTWARE\\VizaRidire\\Common\\HTML";

// Keeps one char per UTF-16 unit, so it suits only ASCII text such as the paths and URLs used
// here.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of its statement, so the bytes can be read back as soon
// as the call returns.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under root with its content (links as "-> target").
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(item.path(), root).string();
        // Links are tested first because is_regular_file follows them: a link to a file would
        // otherwise be recorded with its target's content, and a dangling one as a folder.
        if (item.is_symlink()) files[name] = "-> " + fs::read_symlink(item.path()).string();
        else if (item.is_regular_file()) files[name] = ReadFile(item.path());
        else files[name] = "/";
    }
    return files;
}

// A drive Q: over a folder of the test's own, the conversion folder Q:\dl in the registry, and a
// fetcher in place of the network that serves a few URLs and counts its calls.
class LinkListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plat::ProcessPathMapper().MapDrive(u'Q', root_.string()));
        fs::create_directories(root_ / "dl");
        SetFolder(u"Q:\\dl");
        WriteFile(root_ / "pics" / "p.gif", "GIF89a local");
        previousFetcher_ = plat::net::InstallFetcher(TestFetcher());
    }
    // Runs before the fixture's members are destroyed. The installed lambda holds this and the
    // drive points into temp_, so both must be gone by then.
    void TearDown() override {
        plat::net::InstallFetcher(std::move(previousFetcher_));
        plat::ProcessPathMapper().UnmapDrive(u'Q');
    }

    plat::net::Fetcher TestFetcher() {
        return [this](std::string_view url, const plat::net::FetchLimits&, const plat::net::FetchSink& sink) {
                ++fetches_[std::string(url)];
                const auto served = served_.find(std::string(url));
                if (served == served_.end()) return plat::net::FetchStatus::kNotFound;
                const auto& bytes = served->second;
                const bool taken = sink({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
                if (!taken) return plat::net::FetchStatus::kSinkRefused;
                // The bytes have already gone to the sink here, so a "broken" URL is a transfer
                // that fails after partial data, not one that never starts.
                return url.find("broken") != std::string_view::npos ? plat::net::FetchStatus::kTimedOut
                                                                    : plat::net::FetchStatus::kOk;
            };
    }

    void SetFolder(std::u16string folder) {
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::LocalMachine, kOptionsKey, u"HTMLCNVTFOLDER",
                                     plat::RegistryValue::String(std::move(folder))),
                  plat::RegStatus::Success);
    }

    // Meant for an index inside the list, since a refused GetNames fails the test. After a failed
    // download the result is empty.
    std::u16string LocalName(CHtmlLinkList& list, int32_t index) {
        std::u16string source, local;
        EXPECT_TRUE(list.GetNames(index, source, local));
        return local;
    }

    // The order of these members counts: root_ refers to the path from temp_, and scopedRegistry_
    // is built on registry_.
    test_support::TempFolder temp_{"html_link_list"};
    const fs::path& root_ = temp_.Path();
    plat::Registry registry_;
    test_support::ScopedRegistry scopedRegistry_{registry_};
    plat::net::Fetcher previousFetcher_;
    std::map<std::string, std::string> served_{{"http://h/img/a.gif", "GIF89a remote"},
                                               {"http://other/img/a.gif", "GIF89a other"},
                                               {"http://h/img/broken.gif", "GIF8"}};
    std::map<std::string, int> fetches_;
};

// The second AddUse has the same kind and URL, so it only appends a use to entry 0, and its flag 0
// does not replace the 7.
TEST_F(LinkListTest, TwoPicturesOfOneUrlShareOneEntryAndOneFetch) {
    CHtmlLinkList list;
    HtmlLinkCell first{link_cell_kind::kPicture, std::nullopt, 0, 10};
    HtmlLinkCell second{link_cell_kind::kPicture, std::nullopt, 0, 20};
    ASSERT_TRUE(list.AddUse(link_cell_kind::kPicture, &first, 101, u"http://h/img/a.gif", 7));
    ASSERT_TRUE(list.AddUse(link_cell_kind::kPicture, &second, 102, u"http://h/img/a.gif", 0));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetFlag(0), 7);  // the first builder's flag stays
    ASSERT_EQ(list.GetUseCount(0), 2);
    const struct {
        HtmlLinkCell* cell;
        int32_t frame;
    } uses[] = {{&first, 101}, {&second, 102}};
    for (int32_t i = 0; i < 2; ++i) {
        HtmlLinkCell* cell = nullptr;
        int32_t frame = 0;
        ASSERT_TRUE(list.GetUse(0, i, cell, frame));
        EXPECT_EQ(cell, uses[i].cell);
        EXPECT_EQ(frame, uses[i].frame);
    }

    // The object step: one download per entry.
    for (int32_t i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.Download(i));
    // Two uses but one entry, so one request. The file is named after the last part of the URL
    // path.
    EXPECT_EQ(fetches_["http://h/img/a.gif"], 1);
    EXPECT_EQ(Narrow(LocalName(list, 0)), "Q:\\dl\\a.gif");
    EXPECT_EQ(ReadFile(root_ / "dl" / "a.gif"), "GIF89a remote");
    // Asked again, the entry's own file is replaced, not joined by a second.
    EXPECT_TRUE(list.Download(0));
    EXPECT_EQ(Narrow(LocalName(list, 0)), "Q:\\dl\\a.gif");
    EXPECT_EQ(Snapshot(root_ / "dl").size(), 1u);

    // Outside the list.
    std::u16string source = u"x", local = u"y";
    // Both strings are filled beforehand, so finding them empty shows that a refused index clears
    // them. The other calls try -1 and one past the end, such as use 2 of an entry with two uses.
    EXPECT_FALSE(list.GetNames(1, source, local));
    EXPECT_TRUE(source.empty() && local.empty());
    EXPECT_EQ(list.GetFlag(-1), 0);
    EXPECT_EQ(list.GetUseCount(1), 0);
    HtmlLinkCell* cell = nullptr;
    int32_t frame = 0;
    EXPECT_FALSE(list.GetUse(0, 2, cell, frame));
    EXPECT_FALSE(list.GetUse(1, 0, cell, frame));
    EXPECT_FALSE(list.Download(1));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetUseCount(0), 0);
}

// An entry's key is kind plus URL, compared with case: a.gif is entry 0 as a picture and entry 1
// as a background, while an unused kind or A.gif gives -1.
TEST_F(LinkListTest, OneUrlUnderTwoKeysMakesTwoEntries) {
    CHtmlLinkList list;
    HtmlLinkCell picture{link_cell_kind::kPicture, std::nullopt, 0, 1};
    HtmlLinkCell background{link_cell_kind::kBackground, std::nullopt, 0, 0};
    ASSERT_TRUE(list.AddUse(link_cell_kind::kPicture, &picture, 1, u"http://h/img/a.gif", 0));
    ASSERT_TRUE(list.AddUse(link_cell_kind::kBackground, &background, 0, u"http://h/img/a.gif", 0));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Find(link_cell_kind::kPicture, u"http://h/img/a.gif"), 0);
    EXPECT_EQ(list.Find(link_cell_kind::kBackground, u"http://h/img/a.gif"), 1);
    EXPECT_EQ(list.Find(link_cell_kind::kJava, u"http://h/img/a.gif"), -1);
    EXPECT_EQ(list.Find(link_cell_kind::kPicture, u"http://h/img/A.gif"), -1);
    EXPECT_EQ(list.GetUseCount(0), 1);
    EXPECT_EQ(list.GetUseCount(1), 1);

    // Each entry downloads into a file of its own: the second does not write over the first.
    ASSERT_TRUE(list.Download(0));
    ASSERT_TRUE(list.Download(1));
    // Both URLs end in a.gif, so the second download has to pick another name while the first file
    // holds that one.
    EXPECT_NE(LocalName(list, 0), LocalName(list, 1));
    EXPECT_EQ(list.FindByLocal(link_cell_kind::kBackground, LocalName(list, 1)), 1);
    EXPECT_EQ(list.FindByLocal(link_cell_kind::kPicture, LocalName(list, 1)), -1);
}

// Download must refuse before it does any work, whether the source is a plain URL, a file on the
// mapped drive or a URL with a query.
TEST_F(LinkListTest, WithoutAConversionFolderEveryDownloadFailsAndNothingIsWritten) {
    const struct {
        const char* what;
        bool set;
        std::u16string folder;
    } cases[] = {
        {"not set", false, u""},
        {"empty", true, u""},
        {"too long", true, u"Q:\\" + std::u16string(160, u'd')},
    };
    for (const auto& c : cases) {
        // Absent after the first case: either answer leaves no value.
        (void)registry_.DeleteValue(plat::RegistryRoot::LocalMachine, kOptionsKey, u"HTMLCNVTFOLDER");
        if (c.set) SetFolder(c.folder);
        // The over-long value names this folder. It exists, so that case fails on the length and
        // not on a missing folder. It is made before the snapshot and so does not count as a
        // change.
        fs::create_directories(root_ / std::string(160, 'd'));
        const auto before = Snapshot(root_);
        CHtmlLinkList list;
        ASSERT_TRUE(list.AddUse(0, nullptr, 1, u"http://h/img/a.gif", 0));
        ASSERT_TRUE(list.AddUse(0, nullptr, 2, u"Q:\\pics\\p.gif", 0));
        ASSERT_TRUE(list.AddUse(0, nullptr, 3, u"http://h/cgi?n=1", 0));
        for (int32_t i = 0; i < list.Count(); ++i) {
            EXPECT_FALSE(list.Download(i)) << c.what;
            EXPECT_TRUE(LocalName(list, i).empty()) << c.what;
        }
        EXPECT_TRUE(fetches_.empty()) << c.what;
        EXPECT_EQ(Snapshot(root_), before) << c.what;
    }
}

// Three spellings of one file (drive path, file URL with | for the colon, host path) must each
// give p.gif. The URL with a query is named from the clock, fixed here so that 0xABC becomes
// 00000ABC.
TEST_F(LinkListTest, LocalFilesAreCopiedUnderTheirGeneratedNames) {
    plat::VirtualClock clock(0, 0xABC);
    plat::ScopedClock scopedClock(clock);
    served_["http://h/cgi/pic.cgi?n=1"] = "GIF89a query";
    const std::string localPath = (root_ / "pics" / "p.gif").string();
    const struct {
        std::u16string source;
        const char* local;
        const char* bytes;
    } cases[] = {
        {u"Q:\\pics\\p.gif", "Q:\\dl\\p.gif", "GIF89a local"},
        {u"file:///Q|/pics/p.gif", "Q:\\dl\\p.gif", "GIF89a local"},
        {std::u16string(localPath.begin(), localPath.end()), "Q:\\dl\\p.gif", "GIF89a local"},
        {u"http://h/cgi/pic.cgi?n=1", "Q:\\dl\\00000ABC.GIF", "GIF89a query"},
    };
    for (const auto& c : cases) {
        // Emptied for each case: a p.gif left from the case before would hold the name that the
        // next copy is expected to get.
        fs::remove_all(root_ / "dl");
        fs::create_directories(root_ / "dl");
        CHtmlLinkList list;
        ASSERT_TRUE(list.AddUse(0, nullptr, 1, c.source, 0));
        ASSERT_TRUE(list.Download(0)) << Narrow(c.source);
        const std::string local = Narrow(LocalName(list, 0));
        EXPECT_EQ(local, c.local);
        // Cuts off the six characters of the folder prefix to leave the bare file name.
        EXPECT_EQ(ReadFile(root_ / "dl" / local.substr(6)), c.bytes);
        EXPECT_EQ(Snapshot(root_ / "dl").size(), 1u) << "no temporary is left";
    }
    EXPECT_EQ(ReadFile(root_ / "pics" / "p.gif"), "GIF89a local");
}

// Each download may fail or succeed. What must hold is that a success ends in a plain file
// directly in the conversion folder, that victim.gif keeps its content, and that no new name
// appears elsewhere under root_.
TEST_F(LinkListTest, NamesFromThePageNeverLeaveTheConversionFolder) {
    WriteFile(root_ / "victim.gif", "keep");
    served_["http://h/a/../../victim.gif"] = "evil";
    served_["http://h/%2E%2E%2Fvictim.gif"] = "evil";
    served_["http://h/linked.gif"] = "evil";
    served_["http://h/dangling.gif"] = "evil";
    // Names in the folder that lead out of it.
    fs::create_symlink(root_ / "victim.gif", root_ / "dl" / "linked.gif");
    // The target does not exist, so an existence check that follows links would take this name as
    // free, and writing through it would create nowhere.gif outside the folder.
    fs::create_symlink(root_ / "nowhere.gif", root_ / "dl" / "dangling.gif");
    const std::u16string sources[] = {
        u"http://h/a/../../victim.gif", u"http://h/%2E%2E%2Fvictim.gif", u"Q:\\dl\\..\\pics\\p.gif",
        u"Q:\\pics\\..\\..\\..\\etc\\p.gif", u"http://h/linked.gif", u"http://h/dangling.gif",
    };
    for (const auto& source : sources) {
        CHtmlLinkList list;
        ASSERT_TRUE(list.AddUse(0, nullptr, 1, source, 0));
        if (list.Download(0)) {
            const std::string local = Narrow(LocalName(list, 0));
            // rfind at position 0 is a prefix test; the search for a backslash from position 6
            // then rules out a subfolder.
            ASSERT_EQ(local.rfind("Q:\\dl\\", 0), 0u) << Narrow(source);
            EXPECT_EQ(local.find('\\', 6), std::string::npos) << local;
            // symlink_status looks at the entry itself, so a name that is still a link fails even
            // if its target is a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root_ / "dl" / local.substr(6)))) << local;
        }
    }
    EXPECT_EQ(ReadFile(root_ / "victim.gif"), "keep");
    EXPECT_FALSE(fs::exists(root_ / "nowhere.gif"));
    // What SetUp and this test put outside dl. The slashes are those of a POSIX host, as Snapshot
    // returns them.
    const std::set<std::string> outside{"dl", "pics", "pics/p.gif", "victim.gif"};
    for (const auto& [name, bytes] : Snapshot(root_)) {
        if (name.rfind("dl/", 0) != 0) EXPECT_TRUE(outside.count(name)) << name;
    }
}

// The sources fail at different points: after partial data, with nothing served, on a missing
// local file, on a mailto address, and on a path with no drive or host.
TEST_F(LinkListTest, AFailedTransferLeavesNoFileAndNoName) {
    plat::net::InstallFetcher({});  // the network itself, which is off in tests
    CHtmlLinkList offline;
    ASSERT_TRUE(offline.AddUse(0, nullptr, 1, u"http://h/img/a.gif", 0));
    EXPECT_FALSE(offline.Download(0));
    plat::net::InstallFetcher(TestFetcher());

    const std::u16string sources[] = {u"http://h/img/broken.gif", u"http://h/img/missing.gif", u"Q:\\pics\\none.gif",
                                      u"mailto:someone@h", u"pics/p.gif"};
    for (const auto& source : sources) {
        CHtmlLinkList list;
        ASSERT_TRUE(list.AddUse(0, nullptr, 1, source, 0));
        EXPECT_FALSE(list.Download(0)) << Narrow(source);
        EXPECT_TRUE(LocalName(list, 0).empty());
    }
    // This covers the bytes that broken.gif delivered before its timeout: no partial file may stay
    // behind.
    EXPECT_TRUE(Snapshot(root_ / "dl").empty());
}

// AddExport takes the destination before the local file. The second call repeats both, so it
// becomes another use of entry 0 and the flag stays 1: four calls, three entries.
TEST_F(LinkListTest, ExportCopiesEachFileToItsDestination) {
    CHtmlLinkList list;
    ASSERT_TRUE(list.AddExport(0, nullptr, 0, u"Q:\\out\\p.gif", u"Q:\\pics\\p.gif", 1));
    ASSERT_TRUE(list.AddExport(0, nullptr, 0, u"Q:\\out\\p.gif", u"Q:\\pics\\p.gif", 0));
    ASSERT_TRUE(list.AddExport(0, nullptr, 0, u"Q:\\out\\gone.gif", u"Q:\\pics\\missing.gif", 0));
    ASSERT_TRUE(list.AddExport(0, nullptr, 0, u"http://h/up/p.gif", u"file:///Q|/pics/p.gif", 0));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetUseCount(0), 2);
    EXPECT_EQ(list.GetFlag(0), 1);
    EXPECT_EQ(list.FindByLocal(0, u"Q:\\pics\\missing.gif"), 1);
    fs::create_directories(root_ / "out");

    EXPECT_TRUE(list.CopyForExport(0));
    EXPECT_EQ(ReadFile(root_ / "out" / "p.gif"), "GIF89a local");
    // A local file that cannot be opened: nothing to copy, and no failure.
    EXPECT_TRUE(list.CopyForExport(1));
    EXPECT_FALSE(fs::exists(root_ / "out" / "gone.gif"));
    // A destination on the network is not written here.
    EXPECT_FALSE(list.CopyForExport(2));
    EXPECT_FALSE(list.CopyForExport(3));
    EXPECT_TRUE(fs::exists(root_ / "pics" / "p.gif"));
}

// For an empty destination, AddExport joins the save path and the name of the local file. With no
// save path the destination stays empty and the copy fails.
TEST_F(LinkListTest, AnExportWithoutADestinationGoesToTheSaveFolder) {
    CHtmlLinkList list;
    ASSERT_TRUE(list.AddExport(0, nullptr, 0, u"", u"Q:\\pics\\p.gif", 0));
    std::u16string source, local;
    ASSERT_TRUE(list.GetNames(0, source, local));
    EXPECT_TRUE(source.empty());  // no save path known: the entry cannot be copied
    EXPECT_FALSE(list.CopyForExport(0));

    list.Clear();
    list.SetHtmlSavePath(u"Q:\\save");
    ASSERT_TRUE(list.AddExport(0, nullptr, 0, u"", u"Q:\\pics\\p.gif", 0));
    ASSERT_TRUE(list.GetNames(0, source, local));
    // Joined with a forward slash although the save path uses a backslash; the copy below shows
    // that the mixed path reaches save/p.gif.
    EXPECT_EQ(Narrow(source), "Q:\\save/p.gif");
    fs::create_directories(root_ / "save");
    EXPECT_TRUE(list.CopyForExport(0));
    EXPECT_EQ(ReadFile(root_ / "save" / "p.gif"), "GIF89a local");
}

// Results without the top bit, up to 0x7FFFFFFF, are successes and give 0. Different failures may
// share a code, as 0x80030008 and 0x8007000E share -6.
TEST(HtmlErrorFromResult, MapsTheLibraryResults) {
    const struct {
        uint32_t result;
        int32_t code;
    } cases[] = {
        {0, 0},           {1, 0},           {0x7FFFFFFF, 0},  {0x80030002, -13}, {0x800300FC, -1},
        {0x800F0022, -1}, {0x800706F9, -25}, {0x800F0006, -24}, {0x800F0007, -4},  {0x800F000D, -5},
        {0x800F001E, -2}, {0x800F001F, -3},  {0x800F0029, -20}, {0x800F002C, -21}, {0x800F002D, -22},
        {0x80030106, -17}, {0x800F001C, -16}, {0x800F0021, -19}, {0x800F0025, -15}, {0x800F002B, -23},
        {0x80030008, -6}, {0x8007000E, -6},  {0x800F0000, -8},  {0x80004005, -255}, {0xFFFFFFFF, -255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlErrorFromResult(static_cast<plat::HRESULT>(c.result)), c.code) << std::hex << c.result;
}

// An AddUse that runs out of memory must return false and change neither the entry count nor the
// uses of entry 0.
TEST(HtmlLinkListMemory, RunningOutWhileAddingLeavesTheListAsItWas) {
    CHtmlLinkList list;
    ASSERT_TRUE(list.AddUse(0, nullptr, 1, u"http://h/first-of-a-long-name.gif", 0));
    const struct {
        const char* what;
        std::u16string source;
        int32_t count, uses;  // of entry 0 after a success
    } cases[] = {
        {"a new entry", u"http://h/second-of-a-long-name.gif", 2, 1},
        {"a further use", u"http://h/first-of-a-long-name.gif", 2, 2},
    };
    // The list carries over between cases: the first adds entry 1 and leaves entry 0 with one use;
    // the second names entry 0's URL, so the count stays 2 and its uses rise to 2.
    for (const auto& c : cases) {
        const int32_t countBefore = list.Count();
        const int32_t usesBefore = list.GetUseCount(0);
        bool added = false;
        const uint64_t failures = alloc_test::ForEachFailingAllocation(
            [&] { added = list.AddUse(0, nullptr, 9, c.source, 0); },
            [&](bool failed) {
                if (failed) {
                    EXPECT_FALSE(added) << c.what;
                    EXPECT_EQ(list.Count(), countBefore) << c.what;
                    EXPECT_EQ(list.GetUseCount(0), usesBefore) << c.what;
                } else {
                    EXPECT_TRUE(added) << c.what;
                }
            });
        // Without at least one failed allocation the checks for failing runs would never have been
        // made.
        EXPECT_GT(failures, 0u) << c.what;
        EXPECT_EQ(list.Count(), c.count) << c.what;
        EXPECT_EQ(list.GetUseCount(0), c.uses) << c.what;
    }
}

}  // namespace
}  // namespace vlk
