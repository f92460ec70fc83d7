/*
 * Implements event connections and the type information that describes them. CConnectionPoint
 * files sinks in a map under cookies: Advise adds one, Unadvise removes it, and ForEachSink calls
 * those present when it starts. CFixedTypeInfo answers from the vectors given at creation, which
 * its methods only read.
 */
#include "platform/com/connection_point.h"

namespace plat {

ComPtr<CConnectionPoint> CConnectionPoint::Create(const IID& iid) {
    return ComPtr<CConnectionPoint>::Attach(new CConnectionPoint(iid));
}

HRESULT CConnectionPoint::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    void* answered = nullptr;
    // The sink must answer the point's own interface, and that answer is what gets stored. Asking
    // before the cookie is made means a refused sink uses up no number.
    if (Failed(sink->QueryInterface(iid_, &answered)) || !answered) return CONNECT_E_CANNOTCONNECT;
    const uint32_t made = ++lastCookie_;
    // The successful query already added a reference, so Attach takes it over; counting another
    // would keep the sink alive after Unadvise.
    sinks_.emplace(made, ComPtr<IUnknown>::Attach(static_cast<IUnknown*>(answered)));
    *cookie = made;
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(uint32_t cookie) {
    return sinks_.erase(cookie) == 1 ? S_OK : CONNECT_E_NOCONNECTION;
}

void CConnectionPoint::ForEachSink(const std::function<void(IUnknown& sink)>& call) const {
    std::vector<ComPtr<IUnknown>> held;
    // The copy keeps the loop valid when a call changes sinks_. A sink removed during the round is
    // therefore still called, and one added waits for the next round.
    for (const auto& [cookie, sink] : sinks_) held.push_back(sink);
    for (const ComPtr<IUnknown>& sink : held) call(*sink);
}

ComPtr<CFixedTypeInfo> CFixedTypeInfo::Create(const GUID& guid, std::vector<Function> functions,
                                              std::vector<Implemented> implemented) {
    return ComPtr<CFixedTypeInfo>::Attach(new CFixedTypeInfo(guid, std::move(functions), std::move(implemented)));
}

HRESULT CFixedTypeInfo::QueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_ITypeInfo) return E_NOINTERFACE;
    *out = static_cast<ITypeInfo*>(this);
    AddRef();
    return S_OK;
}

HRESULT CFixedTypeInfo::GetTypeAttr(TypeAttr* out) {
    if (!out) return E_POINTER;
    out->guid = guid_;
    out->functionCount = static_cast<uint16_t>(functions_.size());
    out->implementedTypeCount = static_cast<uint16_t>(implemented_.size());
    return S_OK;
}

HRESULT CFixedTypeInfo::GetFuncDesc(uint32_t index, FuncDesc* out) {
    if (!out) return E_POINTER;
    if (index >= functions_.size()) return TYPE_E_ELEMENTNOTFOUND;
    const Function& function = functions_[index];
    out->memberId = function.memberId;
    // The first name is the method's own, so three names mean two parameters. Without the empty
    // check, size() - 1 would wrap and report 65535.
    out->parameterCount = static_cast<uint16_t>(function.names.empty() ? 0 : function.names.size() - 1);
    return S_OK;
}

HRESULT CFixedTypeInfo::GetNames(int32_t memberId, std::vector<std::u16string>* out) {
    if (!out) return E_POINTER;
    for (const Function& function : functions_) {
        if (function.memberId == memberId) {
            *out = function.names;
            return S_OK;
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT CFixedTypeInfo::GetImplTypeFlags(uint32_t index, int32_t* flags) {
    if (!flags) return E_POINTER;
    if (index >= implemented_.size()) return TYPE_E_ELEMENTNOTFOUND;
    *flags = implemented_[index].flags;
    return S_OK;
}

HRESULT CFixedTypeInfo::GetImplementedType(uint32_t index, ITypeInfo** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // An entry without a type counts as not found here, although GetImplTypeFlags still reports
    // its flags.
    if (index >= implemented_.size() || !implemented_[index].type) return TYPE_E_ELEMENTNOTFOUND;
    *out = implemented_[index].type.Get();
    (*out)->AddRef();
    return S_OK;
}

}  // namespace plat
