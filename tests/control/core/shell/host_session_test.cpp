/*
 * Tests how a control keeps its status flags itself and how it hands them, with focus, activation
 * and size reports, to a host module once a session is open. RecordingHost plays the host: the
 * fixture registers it in the module table, a HostSessionRecord names it by number, and
 * EstablishSession calls its Command with the open operation. While the session is open, flag
 * changes and flag tests go out as operations that RecordingHost logs for comparison. That log is
 * static and outlives a test, so the constructor clears it, and tests clear it again after opening
 * to drop the open call.
 */
#include "control/core/shell/host_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "control/core/runtime/registry_key.h"
#include "control/core/shell/vireon_control.h"
#include "platform/registry/registry.h"

namespace vlk {
namespace {

// A host module whose "COMMAND" records every call and answers as the test sets it.
struct RecordingHost {
    struct Call {
        plat::ModuleWord cookie;
        plat::ModuleWord handle;
        int32_t operation;
        int32_t input;  // the i32 behind the input address of operations 1, 3, 5 and 12
        bool operator==(const Call&) const = default;
    };
    // The state is static because the module entry holds a plain function pointer, which has no
    // object to carry it.
    static inline std::vector<Call> calls;
    static inline HostOpenBlock lastOpenBlock;
    static inline int32_t openResult = 1;
    static inline uint32_t nextHandle = 77;
    static inline int32_t flagState = 1;
    static inline int32_t queryAnswer = 5;
    static inline int32_t rewrittenSizeType = -1;  // -1: leave the type as it came

    // The five words are the cookie, the session handle, the operation, the input address and the
    // output address. The addresses are cast without a check, so each operation has to read only
    // what the control really passes for it.
    static plat::ModuleWord Command(std::span<const plat::ModuleWord> a) {
        const int32_t operation = static_cast<int32_t>(a[2]);
        auto* input = reinterpret_cast<int32_t*>(a[3]);
        auto* output = reinterpret_cast<int32_t*>(a[4]);
        // Just these operations have an i32 behind the input address. Others are logged with input
        // 0 and without reading it; for an open, for example, the address leads to a
        // HostOpenBlock.
        const bool numberIn = operation == 1 || operation == 3 || operation == 5 || operation == 12;
        // Logged before the switch, so that a size type which the host rewrites below still
        // appears in the log as the control sent it.
        calls.push_back({a[0], a[1], operation, numberIn ? *input : 0});
        switch (operation) {
            case host_operation::kOpen:
                lastOpenBlock = *reinterpret_cast<HostOpenBlock*>(a[3]);
                // A refused open writes no handle, so a control that shows a handle afterwards has
                // kept its earlier one.
                if (openResult != 0) *reinterpret_cast<uint32_t*>(a[4]) = nextHandle;
                return openResult;
            case host_operation::kTestFlag: *output = flagState; return 1;
            case host_operation::kQuery: *output = queryAnswer; return 1;
            case host_operation::kWindowSize:
                // Writes back through the input address: the host changes the type in place, and
                // the control goes on with the changed one.
                if (rewrittenSizeType >= 0) *input = rewrittenSizeType;
                return 1;
            default: return 1;
        }
    }
};

constexpr plat::ModuleEntry kHostEntries[] = {{"COMMAND", 5, &RecordingHost::Command}};
constexpr plat::ModuleDefinition kHostModule{"session_test_host.dll", kHostEntries};
constexpr plat::ModuleDefinition kModuleWithoutCommand{"session_test_plain.dll", {}};

// Must not be zero, since a record with cookie 0 opens no session.
constexpr uint32_t kCookie = 0x1234;

class HostSessionTest : public ::testing::Test {
protected:
    // Registration comes first because Load finds a module by its name. The numbers taken here are
    // what a session record carries to name its host.
    static void SetUpTestSuite() {
        plat::ModuleTable& table = plat::TheModuleTable();
        static_cast<void>(table.Register(kHostModule));
        static_cast<void>(table.Register(kModuleWithoutCommand));
        hostNumber = table.NumberOf(table.Load(kHostModule.name));
        plainNumber = table.NumberOf(table.Load(kModuleWithoutCommand.name));
    }
    // Runs before each test. flagState and queryAnswer are not reset, so a test that depends on
    // them sets them itself.
    HostSessionTest() {
        RecordingHost::calls.clear();
        RecordingHost::openResult = 1;
        RecordingHost::nextHandle = 77;
        RecordingHost::rewrittenSizeType = -1;
    }
    // The default argument is evaluated at each call, so it gives the number that SetUpTestSuite
    // stored and not the initial 0.
    static HostSessionRecord Record(uint32_t module = hostNumber) {
        return {AgreedSessionValue(), module, kCookie};
    }
    static std::vector<int32_t> Operations() {
        std::vector<int32_t> operations;
        for (const auto& call : RecordingHost::calls) operations.push_back(call.operation);
        return operations;
    }

    static inline uint32_t hostNumber = 0;
    static inline uint32_t plainNumber = 0;
    CVireonControl control;
};

TEST_F(HostSessionTest, WithoutASessionTheFlagsAreBitsOfEightWords) {
    // A new control has exactly 8, 25, 28, 38, 39, 59 and 64 set.
    EXPECT_EQ(control.GetStatusFlagWords(),
              (CVireonControl::StatusFlagWords{0x80u | (1u << 24) | (1u << 27),
                                               (1u << 5) | (1u << 6) | (1u << 26) | (1u << 31), 0, 0, 0, 0, 0, 0}));
    // Flags 38, 39, 59 and 64 already stand in this word, so the check compares with the saved
    // value to show that just one bit was added.
    const uint32_t secondWord = control.GetStatusFlagWords()[1];
    control.SetStatusFlag(33);
    EXPECT_EQ(control.GetStatusFlagWords()[1], secondWord | 1u);  // bit 0 of the second word
    EXPECT_TRUE(control.TestStatusFlag(33));
    control.ClearStatusFlags(59, 33, 8);
    // The 0 in the list names no flag and is passed over; the flags after it are still set. Flag
    // 256 is the last one: (256 - 1) / 32 = 7 and (256 - 1) % 32 = 31, so it is the top bit of
    // word 7.
    control.SetStatusFlags(61, 0, 63, 256);
    EXPECT_FALSE(control.TestStatusFlag(33));
    EXPECT_FALSE(control.TestStatusFlag(59));
    EXPECT_TRUE(control.TestStatusFlag(61) && control.TestStatusFlag(63) && control.TestStatusFlag(256));
    EXPECT_EQ(control.GetStatusFlagWords()[7], 0x80000000u);
    // Numbers outside 1-256 name no flag.
    const auto before = control.GetStatusFlagWords();
    for (const int32_t invalid : {0, -1, 257}) {
        control.SetStatusFlag(invalid);
        EXPECT_FALSE(control.TestStatusFlag(invalid));
    }
    EXPECT_EQ(control.GetStatusFlagWords(), before);
    // Nothing goes to a host, and the host calls are silent without one.
    control.NotifyHostFocus(1);
    control.NotifyHostActivation(1);
    EXPECT_EQ(control.QueryHost(), 0);
    EXPECT_EQ(control.ReportWindowSize(1), 1);
    EXPECT_FALSE(control.TestStatusFlag(132));
    EXPECT_TRUE(RecordingHost::calls.empty());
}

TEST_F(HostSessionTest, ASessionOpensWithTheOpenBlockAndTakesOverEveryFlagOperation) {
    const HostSessionRecord record = Record();
    control.SetWindow(0x55);
    ASSERT_EQ(control.EstablishSession(&record), 77);
    EXPECT_TRUE(control.HasHostSession());
    EXPECT_TRUE(control.IsHostAttached());
    ASSERT_EQ(RecordingHost::calls.size(), 1u);
    // The first open has no earlier handle to pass, so the handle word is 0. The input is 0
    // because Command does not read an i32 for an open.
    EXPECT_EQ(RecordingHost::calls[0], (RecordingHost::Call{kCookie, 0, host_operation::kOpen, 0}));
    const HostOpenBlock& block = RecordingHost::lastOpenBlock;
    EXPECT_EQ(block.control, reinterpret_cast<plat::ModuleWord>(&control));
    EXPECT_EQ(block.window, 0x55);
    EXPECT_EQ(block.version, 9);
    // The block carries the address of the control's own flag words, not a copy of them.
    EXPECT_EQ(block.statusFlags, reinterpret_cast<plat::ModuleWord>(control.GetStatusFlagWords().data()));

    RecordingHost::calls.clear();
    // The words are compared again after the calls below, to show that an open session leaves the
    // control's own bits alone.
    const auto before = control.GetStatusFlagWords();
    control.ClearStatusFlags(12, 0, 40, 3);
    control.SetStatusFlag(33);
    RecordingHost::flagState = 1;
    EXPECT_TRUE(control.TestStatusFlag(200));
    RecordingHost::flagState = 0;
    EXPECT_FALSE(control.TestStatusFlag(8));  // the host's answer, not the control's own bit
    EXPECT_EQ(control.GetStatusFlagWords(), before);
    // One call for each flag: the 0 among the arguments of ClearStatusFlags sends nothing, so four
    // arguments give three operations 3. Operation 1 sets and operation 5 tests.
    const std::vector<RecordingHost::Call> expected{
        {kCookie, 77, 3, 12}, {kCookie, 77, 3, 40}, {kCookie, 77, 3, 3},
        {kCookie, 77, 1, 33}, {kCookie, 77, 5, 200}, {kCookie, 77, 5, 8}};
    EXPECT_EQ(RecordingHost::calls, expected);
}

TEST_F(HostSessionTest, FocusActivationSizeAndQueryReachTheHost) {
    const HostSessionRecord record = Record();
    ASSERT_NE(control.EstablishSession(&record), 0);
    RecordingHost::calls.clear();
    for (const int32_t state : {1, 0, 2, -1}) control.NotifyHostFocus(state);
    for (const int32_t state : {0, 1, 2, 3}) control.NotifyHostActivation(state);
    // Eight calls lead to five operations, so some of the states tell the host nothing.
    EXPECT_EQ(Operations(), (std::vector<int32_t>{10, 11, 7, 6, 6}));

    RecordingHost::queryAnswer = 5;
    EXPECT_EQ(control.QueryHost(), 5);

    // Flag 132 follows the type that the host leaves: set for minimised, cleared for the others.
    struct Case { int32_t type; int32_t rewritten; int32_t flagOperation; };
    // Case{2, 1, 1} sends type 2, the host turns it into 1, and so flag 132 is set by operation 1,
    // although type 2 left alone would not ask for that. Type 7 is followed by no flag operation.
    for (const Case& c : {Case{1, -1, 1}, Case{0, -1, 3}, Case{2, 1, 1}, Case{4, -1, 3}, Case{7, -1, 0}}) {
        RecordingHost::calls.clear();
        RecordingHost::rewrittenSizeType = c.rewritten;
        const int32_t left = control.ReportWindowSize(c.type);
        EXPECT_EQ(left, c.rewritten >= 0 ? c.rewritten : c.type);
        ASSERT_GE(RecordingHost::calls.size(), 1u);
        EXPECT_EQ(RecordingHost::calls[0], (RecordingHost::Call{kCookie, 77, 12, c.type}));
        if (c.flagOperation == 0) {
            EXPECT_EQ(RecordingHost::calls.size(), 1u) << c.type;
        } else {
            ASSERT_EQ(RecordingHost::calls.size(), 2u) << c.type;
            EXPECT_EQ(RecordingHost::calls[1], (RecordingHost::Call{kCookie, 77, c.flagOperation, 132}));
        }
    }
}

TEST_F(HostSessionTest, RecordsThatDoNotNameALoadedHostWithCommandOpenNothing) {
    struct Case { HostSessionRecord record; bool attaches; };
    const Case cases[] = {
        {{AgreedSessionValue() ^ 1, hostNumber, kCookie}, false},  // not the agreed value
        {{AgreedSessionValue(), 0, kCookie}, false},                // no module
        {{AgreedSessionValue(), 0xFFFFFF, kCookie}, false},         // a number no module has
        {{AgreedSessionValue(), plainNumber, kCookie}, false},      // no "COMMAND"
        {{AgreedSessionValue(), hostNumber, 0}, false},             // no cookie
    };
    for (const Case& c : cases) {
        // A new control for each case, so that no session or flag from one record can hide the
        // result of the next.
        CVireonControl fresh;
        EXPECT_EQ(fresh.EstablishSession(&c.record), 0);
        EXPECT_FALSE(fresh.HasHostSession());
        EXPECT_EQ(fresh.IsHostAttached(), c.attaches);
        fresh.SetStatusFlag(100);
        EXPECT_TRUE(fresh.TestStatusFlag(100));  // the flags stay in the control
    }
    EXPECT_EQ(control.EstablishSession(nullptr), 0);
    // None of the records got as far as an open call, not even the one whose value, module number
    // and cookie are good but whose module lacks the entry.
    EXPECT_TRUE(RecordingHost::calls.empty());

    // A record of the wrong value leaves an open session as it is.
    const HostSessionRecord good = Record();
    ASSERT_EQ(control.EstablishSession(&good), 77);
    EXPECT_EQ(control.EstablishSession(&cases[0].record), 0);
    EXPECT_TRUE(control.HasHostSession());
}

TEST_F(HostSessionTest, AReopenPassesTheOldHandleAndARefusalAnswersZeroAndClosesTheSession) {
    const HostSessionRecord record = Record();
    ASSERT_EQ(control.EstablishSession(&record), 77);
    // A different handle from the first open makes it visible that the control takes over the new
    // one.
    RecordingHost::nextHandle = 78;
    ASSERT_EQ(control.EstablishSession(&record), 78);
    EXPECT_EQ(RecordingHost::calls.back().handle, 77);

    RecordingHost::openResult = 0;
    // On a refusal the session closes, but the module stays attached and handle 78 remains, unlike
    // after EndSession, which leaves handle 0.
    EXPECT_EQ(control.EstablishSession(&record), 0);
    EXPECT_FALSE(control.HasHostSession());
    EXPECT_TRUE(control.IsHostAttached());
    EXPECT_EQ(RecordingHost::calls.back().handle, 78);
    EXPECT_EQ(control.GetHostSession().Handle(), 78u);  // kept for the next open
    RecordingHost::calls.clear();
    // With the session closed, the flag goes back to the control's own words and the host hears
    // nothing.
    control.SetStatusFlag(90);
    EXPECT_TRUE(control.TestStatusFlag(90));
    EXPECT_TRUE(RecordingHost::calls.empty());
}

TEST_F(HostSessionTest, EndingASessionTellsTheHostOnceAndTheDestructorEndsIt) {
    const HostSessionRecord record = Record();
    {
        // The inner scope destroys this control before the check. The log is cleared after the
        // open, so the end operation can come only from the destructor.
        CVireonControl temporary;
        ASSERT_NE(temporary.EstablishSession(&record), 0);
        RecordingHost::calls.clear();
    }
    EXPECT_EQ(Operations(), std::vector<int32_t>{host_operation::kEnd});

    ASSERT_NE(control.EstablishSession(&record), 0);
    RecordingHost::calls.clear();
    control.EndSession();
    // The second call finds no open session and sends nothing, which is why the log holds a single
    // end operation.
    control.EndSession();
    EXPECT_EQ(Operations(), std::vector<int32_t>{host_operation::kEnd});
    EXPECT_FALSE(control.HasHostSession());
    EXPECT_EQ(control.GetHostSession().Handle(), 0u);
    control.SetStatusFlag(90);
    EXPECT_TRUE(control.TestStatusFlag(90));
}

TEST_F(HostSessionTest, TheAgreedValueIsASettingWithItsDefault) {
    // The local registry starts empty, so the first check sees the default. The value is looked up
    // again on later calls: the same function answers with the setting once it is stored.
    plat::Registry registry;
    plat::Registry* previous = plat::InstallRegistry(&registry);
    EXPECT_EQ(AgreedSessionValue(), kDefaultSessionValue);
    ASSERT_EQ(registry.SetValue(plat::RegistryRoot::CurrentUser, std::u16string(kUserProfileKey) + u"Host",
                                u"SessionIdentifier", plat::RegistryValue::Dword(0x2468ACE0)),
              plat::RegStatus::Success);
    EXPECT_EQ(AgreedSessionValue(), 0x2468ACE0u);
    // The setting replaces the default instead of being accepted beside it, so a record with the
    // default value is now refused.
    const HostSessionRecord byDefault{kDefaultSessionValue, hostNumber, kCookie};
    EXPECT_EQ(control.EstablishSession(&byDefault), 0);
    const HostSessionRecord bySetting{0x2468ACE0, hostNumber, kCookie};
    EXPECT_EQ(control.EstablishSession(&bySetting), 77);
    // The installed registry is a local object, so the earlier one goes back before this one is
    // destroyed.
    plat::InstallRegistry(previous);
}

TEST(HostSessionRecord, ReadsThreeLittleEndianWordsAndRefusesShortRecords) {
    // Thirteen bytes are one more than the three words need; the spare one is ignored. The bytes
    // count up from 1, so the first word is 01 02 03 04, read as 0x04030201.
    std::array<std::byte, 13> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::byte(i + 1);
    const auto record = HostSessionRecord::FromBytes(bytes);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->identifyingValue, 0x04030201u);
    EXPECT_EQ(record->hostModule, 0x08070605u);
    EXPECT_EQ(record->cookie, 0x0C0B0A09u);
    // Eleven bytes are one short of the twelve needed.
    EXPECT_FALSE(HostSessionRecord::FromBytes(std::span(bytes).first(11)).has_value());
}

}  // namespace
}  // namespace vlk
