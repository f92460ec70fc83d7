/*
 * Runs a control module through a one-way state: Start leaves kLoaded once, and class objects are
 * handed out only in kStarted. Whether the module may unload depends on the application lock's
 * count alone, not on that state.
 */
#include "platform/base/ole_control_module.h"

namespace plat {

bool COleControlModule::Start() {
    if (state_ == State::kLoaded) state_ = InitInstance() ? State::kStarted : State::kFailed;
    return state_ == State::kStarted;
}

void COleControlModule::Stop() {
    if (state_ != State::kStarted) return;
    // Set before ExitInstance runs, so a nested Stop returns at once and GetClassObject already
    // refuses.
    state_ = State::kStopped;
    static_cast<void>(ExitInstance());  // the end of a module has no one to report to
}

void COleControlModule::AddFactory(COleObjectFactory& factory) { factories_.push_back(&factory); }

bool COleControlModule::UpdateRegistryAll(bool registering) {
    bool all = true;
    // The call stands left of && so that an earlier failure cannot short-circuit it and leave
    // later classes untried.
    for (COleObjectFactory* factory : factories_) all = factory->UpdateRegistry(registering) && all;
    return all;
}

HRESULT COleControlModule::GetClassObject(const CLSID& clsid, const IID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsStarted()) return CLASS_E_CLASSNOTAVAILABLE;
    for (COleObjectFactory* factory : factories_) {
        if (factory->ClassId() == clsid) return factory->QueryInterface(iid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT COleControlModule::CanUnloadNow() const { return appLock_.Count() == 0 ? S_OK : S_FALSE; }

bool COleControlModule::InitInstance() { return true; }

int32_t COleControlModule::ExitInstance() { return 0; }

}  // namespace plat
