// The host's session module against a control: the record, the open, the flags kept by the
// host, the control's reports, the scripted query answer and the script object.
#include "host/session/session_host.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>

#include "common/dispatch/global_objects.h"
#include "common/macro_string.h"
#include "common/runtime/macro_buffer.h"
#include "control/core/shell/vireon_control.h"
#include "control/deliverable/status_callback.h"
#include "host/objects/host_objects.h"
#include "host/script/script_parser.h"
#include "host/script/script_runner.h"
#include "library/frame/late_bound_call.h"
#include "platform/win/input_state.h"
#include "tests/control/automation/document/hosted_document.h"
#include "tests/support/pane_fixture.h"

namespace khost {
namespace {

using vlk::host_operation::kOpen;

// Addresses travel through the host's command interface as plain words, so pointers are converted
// here.
plat::ModuleWord Word(const void* address) { return reinterpret_cast<plat::ModuleWord>(address); }

// The host is a single instance for the process, while the control is new for each test. What a
// test changes in the host itself, such as the query answer, therefore has to be set back by that
// test.
class SessionHostTest : public ::testing::Test {
protected:
    CSessionHost& host = CSessionHost::Instance();
    vlk::CVireonControl control;

    // Opens a session of `control` with a new record; its handle.
    uint32_t Open() {
        const vlk::HostSessionRecord record = host.MakeRecord();
        const int32_t handle = control.EstablishSession(&record);
        EXPECT_NE(handle, 0);
        return static_cast<uint32_t>(handle);
    }
    // Returns a copy, so a later change is seen only by asking again. An unknown handle fails the
    // test but yields a default state, which keeps the caller from reading an empty optional.
    HostSessionState Session(uint32_t handle) {
        const auto session = host.Find(handle);
        EXPECT_TRUE(session.has_value());
        return session.value_or(HostSessionState{});
    }
};

TEST_F(SessionHostTest, TheHostKeepsTheFlagsAndHearsTheControlsReports) {
    const uint32_t handle = Open();
    EXPECT_EQ(Session(handle).control, Word(&control));

    // The 0 does not end the list: 256, which stands after it, is found set below.
    control.SetStatusFlags(33, 0, 132, 256);
    control.ClearStatusFlag(132);
    // Flags count from 1 and bits from 0, so flag 33 is bit 32, flag 132 is bit 131 and flag 256
    // is the last bit.
    EXPECT_TRUE(Session(handle).flags.test(32));
    EXPECT_FALSE(Session(handle).flags.test(131));
    EXPECT_TRUE(control.TestStatusFlag(256));
    EXPECT_FALSE(control.TestStatusFlag(8));  // the host's set starts empty
    // -1 means that the control has not reported an activation yet.
    EXPECT_EQ(Session(handle).activation, -1);

    // The 2 is stored as 1, as the check of activation below expects.
    control.NotifyHostActivation(2);
    control.NotifyHostFocus(0);
    // Flag 132 was cleared above, so finding it set afterwards can only come from this report of
    // size type 1.
    EXPECT_EQ(control.ReportWindowSize(1), 1);
    const HostSessionState reported = Session(handle);
    EXPECT_EQ(reported.activation, 1);
    EXPECT_EQ(reported.focus, 0);
    EXPECT_EQ(reported.sizeType, 1);
    EXPECT_TRUE(reported.flags.test(131));  // flag 132 after a minimised window

    host.SetQueryAnswer(-7);
    EXPECT_EQ(control.QueryHost(), -7);
    // The answer belongs to the host and not to the session, so it would outlast this test.
    host.SetQueryAnswer(0);

    // A second open takes the first session over: a new handle with the same flags.
    const uint32_t second = Open();
    EXPECT_NE(second, handle);
    EXPECT_FALSE(host.Find(handle).has_value());
    EXPECT_TRUE(Session(second).flags.test(32));

    control.EndSession();
    EXPECT_FALSE(host.Find(second).has_value());
}

TEST_F(SessionHostTest, CommandRefusesWhatNoOpenSessionOfItsCookieAsks) {
    const uint32_t handle = Open();
    const uint32_t cookie = Session(handle).cookie;
    vlk::HostOpenBlock block;
    uint32_t newHandle = 0;
    int32_t flag = 5;
    int32_t out = 0;
    // The five words of a command in the order Command takes them; input and output are addresses,
    // with 0 for none.
    struct Case {
        plat::ModuleWord cookie, handle, operation, input, output;
    };
    // Each case spoils one thing in a command, so that the refusal can be put down to it. The
    // comments at the ends of the lines name that one thing.
    const Case cases[] = {
        {cookie + 1000, 0, kOpen, Word(&block), Word(&newHandle)},  // a cookie it never gave
        {cookie, 0, kOpen, 0, Word(&newHandle)},                    // no open block
        {cookie, 0, kOpen, Word(&block), 0},                         // nowhere to put the handle
        {cookie + 1, handle, 1, Word(&flag), 0},                     // another cookie's session
        {cookie, handle + 1000, 1, Word(&flag), 0},                  // no such session
        {cookie, handle, 1, 0, 0},                                   // no flag
        {cookie, handle, 5, Word(&flag), 0},                         // nowhere to put the state
        {cookie, handle, 14, 0, 0},                                  // nowhere to put the answer
        {cookie, handle, 12, 0, 0},                                  // no size type
        {cookie, handle, 2, 0, 0},                                   // no such operation
    };
    for (const Case& c : cases) {
        const std::array<plat::ModuleWord, 5> arguments{c.cookie, c.handle, c.operation, c.input, c.output};
        EXPECT_EQ(host.Command(arguments), 0) << c.operation;
    }
    // 0 and 257 lie just outside the valid range of 1 to 256. Setting such a flag is refused, but
    // testing it is a valid question, answered with success and the state 0.
    for (const int32_t invalid : {0, 257, -3}) {
        // The commands carry the address of flag, so the new value has to be in place before they
        // are sent.
        flag = invalid;
        const std::array<plat::ModuleWord, 5> set{cookie, handle, 1, Word(&flag), 0};
        EXPECT_EQ(host.Command(set), 0);
        const std::array<plat::ModuleWord, 5> test{cookie, handle, 5, Word(&flag), Word(&out)};
        EXPECT_EQ(host.Command(test), 1);
        EXPECT_EQ(out, 0);
    }
    // The refused opens wrote no handle, and the latest session is still the first one, so nothing
    // was opened on the way.
    EXPECT_EQ(newHandle, 0u);
    EXPECT_EQ(host.Latest()->handle, handle);

    // Naming another control's session as the previous one takes nothing over.
    vlk::CVireonControl other;
    // The block names the other control while the command passes the first control's handle as the
    // previous session. The owner does not match, so the old session stays and the new one starts
    // without flags.
    block.control = Word(&other);
    const std::array<plat::ModuleWord, 5> open{cookie, handle, kOpen, Word(&block), Word(&newHandle)};
    EXPECT_EQ(host.Command(open), 1);
    EXPECT_TRUE(host.Find(handle).has_value());
    EXPECT_EQ(Session(newHandle).control, Word(&other));
    EXPECT_TRUE(Session(newHandle).flags.none());
}

TEST_F(SessionHostTest, TheRecordsBytesAreWhatTheControlReads) {
    const vlk::HostSessionRecord record = host.MakeRecord();
    EXPECT_EQ(record.hostModule, host.ModuleNumber());
    EXPECT_NE(record.cookie, 0u);
    // Two records made one after the other differ in their cookie, which is how the host tells
    // apart who is asking.
    EXPECT_NE(host.MakeRecord().cookie, record.cookie);
    // The record goes to bytes and back. FromBytes can refuse its input, so the value is checked
    // before its fields are compared.
    const auto read = vlk::HostSessionRecord::FromBytes(CSessionHost::RecordBytes(record));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->identifyingValue, record.identifyingValue);
    EXPECT_EQ(read->hostModule, record.hostModule);
    EXPECT_EQ(read->cookie, record.cookie);
}

// The control module of this process, with its status callback.
constexpr plat::ModuleDefinition kControlModule{vlk::kControlModuleName, {}};

TEST_F(SessionHostTest, AScriptGetsARecordAndReadsTheSessionAndTheControlsState) {
    // Static, so that the entries are still there for as long as the module table, which is shared
    // by the process, may refer to them.
    static const auto entries = vlk::StatusCallbackEntries();
    static_cast<void>(plat::TheModuleTable().Register(plat::ModuleDefinition{vlk::kControlModuleName, entries}));
    const HostObjects objects;
    const plat::ComPtr<kelto::CDispatchPart> session = kelto::LookupGlobalObject(u"KeltoSession");
    ASSERT_NE(session.Get(), nullptr);

    // The record the script hands on opens a session.
    kelto::CMacroValue recordValue;
    ASSERT_TRUE(klib::GetPropertyByName(*session, u"RECORD", recordValue));
    ASSERT_EQ(recordValue.GetType(), kelto::macro_type::kBytes);
    // The pointer leads into the payload of recordValue, which must therefore stay alive until the
    // record has been read from the bytes.
    const auto* bytes = recordValue.ReadPayload<const kelto::runtime::MacroByteBuffer*>(kelto::macro_payload::kData);
    ASSERT_NE(bytes, nullptr);
    const auto record = vlk::HostSessionRecord::FromBytes(std::span(bytes->Data(), bytes->size));
    ASSERT_TRUE(record.has_value());
    const int32_t handle = control.EstablishSession(&*record);
    ASSERT_NE(handle, 0);
    // Done before the script runs, so that it has something to read: flag 40 set beside 41
    // untouched, and a focus other than the initial state.
    control.SetStatusFlag(40);
    control.NotifyHostFocus(1);

    std::ostringstream out;
    script::ParseResult parsed = script::ParseScript(u"KeltoSession.QUERYANSWER = 12\n"
                                                     u"KeltoSession.HANDLE\n"
                                                     u"KeltoSession.FLAG(40)\n"
                                                     u"KeltoSession.FLAG(41)\n"
                                                     u"KeltoSession.FOCUS\n"
                                                     u"KeltoSession.STATUS(20)\n"
                                                     u"KeltoSession.STATUS(5)\n");
    ASSERT_TRUE(parsed.errors.empty());
    ASSERT_TRUE(RunScript(parsed.script, out)) << out.str();
    // The script's first line set this answer, so the script object and the control are seen to
    // work on the same host.
    EXPECT_EQ(control.QueryHost(), 12);
    // An assignment is only echoed, while a read adds a line with its result. The handle and the
    // function mode are taken from the live control, because neither is a fixed number.
    const std::string expected = "> KeltoSession.QUERYANSWER = 12\n"
                                 "> KeltoSession.HANDLE\n  = " + std::to_string(handle) + "\n"
                                 "> KeltoSession.FLAG(40)\n  = 1\n"
                                 "> KeltoSession.FLAG(41)\n  = 0\n"
                                 "> KeltoSession.FOCUS\n  = 1\n"
                                 "> KeltoSession.STATUS(20)\n  = " + std::to_string(control.GetFunctionMode()) + "\n"
                                 "> KeltoSession.STATUS(5)\n  = -1\n";  // a code the control does not answer
    EXPECT_EQ(out.str(), expected);
    control.EndSession();
    host.SetQueryAnswer(0);
}

// Adds nothing to the pane fixture; it gives the test below a suite name of its own.
class SessionWindowTest : public vlk::testing::PaneFixture {};

TEST_F(SessionWindowTest, TheControlWindowReportsItsSizeAndFocusToTheHost) {
    CSessionHost& host = CSessionHost::Instance();
    const vlk::HostSessionRecord record = host.MakeRecord();
    const auto handle = static_cast<uint32_t>(Control().EstablishSession(&record));
    ASSERT_NE(handle, 0u);
    // Set beforehand, so that its clearing by the resize can be seen at all.
    Control().SetStatusFlag(132);

    Resize(500, 300);
    EXPECT_EQ(host.Find(handle)->sizeType, 0);
    EXPECT_FALSE(Control().TestStatusFlag(132));  // cleared for a restored window

    plat::win::SetFocus(Window());
    EXPECT_EQ(host.Find(handle)->focus, 1);
    // Focus on a tile is reported as 0, although the tile belongs to the same control: the host
    // hears about the control window itself.
    plat::win::SetFocus(FirstTile().GetHandle());
    EXPECT_EQ(host.Find(handle)->focus, 0);
    Control().EndSession();
}

TEST(SessionDocumentTest, TheDocumentsStateBitsReachTheHostAsTheirFlags) {
    automation_test::HostedDocument document;
    CSessionHost& host = CSessionHost::Instance();
    const vlk::HostSessionRecord record = host.MakeRecord();
    const auto handle = static_cast<uint32_t>(document.control.EstablishSession(&record));
    ASSERT_NE(handle, 0u);
    // Looks the session up anew on each call, so it sees the flags as they are after the latest
    // change. The subtraction turns a flag number into its bit.
    const auto hostFlag = [&](int32_t flag) { return host.Find(handle)->flags.test(static_cast<size_t>(flag - 1)); };

    namespace state = vlk::document_state;
    struct Case {
        uint32_t bits;
        bool flag3, flag52, flag28, flag1;
    };
    // The order of the cases matters, because each starts from the bits of the one before. Flag 28
    // runs against kTransferItems41 but is sent only when that bit changes: the first case leaves
    // the bit at 0 and the flag unset, the second sets the bit, and the third clears it, which at
    // last sets the flag.
    const Case cases[] = {
        {state::kFieldMode | state::kCorrectionMode | state::kEditingDisapproved, true, true, false, true},
        {state::kTransferItems41, false, false, false, false},  // bit 9 set clears flag 28
        {0, false, false, true, false},
        {state::kCorrectionMode, false, true, true, false},
    };
    for (const Case& c : cases) {
        document.document->SetStateFlags(c.bits);
        EXPECT_EQ(hostFlag(3), c.flag3) << c.bits;
        EXPECT_EQ(hostFlag(52), c.flag52) << c.bits;
        EXPECT_EQ(hostFlag(28), c.flag28) << c.bits;
        EXPECT_EQ(hostFlag(1), c.flag1) << c.bits;
    }
    // A bit that does not change sends nothing: the host's flag 3 stays as set here.
    document.control.SetStatusFlag(3);
    document.document->SetStateFlags(state::kCorrectionMode | state::kTransferItems41);
    EXPECT_TRUE(hostFlag(3));
    // In this same call kTransferItems41 did change, so flag 28 is cleared, which proves that the
    // call sent something while it left flag 3 alone.
    EXPECT_FALSE(hostFlag(28));
    document.control.EndSession();
}

}  // namespace
}  // namespace khost
