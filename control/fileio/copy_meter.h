#pragma once
// The copy of a file to or from slow media with a progress meter: the library copies
// (platform/convlib/media_copy.h) and reports through a callback, which posts four registered
// messages to a small modal dialog; the dialog shows the percentage and the byte counts and lets
// the user cancel. The outcome becomes a file result code.

#include <cstdint>
#include <string>

#include "platform/convlib/media_copy.h"
#include "platform/win/progress_dialog.h"

namespace vlk {

// The copy's flags of a copy in: with the file object's slow-media option bit, and without.
inline constexpr uint32_t kCopyInFlagsPlain = 0x20000000;
inline constexpr uint32_t kCopyInFlagsDefault = 0x20000010;
// The mode of a copy back.
inline constexpr uint32_t kCopyBackMode = 0x20000000;

// The byte counts as the dialog shows them: "<n><unit>ﾊﾞｲﾄ転送済み/<n><unit>ﾊﾞｲﾄ", where a count
// below 1000 has no unit, one below 1,000,000 is shown in thousands ("K") and any larger one in
// millions ("M"), each truncated.
std::u16string CopyByteCountText(uint64_t transferred, uint64_t total);
// The meter's percentage of a progress notification: 0 before the copy starts, 100 when it is
// complete, else transferred of total, at most 100 (0 for a total of 0).
int32_t CopyPercentage(const plat::CopyNotification& notification);
// The result of a copy that was cancelled or ended with a negative library result: 37 for a
// cancel (0) and the library's own abort, 44, 43 and 46 for the copy errors of their own, 45 for
// any other.
uint16_t CopyFailureResult(plat::HRESULT libraryResult);

// The dialog of one copy (made on the stack for it). Creating it registers its messages and
// starts the copy; a copy that cannot start refuses the creation and leaves its result.
class CCopyProgressDialog : public plat::win::ProgressDialog {
public:
    CCopyProgressDialog(plat::MediaCopier& copier, int32_t handle, plat::CopyDirection direction, uint32_t flags)
        : copier_(copier), handle_(handle), direction_(direction), flags_(flags) {}

    // What the library's callback does with a notification: posts the dialog's messages.
    void Notify(const plat::CopyNotification& notification);

    plat::HRESULT Result() const { return result_; }
    uint64_t Transferred() const { return transferred_; }
    uint64_t Total() const { return total_; }

private:
    bool OnCreate() override;
    bool OnMessage(const plat::win::Message& message) override;

    plat::MediaCopier& copier_;
    int32_t handle_;
    plat::CopyDirection direction_;
    uint32_t flags_;
    uint64_t transferred_ = 0;
    uint64_t total_ = 0;
    plat::HRESULT result_ = plat::S_OK;
    uint32_t progressMessage_ = 0;
    uint32_t finishMessage_ = 0;
    uint32_t copySizeMessage_ = 0;
    uint32_t totalSizeMessage_ = 0;
};

// Runs the copy of handle with the meter, owned by the window `owner` (0: none): 0 when it ended
// well; when it was cancelled, could not start or ended with a negative result, the copier gives
// the copy up and CopyFailureResult answers. The callback is registered for the copy only.
[[nodiscard]] uint16_t CopyWithMeter(plat::MediaCopier& copier, plat::win::WindowHandle owner, int32_t handle,
                                     plat::CopyDirection direction, uint32_t flags);

}  // namespace vlk
