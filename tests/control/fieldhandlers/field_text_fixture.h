#pragma once
// A control with its engine over the fixed metrics and a body text to put fields into: fields
// are written straight into the body through a line cursor, and positions name body units.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/editing/shown_text.h"
#include "control/editing/text_pos.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "tests/control/editing/edit_engine_fixture.h"

namespace vlk::testing {

class FieldTextFixture : public EditEngineFixture {
protected:
    // A field of the kind at pos whose result (key-0 parameter) holds text; the units it took.
    int32_t AddField(int32_t pos, uint16_t kind, const std::u16string& text, uint32_t flags,
                     const std::vector<char16_t>& data = {}, uint16_t word = 0, uint16_t align = 1) {
        CParaCursor cursor(State());
        EXPECT_GE(cursor.SeekCharIndex(pos), 0);
        return cursor.InsertField(pos, kind, word, flags | CTextFieldAccess::kHasParams,
                                  data.empty() ? nullptr : data.data(), static_cast<int32_t>(data.size()), 0, align,
                                  static_cast<int32_t>(text.size()), text.data(), nullptr, true);
    }

    std::u16string BodyText() {
        CTextStore* body = Body();
        std::u16string text(static_cast<size_t>(body->GetCount() - 1), u'\0');
        if (!text.empty()) static_cast<void>(body->GetChars(0, static_cast<int32_t>(text.size()), text.data()));
        return text;
    }

    // The body's text with every field's code left out: what the document shows (the texts of
    // hidden parameters, such as a field's code, are not shown).
    std::u16string ShownText() {
        struct Units final : IShownTextSource {
            explicit Units(std::u16string text) : text(std::move(text)) {}
            int32_t ReadUnits(int32_t pos, int32_t n, char16_t* units) override {
                const int32_t count = std::max(0, std::min(n, static_cast<int32_t>(text.size()) - pos));
                std::copy_n(text.data() + pos, count, units);
                return count;
            }
            std::u16string text;
        } units(BodyText());
        std::vector<char16_t> buffer(units.text.size() + 1, 0);
        const int32_t copied = CopyShownUnits(units, 0, static_cast<int32_t>(buffer.size()), buffer.data());
        return std::u16string(buffer.data(), static_cast<size_t>(copied));
    }

    static CTextPos At(int32_t pos) {
        CTextPos position;
        position.CharIndex = pos;
        return position;
    }

    // Where the result text of the field starting at start begins.
    static int32_t ResultOf(int32_t start, int32_t dataUnits = 0) { return start + 12 + dataUnits + 7; }
};

}  // namespace vlk::testing
