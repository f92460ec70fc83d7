/*
 * Appends one record per incoming notice to a vector, which callers read back in arrival order or
 * tally by kind. Only numbers are copied out of the arguments, so no medium or moniker is kept
 * past the call. The reference count alone decides when the sink and its records go away.
 */
#include "platform/com/recording_advise_sink.h"

#include <algorithm>

namespace plat {

ComPtr<CRecordingAdviseSink> CRecordingAdviseSink::Create() {
    // Attach takes over the count of one that a new object starts with; one more reference here
    // would keep the sink from being deleted.
    return ComPtr<CRecordingAdviseSink>::Attach(new CRecordingAdviseSink());
}

HRESULT CRecordingAdviseSink::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IAdviseSink) {
        *out = static_cast<IAdviseSink*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t CRecordingAdviseSink::AddRef() { return refs_.Add(); }

uint32_t CRecordingAdviseSink::Release() { return refs_.Release([this] { delete this; }); }

void CRecordingAdviseSink::OnDataChange(const FormatEtc& format, const StgMedium& medium) {
    received_.push_back({Notice::dataChanged, format.format, medium.tymed, 0});
}

void CRecordingAdviseSink::OnViewChange(uint32_t aspect, int32_t) {
    received_.push_back({Notice::viewChanged, 0, 0, aspect});
}

// The fields not given here take their defaults of 0.
void CRecordingAdviseSink::OnRename(IMoniker*) { received_.push_back({Notice::renamed}); }

void CRecordingAdviseSink::OnSave() { received_.push_back({Notice::saved}); }

void CRecordingAdviseSink::OnClose() { received_.push_back({Notice::closed}); }

size_t CRecordingAdviseSink::Count(Notice notice) const {
    return static_cast<size_t>(
        std::count_if(received_.begin(), received_.end(), [notice](const Received& r) { return r.notice == notice; }));
}

}  // namespace plat
