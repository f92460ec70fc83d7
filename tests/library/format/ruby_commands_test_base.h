#pragma once
// The set-up the ruby and evenly spacing command tests share: one CRubyDocumentFixture as every
// control object and the application, the procedures' fixtures, the range hooks' fakes, and
// every log and answer back to its start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_error.h"
#include "library/format/range_command_hooks.h"
#include "tests/library/format/ruby_document_fixture.h"
#include "tests/library/format/status_slots_fixture.h"
#include "tests/library/format/styled_ranges_fixture.h"

namespace klib::test {

using RubyLog = std::vector<std::u16string>;

class RubyCommandsTestBase : public ::testing::Test {
protected:
    RubyCommandsTestBase() {
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRubyProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CRecorderProceduresFixture));
        kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CStatusSlotsFixture));
        for (const char16_t* name : {u"Ranges", u"Document", u"Edit", u"Cursor", u"Window", u"Panes"}) {
            kelto::RegisterGlobalObject(name, part_);
        }
        kelto::SetApplicationObject(part_);
        InstallRangeHookFakes();
        ResetRubyProcedures();
        RecorderLog().clear();
        SetRecording(false);
        SetRangeAnswers({});
        SetDialogAnswers({});
    }
    ~RubyCommandsTestBase() override {
        SetRangeCommandHooks({});
        SetRangeAnswers({});
        SetDialogAnswers({});
        SetSavedValues({});
        SetRecording(false);
        kelto::SetApplicationObject(nullptr);
        kelto::ClearProcedureLibraries();
        kelto::ClearGlobalObjects();
        kelto::ResetMacroError();
    }

    // The log from its first line that starts with `from`.
    static RubyLog LogFrom(const std::u16string& from) {
        const RubyLog& log = RecorderLog();
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].starts_with(from)) return RubyLog(log.begin() + static_cast<std::ptrdiff_t>(i), log.end());
        }
        return {};
    }

    CRubyDocumentFixture* document_ = new CRubyDocumentFixture;
    plat::ComPtr<kelto::CDispatchPart> part_ = kelto::AdoptDispatch(document_);
};

}  // namespace klib::test
