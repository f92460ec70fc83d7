#pragma once
// Building blocks of objects that offer events: a connection point that keeps the sinks of one
// interface, and type information made from a fixed description (an event interface's methods,
// a class's implemented types). Both are reference-counted; the connection point answers
// QueryInterface for IConnectionPoint only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/connection_interfaces.h"
#include "platform/com/ref_count.h"

namespace plat {

class CConnectionPoint final : public IConnectionPoint {
public:
    // A point for sinks of the interface iid (one reference, the caller's).
    static ComPtr<CConnectionPoint> Create(const IID& iid);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }
    [[nodiscard]] HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    [[nodiscard]] HRESULT Unadvise(uint32_t cookie) override;

    const IID& Interface() const { return iid_; }
    size_t SinkCount() const { return sinks_.size(); }
    // Calls each sink (its interface iid) with a reference held: a sink may unadvise while told.
    void ForEachSink(const std::function<void(IUnknown& sink)>& call) const;

private:
    explicit CConnectionPoint(const IID& iid) : iid_(iid) {}
    ~CConnectionPoint() = default;

    CRefCount refs_;
    IID iid_;
    std::map<uint32_t, ComPtr<IUnknown>> sinks_;
    uint32_t lastCookie_ = 0;
};

class CFixedTypeInfo final : public ITypeInfo {
public:
    struct Function {
        int32_t memberId = DISPID_UNKNOWN;
        std::vector<std::u16string> names;  // the method's name, then its parameters'
    };
    struct Implemented {
        int32_t flags = 0;
        ComPtr<ITypeInfo> type;
    };
    // An interface of methods, or a class of implemented types (one reference, the caller's).
    static ComPtr<CFixedTypeInfo> Create(const GUID& guid, std::vector<Function> functions,
                                         std::vector<Implemented> implemented);

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override { return refs_.Release([this] { delete this; }); }
    [[nodiscard]] HRESULT GetTypeAttr(TypeAttr* out) override;
    [[nodiscard]] HRESULT GetFuncDesc(uint32_t index, FuncDesc* out) override;
    [[nodiscard]] HRESULT GetNames(int32_t memberId, std::vector<std::u16string>* out) override;
    [[nodiscard]] HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) override;
    [[nodiscard]] HRESULT GetImplementedType(uint32_t index, ITypeInfo** out) override;

private:
    CFixedTypeInfo(const GUID& guid, std::vector<Function> functions, std::vector<Implemented> implemented)
        : guid_(guid), functions_(std::move(functions)), implemented_(std::move(implemented)) {}
    ~CFixedTypeInfo() = default;

    CRefCount refs_;
    GUID guid_;
    std::vector<Function> functions_;
    std::vector<Implemented> implemented_;
};

}  // namespace plat
