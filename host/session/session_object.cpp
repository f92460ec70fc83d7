/*
 * Implements the script object's members on top of the one CSessionHost. The session readers go
 * through FromLatest, which takes a copy of the newest open session and hands it to a small
 * lambda, so the host's mutex is not held while the lambda runs. The query answer belongs to the
 * host as a whole and can be read or set without a session. Status goes one step further and calls
 * the control's own module with the control word that session was opened with.
 */
#include "host/session/session_object.h"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/dispatch/global_objects.h"
#include "common/macro_string.h"
#include "common/runtime/macro_buffer.h"
#include "host/session/session_host.h"

namespace khost {

namespace {

// Activation, focus and size type also start at -1, so for them a script cannot tell a missing
// session from a report that has not come yet.
constexpr int32_t kNone = -1;
constexpr std::string_view kStatusCallbackEntry = "QWERTY";

// A value of the session opened last; kNone without one.
template <class Read>
int32_t FromLatest(Read read) {
    const std::optional<HostSessionState> session = CSessionHost::Instance().Latest();
    return session ? read(*session) : kNone;
}

// The control module's status callback ("QWERTY") asked for an i32 code; kNone when the module
// or its export is missing or the code is not answered.
int32_t AskControl(plat::ModuleWord control, int32_t code) {
    plat::ModuleTable& modules = plat::TheModuleTable();
    const plat::ModuleTable::Handle module = modules.Load(vlk::kControlModuleName);
    const plat::ModuleEntry* callback = modules.GetEntry(module, kStatusCallbackEntry);
    int32_t answer = 0;
    std::optional<plat::ModuleWord> handled;
    if (callback != nullptr) {
        // The callback writes its answer through the address in the last word, so answer must stay
        // alive until the call returns.
        const std::array<plat::ModuleWord, 4> arguments{control, code, 0, reinterpret_cast<plat::ModuleWord>(&answer)};
        handled = callback->Call(arguments);
    }
    // The module is freed only after the call, so this function's own load covers the time the
    // callback runs.
    if (module != nullptr) static_cast<void>(modules.Free(module));
    // An empty optional never equals 1, so a missing callback and a return other than 1 both end
    // as kNone.
    return handled == 1 ? answer : kNone;
}

}  // namespace

// Each read issues a new cookie, so a script that needs the same record twice has to keep the
// value.
void CSessionObject::GetRecord(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const auto bytes = CSessionHost::RecordBytes(CSessionHost::Instance().MakeRecord());
    kelto::runtime::MacroByteBuffer* buffer = kelto::runtime::AllocBytes(static_cast<uint32_t>(bytes.size()));
    std::memcpy(buffer->Data(), bytes.data(), bytes.size());
    kelto::CMacroBytes holder;
    holder.Attach(buffer, 0, kelto::MacroStringMode::kOwned);
    result.SetBytes(holder);
}

void CSessionObject::GetHandle(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const int32_t handle = FromLatest([](const HostSessionState& s) { return static_cast<int32_t>(s.handle); });
    result.SetLong(handle == kNone ? 0 : handle);
}

void CSessionObject::Flag(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t flag = args.GetItem(0)->ToLong();
    result.SetLong(FromLatest([flag](const HostSessionState& s) {
        // With a session open, FLAG (300) gives 0. The range is tested first because bitset::test
        // throws on a bad position.
        return flag >= 1 && flag <= 256 && s.flags.test(static_cast<size_t>(flag - 1)) ? 1 : 0;
    }));
}

void CSessionObject::GetQueryAnswer(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(CSessionHost::Instance().GetQueryAnswer());
}

void CSessionObject::PutQueryAnswer(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    CSessionHost::Instance().SetQueryAnswer(args.GetItem(0)->ToLong());
}

void CSessionObject::GetActivation(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(FromLatest([](const HostSessionState& s) { return s.activation; }));
}

void CSessionObject::GetFocus(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(FromLatest([](const HostSessionState& s) { return s.focus; }));
}

void CSessionObject::GetSizeType(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(FromLatest([](const HostSessionState& s) { return s.sizeType; }));
}

void CSessionObject::Status(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t code = args.GetItem(0)->ToLong();
    // The control may send commands back to the host from inside its callback: the mutex, which is
    // not recursive, was released when Latest returned.
    result.SetLong(FromLatest([code](const HostSessionState& s) { return AskControl(s.control, code); }));
}

void RegisterSessionObject() {
    kelto::RegisterGlobalObject(u"KeltoSession", kelto::AdoptDispatch(new CSessionObject));
}

}  // namespace khost
