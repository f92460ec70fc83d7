/*
 * Runs a media copy behind a modal progress dialog and turns the way it ended into a file result
 * code. CopyWithMeter registers a callback that hands notifications to the dialog's Notify, which
 * posts them as registered window messages; OnMessage then stores the byte counts, refreshes the
 * meter or ends the dialog. The copy starts while the dialog is being created, so the callback has
 * to be in place before that. The dialog's result_ carries the outcome back to CopyWithMeter.
 */
#include "control/fileio/copy_meter.h"

#include <algorithm>

#include "control/fileio/file_results.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace fr = file_result;

constexpr char16_t kLoadCaption[] = u"ファイルの読込";
constexpr char16_t kSaveCaption[] = u"ファイルの保存";
constexpr std::u16string_view kBytesTransferred = u"ﾊﾞｲﾄ転送済み/";
constexpr std::u16string_view kBytes = u"ﾊﾞｲﾄ";

constexpr uint64_t kThousand = 1000;
constexpr uint64_t kMillion = 1000000;

// A count as the dialog shows it: its value in decimal and its unit.
std::u16string CountText(uint64_t count) {
    // The unit is chosen from the undivided count and the division drops the rest: 999 stays
    // "999", 1,999 becomes "1K" and 1,999,999 becomes "1M".
    uint64_t value = count;
    std::u16string_view unit;
    if (count >= kMillion) {
        value = static_cast<uint32_t>(count / kMillion);  // the low 32 bits, as the text has room for
        unit = u"M";
    } else if (count >= kThousand) {
        value = count / kThousand;
        unit = u"K";
    }
    std::u16string digits;
    // Digits come out lowest first, hence the insertion at the front. The body runs once even for
    // 0, which therefore gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits + std::u16string(unit);
}

// Rebuilds a 64-bit count from the two halves that Notify posts. The high half is cut to 32
// unsigned bits before it is widened, so a negative parameter does not spread its sign: low 5 and
// high 1 give 4,294,967,301.
uint64_t JoinWords(uintptr_t low, intptr_t high) {
    return (uint64_t{static_cast<uint32_t>(high)} << 32) | static_cast<uint32_t>(low);
}

}  // namespace

std::u16string CopyByteCountText(uint64_t transferred, uint64_t total) {
    return CountText(transferred) + std::u16string(kBytesTransferred) + CountText(total) + std::u16string(kBytes);
}

int32_t CopyPercentage(const plat::CopyNotification& notification) {
    // The state is looked at before the counts, so a complete copy of an empty file gives 100 and
    // not the 0 of the zero-total check.
    if (notification.state == plat::kCopyNotStarted) return 0;
    if (notification.state == plat::kCopyComplete) return 100;
    if (notification.total == 0) return 0;
    // The product is formed in 128 bits because a 64-bit count times 100 can overflow 64 bits.
    const unsigned __int128 percent = static_cast<unsigned __int128>(notification.transferred) * 100 / notification.total;
    return static_cast<int32_t>(std::min<unsigned __int128>(percent, 100));
}

uint16_t CopyFailureResult(plat::HRESULT libraryResult) {
    // S_OK means a cancel here because CopyWithMeter calls this only after a cancel or a failure:
    // a dialog closed before any finish message still has its initial result_.
    if (libraryResult == plat::S_OK || libraryResult == plat::copy_error::kAborted) return fr::kCancelled;
    if (libraryResult == plat::copy_error::kFailed07) return fr::kCopyFailed44;
    if (libraryResult == plat::copy_error::kFailed35) return fr::kCopyFailed43;
    if (libraryResult == plat::copy_error::kFailed37) return fr::kCopyFailed46;
    return fr::kCopyFailed45;
}

void CCopyProgressDialog::Notify(const plat::CopyNotification& notification) {
    const plat::win::WindowHandle window = GetHandle();
    switch (notification.kind) {
        case plat::copy_notice::kFinished:
            static_cast<void>(plat::win::PostMessage(window, finishMessage_, 0, notification.result));
            break;
        case plat::copy_notice::kProgress:
        case plat::copy_notice::kLastProgress:
            // Both counts are posted ahead of the percentage, because the progress message is the
            // one that redraws the text from the stored counts. In the other order the text would
            // lag one notification behind.
            static_cast<void>(plat::win::PostMessage(window, copySizeMessage_,
                                                     static_cast<uint32_t>(notification.transferred),
                                                     static_cast<intptr_t>(notification.transferred >> 32)));
            static_cast<void>(plat::win::PostMessage(window, totalSizeMessage_, static_cast<uint32_t>(notification.total),
                                                     static_cast<intptr_t>(notification.total >> 32)));
            static_cast<void>(plat::win::PostMessage(window, progressMessage_,
                                                     static_cast<uintptr_t>(CopyPercentage(notification)), 0));
            break;
        case plat::copy_notice::kDone:
        case plat::copy_notice::kDoneAndClosed:
            static_cast<void>(plat::win::PostMessage(window, finishMessage_, 0, plat::S_OK));
            break;
        default:
            break;
    }
}

bool CCopyProgressDialog::OnCreate() {
    // The message numbers must be known before the copy starts below, since Notify may post with
    // them as soon as the copier reports.
    progressMessage_ = plat::win::RegisterWindowMessage(u"WM_VDAPROGRESS");
    finishMessage_ = plat::win::RegisterWindowMessage(u"WM_VDAFINISH");
    copySizeMessage_ = plat::win::RegisterWindowMessage(u"WM_COPYSIZE");
    totalSizeMessage_ = plat::win::RegisterWindowMessage(u"WM_TOTALSIZE");
    if (direction_ == plat::CopyDirection::kBack) SetCaption(kSaveCaption);
    // The caller's flags count only for a copy in; otherwise the fixed copy-back mode replaces
    // them.
    const uint32_t flags = direction_ == plat::CopyDirection::kIn ? flags_ : kCopyBackMode;
    if (const plat::HRESULT hr = copier_.Start(handle_, direction_, flags); plat::Failed(hr)) {
        result_ = hr;
        return false;
    }
    return true;
}

bool CCopyProgressDialog::OnMessage(const plat::win::Message& message) {
    // The stored message numbers are 0 until OnCreate registers them, so a message numbered 0
    // would otherwise be taken for a progress message.
    if (message.message == 0) return false;
    if (message.message == progressMessage_) {
        SetMeterPosition(static_cast<int32_t>(message.wParam));
        SetText(CopyByteCountText(transferred_, total_));
        return true;
    }
    if (message.message == finishMessage_) {
        result_ = static_cast<plat::HRESULT>(message.lParam);
        // result_ is set first, so that it is ready for CopyWithMeter when the modal loop returns.
        EndDialog(1);
        return true;
    }
    if (message.message == copySizeMessage_) {
        transferred_ = JoinWords(message.wParam, message.lParam);
        return true;
    }
    if (message.message == totalSizeMessage_) {
        total_ = JoinWords(message.wParam, message.lParam);
        return true;
    }
    return false;
}

uint16_t CopyWithMeter(plat::MediaCopier& copier, plat::win::WindowHandle owner, int32_t handle,
                       plat::CopyDirection direction, uint32_t flags) {
    CCopyProgressDialog dialog(copier, handle, direction, flags);
    const plat::HRESULT registered =
        copier.SetCallback(handle, direction, [&dialog](const plat::CopyNotification& notification) {
            dialog.Notify(notification);
        });
    // No copy has been started yet, so the general library mapping applies and there is nothing to
    // abandon.
    if (plat::Failed(registered)) return MapLibraryResult(registered);
    const bool shown = dialog.Create(owner, kLoadCaption);
    // A dialog that was not created is never run. If the copy could not start, Result() holds its
    // error, and the code below reports that error, not a cancel.
    const bool cancelled = !shown || dialog.RunModal() == plat::win::kProgressCancelled;
    uint16_t result = fr::kOk;
    if (cancelled || plat::Failed(dialog.Result())) {
        copier.Abandon(handle, direction);
        result = CopyFailureResult(dialog.Result());
    }
    // The callback refers to the dialog on this stack frame, so it is replaced by an empty one
    // before the dialog goes, after a success as after a failure.
    static_cast<void>(copier.SetCallback(handle, direction, {}));
    return result;
}

}  // namespace vlk
