// IPageDecoSetup Reflect: the edited decorations applied to the page style (or the document's
// page layout) they were loaded from, in one undo step. The record goes first, so that a
// layout that refuses the widened margins changes nothing; then the texts are written with the
// decoration font, frames whose anchors the texts no longer hold are deleted, and the document
// is laid out again from its first page (the margins may have changed).

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "control/automation/document/font_setup.h"
#include "control/automation/document/header_setup.h"
#include "control/automation/document/page_deco_man.h"
#include "control/automation/document/page_layout_refresh.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/frameobjects/frame_controller.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/decoration_char_format.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/decoration_text.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_layout_style.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/saturate.h"

namespace vlk {
namespace {

// Kind bytes of a decoration pair: shown on every page (the odd record alone), or on odd and on
// even pages by their own records.
constexpr uint8_t kShownOnEveryPage = 1;
constexpr uint8_t kShownOnOddPages = 2;
constexpr uint8_t kShownOnEvenPages = 3;

}  // namespace

bool CPageDecoMan::StoreRecord(CDocumentModel& model) {
    CLayoutStyleSheet* sheet = model.GetStyleSheet();
    if (sheet == nullptr) return false;
    const bool oddEven = (flags_ & kOddEven) != 0;
    const auto writeInto = [&](auto& layout) {
        layout.MarginUnit = static_cast<uint8_t>(Unit(kMarginUnitShift));
        layout.TopMargin = margins_[kTopMargin];
        layout.BottomMargin = margins_[kBottomMargin];
        layout.LeftMargin = margins_[kLeftMargin];
        layout.RightMargin = margins_[kRightMargin];
        layout.CenterMargin = margins_[kCenterMargin];
        for (size_t i = 0; i < items_.size(); ++i) {
            const size_t record = kDecorationItemRecords[i];
            const size_t item = i % kItemCount;
            const bool oddRecord = i < kItemCount;
            const CHeaderSetup& setup = ItemOf(CurrentSideIsOdd(), item);
            CHeaderFooterRecord& target = layout.HeaderFooter[record];
            // Foot and left decorations keep their distance and measure their margin inward
            // from the page margin; head and right ones measure it from the paper edge.
            if (item == kFoot || item == kLeft) {
                const int32_t pageMargin = item == kFoot ? margins_[kBottomMargin] : margins_[kLeftMargin];
                target.Margin = records_[record].Margin;
                target.DecoValue16 = plat::SaturateInt32(std::max<int64_t>(int64_t{pageMargin} - setup.Margin(), 0));
            } else {
                target.Margin = setup.Margin();
            }
            target.Format.AreaFlag44 = SharedLayoutCode(item);
            if (!setup.Visible()) {
                target.Visible = 0;
            } else if (oddEven) {
                target.Visible = oddRecord ? kShownOnOddPages : kShownOnEvenPages;
            } else {
                target.Visible = oddRecord ? kShownOnEveryPage : 0;
            }
            target.Format.DecoFlag22 = oddEven ? 1 : 0;
            target.Format.DecoFlag21 = (flags_ & kDeal) != 0 ? 1 : 0;
        }
    };
    if (styleId_ == 0) {
        auto layout = std::make_unique<CDocPageLayout>();
        if (sheet->GetDocPageLayout(*layout) == 0) return false;
        writeInto(*layout);
        return sheet->SetDocPageLayout(*layout, 0) != 0;
    }
    auto style = std::make_unique<CPageLayoutStyle>();
    if (sheet->GetPageStyleById(styleId_, style.get(), nullptr) == 0) return false;
    writeInto(*style);
    CALayoutManager* manager = GetLayoutManager(control_);
    if (manager != nullptr && manager->CheckPageStyleChange(styleId_, *style) == 0) return false;
    return sheet->ModifyPageStyle(styleId_, style.get(), std::nullopt, 0) != 0;
}

bool CPageDecoMan::WriteTexts(CDocumentModel& model, const CDecoCharFormat& format) {
    CDocTextStores* stores = model.GetTextStores();
    if (stores == nullptr) return false;
    const bool oddEven = (flags_ & kOddEven) != 0;
    bool written = true;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i >= kItemCount && !oddEven) break;
        CTextStore* store = FindDecorationStore(*stores, records_[kDecorationItemRecords[i]].StoreId);
        if (store == nullptr) {
            written = false;
            continue;
        }
        CDecorationText text;
        items_[i]->PutText(text);
        text.SetAlignment(SharedLayoutCode(i % kItemCount));
        written = text.Apply(*store, format) && written;
    }
    return written;
}

void CPageDecoMan::DeleteDroppedFrames(CDocumentModel& model) {
    CFrameController* frames = model.GetFrameController();
    if (anchoredFrames_.empty() || frames == nullptr || model.GetTextStores() == nullptr) return;
    std::vector<int32_t> kept;
    for (size_t record = CHeaderFooterRecord::kOddTop; record < records_.size(); ++record) {
        const std::vector<int32_t> anchored = FramesAnchoredIn(*model.GetTextStores(), records_[record].StoreId);
        kept.insert(kept.end(), anchored.begin(), anchored.end());
    }
    for (const int32_t frame : anchoredFrames_) {
        if (std::find(kept.begin(), kept.end(), frame) != kept.end() || !frames->CanDeleteFrame(frame)) continue;
        // A frame that cannot be deleted stays; its anchor is gone with the text either way.
        static_cast<void>(frames->DeleteFrame(frame));
    }
}

void CPageDecoMan::Reflect(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(0);
    CDocumentModel* model = GetDocumentModel(control_);
    if (!HasItems() || model == nullptr || effective_ == nullptr) return;
    // Odd and even pages alike take the side the host worked on.
    if ((flags_ & kOddEven) == 0 && !CurrentSideIsOdd()) {
        for (size_t item = 0; item < kItemCount; ++item) ItemOf(true, item).CopyValuesFrom(ItemOf(false, item));
        SetFlag(kOddPage, true);
    }
    const CUndoStepGroup step(control_.GetUndoJournal());
    if (!StoreRecord(*model)) return;
    // The decoration font is kept for the next dialog as far as its writes go.
    static_cast<void>(WriteFontToRegistry());
    const bool written = WriteTexts(*model, DecorationFormat());
    DeleteDroppedFrames(*model);
    RelayOutWhole(control_);
    ReleaseItems();
    result.SetBool(written ? 1 : 0);
}

}  // namespace vlk
