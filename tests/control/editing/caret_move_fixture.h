#pragma once
// An edit root object over a laid-out body text with a text caret at its start in function
// mode 1, the range events it fires, and the caret's place as (line, item).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/control_event_sink.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {

class RangeEventLog final : public IControlEventSink {
public:
    void RangeStatusChanged(int32_t type, int32_t status) override { events.emplace_back(type, status); }

    std::vector<std::pair<int32_t, int32_t>> events;
};

class CaretMoveFixture : public EditEngineFixture {
protected:
    void SetUp() override {
        EditEngineFixture::SetUp();
        Control().SetEventSink(&log_);
    }
    void TearDown() override {
        edit_.reset();
        Control().SetEventSink(nullptr);
        EditEngineFixture::TearDown();
    }
    CEditCaret& Caret() { return edit_->GetCaret(); }
    // Lays the text out and puts a text caret at its start.
    void Load(const std::u16string& text) {
        SetBodyText(text);
        StartCaret();
    }
    // A new edit root object with a text caret at the start of the laid-out text.
    void StartCaret() {
        CDocumentModel* model = GetDocumentModel(Control());
        ASSERT_NE(model, nullptr);
        edit_ = CEditPublic::Create(Control(), Manager(), *model->GetTextStores());
        ASSERT_NE(edit_, nullptr);
        ASSERT_EQ(Caret().SetFunctionMode(1), 1);
        ASSERT_EQ(Caret().MoveTo(0, 0, -1, -1, 0, 1), 1);
    }

    RangeEventLog log_;
    std::unique_ptr<CEditPublic> edit_;
};

struct Place {
    int32_t line;
    int32_t item;
    friend bool operator==(const Place&, const Place&) = default;
};

inline Place PlaceOf(const CEditCaret& caret) { return {caret.GetPosition().Line, caret.GetPosition().Item}; }

inline void PrintTo(const Place& place, std::ostream* out) { *out << "(" << place.line << ", " << place.item << ")"; }

}  // namespace vlk::testing
