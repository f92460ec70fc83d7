/*
 * Puts text documents through a save and a load in the earlier layout of the named streams and
 * checks what the conversion changes and what it must leave alone. The round trips fill the stores
 * of one engine, write them to a storage in memory and read that into a second engine, so the
 * storage is the only way from one document to the other. Besides the text, the tests watch for
 * temporary stores left behind and for movement in the undo journal. The last test needs no
 * storage and calls the bridge directly on the ruled-line objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/core/shell/headless_undo_site.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/document/v5_text_document_bridge.h"
#include "control/fileio/document_io_flags.h"
#include "control/keisen/keisen_manager.h"
#include "control/keisen/keisen_object.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_position_table.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/document/fixed_document_environment.h"
#include "tests/control/records/v5_text_fixture.h"

namespace vlk {
namespace {

using namespace v5_test;
namespace io = document_io;

// One engine with its undo site. The site is built from the control, so control has to be declared
// first. The destructor body runs before the members go, so the engine is torn down while its site
// still exists.
class V5Document {
public:
    V5Document() { EXPECT_EQ(CreateEngine(control, site), 1); }
    ~V5Document() { control.DestroyEngine(); }

    CDocumentModel& Model() { return *GetDocumentModel(control); }
    CTextStore& Store(uint16_t id) {
        CTextStore* store = nullptr;
        EXPECT_TRUE(Model().GetTextStores()->GetStore(id, store));
        return *store;
    }
    // Walks the stores and counts the ids that carry the temporary bit. A 0 after a save, whether
    // it succeeded or failed, shows that no converted copy was left in the document.
    uint32_t TempStoreCount() {
        uint32_t count = 0;
        CDocTextStores::Iterator walk;
        for (CTextStore* store = Model().GetTextStores()->FirstStore(walk); store != nullptr;
             store = Model().GetTextStores()->NextStore(walk)) {
            count += (store->GetId() & CDocTextStores::kTempStoreBit) != 0 ? 1 : 0;
        }
        return count;
    }

    CVireonControl control;
    HeadlessUndoSite site{control};
};

// The environment is a fixture member, so it exists before a test body builds its first engine and
// outlasts the engines of that body.
class V5TextStorageTest : public ::testing::Test {
protected:
    document_test::FixedDocumentEnvironment environment;
};

// The body and footnote texts save as converted copies, the document staying as it was, and
// load back converted; a mark behind a shortened link moves with its text.
TEST_F(V5TextStorageTest, BodyAndFootnoteTextsSaveAndLoadInTheEarlierLayout) {
    std::u16string link;
    for (int32_t i = 0; i < 60; ++i) link.push_back(static_cast<char16_t>(u'a' + i % 26));
    // The last character stands alone behind the end mark, which makes its index size() - 1. The
    // 60 characters of the link lie before it, so shortening the link has to move a mark set
    // there.
    const std::u16string body = u"前" + V6Hyperlink(1, link) + ParamItem() + u"リンク" + EndMark() + u"後";
    V5Document author;
    Fill(author.Store(CDocTextStores::kBodyStoreId), body);
    Fill(author.Store(CDocTextStores::kFootnoteStoreId), V6Hyperlink(1, u"x") + ParamItem() + u"注" + EndMark());
    const auto behindLink = static_cast<int32_t>(body.size()) - 1;
    const CWString name(u"後ろ");
    ASSERT_TRUE(author.Model().GetPositionTable(1)->AddMark(3, CDocTextStores::kBodyStoreId, behindLink, &name));
    CUndoJournal& journal = *author.control.GetUndoJournal();
    // Taken after the fills and the mark, so that a difference found later can come from the save
    // alone.
    const uint32_t lastCode = journal.PeekCode();

    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    ASSERT_EQ(author.Model().SaveNamedStreams(storage.Get(), io::kEarlierNamed, io::kWholeDocument), 1);
    EXPECT_EQ(Contents(author.Store(CDocTextStores::kBodyStoreId)), body);
    EXPECT_EQ(author.TempStoreCount(), 0u);
    EXPECT_EQ(journal.PeekCode(), lastCode);  // nothing journaled by the save

    V5Document reader;
    ASSERT_EQ(reader.Model().LoadNamedStreams(storage.Get(), io::kEarlierNamed, io::kWholeDocument), 1);
    // Only the link text differs from the body: its first 50 of 60 characters are kept. The
    // footnote's link has one character and loses nothing, which is why that text is compared with
    // the author's as it stands.
    const std::u16string shortened = u"前" + V6Hyperlink(1, link.substr(0, 50)) + ParamItem() + u"リンク" + EndMark() + u"後";
    EXPECT_EQ(Contents(reader.Store(CDocTextStores::kBodyStoreId)), shortened);
    EXPECT_EQ(Contents(reader.Store(CDocTextStores::kFootnoteStoreId)),
              Contents(author.Store(CDocTextStores::kFootnoteStoreId)));
    uint16_t id = 0;
    int32_t storeId = -1;
    int32_t position = -1;
    CTextPositionTable* marks = reader.Model().GetPositionTable(0);
    ASSERT_NE(marks, nullptr);
    // The id comes from the lookup by name, so the test does not depend on the number the mark has
    // in the reader's table.
    ASSERT_TRUE(marks->FindMarkByName(u"後ろ", id));
    ASSERT_TRUE(marks->GetMarkPlace(id, storeId, position));
    EXPECT_EQ(storeId, CDocTextStores::kBodyStoreId);
    // 60 - 50 = 10 characters went in front of the mark, so it still points at the last character
    // of the shortened body.
    EXPECT_EQ(position, behindLink - 10);
}

// A paragraph of a ranked style keeps its rank through a save and a load in the earlier layout.
TEST_F(V5TextStorageTest, RankedParagraphRoundTripsThroughTheEarlierLayout) {
    V5Document author;
    // Only the author gets the style by a call; the reader has to make do with what the storage
    // holds.
    ASSERT_EQ(author.Model().GetStyleSheet()->AddBuiltinTextStyle(3, nullptr, nullptr, nullptr), 1);
    const std::u16string body = AttrBlock({80, 2, 3, 0xFFFB}) + u"段";
    Fill(author.Store(CDocTextStores::kBodyStoreId), body);
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    ASSERT_EQ(author.Model().SaveNamedStreams(storage.Get(), io::kEarlierNamed, io::kWholeDocument), 1);

    V5Document reader;
    ASSERT_EQ(reader.Model().LoadNamedStreams(storage.Get(), io::kEarlierNamed, io::kWholeDocument), 1);
    EXPECT_EQ(Contents(reader.Store(CDocTextStores::kBodyStoreId)), body);
}

TEST_F(V5TextStorageTest, DamagedEarlierLayoutTextFailsTheLoad) {
    V5Document author;
    Fill(author.Store(CDocTextStores::kBodyStoreId), std::u16string{0x1C, 0, 5, 0, 34, 0} + u"abcdef");
    plat::ComPtr<plat::IStorage> storage;
    ASSERT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    // Saving in the current layout returns 1 for these units, which is how they reach the storage.
    // The load below then takes the same streams for the earlier layout and must answer -2.
    ASSERT_EQ(author.Model().SaveNamedStreams(storage.Get(), io::kCurrentNamed, io::kWholeDocument), 1);
    V5Document reader;
    EXPECT_EQ(reader.Model().LoadNamedStreams(storage.Get(), io::kEarlierNamed, io::kWholeDocument), -2);
    // The same damage stops a save in the earlier layout before the text is written.
    plat::ComPtr<plat::IStorage> target;
    ASSERT_EQ(plat::CreateMemoryStorage(target.Out()), plat::S_OK);
    EXPECT_EQ(author.Model().SaveNamedStreams(target.Get(), io::kEarlierNamed, io::kWholeDocument), -32);
    EXPECT_EQ(author.TempStoreCount(), 0u);
}

// A text's ruled-line objects are copied for the temporary text behind every object, and go
// again afterwards; neither enters the undo journal.
TEST_F(V5TextStorageTest, RuledLineObjectsOfATextAreCopiedForItsCopyAndRemovedAgain) {
    V5Document document;
    CKeisenManager& manager = *document.Model().GetKeisenManager();
    ASSERT_EQ(manager.EnsureList(), 1);
    // Objects 0 and 1 belong to text 0 and object 2 to text 2. Copying text 0 therefore adds two
    // objects, at the indices 3 and 4, and 3 + 2 = 5 shows that the object of text 2 was passed
    // over.
    for (const uint32_t text : {0u, 0u, 2u}) {
        CKeisenObject object;
        object.SetTextId(text);
        object.SetStart(1, CKeisenObject::kTopSide, 1);
        object.SetEnd(4, CKeisenObject::kTopSide, 9);
        ASSERT_EQ(manager.InsertObject(manager.GetObjectCount(), object), 1);
    }
    CUndoJournal& journal = *document.control.GetUndoJournal();
    const uint32_t lastCode = journal.PeekCode();
    CV5TextDocumentBridge bridge(document.Model());
    constexpr uint16_t kCopy = 0x8003;
    ASSERT_TRUE(bridge.CopyTextObjects(0, kCopy));
    ASSERT_EQ(manager.GetObjectCount(), 5);
    for (const int32_t index : {3, 4}) {
        CKeisenObject copy;
        ASSERT_EQ(manager.GetObject(index, copy), 1);
        EXPECT_EQ(copy.GetTextId(), kCopy);
    }
    // Removal is given just the text id, and only the two copies carry kCopy, so the count falls
    // from 5 back to 3.
    bridge.RemoveTextObjects(kCopy);
    EXPECT_EQ(manager.GetObjectCount(), 3);
    EXPECT_EQ(journal.PeekCode(), lastCode);
}

}  // namespace
}  // namespace vlk
