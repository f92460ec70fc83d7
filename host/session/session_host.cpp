/*
 * Keeps the host's table of open sessions and answers the commands that a control sends through
 * the module table. MakeRecord issues a cookie, an open command with that cookie creates a session
 * and writes its handle, and later commands must give the same pair of cookie and handle. One
 * mutex guards the cookies, the sessions and the query answer. Command and the public functions
 * that touch this state take it, while Open and FindOpen rely on their caller to hold it.
 */
#include "host/session/session_host.h"

#include "platform/util/byte_order.h"

namespace khost {

namespace {

plat::ModuleWord CommandEntry(std::span<const plat::ModuleWord> arguments) {
    return CSessionHost::Instance().Command(arguments);
}

// Command reads arguments[0] to arguments[4], so a call must bring five words.
constexpr plat::ModuleEntry kSessionEntries[] = {{vlk::kHostCommandEntry, 5, &CommandEntry}};
constexpr plat::ModuleDefinition kSessionModule{kSessionModuleName, kSessionEntries};

// The range matches the 256 bits of HostSessionState::flags, where flag n is bit n - 1.
bool IsFlag(int32_t flag) { return flag >= 1 && flag <= 256; }

template <class T>
T* Address(plat::ModuleWord word) {
    return reinterpret_cast<T*>(word);
}

}  // namespace

CSessionHost& CSessionHost::Instance() {
    static CSessionHost host;
    return host;
}

CSessionHost::CSessionHost() {
    plat::ModuleTable& table = plat::TheModuleTable();
    // Registered once per process and kept loaded: records name it by its number.
    static_cast<void>(table.Register(kSessionModule));
    // Loading by name needs the registration above to have been done first.
    moduleNumber_ = table.NumberOf(table.Load(kSessionModuleName));
}

vlk::HostSessionRecord CSessionHost::MakeRecord() {
    std::lock_guard lock(mutex_);
    // Zero is never issued: after 0xFFFFFFFF the first increment gives 0 and the second gives 1. A
    // cookie stays in the set once used, so it can open more than one session.
    if (++lastCookie_ == 0) ++lastCookie_;
    issuedCookies_.insert(lastCookie_);
    return {vlk::AgreedSessionValue(), moduleNumber_, lastCookie_};
}

std::array<std::byte, vlk::HostSessionRecord::kSize> CSessionHost::RecordBytes(const vlk::HostSessionRecord& record) {
    std::array<std::byte, vlk::HostSessionRecord::kSize> bytes{};
    const uint32_t words[] = {record.identifyingValue, record.hostModule, record.cookie};
    static_assert(sizeof(words) == vlk::HostSessionRecord::kSize);
    plat::StoreInts<plat::ByteOrder::kLittle>(reinterpret_cast<uint8_t*>(bytes.data()),
                                              std::span<const uint32_t>(words));
    return bytes;
}

std::optional<HostSessionState> CSessionHost::Find(uint32_t handle) const {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(handle);
    if (it == sessions_.end()) return std::nullopt;
    return it->second;
}

std::optional<HostSessionState> CSessionHost::Latest() const {
    std::lock_guard lock(mutex_);
    if (sessions_.empty()) return std::nullopt;
    // The map is ordered by handle and handles count upwards, so the last entry is the newest
    // session until the counter wraps.
    return sessions_.rbegin()->second;
}

void CSessionHost::SetQueryAnswer(int32_t answer) {
    std::lock_guard lock(mutex_);
    queryAnswer_ = answer;
}

int32_t CSessionHost::GetQueryAnswer() const {
    std::lock_guard lock(mutex_);
    return queryAnswer_;
}

// The pointer leads into the map, so it holds only under the lock and until that entry is erased.
// A known handle with another cookie counts as not found.
HostSessionState* CSessionHost::FindOpen(uint32_t cookie, uint32_t handle) {
    const auto it = sessions_.find(handle);
    return it != sessions_.end() && it->second.cookie == cookie ? &it->second : nullptr;
}

int32_t CSessionHost::Open(uint32_t cookie, uint32_t previous, const vlk::HostOpenBlock* block, uint32_t* handleOut) {
    if (block == nullptr || handleOut == nullptr || !issuedCookies_.contains(cookie)) return 0;
    HostSessionState session;
    // A new open from the same control takes over the session it had.
    const auto old = sessions_.find(previous);
    // Flags and last reports move to the new handle and the old handle stops working. If session 4
    // belongs to the same control, its state goes on as session 5 and a command for 4 then returns
    // 0.
    if (old != sessions_.end() && old->second.control == block->control) {
        session = old->second;
        sessions_.erase(old);
    }
    if (++lastHandle_ == 0) ++lastHandle_;
    session.handle = lastHandle_;
    session.cookie = cookie;
    session.control = block->control;
    sessions_[session.handle] = session;
    *handleOut = session.handle;
    return 1;
}

plat::ModuleWord CSessionHost::Command(std::span<const plat::ModuleWord> arguments) {
    const auto cookie = static_cast<uint32_t>(arguments[0]);
    // For an open this word is the caller's previous handle, which need not exist; for the other
    // operations it must name an open session.
    const auto handle = static_cast<uint32_t>(arguments[1]);
    const auto operation = static_cast<int32_t>(arguments[2]);
    std::lock_guard lock(mutex_);
    if (operation == vlk::host_operation::kOpen) {
        return Open(cookie, handle, Address<const vlk::HostOpenBlock>(arguments[3]), Address<uint32_t>(arguments[4]));
    }
    HostSessionState* session = FindOpen(cookie, handle);
    if (session == nullptr) return 0;
    auto* input = Address<int32_t>(arguments[3]);
    auto* output = Address<int32_t>(arguments[4]);
    switch (operation) {
        case vlk::host_operation::kSetFlag:
        case vlk::host_operation::kClearFlag:
            if (input == nullptr || !IsFlag(*input)) return 0;
            // Flag 1 sets bit 0 and flag 256 sets bit 255. The range check must come first,
            // because bitset::set throws on a position past its end.
            session->flags.set(static_cast<size_t>(*input - 1), operation == vlk::host_operation::kSetFlag);
            return 1;
        // A number outside 1 to 256 is answered with 0 and the command still succeeds, whereas
        // setting or clearing such a flag fails.
        case vlk::host_operation::kTestFlag:
            if (input == nullptr || output == nullptr) return 0;
            *output = IsFlag(*input) && session->flags.test(static_cast<size_t>(*input - 1)) ? 1 : 0;
            return 1;
        case vlk::host_operation::kActivated: session->activation = 1; return 1;
        case vlk::host_operation::kDeactivated: session->activation = 0; return 1;
        case vlk::host_operation::kFocusIn: session->focus = 1; return 1;
        case vlk::host_operation::kFocusOut: session->focus = 0; return 1;
        case vlk::host_operation::kWindowSize:
            if (input == nullptr) return 0;
            session->sizeType = *input;
            return 1;
        case vlk::host_operation::kQuery:
            if (output == nullptr) return 0;
            *output = queryAnswer_;
            return 1;
        // This destroys the state that session points to, so nothing may use the pointer
        // afterwards.
        case vlk::host_operation::kEnd: sessions_.erase(handle); return 1;
        default: return 0;
    }
}

}  // namespace khost
