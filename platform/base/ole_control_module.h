#pragma once
// The class library's module object of a control deliverable: its start-up and end (run once
// each, when the deliverable is loaded and unloaded), the class objects the module serves, and
// the class library's answers to the deliverable's class-object and unload exports.
//
// A deliverable defines one static module object of a class derived from this one, adds its
// factories to it, and has its load run Start once before any other call reaches it.

#include <cstdint>
#include <vector>

#include "platform/base/ole_app_lock.h"
#include "platform/base/ole_object_factory.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace plat {

class COleControlModule {
public:
    // appLock: the deliverable's lock, which its objects and class objects hold.
    explicit COleControlModule(const COleAppLock& appLock) : appLock_(appLock) {}
    COleControlModule(const COleControlModule&) = delete;
    COleControlModule& operator=(const COleControlModule&) = delete;
    virtual ~COleControlModule() = default;

    // The module's load: runs InitInstance the first time; true when it succeeded. Later calls
    // answer the first result without running it again.
    [[nodiscard]] bool Start();
    // The module's unload: runs ExitInstance once when Start succeeded; nothing otherwise.
    void Stop();
    bool IsStarted() const { return state_ == State::kStarted; }

    // Adds a class object to those the module serves (the factory outlives the module's use).
    void AddFactory(COleObjectFactory& factory);
    // Registers (true) or removes every class of the module; true when all succeeded (every
    // class is tried).
    [[nodiscard]] bool UpdateRegistryAll(bool registering);

    // The class object of clsid queried for iid: CLASS_E_CLASSNOTAVAILABLE when the module serves
    // no such class or did not start, E_POINTER for a null out.
    [[nodiscard]] HRESULT GetClassObject(const CLSID& clsid, const IID& iid, void** out);
    // S_OK when no object of the deliverable lives and no server lock of it is held, else
    // S_FALSE.
    [[nodiscard]] HRESULT CanUnloadNow() const;

protected:
    // The module's own start-up and end; the base's do nothing and succeed.
    [[nodiscard]] virtual bool InitInstance();
    virtual int32_t ExitInstance();

private:
    enum class State { kLoaded, kStarted, kFailed, kStopped };

    const COleAppLock& appLock_;
    State state_ = State::kLoaded;
    std::vector<COleObjectFactory*> factories_;
};

}  // namespace plat
