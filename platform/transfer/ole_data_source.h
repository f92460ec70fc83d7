#pragma once
// The class library's data source: an object that offers data in formats, some of it held now
// (cached) and some rendered when a receiver asks (delayed rendering through OnRenderData). It is
// a reference-counted data object: its creator holds one reference, the clipboard another once
// it is set there, and the last release deletes it.

#include <cstdint>
#include <vector>

#include "platform/com/ole_interfaces.h"
#include "platform/com/ref_count.h"

namespace plat {

class COleDataSource : public IDataObject {
public:
    COleDataSource() = default;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Offers data held now: the source owns the medium from here (the caller's medium is left
    // empty). Without a description the format comes in the medium's kind, content aspect. An
    // offer of the same format, aspect and index replaces the earlier one.
    void CacheData(uint32_t format, StgMedium* medium, const FormatEtc* description = nullptr);
    // The same for global memory the caller hands over.
    void CacheGlobalData(uint32_t format, GlobalHandle block, const FormatEtc* description = nullptr);
    // Offers a format rendered on request by OnRenderData; without a description, in global
    // memory, content aspect.
    void DelayRenderData(uint32_t format, const FormatEtc* description = nullptr);
    // Drops every offer and frees what is held.
    void Empty();
    // The descriptions offered, in the order offered.
    std::vector<FormatEtc> OfferedFormats() const;

    // Makes this source the data on the clipboard, `owner` (0: none) its owner; false when the
    // clipboard refuses.
    [[nodiscard]] bool SetClipboard(uint32_t owner = 0);
    // Renders what the clipboard's source offers into the clipboard and lets the source go.
    static void FlushClipboard();

    [[nodiscard]] HRESULT GetData(const FormatEtc& format, StgMedium* medium) override;
    [[nodiscard]] HRESULT GetDataHere(const FormatEtc& format, StgMedium* medium) override;
    [[nodiscard]] HRESULT QueryGetData(const FormatEtc& format) override;
    [[nodiscard]] HRESULT EnumFormats(std::vector<FormatEtc>* out) override;
    // Not accepted (E_NOTIMPL) unless a derived source overrides OnSetData.
    [[nodiscard]] HRESULT SetData(const FormatEtc& format, StgMedium* medium, bool release) override;

protected:
    virtual ~COleDataSource();

    // Renders a delayed format. `format.tymed` holds the kinds both sides accept. An empty medium
    // (TYMED_NULL) is to be filled; one that holds a storage or stream is to be written into.
    // The base renders global memory through OnRenderGlobalData and nothing else.
    [[nodiscard]] virtual bool OnRenderData(const FormatEtc& format, StgMedium* medium);
    // Renders a delayed format into global memory: a new block in *block (0 on entry), or into
    // the block given (nonzero on entry). The base renders nothing.
    [[nodiscard]] virtual bool OnRenderGlobalData(const FormatEtc& format, GlobalHandle* block);
    // Takes data a receiver gives; the base accepts none.
    [[nodiscard]] virtual bool OnSetData(const FormatEtc& format, StgMedium* medium, bool release);

private:
    struct Offer {
        FormatEtc description;
        bool delayed = false;
        StgMedium medium;  // held data when not delayed
    };

    Offer& NewOffer(const FormatEtc& description);
    // The offer that serves the description, or the code GetData fails with.
    [[nodiscard]] HRESULT FindOffer(const FormatEtc& format, const Offer** found) const;

    CRefCount refs_;
    std::vector<Offer> offers_;
};

}  // namespace plat
