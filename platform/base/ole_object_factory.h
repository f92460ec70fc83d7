#pragma once
// The class library's class object for a command-target class: creates objects through the
// class's runtime class and registers the class (identifier and ProgID) with the process's
// class registry. Factories are static objects of their module; reference counting on them
// never deletes them.

#include <atomic>
#include <string>
#include <string_view>

#include "platform/base/cmd_target.h"
#include "platform/base/ole_app_lock.h"
#include "platform/base/runtime_class.h"
#include "platform/com/class_factory.h"

namespace plat {

class COleObjectFactory : public IClassFactory {
public:
    // runtimeClass must describe a dynamically creatable class derived from CCmdTarget; appLock
    // is the lock of the deliverable the class belongs to, which LockServer takes.
    COleObjectFactory(const CLSID& clsid, const CRuntimeClass& runtimeClass, std::u16string_view progId,
                      COleAppLock& appLock);
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;
    virtual ~COleObjectFactory() = default;

    [[nodiscard]] HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // The new object's interface iid. E_OUTOFMEMORY when no object could be made (also when its
    // constructor raised the memory exception), an OLE exception's code when it raised one,
    // E_UNEXPECTED when the class is not a command target or its constructor raised another
    // class-library exception; the object goes again when it lacks iid.
    [[nodiscard]] HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override;
    [[nodiscard]] HRESULT LockServer(bool lock) override;

    // Registers the class (registering true) or removes it; true on success.
    [[nodiscard]] virtual bool UpdateRegistry(bool registering);

    const CLSID& ClassId() const { return clsid_; }
    const std::u16string& ProgId() const { return progId_; }

private:
    CLSID clsid_;
    const CRuntimeClass& runtimeClass_;
    std::u16string progId_;
    COleAppLock& appLock_;
    std::atomic<uint32_t> refCount_{0};
};

}  // namespace plat
