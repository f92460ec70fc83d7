#pragma once
// Helpers for the text store tests: a control with its engine (undo journal and document
// model) around a fake site, and short ways to fill and read stores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "tests/control/core/shell/fake_undo_control_site.h"

namespace vlk::test {

class TestDocument {
public:
    TestDocument() {
        EXPECT_EQ(CreateEngine(control, site), 1);
        site.journal = control.GetUndoJournal();
    }

    CUndoJournal& Journal() { return *control.GetUndoJournal(); }
    CDocumentModel& Model() { return *GetDocumentModel(control); }
    CDocTextStores& Stores() { return *Model().GetTextStores(); }
    CTextStore& Body() { return Store(CDocTextStores::kBodyStoreId); }
    CTextStore& Store(uint16_t id) {
        CTextStore* store = nullptr;
        EXPECT_TRUE(Stores().GetStore(id, store));
        return *store;
    }
    // A new document-bound store.
    CTextStore& NewStore() {
        uint16_t id = 0;
        CTextStore* store = nullptr;
        EXPECT_TRUE(Stores().CreateStore(0, id, store));
        return *store;
    }

    FakeUndoControlSite site;
    CVireonControl control;
};

// Units 'a' + (i % 26) from `first` on.
inline std::u16string Letters(int32_t n, int32_t first = 0) {
    std::u16string text;
    for (int32_t i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(u'a' + (first + i) % 26));
    return text;
}

// A record that tells element i apart: its colour is i.
inline CTextAttrRecord NumberedRecord(int32_t i) {
    CTextAttrRecord record = CTextAttrRecord::Blank();
    record.CharColor = static_cast<uint32_t>(i);
    record.Flags |= CTextAttrRecord::kNotBlank;
    return record;
}

inline std::vector<CTextAttrRecord> NumberedRecords(int32_t n, int32_t first = 0) {
    std::vector<CTextAttrRecord> records;
    for (int32_t i = 0; i < n; ++i) records.push_back(NumberedRecord(first + i));
    return records;
}

// The text without its end-of-text unit.
inline std::u16string TextOf(CTextStore& store) {
    std::u16string text(static_cast<size_t>(store.GetCount()), u'\0');
    text.resize(static_cast<size_t>(store.GetChars(0, store.GetCount(), text.data())));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), CTextStore::kEndOfText);
    if (!text.empty()) text.pop_back();
    return text;
}

inline std::vector<CTextAttrRecord> RecordsOf(CTextStore& store) {
    std::vector<CTextAttrRecord> records(static_cast<size_t>(store.GetCount()));
    records.resize(static_cast<size_t>(store.GetCharAttrs(0, store.GetCount(), records.data())));
    if (!records.empty()) records.pop_back();
    return records;
}

inline void Append(CTextStore& store, const std::u16string& text) {
    ASSERT_EQ(store.InsertChars(store.GetCount() - 1, static_cast<int32_t>(text.size()), text.data()),
              static_cast<int32_t>(text.size()));
}

}  // namespace vlk::test
