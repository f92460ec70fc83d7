// The automatic backup and its recovery over runs of the host in one process: a run writes the
// backups of its edited windows into the backup folder and ends unsaved; a next run whose question
// cannot be shown keeps them; a next run whose font service knows none of the fonts is offered
// them, accepts, and each load answers that its fonts were replaced: the notice 0x103084B is
// shown for each, and all three count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "host/control/host_object.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "library/errors/coded_message_lookup.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/util/utf16_string.h"
#include "tests/library/errors/message_library_builder.h"
#include "tests/support/temp_folder.h"

namespace khost {
namespace {

// A font service that knows no face.
class UnknownFacesFontService : public plat::FixedFontService {
public:
    [[nodiscard]] bool NormalizeFont(const plat::FontDescription&, plat::FontDescription&) const override {
        return false;
    }
};

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class BackupRecoveryTest : public ::testing::Test {
protected:
    BackupRecoveryTest() {
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfig_ = config;
        setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
        previous_ = plat::InstallRegistry(&registry_);
    }
    ~BackupRecoveryTest() override {
        plat::InstallRegistry(previous_);
        if (savedConfig_) {
            setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    // One run of the host, with the automatic load's messages when `messages`: what the script
    // and its message boxes printed (a failed run fails the test).
    std::string Run(std::u16string_view source, bool messages = false) {
        std::ostringstream out;
        const HostObjects objects;
        RegisterHostObject(out);
        if (messages) {
            const std::filesystem::path library = folder_.Path() / "BACKUP_QEM.TBL";
            MessageLibrary().WriteTo(library.string());
            EXPECT_EQ(klib::AddErrMsgFile(plat::Utf8ToUtf16(library.string())), 0);
        }
        testing::internal::CaptureStdout();
        const script::ParseResult parsed = script::ParseScript(std::u16string(source));
        EXPECT_TRUE(parsed.errors.empty());
        const bool ran = RunScript(parsed.script, out);
        const std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ran) << out.str();
        return shown + out.str();
    }

    // The question and the notice of the automatic load.
    static klib::test::MessageLibraryBuilder MessageLibrary() {
        klib::test::MessageLibraryBuilder library;
        library.Group(0x0103);
        library.Caption(1, 1, "C確認").Caption(2, 5, "Yはい").Caption(3, 6, "Nいいえ");
        library.Buttons(10, {{1, {2, 3}}});
        library.Buttons(11, {{1, {1}}});
        library.Message(kAskLoadBackups, 3, 10, "読み込みますか。");
        library.Message(kFontsReplaced, 2, 11, "書体を置き換えました。");
        return library;
    }

    static constexpr uint32_t kAskLoadBackups = 0x10307ED;
    static constexpr uint32_t kFontsReplaced = 0x103084B;

    // The first run: three edited windows backed up, none saved.
    void LeaveThreeBackups() {
        Run(u"call KELTOFILENEWONEXEC\n$made = call KELTOFILENEW 0\n$made = call KELTOFILENEW 0\n"
            u"call SETREGFILEOPTION \"AutoBackup\", 1\ncall SETREGFILEOPTION \"AutoBackupInterval\", 0\n"
            u"call SETREGFILEOPTION \"AutoBackupIdleTime\", 0\ncall FILERINITINTERVALTIMER\n"
            u"Windows(1).Document.Edit.Insert \"一\"\nWindows(2).Document.Edit.Insert \"二\"\n"
            u"Windows(3).Document.Edit.Insert \"三\"\nAPPLICATION.Timers.Advance(3000)\n"
            u"APPLICATION.Timers.Advance(1000)\ncall SETREGFILEOPTION \"AutoBackup\", 0\n");
    }

    size_t Backups() const {
        const std::filesystem::path folder = folder_.Path() / "kelto" / "backup" / "VL Kelto 8.0";
        std::error_code error;
        size_t count = 0;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            ++count;
        }
        return count;
    }

    test_support::TempFolder folder_{"kelto-backup-recovery"};

private:
    std::optional<std::string> savedConfig_;
    plat::Registry registry_;
    plat::Registry* previous_ = nullptr;
};

TEST_F(BackupRecoveryTest, BackupsWhoseQuestionCannotBeShownStayForTheNextStart) {
    LeaveThreeBackups();
    ASSERT_EQ(Backups(), 3u);
    const std::string printed = Run(u"$loaded = call KELTOAUTOLOADBACKUPFILE\n$loaded\nWindows.Count\n");
    EXPECT_NE(printed.find("> $loaded\n  = 0\n> Windows.Count\n  = 0\n"), std::string::npos) << printed;
    EXPECT_EQ(Backups(), 3u);
}

TEST_F(BackupRecoveryTest, BackupsLoadedWithTheirFontsReplacedAreNoticedAndAllCount) {
    LeaveThreeBackups();
    ASSERT_EQ(Backups(), 3u);
    UnknownFacesFontService unknown;
    const plat::ScopedFontService installed(unknown);
    const std::string printed = Run(
        u"call ANSWERDIALOG \"MsgBox\", 1\n$loaded = call KELTOAUTOLOADBACKUPFILE\n$loaded\nWindows.Count\n"
        u"Window.Caption\n",
        true);
    // One question, a notice for each load, the three counted, marked and gone from the folder.
    EXPECT_EQ(Occurrences(printed, "読み込みますか。"), 1u) << printed;
    EXPECT_EQ(Occurrences(printed, "書体を置き換えました。"), 3u) << printed;
    EXPECT_NE(printed.find("> $loaded\n  = 3\n> Windows.Count\n  = 3\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("（自動ﾊﾞｯｸｱｯﾌﾟされたﾌｧｲﾙ）"), std::string::npos) << printed;
    EXPECT_EQ(Backups(), 0u);
}

}  // namespace
}  // namespace khost
