#pragma once
// The control's session with its host. The host opens it with a record naming its module, whose
// "COMMAND" entry then answers every status-flag set, clear and test and hears of focus,
// activation and size changes. The entry takes five words (cookie, session handle, operation,
// input, output) and answers a 32-bit result.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "control/core/shell/control_class_identity.h"
#include "platform/modules/module_table.h"

namespace vlk {

// The operations of the host's "COMMAND" entry.
namespace host_operation {
inline constexpr int32_t kSetFlag = 1;       // input: i32 flag number
inline constexpr int32_t kClearFlag = 3;     // input: i32 flag number
inline constexpr int32_t kTestFlag = 5;      // input: i32 flag number; output: i32 state
inline constexpr int32_t kActivated = 6;
inline constexpr int32_t kDeactivated = 7;
inline constexpr int32_t kOpen = 8;          // input: HostOpenBlock; output: u32 session handle
inline constexpr int32_t kEnd = 9;
inline constexpr int32_t kFocusIn = 10;
inline constexpr int32_t kFocusOut = 11;
inline constexpr int32_t kWindowSize = 12;   // input: i32 size type, which the host may rewrite
inline constexpr int32_t kQuery = 14;        // output: i32 answer
}  // namespace host_operation

// The name of the host module's entry that the session calls.
inline constexpr std::string_view kHostCommandEntry = "COMMAND";

// The record with which the host opens a session: three little-endian 32-bit words.
struct HostSessionRecord {
    static constexpr size_t kSize = 12;
    // Must equal AgreedSessionValue().
    uint32_t identifyingValue = 0;
    // The number (ModuleTable::NumberOf) of the loaded host module that has "COMMAND".
    uint32_t hostModule = 0;
    // Passed back to "COMMAND" as its first argument; 0 never opens a session.
    uint32_t cookie = 0;

    // The record in the first kSize bytes; nullopt when fewer bytes come.
    [[nodiscard]] static std::optional<HostSessionRecord> FromBytes(std::span<const std::byte> bytes);
};

// The identifying value that host and control agree on: the setting "SessionIdentifier" of the
// user profile's key "Host", kDefaultSessionValue when it is not set.
inline constexpr uint32_t kDefaultSessionValue = 0x4B4C5331;
[[nodiscard]] uint32_t AgreedSessionValue();

// What the control gives the host with operation 8. The values are machine words: the control
// and its window are what the host names them by when it calls back (the status callback finds
// the control among the live controls; it never follows the word unchecked).
struct HostOpenBlock {
    plat::ModuleWord instance = 0;     // number of the control module in the module table, 0: none
    plat::ModuleWord control = 0;      // the control object
    plat::ModuleWord window = 0;       // the control's window handle
    plat::ModuleWord version = 9;
    plat::ModuleWord statusFlags = 0;  // address of the control's eight status-flag words
};

class CHostSession {
public:
    // Open: a cookie and a "COMMAND" entry are held.
    bool IsOpen() const { return hostCookie_ != 0 && command_ != nullptr; }
    // The handle the host gave the last open that succeeded; 0 before.
    uint32_t Handle() const { return sessionHandle_; }

    // Binds to the record's module and asks the host to open (operation 8 with the block and the
    // current handle). A module that is not loaded or has no "COMMAND" leaves the session closed
    // without asking: nullopt. Else the host's answer: true with the handle it wrote kept, false
    // with the binding cleared (the handle keeps its value for the next open).
    [[nodiscard]] std::optional<bool> Open(const HostSessionRecord& record, HostOpenBlock& block);
    // Operation 9 when open, then all four fields cleared.
    void End();

    // Calls "COMMAND" with the operation; 0 without a session (the host's result otherwise).
    int32_t Call(int32_t operation, void* input, void* output) const;
    // Operation 5 for a flag: the state the host wrote (0 when it writes nothing).
    int32_t TestFlag(int32_t flag) const;

private:
    void Unbind();

    uint32_t sessionHandle_ = 0;
    uint32_t hostCookie_ = 0;
    const plat::ModuleEntry* command_ = nullptr;
};

}  // namespace vlk
