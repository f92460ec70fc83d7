// ONXVLPOSTCARDPRINTED: the host's event is asked only while the post-card layout's status lies
// in 17-31, and its answer comes back through the by-reference argument.
#include <gtest/gtest.h>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "library/frame/procedure_call.h"
#include "library/messages/small_procedures.h"
#include "tests/library/messages/post_card_fixture.h"

namespace klib::test {

void CPostCardDocument::GetAreas(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(&DispatchPart(), kelto::macro_ref::kAddRef);
}
void CPostCardDocument::GetStatus(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(status); }

// The event procedure is a free function with no object to keep state in, so it shares this single
// instance with the test.
PostCardEvents& ThePostCardEvents() {
    static PostCardEvents events;
    return events;
}

void PostCardPrinted(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ++ThePostCardEvents().calls;
    const kelto::CMacroValue* answer = args.GetItem(0);
    // The answer can travel back just through a value reference; an argument of another type is
    // left alone, though the call has been counted. True is written as -1.
    if (answer->GetType() == kelto::macro_type::kValueRef) {
        answer->GetValueRef()->Clear();
        answer->GetValueRef()->SetBool(ThePostCardEvents().eventAnswer ? -1 : 0);
    }
}

namespace {

TEST(PostCardTest, TheEventIsAskedOnlyForPrintedStatuses) {
    auto* document = new CPostCardDocument;
    // The registration keeps the document alive, so the plain pointer can go on changing its
    // status until the globals are cleared.
    kelto::RegisterGlobalObject(u"Document", kelto::AdoptDispatch(document));
    kelto::RegisterProcedureLibrary(kelto::AdoptDispatch(new CPostCardProcedures));
    struct Case {
        int32_t status;
        bool eventAnswer;
        bool answer;
        // 17 and 31 are the two ends of the range, 16 and 32 the nearest values outside it.
        int calls;
    } cases[] = {{16, true, false, 0}, {17, true, true, 1}, {31, false, false, 1}, {32, true, false, 0}};
    for (const Case& c : cases) {
        document->status = c.status;
        ThePostCardEvents() = {0, c.eventAnswer};
        kelto::CMacroValue answer;
        // Starting from true shows that the procedure itself writes false for 16 and 32, where the
        // event is not called.
        answer.SetBool(-1);
        CallProcedure(u"ONXVLPOSTCARDPRINTED", nullptr, kelto::CMacroArgSpec().SetValueRef(&answer));
        EXPECT_EQ(answer.ToBool(), c.answer) << c.status;
        EXPECT_EQ(ThePostCardEvents().calls, c.calls) << c.status;
    }
    // Both registries outlive the test, so later tests would still find these objects by name.
    kelto::ClearProcedureLibraries();
    kelto::ClearGlobalObjects();
}

}  // namespace
}  // namespace klib::test
