// Every member the control's member lists mark as not built, called by name on the assembled
// control as a host calls it: it raises the not-implemented error, or answers its refusal code,
// and leaves the document, the caret, the undo journal and the control's mode as they were.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/textstore/text_store.h"
#include "platform/util/utf16_string.h"
#include "tests/control/deliverable/assembly_fixture.h"

namespace vlk {
namespace {

struct NotBuiltMember {
    std::u16string_view interfaceName;
    const char16_t* name;
    std::string_view access;  // method, get or put
    bool refuses;             // answers `refusal` instead of raising the error
    int32_t refusal;
};

// From the member lists, at build time (tools/not_built_members.py).
const std::vector<NotBuiltMember> kNotBuilt = {
#include "not_built_members.inc"
};

struct ControlState {
    std::u16string body;
    CTextPos caret;
    int32_t undoSteps = 0;
    int32_t functionMode = 0;
    bool saved = false;
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

class NotBuiltMembersTest : public DeliverableAssemblyTest {
protected:
    void SetUp() override {
        CreateWindow(control_);
        kelto_ = control_.GetKeltoObject();
        ASSERT_NE(kelto_, nullptr);
        document_ = DispatchOf(*kelto_, u"Document");
        ASSERT_NE(document_, nullptr);
        edit_ = DispatchOf(*document_, u"Edit");
        cursor_ = DispatchOf(*document_, u"Cursor");
        ASSERT_NE(edit_, nullptr);
        ASSERT_NE(cursor_, nullptr);
        const kelto::CMacroArgSpec text = kelto::CMacroArgSpec().SetWide(u"本文の一行目");
        kelto::CMacroArgs args(1);
        const kelto::CMacroArgSpec* const specs[] = {&text};
        args.SetFromSpecs(specs);
        kelto::CMacroValue typed;
        edit_->InvokeByDispid(edit_->GetDispidOfName(u"Insert"), u"Insert", kelto::invoke_flag::kMethod, args, typed);
        ASSERT_EQ(typed.ToLong(), 0);
    }

    // The object an object property answers, as the dispatch part its calls go through.
    static kelto::CDispatchPart* DispatchOf(kelto::CDispatchPart& object, const char16_t* name) {
        kelto::CMacroValue result;
        Get(object, name, result);
        return result.GetType() == kelto::macro_type::kObject ? dynamic_cast<kelto::CDispatchPart*>(result.GetObject())
                                                              : nullptr;
    }

    kelto::CDispatchPart* ObjectOf(std::u16string_view interfaceName) const {
        if (interfaceName == u"IVLKelto") return kelto_;
        if (interfaceName == u"IEdit") return edit_;
        if (interfaceName == u"ICursor") return cursor_;
        return nullptr;
    }

    ControlState State() {
        ControlState state;
        CTextStore* body = GetDocumentModel(control_)->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        state.body.resize(static_cast<size_t>(body->GetCount()));
        state.body.resize(static_cast<size_t>(body->GetChars(0, body->GetCount(), state.body.data())));
        state.caret = GetEditRoot(control_)->GetCaret().GetPosition();
        state.undoSteps = control_.GetUndoJournal()->GetUndoCount();
        state.functionMode = control_.GetFunctionMode();
        kelto::CMacroValue saved;
        Get(*document_, u"Saved", saved);
        state.saved = saved.ToBool();
        return state;
    }

    CVireonControl control_;
    kelto::CDispatchPart* kelto_ = nullptr;
    kelto::CDispatchPart* document_ = nullptr;
    kelto::CDispatchPart* edit_ = nullptr;
    kelto::CDispatchPart* cursor_ = nullptr;
};

uint32_t FlagsOf(std::string_view access) {
    if (access == "get") return kelto::invoke_flag::kPropertyGet;
    if (access == "put") return kelto::invoke_flag::kPropertyPut;
    return kelto::invoke_flag::kMethod;
}

TEST_F(NotBuiltMembersTest, RaiseNotImplementedOrAnswerTheirRefusalAndChangeNothing) {
    ASSERT_FALSE(kNotBuilt.empty());
    const ControlState before = State();
    for (const NotBuiltMember& member : kNotBuilt) {
        const std::string label = plat::Utf16ToUtf8(member.interfaceName) + "." + plat::Utf16ToUtf8(member.name);
        kelto::CDispatchPart* object = ObjectOf(member.interfaceName);
        ASSERT_NE(object, nullptr) << label << ": no object of that interface in this test";
        const int32_t dispid = object->GetDispidOfName(member.name);
        ASSERT_NE(dispid, kelto::kDispidUnknown) << label;

        // A put passes its new value; every other member is called without arguments.
        const bool put = member.access == "put";
        kelto::CMacroArgs args(put ? 1 : 0);
        if (put) args.GetItemAt(0)->SetLong(1);
        kelto::CMacroValue result;
        std::optional<kelto::MacroErrorCode> raised;
        try {
            object->InvokeByDispid(dispid, member.name, FlagsOf(member.access), args, result);
        } catch (const kelto::CMacroException& error) {
            raised = error.GetError().code;
            kelto::ResetMacroError();
        }
        if (member.refuses) {
            EXPECT_FALSE(raised.has_value()) << label;
            EXPECT_EQ(result.GetType(), kelto::macro_type::kLong) << label;
            EXPECT_EQ(result.ToLong(), member.refusal) << label;
        } else {
            EXPECT_EQ(raised, kelto::MacroErrorCode::kNotImplemented) << label;
            EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty) << label;
        }
        EXPECT_TRUE(State() == before) << label << " changed the control";
    }
}

}  // namespace
}  // namespace vlk
