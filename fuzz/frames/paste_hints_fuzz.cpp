// Reads arbitrary bytes as the paste hints and the Frame stream of a transfer storage: the first
// two bytes (big-endian) give the length of the hint stream, the rest after it is the Frame
// stream. Hints that load must write and load back the same; the scanner must end within the
// stream whatever its count says.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/frames/frame_paste_hints.h"
#include "control/frames/frame_stream_scanner.h"
#include "platform/com/unknown.h"
#include "platform/storage/memory_storage.h"

namespace {

// Succeeds for size 0 too: the stream is then created but left empty, so a loader finds an empty
// stream rather than none.
bool PutStream(plat::IStorage* storage, const char16_t* name, const uint8_t* data, size_t size) {
    plat::ComPtr<plat::IStream> stream;
    if (!plat::Succeeded(storage->CreateStream(name, plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE,
                                               stream.Out()))) {
        return false;
    }
    uint32_t written = 0;
    return size == 0 || plat::Succeeded(stream->Write(data, static_cast<uint32_t>(size), &written));
}

// Equal counts are settled first, so every index of the loop is valid in both lists and the
// pointers from GetAt can be dereferenced.
bool SameHints(const vlk::CFramePasteHints& a, const vlk::CFramePasteHints& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        const vlk::CFramePasteHint& x = *a.GetAt(i);
        const vlk::CFramePasteHint& y = *b.GetAt(i);
        if (x.frameIndex != y.frameIndex || x.kind != y.kind || x.type != y.type || x.prevLink != y.prevLink ||
            x.nextLink != y.nextLink || x.rect.left != y.rect.left || x.rect.top != y.rect.top ||
            x.rect.right != y.rect.right || x.rect.bottom != y.rect.bottom) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The stated length is cut to what follows the two length bytes. With 01 02 in front it asks
    // for 258 bytes; if size is 102, the hint stream gets the 100 that are left and the Frame
    // stream gets none.
    const size_t hintLength = std::min<size_t>((size_t{data[0]} << 8) | data[1], size - 2);
    plat::ComPtr<plat::IStorage> storage;
    if (!plat::Succeeded(plat::CreateMemoryStorage(storage.Out())) ||
        !PutStream(storage.Get(), vlk::kPasteHintStreamName, data + 2, hintLength) ||
        !PutStream(storage.Get(), u"Frame", data + 2 + hintLength, size - 2 - hintLength)) {
        return 0;
    }

    vlk::CFramePasteHints hints;
    if (hints.Load(storage.Get()) == 1) {
        // Each hint loaded must be backed by a whole record in the stream, so a count larger than
        // the bytes can hold aborts. The product is taken in size_t, not in 32 bits.
        if (static_cast<size_t>(hints.GetCount()) * vlk::CFramePasteHint::kRecordSize > hintLength) std::abort();
        plat::ComPtr<plat::IStorage> copy;
        if (!plat::Succeeded(plat::CreateMemoryStorage(copy.Out())) || hints.Write(copy.Get()) != 1) std::abort();
        vlk::CFramePasteHints again;
        if (again.Load(copy.Get()) != 1 || !SameHints(hints, again)) std::abort();
        // Run only for crashes, as nothing looks at the outcome. These calls come after the
        // comparison because moving the hints would make them differ from the copy read back.
        static_cast<void>(hints.GetFirstType());
        hints.MoveTo({1000, 1000}, true);
        hints.OffsetBy({-7, 7});
    } else if (hints.GetCount() != 0) {
        std::abort();
    }

    vlk::CFrameStreamScanner scanner;
    // Each step runs only when the one before it returned 1, so the types are scanned only after
    // the header and count were read.
    if (scanner.Open(storage.Get()) == 1 && scanner.ReadVersionHeader() == 1 && scanner.ReadCount() == 1 &&
        scanner.ScanTypes() == 1) {
        for (int32_t context = 0; context < 12; ++context) static_cast<void>(scanner.IsPasteAllowed(context));
    }
    // Called even when the chain above stopped early, since it is given the storage itself.
    static_cast<void>(scanner.HasFrameRecord(storage.Get(), 1));
    return 0;
}
