#pragma once
// A document object over an engine with a laid-out body, and its members and their child objects
// called by name as a host calls them: the ground of the tests of the format and setup objects.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "control/automation/document/vireon_document.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/com/unknown.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/shown_store_text.h"

namespace automation_test {

template <class Base = ::testing::Test>
class DocumentObjectsFixture : public Base {
protected:
    // The body text the engine starts with.
    virtual std::u16string StartText() const { return u""; }

    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(StartText());
        document_ = std::make_unique<vlk::CVireonDocument>(engine_.Control());
    }
    void TearDown() override {
        kept_.clear();
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    MemberAnswer Get(kelto::CDispatchPart& part, const char16_t* name,
                     std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, kPropertyGet, arguments, holder_);
    }
    MemberAnswer Call(kelto::CDispatchPart& part, const char16_t* name,
                      std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, kMethodCall, arguments, holder_);
    }
    // The arguments of a put: its indexes, then the new value.
    void Put(kelto::CDispatchPart& part, const char16_t* name, std::initializer_list<kelto::CMacroArgSpec> arguments) {
        CallMember(part, name, kPropertyPut, arguments, holder_);
    }
    // A child object that a member answers, kept for the test.
    kelto::CDispatchPart& Child(kelto::CDispatchPart& part, const char16_t* name,
                                std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        const MemberAnswer answer = CallMember(part, name, kPropertyGet | kMethodCall, arguments, holder_);
        EXPECT_NE(answer.object, nullptr) << "no object";
        kept_.emplace_back(answer.object);
        return *answer.object;
    }
    // An object made with the control, kept for the test.
    template <class Object>
    kelto::CDispatchPart& Make() {
        kept_.push_back(kelto::AdoptDispatch(new Object(engine_.Control())));
        return *kept_.back();
    }

    kelto::CDispatchPart& Document() { return document_->DispatchPart(); }
    kelto::CDispatchPart& Edit() { return vlk::GetEditRoot(engine_.Control())->DispatchPart(); }
    kelto::CDispatchPart& Cursor() { return vlk::GetEditRoot(engine_.Control())->GetCaret().DispatchPart(); }
    vlk::CDocumentModel& Model() { return *vlk::GetDocumentModel(engine_.Control()); }

    // What a text shows, fields by their results.
    std::u16string Shown(uint16_t textId) {
        vlk::CTextStore* store = nullptr;
        EXPECT_TRUE(Model().GetTextStores()->FindStore(textId, store));
        return store != nullptr ? test_support::ShownStoreText(*store) : std::u16string();
    }
    std::u16string Body() { return Shown(vlk::CDocTextStores::kBodyStoreId); }

    vlk::testing::FixedEngine engine_;
    std::unique_ptr<vlk::CVireonDocument> document_;
    // The value of the last call (and the objects it holds).
    kelto::CMacroValue holder_;
    std::vector<plat::ComPtr<kelto::CDispatchPart>> kept_;
};

}  // namespace automation_test
