#pragma once
// The stand-in host of the range-content and width command tests: one logging object for every
// global the commands reach, the transfer commands' procedure fakes registered before the range
// procedures (so theirs answer), no recording, the fakes reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/commands/range_selection_state.h"
#include "tests/library/commands/selection_host_fixture.h"
#include "tests/library/commands/transfer_procedures_fixture.h"
#include "tests/library/messages/message_host_fixture.h"

namespace klib::test {

class TransferHostTest : public ::testing::Test {
protected:
    using Log = std::vector<std::u16string>;

    TransferHostTest() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CTransferProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRangeProceduresFixture));
        for (const char16_t* name :
             {u"Document", u"Ranges", u"Cursor", u"Window", u"WorkPlace", u"StatusBar", u"KeltoStatus", u"Keys", u"Edit"}) {
            kelto::RegisterGlobalObject(name, hostPart_);
        }
        ForbidKeyTableLoad(true);
        ResetSelectionState();
        ResetTransferFakes();
        ProcedureLog().clear();
    }
    ~TransferHostTest() override {
        ForbidKeyTableLoad(false);
        SetRecording(false);
        ResetSelectionState();
        ResetTransferFakes();
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    bool HostLogged(const std::u16string& line) const {
        return std::find(host_->log.begin(), host_->log.end(), line) != host_->log.end();
    }
    bool ProcedureLogged(const std::u16string& line) const {
        return std::find(ProcedureLog().begin(), ProcedureLog().end(), line) != ProcedureLog().end();
    }
    // The host's log lines that start with one of `prefixes`, in order.
    Log HostSteps(std::initializer_list<const char16_t*> prefixes) const {
        Log steps;
        for (const std::u16string& line : host_->log) {
            if (std::any_of(prefixes.begin(), prefixes.end(), [&](const char16_t* p) { return line.starts_with(p); })) {
                steps.push_back(line);
            }
        }
        return steps;
    }
    // The procedure log's lines that start with `prefix`.
    Log ProcedureSteps(const char16_t* prefix) const {
        Log steps;
        for (const std::u16string& line : ProcedureLog()) {
            if (line.starts_with(prefix)) steps.push_back(line);
        }
        return steps;
    }
    void ClearLogs() {
        host_->log.clear();
        ProcedureLog().clear();
    }

    ScopedMessageHost messages;
    CSelectionHostFixture* host_ = new CSelectionHostFixture;
    plat::ComPtr<kelto::CDispatchPart> hostPart_ = kelto::AdoptDispatch(host_);
};

}  // namespace klib::test
