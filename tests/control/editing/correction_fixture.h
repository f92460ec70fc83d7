#pragma once
// The fixture of the correction tests: the typing fixture in correction mode with the corrector
// "Aoi" and a correction setup, a clock at a known local time, and readers of a mark's record
// and text.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/editing/correction_record.h"
#include "control/textstore/text_field_access.h"
#include "platform/base/clock.h"
#include "tests/control/editing/typing_fixture.h"

namespace vlk::testing {

class CorrectionTypingTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        document_.word = 1u << 1;  // correction mode
        document_.hasSetup = true;
        document_.setup.corrector = u"Aoi";
        document_.setup.insertUnderlineType = 2;
        document_.setup.insertUnderlineColor = 0xFF;
        document_.setup.insertCharColor = 0xFF00;
        root_->SetDocumentSite(&document_);
    }
    void TearDown() override {
        root_->SetDocumentSite(nullptr);
        TypingTest::TearDown();
    }
    CTextFieldAccess& Fields() {
        fields_.Init(Body(), nullptr);
        return fields_;
    }
    CCorrectionRecord RecordAt(int32_t position) {
        std::array<char16_t, CCorrectionRecord::kUnitCount> data{};
        CCorrectionRecord record;
        EXPECT_EQ(Fields().GetFieldData(position, data.data(), CCorrectionRecord::kUnitCount), CCorrectionRecord::kUnitCount);
        EXPECT_TRUE(CCorrectionRecord::FromUnits({data.data(), data.size()}, record));
        return record;
    }
    std::u16string MarkText(int32_t position) {
        std::array<char16_t, 64> text{};
        const int32_t length = Fields().GetParamText(position, 0, text.data(), static_cast<int32_t>(text.size()), nullptr);
        return length > 0 ? std::u16string(text.data(), static_cast<size_t>(length)) : std::u16string();
    }

    DocumentState document_;
    CTextFieldAccess fields_{AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}, nullptr};
    plat::VirtualClock clock_{plat::UnixMillisecondsFromSystemTime({2026, 12, 1, 14, 9, 30, 0, 0})};
    plat::ScopedClock clockScope_{clock_};
};

}  // namespace vlk::testing
