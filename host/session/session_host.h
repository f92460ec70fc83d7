#pragma once
// The host's side of the control's session: the module "keltosession.dll" in the process's
// module table, whose "COMMAND" entry the control calls once a session is open. It keeps each
// session's status flags, the last activation, focus and size reports, and answers operation 14
// with the value a script set. A session opens only with a cookie from a record this host made.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "control/core/shell/host_session.h"
#include "platform/modules/module_table.h"

namespace khost {

inline constexpr std::string_view kSessionModuleName = "keltosession.dll";

struct HostSessionState {
    uint32_t handle = 0;
    uint32_t cookie = 0;
    // The control word of the open block: what the host passes to the status callback.
    plat::ModuleWord control = 0;
    std::bitset<256> flags;  // flag n is bit n - 1
    int32_t activation = -1;  // 1 after operation 6, 0 after 7, -1 before either
    int32_t focus = -1;       // 1 after operation 10, 0 after 11, -1 before either
    int32_t sizeType = -1;    // the last reported size type, -1 before any
};

class CSessionHost {
public:
    // The process's host side; its module is registered and loaded on first use.
    static CSessionHost& Instance();

    // The module's number in the module table (what a record names it by).
    uint32_t ModuleNumber() const { return moduleNumber_; }
    // A record for a new session: the agreed identifying value, this module and a new cookie.
    [[nodiscard]] vlk::HostSessionRecord MakeRecord();
    // The record's twelve bytes as the control reads them.
    static std::array<std::byte, vlk::HostSessionRecord::kSize> RecordBytes(const vlk::HostSessionRecord& record);

    // The session with that handle; nullopt when none is open. The state is a copy.
    [[nodiscard]] std::optional<HostSessionState> Find(uint32_t handle) const;
    // The session opened last and still open; nullopt when none.
    [[nodiscard]] std::optional<HostSessionState> Latest() const;
    // What operation 14 writes.
    void SetQueryAnswer(int32_t answer);
    int32_t GetQueryAnswer() const;

    // The "COMMAND" entry: (cookie, session handle, operation, input, output). 0 for an
    // unknown cookie, session or operation and for a missing input or output; else 1 (the
    // open: 1 with the new handle written).
    plat::ModuleWord Command(std::span<const plat::ModuleWord> arguments);

private:
    CSessionHost();

    int32_t Open(uint32_t cookie, uint32_t previous, const vlk::HostOpenBlock* block, uint32_t* handleOut);
    HostSessionState* FindOpen(uint32_t cookie, uint32_t handle);

    mutable std::mutex mutex_;
    uint32_t moduleNumber_ = 0;
    uint32_t lastCookie_ = 0;
    uint32_t lastHandle_ = 0;
    int32_t queryAnswer_ = 0;
    std::set<uint32_t> issuedCookies_;
    std::map<uint32_t, HostSessionState> sessions_;
};

}  // namespace khost
