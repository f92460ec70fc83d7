/*
 * Opens, uses and ends the control's session with its host, all through one command entry looked
 * up in the loaded host module. EstablishSession checks the record's identifying value, fills the
 * open block and has CHostSession bind and ask the host. The focus, activation, size and query
 * methods then go through CHostSession::Call, which answers 0 while nothing is bound, so they need
 * no earlier successful open.
 */
#include "control/core/shell/host_session.h"

#include <array>

#include "control/core/runtime/registry_key.h"
#include "control/core/shell/vireon_control.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// Does no bounds check: the caller must have made sure that four bytes follow the offset, as
// FromBytes does for 0, 4 and 8.
uint32_t ReadU32(std::span<const std::byte> bytes, size_t offset) {
    return plat::LoadLittle<uint32_t>(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

plat::ModuleWord Word(uint32_t value) { return static_cast<plat::ModuleWord>(value); }
plat::ModuleWord Word(void* address) { return reinterpret_cast<plat::ModuleWord>(address); }

}  // namespace

std::optional<HostSessionRecord> HostSessionRecord::FromBytes(std::span<const std::byte> bytes) {
    if (bytes.size() < kSize) return std::nullopt;
    return HostSessionRecord{ReadU32(bytes, 0), ReadU32(bytes, 4), ReadU32(bytes, 8)};
}

uint32_t AgreedSessionValue() {
    CRegistryKey key;
    int32_t value = static_cast<int32_t>(kDefaultSessionValue);
    // The default is returned by name because a failed read may leave something else in the
    // variable.
    if (key.Open(u"Host") != 0 && key.GetLong(u"SessionIdentifier", value) != 0) return static_cast<uint32_t>(value);
    return kDefaultSessionValue;
}

std::optional<bool> CHostSession::Open(const HostSessionRecord& record, HostOpenBlock& block) {
    plat::ModuleTable& modules = plat::TheModuleTable();
    const plat::ModuleTable::Handle module = modules.FindLoadedByNumber(record.hostModule);
    command_ = module ? modules.GetEntry(module, kHostCommandEntry) : nullptr;
    if (command_ == nullptr || record.cookie == 0) {
        Unbind();
        return std::nullopt;
    }
    // The cookie must be set before the call, since Call refuses to run until both cookie and
    // entry are held.
    hostCookie_ = record.cookie;
    uint32_t handle = 0;
    if (Call(host_operation::kOpen, &block, &handle) == 0) {
        Unbind();
        return false;
    }
    sessionHandle_ = handle;
    return true;
}

void CHostSession::End() {
    // The host is told first; after Unbind the call would no longer reach it.
    if (IsOpen()) static_cast<void>(Call(host_operation::kEnd, nullptr, nullptr));
    Unbind();
    sessionHandle_ = 0;
}

int32_t CHostSession::Call(int32_t operation, void* input, void* output) const {
    if (!IsOpen()) return 0;
    const std::array<plat::ModuleWord, 5> arguments{Word(hostCookie_), Word(sessionHandle_),
                                                    static_cast<plat::ModuleWord>(operation), Word(input),
                                                    Word(output)};
    // A call that yields no result counts as 0, the same as a host that answers 0.
    return static_cast<int32_t>(command_->Call(arguments).value_or(0));
}

int32_t CHostSession::TestFlag(int32_t flag) const {
    int32_t state = 0;
    static_cast<void>(Call(host_operation::kTestFlag, &flag, &state));
    return state;
}

void CHostSession::Unbind() {
    hostCookie_ = 0;
    command_ = nullptr;
}

int32_t CVireonControl::EstablishSession(const HostSessionRecord* record) {
    if (record == nullptr || record->identifyingValue != AgreedSessionValue()) return 0;
    HostOpenBlock block;
    block.instance = Word(plat::TheModuleTable().NumberOf(kControlModuleName));
    block.control = Word(static_cast<void*>(this));
    block.window = Word(window_);
    block.statusFlags = Word(static_cast<void*>(statusFlags_.data()));
    const std::optional<bool> opened = session_.Open(*record, block);
    if (!opened) return 0;
    // Set once the host was asked, even when it refused; a wrong identifying value or a missing
    // entry returns earlier and leaves it alone.
    hostAttached_ = true;
    // A refused open answers 0, not the handle of an earlier session.
    return *opened ? static_cast<int32_t>(session_.Handle()) : 0;
}

void CVireonControl::EndSession() { session_.End(); }

void CVireonControl::NotifyHostFocus(int32_t state) {
    if (state == 1) static_cast<void>(session_.Call(host_operation::kFocusIn, nullptr, nullptr));
    if (state == 0) static_cast<void>(session_.Call(host_operation::kFocusOut, nullptr, nullptr));
}

void CVireonControl::NotifyHostActivation(int32_t state) {
    if (state == 0) static_cast<void>(session_.Call(host_operation::kDeactivated, nullptr, nullptr));
    if (state == 1 || state == 2) static_cast<void>(session_.Call(host_operation::kActivated, nullptr, nullptr));
}

int32_t CVireonControl::QueryHost() const {
    int32_t answer = 0;
    static_cast<void>(session_.Call(host_operation::kQuery, nullptr, &answer));
    return answer;
}

int32_t CVireonControl::ReportWindowSize(int32_t sizeType) {
    if (!session_.IsOpen()) return sizeType;
    // The host gets the parameter's address, so the flag and the return value follow what it
    // writes: if 1 comes in and the host writes 0, the flag is cleared and 0 is returned. Values
    // outside 0 to 4 leave the flag as it was.
    static_cast<void>(session_.Call(host_operation::kWindowSize, &sizeType, nullptr));
    constexpr int32_t kMinimisedFlag = 132;
    if (sizeType == 1) SetStatusFlag(kMinimisedFlag);
    if (sizeType == 0 || (sizeType >= 2 && sizeType <= 4)) ClearStatusFlag(kMinimisedFlag);
    return sizeType;
}

}  // namespace vlk
