#pragma once
// A document engine whose body holds a generated Japanese text, laid out by its page layout
// manager over the fixed font set, with the helpers that read back what the pagination left:
// each page's body column and the lines it shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/text_store.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/measuring_fixed_service.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::testing {

// Paragraphs of kanji of the given lengths, each ended by a paragraph break.
inline std::u16string JapaneseParagraphs(int32_t count, int32_t length) {
    std::u16string text;
    for (int32_t p = 0; p < count; ++p) {
        for (int32_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(u'亜' + (p * 7 + i) % 60));
        text.push_back(u'\n');
    }
    return text;
}

// One document: its engine, body text store and layout manager.
class FlowDocument {
public:
    FlowDocument() {
        ready_ = CreateEngine(control, site) == 1;
        manager = GetLayoutManager(control);
        auto* model = static_cast<CDocumentModel*>(control.GetDocumentModel());
        body = model != nullptr ? model->FindTextStore(AreaDescriptor{AreaDescriptor::kBody, 0, 0, 0}) : nullptr;
    }
    bool Ready() const { return ready_ && manager != nullptr && body != nullptr; }

    [[nodiscard]] bool SetText(const std::u16string& text) {
        return body->InsertChars(0, static_cast<int32_t>(text.size()), text.data()) ==
               static_cast<int32_t>(text.size());
    }

    CALayoutObject* Column(int32_t page) const {
        CALayoutObject* root = manager->GetPageRoot(page);
        return root != nullptr && root->HasChildren() != 0 ? root->GetChildren().front().get() : nullptr;
    }
    CALineTable* MainTable() const {
        return manager->GetMainArea() != nullptr ? &manager->GetMainArea()->Table() : nullptr;
    }

    test::FakeUndoControlSite site;
    CVireonControl control;
    CALayoutManager* manager = nullptr;
    CTextStore* body = nullptr;

private:
    bool ready_ = false;
};

// The fixed font set for every document of a test.
class LineFlowFixture : public ::testing::Test {
protected:
    plat::FixedFontService fonts;
    plat::FixedMeasuringService measuringService{fonts};
    plat::ScopedFontService fontScope{fonts};
    plat::ScopedMeasuringService measuringScope{measuringService};
};

}  // namespace vlk::testing
