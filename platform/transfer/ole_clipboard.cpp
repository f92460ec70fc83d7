/*
 * Puts a data object on the process clipboard behind a renderer that is asked for bytes only when
 * a reader wants a format. Setting empties the clipboard, installs the renderer and announces the
 * format numbers within one opening, then stores a weak pointer to the renderer under a mutex. The
 * get, flush and is-current functions lock that pointer: while it yields a renderer, they work
 * with its data object; once it has expired, they fall back to the process clipboard's data, plain
 * success or S_FALSE.
 */
#include "platform/transfer/ole_clipboard.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/com/ref_count.h"
#include "platform/transfer/clipboard_data_object.h"
#include "platform/transfer/stg_medium.h"
#include "platform/util/process_wide.h"
#include "platform/win/clipboard.h"

namespace plat {

namespace {

// Renders the formats of the data object that was set; owned by the process clipboard, so it
// goes (with its reference) when the clipboard is emptied.
class DataObjectRenderer final : public win::ClipboardRenderer {
public:
    DataObjectRenderer(IDataObject* data, std::vector<FormatEtc> formats) : data_(data), formats_(std::move(formats)) {}

    std::optional<std::vector<uint8_t>> RenderFormat(uint32_t format) override {
        // Several offers may share a format number, so a failed GetData or conversion moves on to
        // the next one. With a metafile picture first and global memory second, MediumToBytes
        // refuses the first with DV_E_TYMED and the second supplies the bytes.
        for (const FormatEtc& offered : formats_) {
            if (offered.format != format) continue;
            StgMedium medium;
            if (Failed(data_->GetData(offered, &medium))) continue;
            std::vector<uint8_t> bytes;
            const HRESULT hr = MediumToBytes(medium, &bytes);
            // Released before the result is looked at, so a failed conversion frees the medium
            // too.
            ReleaseStgMedium(&medium);
            if (Succeeded(hr)) return bytes;
        }
        return std::nullopt;
    }

    IDataObject* Data() const { return data_.Get(); }

private:
    ComPtr<IDataObject> data_;
    std::vector<FormatEtc> formats_;
};

struct OleClipboard {
    std::mutex mutex;
    // Weak, so that this record does not keep the data object alive after the clipboard has
    // dropped its renderer.
    std::weak_ptr<DataObjectRenderer> current;
};

OleClipboard& TheOleClipboard() {
    static plat::ProcessWide<OleClipboard> clipboard;
    return *clipboard;
}

// The shared pointer returned keeps the renderer, and with it the data object, alive for the
// caller even if the clipboard is emptied meanwhile.
std::shared_ptr<DataObjectRenderer> CurrentRenderer() {
    OleClipboard& clipboard = TheOleClipboard();
    std::lock_guard lock(clipboard.mutex);
    return clipboard.current.lock();
}

// The clipboard opened for one change, closed when it goes.
class ClipboardOpening {
public:
    explicit ClipboardOpening(win::WindowHandle window = 0) : open_(win::OpenClipboard(window)) {}
    ~ClipboardOpening() {
        if (open_) static_cast<void>(win::CloseClipboard());  // opened by this object
    }
    ClipboardOpening(const ClipboardOpening&) = delete;
    ClipboardOpening& operator=(const ClipboardOpening&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

}  // namespace

HRESULT OleSetClipboard(IDataObject* data, win::WindowHandle owner) {
    std::vector<FormatEtc> formats;
    if (data != nullptr) {
        // Asked before the clipboard is touched, so an enumeration error leaves its content as it
        // was.
        if (const HRESULT hr = data->EnumFormats(&formats); Failed(hr)) return hr;
    }
    std::shared_ptr<DataObjectRenderer> renderer;
    {
        ClipboardOpening opening(owner);
        if (!opening.IsOpen()) return CLIPBRD_E_CANT_OPEN;
        if (!win::EmptyClipboard()) return CLIPBRD_E_CANT_SET;
        if (data == nullptr) return S_OK;
        std::vector<uint32_t> numbers;
        // Collected before the move on the next line takes the elements out of `formats`.
        for (const FormatEtc& format : formats) numbers.push_back(format.format);
        renderer = std::make_shared<DataObjectRenderer>(data, std::move(formats));
        if (!win::SetClipboardRenderer(renderer)) return CLIPBRD_E_CANT_SET;
        for (const uint32_t number : numbers) {
            if (!win::SetClipboardDataDelayed(number)) return CLIPBRD_E_CANT_SET;
        }
    }
    OleClipboard& clipboard = TheOleClipboard();
    std::lock_guard lock(clipboard.mutex);
    clipboard.current = renderer;
    return S_OK;
}

HRESULT OleGetClipboard(IDataObject** out) {
    if (out == nullptr) return E_POINTER;
    if (const std::shared_ptr<DataObjectRenderer> renderer = CurrentRenderer()) {
        renderer->Data()->AddRef();
        *out = renderer->Data();
        return S_OK;
    }
    *out = NewProcessClipboardData();
    return S_OK;
}

HRESULT OleFlushClipboard() {
    if (!CurrentRenderer()) return S_OK;
    ClipboardOpening opening;
    if (!opening.IsOpen()) return CLIPBRD_E_CANT_OPEN;
    // Each read renders a waiting format and keeps its bytes (or drops it when rendering fails).
    for (const uint32_t number : win::GetClipboardFormats()) static_cast<void>(win::GetClipboardData(number));
    // The renderer may go only after the reads above; dropped earlier, it could no longer supply
    // the waiting formats.
    if (!win::SetClipboardRenderer(nullptr)) return CLIPBRD_E_CANT_SET;
    return S_OK;
}

HRESULT OleIsCurrentClipboard(IDataObject* data) {
    const std::shared_ptr<DataObjectRenderer> renderer = CurrentRenderer();
    return renderer && data != nullptr && renderer->Data() == data ? S_OK : S_FALSE;
}

}  // namespace plat
