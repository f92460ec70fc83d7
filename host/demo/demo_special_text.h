#pragma once
// Body text with the layout's specials, built through the document model as an edit would: the
// page layout set to place footnotes at the page foot, body text with footnote references
// whose texts fill the footnote text (one footnote a paragraph ended by code 13), and rubies
// over stretches of the body. The demo, the tests and the benchmarks build their documents
// with it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/links/footnote_manager.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace khost::demo {

// Footnotes at the foot of their reference's page (position 1), continuing on the following
// pages when `continuation` is 1, below a separator strip of the extent; false when refused.
[[nodiscard]] inline bool SetFootnotesAtPageFoot(vlk::CVireonControl& control, uint8_t continuation,
                                                 int32_t separatorExtent) {
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    vlk::CLayoutStyleSheet* sheet = model != nullptr ? model->GetStyleSheet() : nullptr;
    vlk::CDocPageLayout layout{};
    if (sheet == nullptr || sheet->GetDocPageLayout(layout) != 1) return false;
    layout.FootNotePosition = 1;
    layout.FootNote = continuation;
    layout.FootNoteMargin = separatorExtent;
    return sheet->SetDocPageLayout(layout, 0) == 1;
}

// A piece of the body: its text, and when `note` is not empty a footnote reference at its end
// (before its paragraph break when it ends with one) whose footnote text is `note`.
struct BodyPiece {
    std::u16string text;
    std::u16string note;
};

// Appends the pieces to the body, with the footnote texts in their order; false on a refusal.
[[nodiscard]] inline bool AddBodyWithFootnotes(vlk::CVireonControl& control, const std::vector<BodyPiece>& pieces) {
    vlk::CDocumentModel* model = vlk::GetDocumentModel(control);
    if (model == nullptr) return false;
    vlk::CTextStore* body = model->FindTextStore(vlk::AreaDescriptor{vlk::AreaDescriptor::kBody, 0, 0, 0});
    vlk::CTextStore* notes = nullptr;
    vlk::CFootnoteManager* footnotes = model->GetFootnoteSettings(0);
    if (body == nullptr || footnotes == nullptr ||
        !model->GetTextStores()->GetStore(vlk::CDocTextStores::kFootnoteStoreId, notes) || notes == nullptr) {
        return false;
    }
    vlk::CTextFieldAccess fields(body, model);
    std::u16string noteText;
    const auto append = [body](std::u16string_view text) {
        const auto length = static_cast<int32_t>(text.size());
        return length == 0 || body->InsertChars(body->GetCount() - 1, length, text.data()) == length;
    };
    for (const BodyPiece& piece : pieces) {
        std::u16string_view text = piece.text;
        const bool paragraphEnd = !piece.note.empty() && !text.empty() && text.back() == u'\n';
        if (paragraphEnd) text.remove_suffix(1);
        if (!append(text)) return false;
        if (piece.note.empty()) continue;
        const int16_t id = footnotes->AllocLinkId();
        if (id < 0 || footnotes->CreateLink(id, 0, 0, 0) != 1) return false;
        const std::array<char16_t, 2> data{static_cast<char16_t>(id), 0};
        const std::u16string shown = u"*";
        const int32_t at = body->GetCount() - 1;
        if (fields.InsertField(at, vlk::CFootnoteManager::kMarkKind,
                               vlk::CTextFieldAccess::kShowsParamText | vlk::CTextFieldAccess::kComputedResult |
                                   vlk::CTextFieldAccess::kHasParams,
                               0xFFFF, data.data(), 2, 0, vlk::CTextFieldAccess::kVisibleParam, 1, shown.data(), nullptr,
                               nullptr) <= 0) {
            return false;
        }
        // The reference joins the chain of footnotes in text order (a chained one stays).
        (void)footnotes->Relink(id, at, vlk::CFootnoteManager::kMarkKind, fields, false);
        if (paragraphEnd && !append(u"\n")) return false;
        noteText += piece.note;
        noteText.push_back(u'\r');
    }
    const auto length = static_cast<int32_t>(noteText.size());
    return length == 0 || notes->InsertChars(0, length, noteText.data()) == length;
}


// A ruby field (kind 5) over `length` units of the store at `position`, centred over its base
// and the base centred under it; false when the store refuses it.
[[nodiscard]] inline bool WrapInRuby(vlk::CTextStore& store, int32_t position, int32_t length, std::u16string_view ruby) {
    constexpr uint16_t kRubyKind = 5;
    constexpr uint32_t kRubyFieldFlags = plat::JoinHalves(0x205, 0x200);
    constexpr uint16_t kCentred = 9;
    const std::u16string text(ruby);
    vlk::CTextFieldAccess fields(&store, nullptr);
    return fields.WrapTextInFieldWithParam(position, length, kRubyKind, kRubyFieldFlags, 0, nullptr, 0, 0, kCentred, 1,
                                           kCentred, text.c_str()) > 0;
}

// The store's units and the starts of its paragraphs (each ended by a line feed); false when
// the store cannot be read.
[[nodiscard]] inline bool ReadParagraphs(vlk::CTextStore& store, std::u16string& units, std::vector<int32_t>& starts) {
    const int32_t count = std::max(store.GetCount(), 0);
    units.assign(static_cast<size_t>(count), u'\0');
    starts.assign(1, 0);
    if (count > 0 && store.GetChars(0, count, units.data()) != count) return false;
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (units[static_cast<size_t>(i)] == u'\n') starts.push_back(i + 1);
    }
    return true;
}

// Wraps two units near the start of every `every`-th paragraph (ended by a line feed) of the
// store in the ruby, from the last one back so that the positions found stay valid; paragraphs
// too short to hold it before a footnote reference at their end are passed over. The count of
// rubies, or -1 when the store refuses one or cannot be read.
[[nodiscard]] inline int32_t WrapParagraphStartsInRuby(vlk::CTextStore& store, int32_t every, std::u16string_view ruby) {
    constexpr char16_t kParagraphEnd = u'\n';
    constexpr int32_t kOffset = 2;
    constexpr int32_t kRoomNeeded = 8;
    const int32_t count = store.GetCount();
    if (every < 1 || count <= 0) return 0;
    std::u16string units;
    std::vector<int32_t> starts;
    if (!ReadParagraphs(store, units, starts)) return -1;
    int32_t added = 0;
    for (auto p = static_cast<int64_t>((starts.size() - 1) / every * every); p >= 0; p -= every) {
        const int32_t at = starts[static_cast<size_t>(p)] + kOffset;
        const size_t end = units.find(kParagraphEnd, static_cast<size_t>(at));
        if (at + kRoomNeeded >= count || end <= static_cast<size_t>(at + kRoomNeeded)) continue;
        if (!WrapInRuby(store, at, 2, ruby)) return -1;
        ++added;
    }
    return added;
}

}  // namespace khost::demo
