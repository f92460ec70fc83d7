// Send-to: the names a send tries in the work folder, the free name in a destination folder, the
// program test and the path-limit test by tables, and the Send To folder's entries handed a file:
// a folder gets a whole copy that replaces its file, a program an argument list.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/file/document_management.h"
#include "library/file/drive_path_tests.h"
#include "library/file/send_to_command.h"
#include "library/file/send_to_handover.h"
#include "library/file/send_to_list.h"
#include "library/file/shortcut_object.h"
#include "platform/util/utf16_string.h"
#include "tests/library/file/send_to_fixture.h"

namespace klib::test {
namespace {

namespace fs = std::filesystem;

// The narrow path text is read as UTF-8, so paths made by std::filesystem can be handed to the
// library and compared with the UTF-16 paths it returns.
std::u16string U16(const fs::path& path) { return plat::Utf8ToUtf16(path.string()); }

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// next step sees all its bytes. An existing file is overwritten.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a
// difference from a sent file that has content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own folder under /tmp with an empty SendTo and outbox, and registers the
// engine and the procedures the library looks up by name. The tests steer the library through the
// shortcut's fields and then look at the files on disk or at StartedPrograms().
class SendToFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal pointer.
        char pattern[] = "/tmp/send_to_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "SendTo");
        fs::create_directories(root_ / "outbox");
        // The raw pointers are there to set the fixture's fields; the ComPtr members hold the
        // references that keep both objects alive for the whole test.
        shortcutPart_ = kelto::AdoptDispatch(shortcut = new CSendToShortcut);
        enginePart_ = kelto::AdoptDispatch(engine = new CSendToEngine);
        engine->shortcut = shortcut;
        shortcut->folder = U16(root_ / "SendTo");
        kelto::RegisterGlobalObject(u"MacroEngine", enginePart_);
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CSendToProcedures));
        // The list of started programs is shared by all tests, and a test that counts its entries
        // needs it to start empty.
        StartedPrograms().clear();
    }
    void TearDown() override {
        // The library's state is released first, while the engine and the procedures are still
        // registered and the folder still exists. Removing the folder comes last because releasing
        // the send-to state can itself delete files in it.
        ReleaseSendToState();
        ReleaseShortcutObject();
        ReleaseSharedFileObjects();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        fs::remove_all(root_);
    }

    // A shortcut file in the Send To folder whose target the shortcut object answers.
    void AddEntry(const std::string& file, const std::u16string& target) {
        // The content is only a filler: the target comes from the map of the shortcut object and
        // not from these bytes.
        WriteFile(root_ / "SendTo" / file, "shortcut");
        // An empty target is left out of the map, so the file exists but its shortcut answers no
        // target, as Broken.lnk needs.
        if (!target.empty()) shortcut->targets[plat::Utf8ToUtf16(file)] = target;
    }

    fs::path root_;
    CSendToShortcut* shortcut = nullptr;
    CSendToEngine* engine = nullptr;

private:
    plat::ComPtr<kelto::CDispatchPart> shortcutPart_;
    plat::ComPtr<kelto::CDispatchPart> enginePart_;
};

TEST(SendToNames, TheTemporaryNameIsTriedPlainThenNumberedUpToOneHundred) {
    std::vector<std::u16string> tried;
    const auto refuseAll = [&](const std::u16string& path) {
        tried.push_back(path);
        return false;
    };
    EXPECT_FALSE(FindSendToTemporaryPath(u"/work/", u"report", u"qxw", refuseAll));
    // One plain name and the numbers 1 to 100 make 101 tries; after the last refusal the search
    // gives up and returns an empty result.
    ASSERT_EQ(tried.size(), 101u);
    EXPECT_EQ(tried[0], u"/work/report.qxw");
    EXPECT_EQ(tried[1], u"/work/report_1.qxw");
    EXPECT_EQ(tried[2], u"/work/report_2.qxw");
    EXPECT_EQ(tried[100], u"/work/report_100.qxw");

    int calls = 0;
    // The first two tries, report and report_1, are refused and the third is taken, so the result
    // ends in _2. The empty extension must leave no dot behind the name.
    const auto thirdWorks = [&](const std::u16string&) { return ++calls == 3; };
    EXPECT_EQ(FindSendToTemporaryPath(u"C:\\Work\\", u"report", u"", thirdWorks), u"C:\\Work\\report_2");

    struct Case {
        const char16_t* name;
        const char16_t* base;
    };
    // Only the last dot starts the extension: v1.2.txt keeps v1.2, a trailing dot is dropped, and
    // a name without a dot stays whole.
    for (const Case& c : {Case{u"report.qxw", u"report"}, Case{u"a.", u"a"}, Case{u"文書1", u"文書1"},
                          Case{u"v1.2.txt", u"v1.2"}}) {
        EXPECT_EQ(SendToBaseName(c.name), c.base) << plat::Utf16ToUtf8(c.name);
    }
}

TEST(SendToNames, ProgramsThatTakeTheSwitchAndPathLimits) {
    struct ProgramCase {
        const char16_t* path;
        bool takesSwitch;
    };
    // The file name has to follow a separator and begin with a known name, whatever its case:
    // vavuziView.exe counts, while a bare VAVUZI.EXE, a path that ends in a separator and the too
    // short RO_REV do not.
    for (const ProgramCase& c : {ProgramCase{u"C:\\Tools\\VAVUZI.EXE", true}, ProgramCase{u"C:\\Tools\\vavuziView.exe", true},
                                 ProgramCase{u"/opt/ro_revamp", true}, ProgramCase{u"C:\\Tools\\Viewer.exe", false},
                                 ProgramCase{u"VAVUZI.EXE", false}, ProgramCase{u"C:\\VAVUZI\\", false},
                                 ProgramCase{u"C:\\Tools\\RO_REV", false}}) {
        EXPECT_EQ(IsSendProgram(c.path), c.takesSwitch) << plat::Utf16ToUtf8(c.path);
    }
    struct LimitCase {
        const char16_t* path;
        const char16_t* limit;
        bool within;
    };
    // Case and a trailing separator make no difference. This is no test of containment:
    // C:\Docs\Sub lies inside C:\Docs and fails, while D:\a on another drive passes and the longer
    // D:\a\b\c\d does not.
    for (const LimitCase& c : {LimitCase{u"c:\\DOCS\\", u"C:\\docs", true}, LimitCase{u"C:\\Docs", u"C:\\Docs", true},
                               LimitCase{u"C:\\Docs\\Sub", u"C:\\Docs", false}, LimitCase{u"D:\\a", u"C:\\Docs", true},
                               LimitCase{u"D:\\a\\b\\c\\d", u"C:\\Docs", false}}) {
        EXPECT_EQ(PathWithinLimit(c.path, c.limit), c.within) << plat::Utf16ToUtf8(c.path);
    }
}

TEST_F(SendToFolderTest, AFreeNameInTheDestinationCountsOnPastTakenOnes) {
    WriteFile(root_ / "outbox" / "a.txt", "1");
    WriteFile(root_ / "outbox" / "a_1.txt", "2");
    WriteFile(root_ / "outbox" / "plain", "3");
    const std::u16string folder = U16(root_ / "outbox");
    // Both a.txt and a_1.txt are taken, so the count goes on to 2. The number goes before the
    // extension, or at the end of a name that has none, and a free name such as b.txt is returned
    // unchanged.
    EXPECT_EQ(MakeUniqueFilePath(folder, u"a.txt"), U16(root_ / "outbox" / "a_2.txt"));
    EXPECT_EQ(MakeUniqueFilePath(folder, u"plain"), U16(root_ / "outbox" / "plain_1"));
    EXPECT_EQ(MakeUniqueFilePath(folder, u"b.txt"), U16(root_ / "outbox" / "b.txt"));
}

TEST_F(SendToFolderTest, EntriesAreTheShortcutsWithATargetInNameOrder) {
    AddEntry("Viewer.lnk", u"C:\\Tools\\VAVUZI.EXE");
    AddEntry("Outbox.lnk", U16(root_ / "outbox"));
    AddEntry("Broken.lnk", u"");
    const std::optional<std::vector<SendToEntry>> entries = ReadSendToEntries();
    ASSERT_TRUE(entries);
    // Three shortcut files exist, but the one without a target is dropped. Viewer was created
    // first and still comes second, so the order is that of the names and not of creation.
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].displayName, u"Outbox");
    EXPECT_EQ((*entries)[1].displayName, u"Viewer");

    // A folder that cannot be read gives no list at all, which callers can tell apart from a list
    // with no entries.
    shortcut->folder = U16(root_ / "missing");
    EXPECT_FALSE(ReadSendToEntries());
}

TEST_F(SendToFolderTest, AFolderGetsAWholeCopyAndAProgramAnArgumentList) {
    AddEntry("Outbox.lnk", U16(root_ / "outbox"));
    AddEntry("Viewer.lnk", u"C:\\Tools\\VAVUZI.EXE");
    AddEntry("Plain.lnk", u"/opt/bin/view; rm -rf x");
    // The list is built after the three shortcuts are in place, since the indexes passed to
    // SendFileToEntry are positions in it.
    EnsureSendToList(true);
    const fs::path sent = root_ / "report.qxw";
    // The file is 200003 bytes long and ends differently from its body, so a copy that stopped
    // early or lost its tail would not compare equal.
    WriteFile(sent, std::string(200000, 'x') + "end");

    ASSERT_TRUE(SendFileToEntry(0, U16(sent)));
    EXPECT_EQ(ReadFile(root_ / "outbox" / "report.qxw"), ReadFile(sent));
    std::vector<fs::path> left;
    for (const auto& item : fs::directory_iterator(root_ / "outbox")) left.push_back(item.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"report.qxw"});  // no temporary stays beside the copy

    // In name order: Outbox, Plain, Viewer.
    ASSERT_TRUE(SendFileToEntry(1, U16(sent)));
    ASSERT_TRUE(SendFileToEntry(2, U16(sent)));
    // Two starts for three sends: the folder entry was served by the copy alone and started
    // nothing.
    ASSERT_EQ(StartedPrograms().size(), 2u);
    // The target reaches the start call as one program text, spaces and semicolon included, and
    // the file travels as a separate argument, so nothing is split or joined into a command line.
    EXPECT_EQ(StartedPrograms()[0].program, u"/opt/bin/view; rm -rf x");
    EXPECT_EQ(StartedPrograms()[0].arguments, std::vector<std::u16string>{U16(sent)});
    // This program's name is one that IsSendProgram accepts, so the switch goes in as its own
    // argument ahead of the file; the other program got the file alone.
    EXPECT_EQ(StartedPrograms()[1].arguments, (std::vector<std::u16string>{u"/RFFIVXAT/9", U16(sent)}));

    // Three entries have the indexes 0 to 2, so 3 and -1 are both refused with false.
    EXPECT_FALSE(SendFileToEntry(3, U16(sent)));
    EXPECT_FALSE(SendFileToEntry(-1, U16(sent)));
}

TEST_F(SendToFolderTest, TemporaryFilesGoWhenTheLibraryEnds) {
    const fs::path sent = root_ / "report_1.qxw";
    WriteFile(sent, "copy");
    RememberSendToFile(U16(sent));
    RememberSendToFile(U16(root_ / "outbox"));  // a folder is never removed
    // TearDown calls this a second time, so the release has to bear being repeated once its files
    // are gone.
    ReleaseSendToState();
    EXPECT_FALSE(fs::exists(sent));
    EXPECT_TRUE(fs::exists(root_ / "outbox"));
}

}  // namespace
}  // namespace klib::test
