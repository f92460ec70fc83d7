#pragma once
// A control with its window and first tile over a fresh scripted input method: the control's
// input-method helper attached to its window, compositions played to the window and pumped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/textstore/text_store.h"
#include "control/window/ime/ime_helper.h"
#include "control/window/tiles/control_panes.h"
#include "platform/ime/ime_messages.h"
#include "platform/ime/ime_script.h"
#include "tests/support/pane_fixture.h"

namespace vlk::testing {

class ImeFixture : public PaneFixture {
protected:
    void SetUp() override {
        plat::ime::ResetIme();
        PaneFixture::SetUp();
    }
    void TearDown() override {
        PaneFixture::TearDown();
        plat::ime::ResetIme();
    }

    CImeHelper& Ime() { return *GetImeHelper(&Control()); }
    plat::ime::Context Own() { return Ime().GetOwnContext(); }
    plat::ime::Context WindowContext() {
        const plat::ime::Context context = plat::ime::IvGetContext(Window());
        plat::ime::IvReleaseContext(Window(), context);
        return context;
    }

    // The calls of these ordinals made since the last take, oldest first.
    std::vector<plat::ime::IvCall> CallsOf(std::initializer_list<int32_t> ordinals) {
        std::vector<plat::ime::IvCall> out;
        for (const plat::ime::IvCall& call : plat::ime::TakeIvCalls()) {
            for (const int32_t ordinal : ordinals) {
                if (call.ordinal == ordinal) out.push_back(call);
            }
        }
        return out;
    }

    // A composition change: the text with its attributes and cursor.
    void Compose(const std::u16string& text, std::vector<uint16_t> attrs, int32_t cursor, int32_t changeStart = 0) {
        plat::ime::CompositionRecord record;
        record.flags = plat::ime::GCS_COMPSTR | plat::ime::GCS_COMPATTR | plat::ime::GCS_CURSORPOS;
        record.composition = text;
        record.attrs = std::move(attrs);
        record.cursor = cursor;
        record.changeStart = changeStart;
        ASSERT_TRUE(plat::ime::PostComposition(Window(), record));
        PumpMessages();
    }
    // A confirmed result, with a new composition when `next` is not empty.
    void Commit(const std::u16string& result, const std::u16string& next = {}) {
        plat::ime::CompositionRecord record;
        record.flags = plat::ime::GCS_RESULTSTR;
        if (!next.empty()) record.flags |= plat::ime::GCS_COMPSTR | plat::ime::GCS_CURSORPOS;
        record.result = result;
        record.composition = next;
        record.cursor = static_cast<int32_t>(next.size());
        ASSERT_TRUE(plat::ime::PostComposition(Window(), record));
        PumpMessages();
    }
    void Start() {
        ASSERT_TRUE(plat::ime::PostStartComposition(Window()));
        PumpMessages();
    }
    void End() {
        ASSERT_TRUE(plat::ime::PostEndComposition(Window()));
        PumpMessages();
    }

    // The body text without its closing paragraph mark.
    std::u16string BodyText() {
        CTextStore* body = GetDocumentModel(Control())->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0});
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        EXPECT_EQ(body->GetChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        return text;
    }
};

}  // namespace vlk::testing
