/*
 * Checks the copying of files from and to slow media behind a progress dialog, and how the outcome
 * becomes a file result. CopyWithMeter registers a callback with a MediaCopier, starts the copy
 * and runs the dialog until a notice ends it or the user cancels. ScriptedCopier takes the
 * copier's place and delivers a prepared list of notices from inside Start, so the tests need no
 * threads or waiting. The last test installs it globally and goes through whole document loads and
 * saves.
 */
#include "control/fileio/copy_meter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "control/fileio/file_results.h"
#include "control/fileio/format_codes.h"
#include "control/fileio/secret_text.h"
#include "platform/util/utf16_string.h"
#include "platform/win/windows.h"
#include "tests/control/fileio/text_document.h"
#include "tests/support/temp_folder.h"

namespace vlk {
namespace {

namespace fr = file_result;
namespace notice = plat::copy_notice;

// A copier whose copies report what the test scripts, at once, from their start.
class ScriptedCopier : public plat::MediaCopier {
public:
    uint32_t MediaBits(plat::ConversionLibrary&, int32_t) override { return mediaBits; }
    plat::HRESULT SetCallback(int32_t, plat::CopyDirection, plat::CopyCallback callback) override {
        callback_ = std::move(callback);
        // An empty callback counts as taking the registration back. The member is tested and not
        // the parameter, which has been moved from by then.
        callback_ ? ++registrations : ++unregistrations;
        return plat::S_OK;
    }
    plat::HRESULT Start(int32_t, plat::CopyDirection direction, uint32_t flags) override {
        starts.push_back({direction, flags});
        // Runs when the dialog exists but before the first scripted notice, which is the moment to
        // post a cancel or drive the dialog by hand.
        if (beforeNotices) beforeNotices();
        if (plat::Failed(startResult)) return startResult;
        // The notices arrive before Start returns. The callback must be registered by then, since
        // calling an empty std::function throws.
        for (const plat::CopyNotification& notification : notices) callback_(notification);
        return plat::S_OK;
    }
    void Abandon(int32_t, plat::CopyDirection direction) override { abandoned.push_back(direction); }

    struct StartCall {
        plat::CopyDirection direction;
        uint32_t flags;
    };
    uint32_t mediaBits = 0;
    std::vector<plat::CopyNotification> notices;
    plat::HRESULT startResult = plat::S_OK;
    std::function<void()> beforeNotices;
    std::vector<StartCall> starts;
    std::vector<plat::CopyDirection> abandoned;
    int registrations = 0;
    int unregistrations = 0;

private:
    plat::CopyCallback callback_;
};

plat::CopyNotification Finished(plat::HRESULT result) { return {notice::kFinished, result, 0, 0, 0}; }
// The arguments come in reading order, transferred of total, while the notification holds total
// before transferred.
plat::CopyNotification Progress(uint64_t transferred, uint64_t total, uint32_t state = 1) {
    return {notice::kProgress, plat::S_OK, state, total, transferred};
}

class CopyMeterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The watcher may hold a reference to a local of the finished test, so it is removed
        // before the windows are reset.
        plat::win::SetWindowWatcher({});
        plat::win::ResetWindows();
    }
};

TEST(CopyMeterText, CountsAreShownInBytesThousandsOrMillions) {
    struct Case {
        uint64_t count;
        std::u16string_view shown;
    };
    // Counts are cut and not rounded: 999999 is 999K and 1500000 is 1M. In the last row the
    // division by a million gives 4294967296, exactly 2 to the 32nd, whose low 32 bits are 0.
    const Case cases[] = {
        {0, u"0"},          {999, u"999"},         {1000, u"1K"},
        {999999, u"999K"},  {1000000, u"1M"},      {1500000, u"1M"},
        {4294967296000000ull, u"0M"},  // millions past 32 bits keep their low 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyByteCountText(c.count, 0), std::u16string(c.shown) + u"ﾊﾞｲﾄ転送済み/0ﾊﾞｲﾄ") << c.count;
    }
    EXPECT_EQ(CopyByteCountText(999, 1500000), u"999ﾊﾞｲﾄ転送済み/1Mﾊﾞｲﾄ");
}

TEST(CopyMeterText, ThePercentageFollowsTheStateAndTheCounts) {
    // Multiplying this by 100 would overflow 64 bits, so the big rows fail if the percentage is
    // worked out that plainly. Half of it, rounded down, is just under 50 percent and gives 49.
    constexpr uint64_t kHuge = std::numeric_limits<uint64_t>::max();
    struct Case {
        plat::CopyNotification notification;
        int32_t percent;
    };
    // The state goes before the counts: not started is 0 even at 50 of 100, and complete is 100
    // even at 0. Otherwise the share is cut to a whole number, held at 100 when more than the
    // total has come, and 0 when the total is 0.
    const Case cases[] = {
        {Progress(50, 100, plat::kCopyNotStarted), 0},
        {Progress(0, 100, plat::kCopyComplete), 100},
        {Progress(50, 200), 25},
        {Progress(300, 200), 100},
        {Progress(5, 0), 0},
        {Progress(kHuge, kHuge), 100},
        {Progress(kHuge / 2, kHuge), 49},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyPercentage(c.notification), c.percent) << c.notification.transferred << "/" << c.notification.total;
    }
}

TEST_F(CopyMeterTest, TheOutcomeOfACopyBecomesAFileResult) {
    struct Case {
        const char* name;
        std::vector<plat::CopyNotification> notices;
        plat::HRESULT startResult;
        uint16_t result;
    };
    // The result comes from the closing notice or, if Start fails, from its return value, and both
    // use the same mapping: kFailed35 gives kCopyFailed43 either way. Errors with no entry of
    // their own become kCopyFailed45. A copy that never reports an end counts as cancelled.
    const Case cases[] = {
        {"finished well", {Progress(10, 10, plat::kCopyComplete), Finished(plat::S_OK)}, plat::S_OK, fr::kOk},
        {"done", {{notice::kDone, plat::S_OK, 0, 0, 0}}, plat::S_OK, fr::kOk},
        {"aborted by the library", {Finished(plat::copy_error::kAborted)}, plat::S_OK, fr::kCancelled},
        {"error 07", {Finished(plat::copy_error::kFailed07)}, plat::S_OK, fr::kCopyFailed44},
        {"error 35", {Finished(plat::copy_error::kFailed35)}, plat::S_OK, fr::kCopyFailed43},
        {"error 37", {Finished(plat::copy_error::kFailed37)}, plat::S_OK, fr::kCopyFailed46},
        {"an error not listed", {Finished(plat::E_FAIL)}, plat::S_OK, fr::kCopyFailed45},
        {"no end ever comes", {Progress(1, 10)}, plat::S_OK, fr::kCancelled},
        {"cannot start", {}, plat::copy_error::kFailed35, fr::kCopyFailed43},
        {"cannot start, unlisted", {}, plat::E_FAIL, fr::kCopyFailed45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCopier copier;
        copier.notices = c.notices;
        copier.startResult = c.startResult;
        EXPECT_EQ(CopyWithMeter(copier, 0, 7, plat::CopyDirection::kIn, kCopyInFlagsDefault), c.result);
        // A copy that did not end well is abandoned once, even when Start itself failed.
        EXPECT_EQ(copier.abandoned.size(), c.result == fr::kOk ? 0u : 1u);
        EXPECT_EQ(copier.registrations, 1);
        // The callback has to be taken back whatever the outcome, or the copier would be left
        // holding one whose dialog is gone.
        EXPECT_EQ(copier.unregistrations, 1);
        ASSERT_EQ(copier.starts.size(), 1u);
        EXPECT_EQ(copier.starts[0].flags, kCopyInFlagsDefault);
    }
}

TEST_F(CopyMeterTest, TheCancelButtonEndsTheCopyEvenWhenItWouldFinish) {
    ScriptedCopier copier;
    plat::win::WindowHandle dialog = 0;
    // CopyWithMeter makes its dialog itself, so the handle is caught as the window is created.
    plat::win::SetWindowWatcher([&dialog](plat::win::WindowEvent event, plat::win::WindowHandle window) {
        if (event == plat::win::WindowEvent::kCreated) dialog = window;
    });
    copier.beforeNotices = [&dialog] {
        // The message is posted and waits in the queue while Start goes on to deliver a good
        // Finished notice. The cancel must still win.
        ASSERT_TRUE(plat::win::PostMessage(dialog, plat::win::WM_COMMAND, plat::win::kProgressCancelId, 0));
    };
    copier.notices = {Finished(plat::S_OK)};
    EXPECT_EQ(CopyWithMeter(copier, 0, 7, plat::CopyDirection::kBack, kCopyBackMode), fr::kCancelled);
    ASSERT_EQ(copier.abandoned.size(), 1u);
    EXPECT_EQ(copier.abandoned[0], plat::CopyDirection::kBack);
    EXPECT_EQ(copier.starts[0].flags, kCopyBackMode);
}

TEST_F(CopyMeterTest, TheDialogShowsTheCountsAndThePercentage) {
    ScriptedCopier copier;
    CCopyProgressDialog dialog(copier, 7, plat::CopyDirection::kBack, 0);
    copier.beforeNotices = [&dialog] {
        // 1500 of 1500000 is 0 percent and 750000 is 50, so the checks below see the second
        // notice. The closing notice has zero counts, which must not overwrite the text and the
        // meter.
        dialog.Notify(Progress(1500, 1500000));
        dialog.Notify(Progress(750000, 1500000));
        dialog.Notify({notice::kDoneAndClosed, plat::S_OK, 0, 0, 0});
    };
    // The caption passed in is the one for loading, so the next check shows that the copy
    // direction decides it.
    ASSERT_TRUE(dialog.Create(0, u"ファイルの読込"));
    EXPECT_EQ(dialog.Caption(), u"ファイルの保存") << "a copy back is a save";
    EXPECT_EQ(dialog.RunModal(), 1);
    EXPECT_EQ(dialog.MeterPosition(), 50);
    EXPECT_EQ(dialog.Text(), u"750Kﾊﾞｲﾄ転送済み/1Mﾊﾞｲﾄ");
    EXPECT_EQ(dialog.Result(), plat::S_OK);
}

TEST_F(CopyMeterTest, FilesOnSlowMediaAreCopiedInBeforeALoadAndBackAfterASave) {
    test_support::TempFolder folder("kelto-meter");
    const std::u16string path = plat::Utf8ToUtf16((folder.Path() / "slow.qkd").string());
    {
        // The writer saves before the scripted copier is installed, so this save is not among the
        // starts counted later.
        test::Document writer;
        writer.owner.control.text = u"遠くの文書";
        ASSERT_EQ(writer.SaveAs(path), fr::kOk);
    }
    ScriptedCopier copier;
    // The copier is a local, so the earlier one is kept here and put back before this one goes out
    // of scope.
    plat::MediaCopier* previous = plat::InstallMediaCopier(&copier);
    copier.mediaBits = plat::kMediaCopyIn | plat::kMediaCopyBack;
    copier.notices = {Finished(plat::S_OK)};
    {
        test::Document reader;
        EXPECT_EQ(reader.Load(path), fr::kOk);
        EXPECT_EQ(reader.owner.control.text, u"遠くの文書");
        ASSERT_EQ(copier.starts.size(), 1u);
        EXPECT_EQ(copier.starts[0].direction, plat::CopyDirection::kIn);
        reader.owner.control.text = u"書き直し";
        // The save gives no path of its own, so the copy back has to work from what the load kept
        // about the slow file.
        EXPECT_EQ(reader.file.Save(u"", SecretText(), format_code::kWriteBack, test::kPlainSave, nullptr), fr::kOk);
        ASSERT_EQ(copier.starts.size(), 2u);
        EXPECT_EQ(copier.starts[1].direction, plat::CopyDirection::kBack);
    }
    copier.starts.clear();
    copier.notices = {Progress(1, 10)};  // the copy in never ends: the dialog is given up
    {
        test::Document reader;
        EXPECT_EQ(reader.Load(path), fr::kCancelled);
        // The copy in comes before the control sees anything, so a cancelled copy leaves it
        // without a single load.
        EXPECT_EQ(reader.owner.control.loads, 0);
        // The list was not cleared, so the 1 also shows that the two earlier copies ended without
        // being abandoned.
        EXPECT_EQ(copier.abandoned.size(), 1u);
    }
    plat::InstallMediaCopier(previous);
}

}  // namespace
}  // namespace vlk
