#pragma once
// The OLE advise holder: keeps the advise sinks of an object and sends them its notifications
// (rename, save, close). It also records every notification it sent, in order, so that a
// host or a test can see what an object told its container.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/com/ole_interfaces.h"
#include "platform/com/ref_count.h"

namespace plat {

class CRecordingAdviseHolder final : public IOleAdviseHolder {
public:
    enum class Notice { renamed, saved, closed };
    struct Sent {
        Notice notice;
        std::u16string monikerName;  // renamed: the moniker's display name
    };

    // A new holder with one reference, owned by the caller.
    static ComPtr<CRecordingAdviseHolder> Create();

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Connections are numbered from 1 and never reused.
    [[nodiscard]] HRESULT Advise(IAdviseSink* sink, uint32_t* connection) override;
    [[nodiscard]] HRESULT Unadvise(uint32_t connection) override;
    // E_INVALIDARG for a null moniker.
    [[nodiscard]] HRESULT SendOnRename(IMoniker* moniker) override;
    [[nodiscard]] HRESULT SendOnSave() override;
    [[nodiscard]] HRESULT SendOnClose() override;

    const std::vector<Sent>& SentNotices() const { return sent_; }

private:
    CRecordingAdviseHolder() = default;
    ~CRecordingAdviseHolder() = default;
    // The sinks as they stand, each with a reference, so that a sink may unadvise while told.
    std::vector<ComPtr<IAdviseSink>> Snapshot() const;

    CRefCount refs_;
    std::map<uint32_t, ComPtr<IAdviseSink>> sinks_;
    uint32_t lastConnection_ = 0;
    std::vector<Sent> sent_;
};

}  // namespace plat
