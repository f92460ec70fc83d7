/*
 * Calls collection members by name and drops their results into one shared value. Long, Item and
 * Add all end in Call, which passes last_ to CallMember, so a returned object pointer stays good
 * only until the next call. SetUp has to fill collections_ first, because the accessors
 * dereference an entry without a check. TearDown empties and drops the collections before it
 * destroys the engine they were made on.
 */
#pragma once
// A control with its engine over the fixed metrics, a laid-out body text and the style formats
// collections of each kind, their members called by name as a host calls them.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "control/automation/formats/style_format.h"
#include "control/automation/formats/style_formats.h"
#include "control/document/document_model.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/styles/layout_style_sheet.h"
#include "platform/base/exceptions.h"
#include "platform/util/utf16_string.h"
#include "tests/control/automation/document/member_answer.h"
#include "tests/support/fixed_engine.h"
#include "tests/support/temp_folder.h"

namespace vlk::style_formats_test {

using automation_test::CallMember;
using automation_test::kMethodCall;
using automation_test::kPropertyGet;
using automation_test::kPropertyPut;
using automation_test::MemberAnswer;

class StyleFormatsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        engine_.SetBodyText(u"一行目\n二行目");
        // The kind is also the index into collections_, so the three constants must be distinct
        // and lie in 0 to 2.
        for (const int32_t kind : {CStyleFormats::kDocumentKind, CStyleFormats::kStyleFileKind, CStyleFormats::kRankKind}) {
            auto* made = new CStyleFormats(engine_.Control(), kind, nullptr);
            made->ReserveFixedSlots();
            collections_[kind] = kelto::AdoptDispatch(made);
        }
    }
    void TearDown() override {
        for (plat::ComPtr<kelto::CDispatchPart>& collection : collections_) {
            // A fatal failure in SetUp skips the test body but not TearDown, so an entry can still
            // be null here. The items go while their collection is still alive.
            if (collection.Get() != nullptr) Formats(collection.Get()).ReleaseItems();
            collection = nullptr;
        }
        engine_.Control().DestroyEngine();
    }

    static CStyleFormats& Formats(kelto::CDispatchPart* part) {
        // The cast is unchecked: `part` must belong to a collection, not to an item.
        return *static_cast<CStyleFormats*>(part->GetOuterObject());
    }
    kelto::CDispatchPart& Collection(int32_t kind) { return *collections_[kind].Get(); }
    CStyleFormats& Formats(int32_t kind) { return Formats(collections_[kind].Get()); }
    kelto::CDispatchPart& Styles() { return Collection(CStyleFormats::kDocumentKind); }
    kelto::CDispatchPart& FileStyles() { return Collection(CStyleFormats::kStyleFileKind); }
    kelto::CDispatchPart& Ranks() { return Collection(CStyleFormats::kRankKind); }
    CLayoutStyleSheet& Sheet() { return *GetDocumentModel(engine_.Control())->GetStyleSheet(); }

    MemberAnswer Call(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                      std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        return CallMember(part, name, flags, arguments, last_);
    }
    // A long result, or -1 for Empty.
    int32_t Long(kelto::CDispatchPart& part, const char16_t* name, uint32_t flags,
                 std::initializer_list<kelto::CMacroArgSpec> arguments = {}) {
        const MemberAnswer answer = Call(part, name, flags, arguments);
        // A real -1 looks the same as Empty here; a test that must tell them apart reads `empty`
        // from Call.
        return answer.empty ? -1 : answer.ToLong();
    }
    // The item by name or number; null for Empty. The item is held until the next call.
    kelto::CDispatchPart* Item(kelto::CDispatchPart& collection, kelto::CMacroArgSpec index) {
        // The pointer carries no reference of its own. A test that needs the item longer puts it
        // in a ComPtr.
        return Call(collection, u"Item", kMethodCall, {index}).object;
    }
    kelto::CDispatchPart* Item(kelto::CDispatchPart& collection, const char16_t* name) {
        return Item(collection, test::Text(name));
    }
    // Add's code.
    int32_t Add(kelto::CDispatchPart& collection, const char16_t* name, int32_t type) {
        return Long(collection, u"Add", kMethodCall, {test::Text(name), test::Long(type)});
    }
    // The LastError of a call that must raise the illegal-call error (0x800A0005).
    template <class Calling>
    int32_t Refusal(Calling calling) {
        // Cleared first, so that the code returned comes from this call and not from an earlier
        // refusal.
        engine_.Control().SetLastError(0);
        try {
            calling();
            ADD_FAILURE() << "no error raised";
        } catch (const plat::COleException& error) {
            // The cast is for the comparison: as a signed 32-bit number 0x800A0005 is -2146828283.
            // An exception of another type passes through to the test.
            EXPECT_EQ(static_cast<uint32_t>(error.GetCode()), 0x800A0005U);
        }
        return engine_.Control().GetLastError();
    }
    std::u16string PathOf(const char* name) const { return plat::Utf8ToUtf16((folder_.Path() / name).string()); }
    void MoveCaret(int32_t index) {
        ASSERT_EQ(GetEditRoot(engine_.Control())->GetCaret().MoveToCharIndexQuiet(index), 1);
    }

    // Members are destroyed in reverse order, so last_, which may still hold an item, goes first
    // and engine_ goes last.
    testing::FixedEngine engine_;
    test_support::TempFolder folder_{"style-formats"};
    plat::ComPtr<kelto::CDispatchPart> collections_[3];
    kelto::CMacroValue last_;
};

}  // namespace vlk::style_formats_test
