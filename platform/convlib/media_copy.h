#pragma once
// The copy of a file to or from slow media: a file whose media item (document_items.h kMedia)
// has bit 0 is copied to a local working copy before it is read, and one with bit 1 is copied
// back to its medium after it is written. The library runs the copy itself and reports its
// progress through a callback registered for the handle and the direction.
//
// The library's own files are local and never need a copy, so the process's copier has no slow
// media: it answers the media item of the library and refuses to start a copy. A host or a test
// that has slow media installs a copier of its own (InstallMediaCopier).

#include <cstdint>
#include <functional>

#include "platform/convlib/conversion_library.h"

namespace plat {

enum class CopyDirection : uint8_t {
    kIn,    // from the medium to the working copy, before a load
    kBack,  // from the working copy to the medium, after a save
};

// The media item's bits.
inline constexpr uint32_t kMediaCopyIn = 0x1;
inline constexpr uint32_t kMediaCopyBack = 0x2;

// The kinds of notification of a copy.
namespace copy_notice {
inline constexpr int32_t kFinished = 1;       // the copy ended with `result`
inline constexpr int32_t kProgress = 2;       // the counts changed
inline constexpr int32_t kDone = 3;           // the copy ended well
inline constexpr int32_t kLastProgress = 4;   // the counts of the last block
inline constexpr int32_t kDoneAndClosed = 5;  // the copy ended well and the medium was let go
}  // namespace copy_notice

// The state word of a notification: kCopyNotStarted gives 0 percent, kCopyComplete 100.
inline constexpr uint32_t kCopyNotStarted = 0;
inline constexpr uint32_t kCopyComplete = 15;

// Copy results besides the library's own (library_results.h); their meaning is the copier's,
// the file code gives each a result code of its own.
namespace copy_error {
inline constexpr HRESULT kAborted = MakeHResult(0x800F0036);
inline constexpr HRESULT kFailed07 = MakeHResult(0x800F0007);
inline constexpr HRESULT kFailed35 = MakeHResult(0x800F0035);
inline constexpr HRESULT kFailed37 = MakeHResult(0x800F0037);
}  // namespace copy_error

struct CopyNotification {
    int32_t kind = 0;
    HRESULT result = S_OK;  // of kFinished
    uint32_t state = kCopyNotStarted;
    uint64_t total = 0;
    uint64_t transferred = 0;
};

// Called by the copy, from the thread that runs it; the answer is ignored.
using CopyCallback = std::function<void(const CopyNotification&)>;

class MediaCopier {
public:
    virtual ~MediaCopier() = default;

    // The media item's bits of a file or a storage (0 when it cannot be read).
    virtual uint32_t MediaBits(ConversionLibrary& library, int32_t handle);
    // Registers the callback of the copy of handle in that direction; an empty one unregisters.
    [[nodiscard]] virtual HRESULT SetCallback(int32_t handle, CopyDirection direction, CopyCallback callback);
    // Starts the copy with the caller's flags; the callback hears its progress and its end.
    [[nodiscard]] virtual HRESULT Start(int32_t handle, CopyDirection direction, uint32_t flags);
    // Gives up a copy that failed or was cancelled: the working copy is dropped.
    virtual void Abandon(int32_t handle, CopyDirection direction);
};

// The process's copier.
MediaCopier& TheMediaCopier();
// Installs a copier (null restores the process's own); returns the one it replaces, or null for
// the process's own. The caller keeps the installed copier alive while it is installed.
MediaCopier* InstallMediaCopier(MediaCopier* copier);

}  // namespace plat
