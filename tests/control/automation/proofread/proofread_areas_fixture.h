#pragma once
// A document for the proofreading walk over every kind of text: the body, the footnote area, a
// header, and layout boxes anchored in the body; the control's window, whose tile's view the
// targets are chosen by; and the interface as a host reaches it (Item by keyword, the
// paragraph's Strings and Connection).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/automation/document/vireon_document.h"
#include "control/automation/proofread/pelmo_interface.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "control/view/panes/view_settings.h"
#include "control/window/tiles/control_panes.h"
#include "control/window/tiles/pane_manager.h"
#include "control/window/tiles/tile_child.h"
#include "tests/support/dispatch_calls.h"
#include "tests/support/pane_fixture.h"

namespace vlk::testing {

class ProofreadAreasFixture : public PaneFixture {
protected:
    static constexpr uint32_t kMethod = 1;
    static constexpr uint32_t kGet = 2;
    static constexpr uint32_t kPut = 4;

    void SetUp() override {
        PaneFixture::SetUp();
        document_ = std::make_unique<CVireonDocument>(Control());
    }
    void TearDown() override {
        document_.reset();
        PaneFixture::TearDown();
        Control().DestroyEngine();
    }

    CDocumentModel& Model() { return *GetDocumentModel(Control()); }
    CEditPublic& Root() { return EditRoot(); }
    CTextStore& Store(uint16_t id) {
        CTextStore* store = nullptr;
        // The footnote text is made on its first use.
        EXPECT_TRUE(Model().GetTextStores()->GetStore(id, store));
        return *store;
    }
    static std::u16string TextOf(CTextStore& store) {
        std::u16string text(static_cast<size_t>(store.GetCount() - 1), u'\0');
        EXPECT_EQ(store.GetChars(0, store.GetCount() - 1, text.data()), store.GetCount() - 1);
        return text;
    }
    void Relayout() {
        CALayoutManager* layout = GetLayoutManager(Control());
        ASSERT_EQ(layout->ResetLayout(0), 1);
        ASSERT_EQ(layout->LayoutAll(), 1);
        Root().SyncViewState();
    }

    // The view the targets are chosen by (the active tile's, else the default one).
    CViewSettings& View() {
        CPaneManager* manager = GetPaneManager(&Control());
        EXPECT_NE(manager, nullptr);
        CViewSettings* settings = GetTileViewSettings(manager->GetActiveTile());
        return settings != nullptr ? *settings : *manager->GetDefaultViewSettings();
    }

    // One footnote counted by the footnote table, its text in the footnote area.
    void AddFootnoteText(const std::u16string& text) {
        CFootnoteManager* notes = Model().GetFootnoteSettings(0);
        ASSERT_NE(notes, nullptr);
        const int16_t id = notes->AllocLinkId();
        ASSERT_GE(id, 0);
        ASSERT_EQ(notes->CreateLink(id, 0, 0, 0), 1);
        CTextStore& area = Store(CDocTextStores::kFootnoteStoreId);
        ASSERT_EQ(area.InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
    }
    // The odd-page top area of the document page layout, shown and holding the text; its store.
    uint16_t AddHeaderText(const std::u16string& text) {
        CLayoutStyleSheet& sheet = *Model().GetStyleSheet();
        CDocPageLayout layout{};
        sheet.GetDocPageLayout(layout);
        for (CHeaderFooterRecord& record : layout.HeaderFooter) record.Visible = 0;
        layout.HeaderFooter[CHeaderFooterRecord::kOddTop].Visible = 1;
        EXPECT_EQ(sheet.SetDocPageLayout(layout, 1), 1);
        sheet.GetDocPageLayout(layout);
        const auto id = static_cast<uint16_t>(layout.HeaderFooter[CHeaderFooterRecord::kOddTop].StoreId);
        CTextStore& store = Store(id);
        EXPECT_EQ(store.InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        return id;
    }
    // A paragraph-anchored layout box holding the text, its anchor at the body position; the
    // frame's index.
    int32_t AddAnchoredBox(int32_t position, const std::u16string& text) {
        uint16_t textId = 0;
        CTextStore* store = nullptr;
        EXPECT_TRUE(Model().GetTextStores()->CreateStore(CLayoutBoxDocFrame::kTextStoreKind, textId, store));
        EXPECT_EQ(store->InsertChars(0, static_cast<int32_t>(text.size()), text.data()), static_cast<int32_t>(text.size()));
        CDocFrameTable& frames = *Model().GetFrameTable();
        const int32_t index = frames.RegisterFrame(std::make_unique<CLayoutBoxDocFrame>(textId));
        frames.SetType(index, 1);
        frames.SetSize(index, 3000, 2000);
        CEditParaCursor cursor(Root().GetLayoutState());
        EXPECT_NE(cursor.SelectText(CDocTextStores::kBodyStoreId), 0);
        EXPECT_GT(cursor.InsertFrameAnchor(position, index, false, true), 0);
        static_cast<void>(GetLayoutManager(Control())->AddFrame(index));
        return index;
    }

    kelto::CDispatchPart& Proofread() {
        kelto::CMacroValue object;
        Invoke(document_->DispatchPart(), u"Proofread", kGet, {}, object);
        auto* part = static_cast<kelto::CDispatchPart*>(object.GetObject());
        EXPECT_NE(part, nullptr);
        return *part;
    }
    CIPelmoIf& Interface() { return *document_->FindProofread(); }
    void SetExtendedMode(int32_t value) {
        kelto::CMacroValue ignored;
        Invoke(Proofread(), u"ExtendedMode", kPut, {kelto::CMacroArgSpec().SetLong(value)}, ignored);
    }
    // Item with the keyword; null for an empty result.
    kelto::CDispatchPart* Item(const char16_t* mode) {
        kelto::CMacroValue result;
        Invoke(Proofread(), u"Item", kMethod, {kelto::CMacroArgSpec().SetWide(mode)}, result);
        return static_cast<kelto::CDispatchPart*>(result.GetObject());
    }
    // "Start" and then "Next" until the interface reports the end: every paragraph's text.
    std::vector<std::u16string> WalkAll() {
        std::vector<std::u16string> texts;
        for (kelto::CDispatchPart* paragraph = Item(u"Start"); paragraph != nullptr; paragraph = Item(u"Next")) {
            texts.push_back(GetText(*paragraph, u"Strings"));
            if (texts.size() > 50 || Interface().GetTargets()->IsAllFinished()) break;
        }
        return texts;
    }
    int32_t Connection(kelto::CDispatchPart& paragraph) {
        kelto::CMacroValue result;
        Invoke(paragraph, u"Connection", kGet, {}, result);
        return result.ToLong();
    }

    std::unique_ptr<CVireonDocument> document_;
};

}  // namespace vlk::testing
