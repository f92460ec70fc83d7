#pragma once
// A document with an engine whose body holds a given text, its edit root object, a search result
// state and a search-expression library engine.

#include <string>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/find/search_library.h"
#include "control/find/search_operation.h"
#include "control/find/search_result_state.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk::test {

// A document site that reports correction mode when asked.
class CorrectionSite : public IEditDocumentSite {
public:
    uint32_t StateWord() const override { return correction ? kCorrectionModeBit : 0; }
    bool correction = false;
};

class SearchFixture : public ::testing::Test {
protected:
    SearchFixture() { root.SetDocumentSite(&site); }
    ~SearchFixture() override { root.SetDocumentSite(nullptr); }

    void SetBody(const std::u16string& text) {
        // Through a line cursor, so that the text is laid out and the caret can stand in it.
        CEditParaCursor cursor(root.GetLayoutState());
        ASSERT_EQ(cursor.SelectText(0), 1);
        ASSERT_GE(cursor.SeekCharIndex(0), 0);
        ASSERT_EQ(cursor.InsertChars(0, static_cast<int32_t>(text.size()), text.data(), false),
                  static_cast<int32_t>(text.size()));
        ASSERT_EQ(cursor.RelayoutParas(0, -1), 1);
        static_cast<void>(root.GetCaret().MoveToCharIndexQuiet(0));
    }
    std::u16string Body() { return TextOf(document.Body()); }
    CSearchOperation Operation() { return CSearchOperation(root, result, engine.Get()); }

    TestDocument document;
    CEditPublic& root = *GetEditRoot(document.control);
    CorrectionSite site;
    CSearchResultState result;
    CSearchEngineHandle engine;
};

}  // namespace vlk::test
