/*
 * Presents the process clipboard as a read-only OLE data object. The object keeps no clipboard
 * data: every query goes to the clipboard as it is at that moment, so a format that was listed may
 * be gone when it is asked for. GetData checks the request, copies the bytes out while the
 * clipboard is open, and builds the medium after closing it.
 */
#include "platform/transfer/clipboard_data_object.h"

#include <optional>
#include <vector>

#include "platform/com/ref_count.h"
#include "platform/transfer/stg_medium.h"
#include "platform/win/clipboard.h"

namespace plat {

namespace {

// The medium kinds a format of the process clipboard may be asked in.
constexpr uint32_t kOfferedKinds = TYMED_HGLOBAL | TYMED_ISTORAGE | TYMED_ISTREAM;

class ProcessClipboardData final : public IDataObject {
public:
    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // Both interfaces are answered with the same pointer, which keeps the COM rule that an
        // object has one IUnknown identity.
        if (iid != IID_IUnknown && iid != IID_IDataObject) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IDataObject*>(this);
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }

    HRESULT GetData(const FormatEtc& format, StgMedium* medium) override {
        if (medium == nullptr) return E_INVALIDARG;
        *medium = StgMedium{};
        // This check runs before the clipboard is opened, so the format can still vanish in
        // between; the test for missing bytes below covers that.
        if (const HRESULT hr = QueryGetData(format); Failed(hr)) return hr;
        if (!win::OpenClipboard(0)) return CLIPBRD_E_CANT_OPEN;
        const std::optional<std::vector<uint8_t>> bytes = win::GetClipboardData(format.format);
        static_cast<void>(win::CloseClipboard());  // opened just above
        if (!bytes) return DV_E_FORMATETC;
        // Kinds that are not offered are masked out; more than one may remain.
        return MediumFromBytes(*bytes, format.tymed & kOfferedKinds, medium);
    }

    HRESULT GetDataHere(const FormatEtc&, StgMedium*) override { return E_NOTIMPL; }

    HRESULT QueryGetData(const FormatEtc& format) override {
        // The order decides which error a request with several faults gets: aspect, then format,
        // then medium kind.
        if (format.aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        if (!win::IsClipboardFormatAvailable(format.format)) return DV_E_FORMATETC;
        if ((format.tymed & kOfferedKinds) == 0) return DV_E_TYMED;
        return S_OK;
    }

    HRESULT EnumFormats(std::vector<FormatEtc>* out) override {
        if (out == nullptr) return E_POINTER;
        out->clear();
        for (const uint32_t number : win::GetClipboardFormats()) {
            // The index -1 stands for the whole content.
            out->push_back({number, DVASPECT_CONTENT, -1, kOfferedKinds});
        }
        return S_OK;
    }

    HRESULT SetData(const FormatEtc&, StgMedium*, bool) override { return E_NOTIMPL; }

private:
    // Private, so that the object can go only through Release and not by a caller's delete.
    ~ProcessClipboardData() = default;
    CRefCount refs_;
};

}  // namespace

IDataObject* NewProcessClipboardData() { return new ProcessClipboardData(); }

}  // namespace plat
