/*
 * Passes an object's rename, save and close notices to its registered sinks. Each send first
 * appends to the log, then walks a referenced copy of the sink map, so the log grows even with no
 * sink connected and a sink may change the map while it is told.
 */
#include "platform/com/ole_advise_holder.h"

namespace plat {

ComPtr<CRecordingAdviseHolder> CRecordingAdviseHolder::Create() {
    return ComPtr<CRecordingAdviseHolder>::Attach(new CRecordingAdviseHolder());
}

HRESULT CRecordingAdviseHolder::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleAdviseHolder) {
        *out = static_cast<IOleAdviseHolder*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t CRecordingAdviseHolder::AddRef() { return refs_.Add(); }

uint32_t CRecordingAdviseHolder::Release() { return refs_.Release([this] { delete this; }); }

HRESULT CRecordingAdviseHolder::Advise(IAdviseSink* sink, uint32_t* connection) {
    if (!connection) return E_INVALIDARG;
    *connection = 0;
    if (!sink) return E_INVALIDARG;
    *connection = ++lastConnection_;
    // Keyed by a rising number, so the map's order, and with it the order of telling, is the order
    // of advising.
    sinks_.emplace(*connection, ComPtr<IAdviseSink>(sink));
    return S_OK;
}

HRESULT CRecordingAdviseHolder::Unadvise(uint32_t connection) {
    return sinks_.erase(connection) ? S_OK : OLE_E_NOCONNECTION;
}

std::vector<ComPtr<IAdviseSink>> CRecordingAdviseHolder::Snapshot() const {
    std::vector<ComPtr<IAdviseSink>> sinks;
    sinks.reserve(sinks_.size());
    // A sink that is unadvised during a round is still in the copy and still gets that round's
    // notice.
    for (const auto& [connection, sink] : sinks_) sinks.push_back(sink);
    return sinks;
}

HRESULT CRecordingAdviseHolder::SendOnRename(IMoniker* moniker) {
    if (!moniker) return E_INVALIDARG;
    std::u16string name;
    // An unreadable name is logged as empty; the sinks are told of the rename all the same.
    if (Failed(moniker->GetDisplayName(&name))) name.clear();
    sent_.push_back({Notice::renamed, std::move(name)});
    for (const auto& sink : Snapshot()) sink->OnRename(moniker);
    return S_OK;
}

HRESULT CRecordingAdviseHolder::SendOnSave() {
    sent_.push_back({Notice::saved, {}});
    for (const auto& sink : Snapshot()) sink->OnSave();
    return S_OK;
}

HRESULT CRecordingAdviseHolder::SendOnClose() {
    sent_.push_back({Notice::closed, {}});
    for (const auto& sink : Snapshot()) sink->OnClose();
    return S_OK;
}

}  // namespace plat
