/*
 * Creates an engine and a document on it for each test, then reaches the proofreading object
 * through named calls on the document's dispatch part. Proofread() fetches that object by
 * property, and Item, Call and SetExtendedMode go through it or a part it returned. Interface()
 * gives the C++ object behind it for checks that names cannot reach; it dereferences the
 * document's pointer unchecked, so the proofreading object has to exist by then.
 */
#pragma once
// A document with a laid-out body and its proofreading interface, driven by member name as the
// engine and the host drive it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "tests/support/dispatch_calls.h"
#include "tests/support/fixed_engine.h"

namespace vlk::proofread_test {

// The kind of access passed to Invoke; a member is looked up by name and then called, read or set
// accordingly.
constexpr uint32_t kMethod = 1;
constexpr uint32_t kGet = 2;
constexpr uint32_t kPut = 4;

using Spec = kelto::CMacroArgSpec;

inline int32_t Long(kelto::CDispatchPart& part, const char16_t* name) {
    kelto::CMacroValue result;
    testing::Invoke(part, name, kGet, {}, result);
    return result.ToLong();
}

inline std::u16string Text(kelto::CDispatchPart& part, const char16_t* name) { return testing::GetText(part, name); }

class ProofreadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(engine_.Create(), 1);
        // The document takes the engine's control, so it is made only after Create has succeeded.
        document_ = std::make_unique<CVireonDocument>(engine_.Control());
    }
    void TearDown() override {
        // The document goes before the engine it was built on. GoogleTest runs TearDown even after
        // a failed SetUp, when this pointer is still null and the reset does nothing.
        document_.reset();
        engine_.Control().DestroyEngine();
    }

    kelto::CDispatchPart& Proofread() {
        kelto::CMacroValue object;
        testing::Invoke(document_->DispatchPart(), u"Proofread", kGet, {}, object);
        auto* part = static_cast<kelto::CDispatchPart*>(object.GetObject());
        EXPECT_NE(part, nullptr);
        return *part;
    }
    CIPelmoIf& Interface() { return *document_->FindProofread(); }
    void SetExtendedMode(int32_t value) {
        kelto::CMacroValue ignored;
        testing::Invoke(Proofread(), u"ExtendedMode", kPut, {Spec().SetLong(value)}, ignored);
    }
    // Item (Mode, MoveCursor, Offset); null for an empty result.
    kelto::CDispatchPart* Item(const char16_t* mode, std::vector<Spec> more = {}) {
        // The mode comes first and the further arguments follow in the order given, so a
        // MoveCursor must be passed before an Offset.
        std::vector<Spec> arguments{Spec().SetWide(mode)};
        for (Spec& spec : more) arguments.push_back(std::move(spec));
        kelto::CMacroValue result;
        testing::Invoke(Proofread(), u"Item", kMethod, std::move(arguments), result);
        return static_cast<kelto::CDispatchPart*>(result.GetObject());
    }
    // A method call by name whose result is not needed.
    void Call(kelto::CDispatchPart& part, const char16_t* name, std::vector<Spec> arguments = {}) {
        kelto::CMacroValue ignored;
        testing::Invoke(part, name, kMethod, std::move(arguments), ignored);
    }

    testing::FixedEngine engine_;
    std::unique_ptr<CVireonDocument> document_;
};

}  // namespace vlk::proofread_test
