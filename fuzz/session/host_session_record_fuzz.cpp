// Reads arbitrary bytes as a host's session record and opens a session with it on a new control.
// Byte 12, when present, may put the agreed value (bit 0), the session module's number (bit 1)
// and a cookie the host gave (bit 2) into the record so that the open itself is reached. A session is open exactly when the result
// is not 0; its flags then go to the host and come back, and ending it leaves the control's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "control/core/shell/vireon_control.h"
#include "host/session/session_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    khost::CSessionHost& host = khost::CSessionHost::Instance();
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    std::optional<vlk::HostSessionRecord> record = vlk::HostSessionRecord::FromBytes(bytes);
    if (!record) {
        if (size >= vlk::HostSessionRecord::kSize) std::abort();
        return 0;
    }
    if (size > vlk::HostSessionRecord::kSize) {
        const uint8_t steer = data[vlk::HostSessionRecord::kSize];
        if ((steer & 1) != 0) record->identifyingValue = vlk::AgreedSessionValue();
        if ((steer & 2) != 0) record->hostModule = host.ModuleNumber();
        static const uint32_t issued = host.MakeRecord().cookie;
        if ((steer & 4) != 0) record->cookie = issued;
    }
    vlk::CVireonControl control;
    const int32_t handle = control.EstablishSession(&*record);
    if ((handle != 0) != control.HasHostSession()) std::abort();
    if (handle != 0 && !host.Find(static_cast<uint32_t>(handle))) std::abort();
    control.SetStatusFlag(200);
    if (!control.TestStatusFlag(200)) std::abort();
    control.EndSession();
    if (handle != 0 && host.Find(static_cast<uint32_t>(handle))) std::abort();
    if (!control.TestStatusFlag(8) || control.TestStatusFlag(200) != (handle == 0)) std::abort();
    return 0;
}
