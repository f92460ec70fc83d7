/*
 * Builds small style records and runs each test against a new document. A page style carries nine
 * store ids, and the stores behind them live in the collection passed in, so tests compare ids
 * before and after a change to see whether the stores were kept. The fixture installs its registry
 * and font service before it makes the document, so both are in place for the document's whole
 * life.
 */
#pragma once
// A document (control, undo journal, model and style sheet) over an empty in-memory registry
// and the fixed-metrics font service, with short ways to make styles and to read texts.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "control/core/shell/undo_journal.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/font_default_records.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_sheet_registry.h"
#include "platform/registry/registry.h"
#include "platform/text/font_fixed_service.h"
#include "platform/text/font_service.h"
#include "tests/control/textstore/text_store_fixture.h"
#include "tests/support/scoped_registry.h"

namespace vlk::style_test {

using test_support::ScopedRegistry;

inline CTextLayoutStyle TextStyle(int32_t indentHead) {
    CTextLayoutStyle style{};
    ResetTextLayoutStyle(style);
    style.IndentMode = 1;
    style.IndentHead = indentHead;
    return style;
}

// A page style whose nine decoration records have new stores.
inline CPageLayoutStyle PageStyle(CDocTextStores& stores, int32_t topMargin) {
    CPageLayoutStyle style{};
    ResetPageLayoutStyle(style, 0, 0, 0);
    style.TopMargin = topMargin;
    // EXPECT is used because an ASSERT returns without a value, which a function with a result
    // does not allow.
    EXPECT_EQ(CreateHeaderFooterStores(style.HeaderFooter, stores), 1);
    return style;
}

inline std::array<int16_t, CHeaderFooterRecord::kAreaCount> StoreIdsOf(const CPageLayoutStyle& style) {
    std::array<int16_t, CHeaderFooterRecord::kAreaCount> ids{};
    for (size_t area = 0; area < ids.size(); ++area) ids[area] = style.HeaderFooter[area].StoreId;
    return ids;
}

class StyleSheetTest : public ::testing::Test {
protected:
    StyleSheetTest() { document = std::make_unique<test::TestDocument>(); }

    CLayoutStyleSheet& Sheet() { return *document->Model().GetStyleSheet(); }
    CDocTextStores& Stores() { return document->Stores(); }
    CUndoJournal& Journal() { return document->Journal(); }
    bool StoreExists(int16_t id) {
        CTextStore* store = nullptr;
        // The sign is checked first, since -1 cast to uint16_t would be looked up as id 65535.
        return id >= 0 && Stores().FindStore(static_cast<uint16_t>(id), store);
    }
    // The text of an existing store.
    std::u16string TextOf(int16_t id) { return test::TextOf(document->Store(static_cast<uint16_t>(id))); }
    void SetText(int16_t id, const std::u16string& text) {
        CTextStore& store = document->Store(static_cast<uint16_t>(id));
        // The last counted character stays: a count of 1 gives n = 0 and deletes nothing.
        const int32_t n = store.GetCount() - 1;
        EXPECT_EQ(store.DeleteChars(0, n), n);
        test::Append(store, text);
    }
    // A new document over the registry as it is now.
    void Reopen() {
        // The old document goes first; assignment alone would keep it alive while the new one is
        // built.
        document.reset();
        document = std::make_unique<test::TestDocument>();
    }
    void SetProfileValue(std::u16string_view key, std::u16string_view name, plat::RegistryValue value) {
        std::u16string path(kUserProfileKey);
        // The key is joined on as it stands, with no separator added.
        path += key;
        ASSERT_EQ(registry_.SetValue(plat::RegistryRoot::CurrentUser, path, name, std::move(value)),
                  plat::RegStatus::Success);
    }

    // Members are destroyed in reverse order: the document first, then each installer before the
    // service it was given.
    plat::Registry registry_;
    ScopedRegistry installedRegistry_{registry_};
    plat::FixedFontService fonts_;
    plat::ScopedFontService installedFonts_{fonts_};
    std::unique_ptr<test::TestDocument> document;
};

}  // namespace vlk::style_test
