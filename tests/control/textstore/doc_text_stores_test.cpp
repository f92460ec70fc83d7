/*
 * Checks the table that owns a document's text stores and hands out their 16-bit identifiers. The
 * body is store 0, identifier 1 is held back for the footnote text, other stores count up from 2,
 * and temporary ones count separately from 0x8000. GetStore may create the footnote text on
 * request, while FindStore just looks, and the tests use that difference to see what exists. The
 * fixture's table has no document; the journal test uses a full document to undo and redo creation
 * and removal.
 */
#include <gtest/gtest.h>

#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/lazy_text_store.h"
#include "tests/control/textstore/text_store_fixture.h"

namespace vlk {
namespace {

class DocTextStoresTest : public ::testing::Test {
protected:
    // The body has to exist first: the tests expect it under identifier 0 and the next created
    // store under 2.
    DocTextStoresTest() { stores.CreateBodyStore(); }

    uint16_t Create(int32_t kind) {
        uint16_t id = 0;
        CTextStore* store = nullptr;
        EXPECT_TRUE(stores.CreateStore(kind, id, store));
        EXPECT_EQ(store->GetId(), id);
        return id;
    }

    // Built without a document, so stores made here report a null GetDocument().
    CDocTextStores stores{nullptr};
};

TEST_F(DocTextStoresTest, BodyAndReservedFootnoteComeFirst) {
    CTextStore* store = nullptr;
    ASSERT_TRUE(stores.GetStore(0, store));
    EXPECT_EQ(store->GetId(), 0);
    EXPECT_TRUE(store->GetStoreFlags() & CTextStore::kDocumentBound);

    // The kind does not affect numbering, as kinds 0 and 2 draw from one sequence. It starts at 2
    // although no store 1 exists yet.
    EXPECT_EQ(Create(0), 2);
    EXPECT_EQ(Create(2), 3);

    // The footnote text is made when it is first asked for, and kept.
    EXPECT_FALSE(stores.FindStore(1, store));
    ASSERT_TRUE(stores.GetStore(1, store));
    CTextStore* again = nullptr;
    ASSERT_TRUE(stores.FindStore(1, again));
    EXPECT_EQ(again, store);
    // Making the footnote text used its reserved number, so the sequence goes on from 3 to 4.
    // Other missing identifiers are not created on request, as the failed lookup of 5 shows.
    EXPECT_EQ(Create(0), 4);
    EXPECT_FALSE(stores.GetStore(5, store));
}

TEST_F(DocTextStoresTest, TemporaryStoresCarryBit15) {
    const uint16_t temporary = Create(CDocTextStores::kTempStoreKind);
    EXPECT_EQ(temporary, 0x8000);
    EXPECT_EQ(Create(CDocTextStores::kTempStoreKind), 0x8001);
    CTextStore* store = nullptr;
    ASSERT_TRUE(stores.GetStore(temporary, store));
    EXPECT_FALSE(store->GetStoreFlags() & CTextStore::kDocumentBound);
    EXPECT_FALSE(stores.GetStore(0xFFFF, store));
    // Temporary stores take nothing from the ordinary sequence, which still begins at 2.
    EXPECT_EQ(Create(0), 2);
}

TEST_F(DocTextStoresTest, IdentifiersAreReusedAndTheBodyStays) {
    EXPECT_EQ(Create(0), 2);
    EXPECT_EQ(Create(0), 3);
    EXPECT_EQ(Create(0), 4);
    EXPECT_TRUE(stores.DeleteStore(3));
    EXPECT_FALSE(stores.DeleteStore(3));
    // The lowest free number is handed out again, so 3 returns although 4 is in use. An identifier
    // kept after its store is deleted may therefore come to name a different store.
    EXPECT_EQ(Create(0), 3);
    EXPECT_FALSE(stores.DeleteStore(0));
    EXPECT_FALSE(stores.DeleteStore(0xFFFF));
    CTextStore* body = nullptr;
    EXPECT_TRUE(stores.FindStore(0, body));
    EXPECT_NE(dynamic_cast<CLazyTextStore*>(body), nullptr);

    uint16_t id = 0;
    CTextStore* store = nullptr;
    // Ordinary kinds are refused here; the call accepts the temporary kind.
    EXPECT_FALSE(stores.CreateTempStore(0, id, store));
    ASSERT_TRUE(stores.CreateTempStore(CDocTextStores::kTempStoreKind, id, store));
    EXPECT_EQ(id, 0x8000);
    EXPECT_NE(dynamic_cast<CLazyTextStore*>(store), nullptr);
    EXPECT_TRUE(stores.DeleteStore(id));
    EXPECT_EQ(Create(CDocTextStores::kTempStoreKind), 0x8000);
}

// The footnote text is created with content: a field at position 0 that has a parameter 0, and
// text containing "Note".
TEST_F(DocTextStoresTest, FootnoteTextOpensWithItsField) {
    CTextStore* notes = nullptr;
    ASSERT_TRUE(stores.GetStore(1, notes));
    CFieldItem field(notes);
    ASSERT_NE(field.Open(0), 0);
    EXPECT_EQ(field.Kind(), CDocTextStores::kFootnoteFieldKind);
    EXPECT_EQ(field.Flags(), CDocTextStores::kFootnoteFieldFlags);
    int32_t param = 0;
    ASSERT_EQ(field.FindParam(0, param), 1);
    const std::u16string text = test::TextOf(*notes);
    EXPECT_NE(text.find(u"Note"), std::u16string::npos);
    EXPECT_EQ(notes->GetDocument(), nullptr);  // this table belongs to no document
}

TEST_F(DocTextStoresTest, WalksResetsAndAppends) {
    const uint16_t a = Create(0);
    const uint16_t temporary = Create(CDocTextStores::kTempStoreKind);
    CTextStore* store = nullptr;
    ASSERT_TRUE(stores.GetStore(a, store));
    ASSERT_EQ(store->InsertChars(0, 3, u"abc"), 3);
    ASSERT_TRUE(stores.GetStore(0, store));
    ASSERT_EQ(store->InsertChars(0, 2, u"xy"), 2);
    // The destination comes first, and the text of the source goes behind what is already there.
    EXPECT_TRUE(stores.AppendStoreById(0, a));
    EXPECT_EQ(test::TextOf(*store), u"xyabc");
    EXPECT_FALSE(stores.AppendStoreById(0, 77));

    std::vector<uint16_t> walked;
    CDocTextStores::Iterator iterator;
    // The iterator holds the position between calls and a null pointer ends the walk. Stores come
    // in ascending order of identifier, so temporary ones are last. The footnote text is absent
    // because nobody asked for it, and walking does not create it.
    for (CTextStore* s = stores.FirstStore(iterator); s != nullptr; s = stores.NextStore(iterator)) {
        walked.push_back(s->GetId());
    }
    EXPECT_EQ(walked, (std::vector<uint16_t>{0, a, temporary}));

    EXPECT_TRUE(stores.ResetStores());
    EXPECT_FALSE(stores.FindStore(a, store));
    EXPECT_FALSE(stores.FindStore(temporary, store));
    ASSERT_TRUE(stores.FindStore(0, store));
    // An emptied body still has a count of 1, not 0.
    EXPECT_EQ(store->GetCount(), 1);
    EXPECT_FALSE(stores.FindStore(1, store));
    // After a reset the numbering starts over, so identifiers from before it must not be used
    // again.
    EXPECT_EQ(Create(0), 2);
}

// The table of a document journals the creation and removal of its stores.
TEST(DocTextStoresJournalTest, CreationAndRemovalUndo) {
    test::TestDocument document;
    CDocTextStores& stores = document.Stores();
    document.Journal().StoreUndoStep();
    CTextStore& made = document.NewStore();
    // Keeps the identifier and looks the store up again after each step, so nothing depends on the
    // reference staying valid through an undo.
    const uint16_t id = made.GetId();
    ASSERT_EQ(made.InsertChars(0, 5, u"words"), 5);
    // Creation and insertion both follow the same StoreUndoStep, so a single Undo takes back both,
    // and a single Redo restores the store together with its text.
    ASSERT_EQ(document.Journal().Undo(), 1);
    CTextStore* store = nullptr;
    EXPECT_FALSE(stores.FindStore(id, store));
    ASSERT_EQ(document.Journal().Redo(), 1);
    ASSERT_TRUE(stores.FindStore(id, store));
    EXPECT_EQ(test::TextOf(*store), u"words");

    document.Journal().StoreUndoStep();
    EXPECT_TRUE(stores.DeleteStore(id));
    EXPECT_FALSE(stores.FindStore(id, store));
    ASSERT_EQ(document.Journal().Undo(), 1);
    ASSERT_TRUE(stores.FindStore(id, store));
    EXPECT_EQ(test::TextOf(*store), u"words");
    ASSERT_EQ(document.Journal().Redo(), 1);
    EXPECT_FALSE(stores.FindStore(id, store));
    EXPECT_EQ(document.site.clears, 0);
}

}  // namespace
}  // namespace vlk
