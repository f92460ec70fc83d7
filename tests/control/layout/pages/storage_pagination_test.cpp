// The pagination around a document's save and load: a save paginates a document with figures
// whole and leaves other documents to lay out on demand; a loaded document starts from fresh
// pagination over its new text and lays out to the pages of the document that was saved.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "control/fileio/document_io_flags.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/line_table.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/storage/memory_storage.h"
#include "tests/control/layout/pages/line_flow_fixture.h"

namespace vlk::testing {
namespace {

namespace io = document_io;

using StoragePagination = LineFlowFixture;

plat::ComPtr<plat::IStorage> NewStorage() {
    plat::ComPtr<plat::IStorage> storage;
    EXPECT_EQ(plat::CreateMemoryStorage(storage.Out()), plat::S_OK);
    return storage;
}

TEST_F(StoragePagination, LoadedDocumentLaysOutToThePagesOfTheSavedOne) {
    FlowDocument saved;
    ASSERT_TRUE(saved.Ready());
    ASSERT_TRUE(saved.SetText(JapaneseParagraphs(90, 70)));
    ASSERT_EQ(saved.manager->LayoutAll(), 1);
    const int32_t pages = saved.manager->GetPageCount();
    const int32_t lines = saved.MainTable()->LineCount();
    ASSERT_GE(pages, 3);
    plat::ComPtr<plat::IStorage> storage = NewStorage();
    ASSERT_EQ(saved.control.SaveToStorage(storage.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);

    // The document that loads it was laid out over a text of its own first.
    FlowDocument loaded;
    ASSERT_TRUE(loaded.Ready());
    ASSERT_TRUE(loaded.SetText(JapaneseParagraphs(5, 20)));
    ASSERT_EQ(loaded.manager->LayoutAll(), 1);
    ASSERT_EQ(loaded.control.LoadFromStorage(storage.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);
    // Nothing of the earlier layout stays: the pagination restarted over the loaded text.
    EXPECT_LT(loaded.manager->GetPageCount(), pages);
    EXPECT_EQ(loaded.manager->IsMainTextComplete(), 0);
    ASSERT_EQ(loaded.manager->LayoutAll(), 1);
    EXPECT_EQ(loaded.manager->GetPageCount(), pages);
    EXPECT_EQ(loaded.MainTable()->LineCount(), lines);
}

TEST_F(StoragePagination, OnlyADocumentWithFiguresInFramesIsPaginatedWholeBeforeItsSave) {
    for (const bool figures : {false, true}) {
        FlowDocument document;
        ASSERT_TRUE(document.Ready());
        ASSERT_TRUE(document.SetText(JapaneseParagraphs(90, 70)));
        if (figures) {
            auto* model = static_cast<CDocumentModel*>(document.control.GetDocumentModel());
            uint16_t boxStore = 0;
            CTextStore* made = nullptr;
            ASSERT_TRUE(model->GetTextStores()->CreateStore(0, boxStore, made));
            CDocFrameTable& frames = *model->GetFrameTable();
            ASSERT_GE(frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(boxStore)), 0);
            ASSERT_NE(frames.GetFigureManager(), nullptr);
            ASSERT_EQ(frames.GetFigureManager()->AddFigureEntry(CFigureEntry{}), 0);
        }
        ASSERT_EQ(document.manager->LayoutPagesTo(0), 1);
        ASSERT_EQ(document.manager->IsMainTextComplete(), 0) << figures;
        plat::ComPtr<plat::IStorage> storage = NewStorage();
        ASSERT_EQ(document.control.SaveToStorage(storage.Get(), io::kCurrentNamed, io::kWholeDocument, true), 1);
        EXPECT_EQ(document.manager->IsMainTextComplete(), figures ? 1 : 0) << figures;
    }
}

}  // namespace
}  // namespace vlk::testing
