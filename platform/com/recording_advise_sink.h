#pragma once
// An advise sink that records every notice it is sent, in order, for hosts and tests that
// watch what an object tells its container: data changes (with the format and the kind of
// medium), view changes (with the aspect), renames, saves and closes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/ole_interfaces.h"
#include "platform/com/ref_count.h"

namespace plat {

class CRecordingAdviseSink final : public IAdviseSink {
public:
    enum class Notice { dataChanged, viewChanged, renamed, saved, closed };
    struct Received {
        Notice notice;
        uint32_t format = 0;  // dataChanged: the clipboard format
        uint32_t tymed = 0;   // dataChanged: the kind of medium sent (TYMED_NULL: no data)
        uint32_t aspect = 0;  // viewChanged
    };

    // A new sink with one reference, owned by the caller.
    static ComPtr<CRecordingAdviseSink> Create();

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    void OnDataChange(const FormatEtc& format, const StgMedium& medium) override;
    void OnViewChange(uint32_t aspect, int32_t index) override;
    void OnRename(IMoniker* moniker) override;
    void OnSave() override;
    void OnClose() override;

    const std::vector<Received>& Notices() const { return received_; }
    // How many notices of a kind arrived.
    size_t Count(Notice notice) const;
    void Clear() { received_.clear(); }

private:
    CRecordingAdviseSink() = default;
    ~CRecordingAdviseSink() = default;

    CRefCount refs_;
    std::vector<Received> received_;
};

}  // namespace plat
