// The placeholders of a page build: the footnote block at the end of the body, the embedded
// objects where their frames appear on the page, and the named text positions; each goes into
// the working text as a placeholder item that names its entry of the writer's object table.
#include <algorithm>
#include <new>
#include <unordered_set>

#include "control/html/html_export_objects.h"
#include "control/html/html_export_site.h"
#include "control/html/html_frame_placement.h"
#include "control/html/html_object_table.h"
#include "control/html/html_page_builder.h"
#include "control/html/html_placeholder.h"
#include "control/links/footnote_manager.h"
#include "control/rtf/conv_text_walker.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_position_table.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr int32_t kObjectKindEmbedded = 1;
constexpr int32_t kObjectKindFootnotes = 2;
constexpr int32_t kObjectKindPosition = 13;
constexpr int32_t kFrameAnchorField = 48;
constexpr int32_t kPlaceholderFieldDataUnit = 8;
constexpr char16_t kRowEndUnit = 14;
constexpr char16_t kLineFeedUnit = 10;

// The frame index that a frame anchor's field data names; -1 when it cannot be read.
int32_t AnchoredFrame(CTextStore& text, int32_t pos) {
    char16_t data[2] = {};
    if (text.GetChars(pos + kPlaceholderFieldDataUnit, 2, data) != 2) return -1;
    const uint32_t frame = uint32_t{data[0]} | (uint32_t{data[1]} << 16);
    return frame <= 0x7FFFFFFF ? static_cast<int32_t>(frame) : -1;
}

// The position past the frame anchors, attribute blocks and ruled-line cell items (with the row
// end that closes one) that start at pos: a placeholder does not go inside what opens a
// paragraph or a row.
int32_t PastRowOpeners(CTextStore& text, ITextDocument* document, int32_t pos, int32_t end) {
    CConvTextWalker probe(text, document);
    while (pos < end && probe.SeekTo(pos) != 0) {
        const bool opener = probe.IsAttrBlock() || probe.IsCellMarker() ||
                            (probe.IsField() && probe.FieldKind() == kFrameAnchorField);
        if (!opener) break;
        const bool cell = probe.IsCellMarker();
        pos = probe.Position() + probe.Length();
        if (cell && pos < end && text.GetChar(pos) == kRowEndUnit) ++pos;
    }
    return pos;
}

}  // namespace

void AddPlaceholderSlot(std::vector<HtmlPlaceholderSlot>& list, const HtmlPlaceholderSlot& slot) {
    const auto before = std::find_if(list.begin(), list.end(), [&](const HtmlPlaceholderSlot& item) {
        return item.Position < slot.Position || (item.Position == slot.Position && item.Order < slot.Order);
    });
    list.insert(before, slot);
}

bool CHtmlPageBuilder::CollectPlaceholders() {
    if (working_ == nullptr || session_.objects == nullptr) return false;
    std::vector<HtmlPlaceholderSlot> list;
    try {
        if (!AddFootnoteBlock(list) || !AddEmbeddedObjects(list) || !AddNamedPositions(list)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (const HtmlPlaceholderSlot& slot : list) {
        if (session_.objects->InsertPlaceholder(slot.Kind, slot.Key, *working_, slot.Position) !=
            kHtmlPlaceholderLength) {
            return false;
        }
    }
    return true;
}

bool CHtmlPageBuilder::AddFootnoteBlock(std::vector<HtmlPlaceholderSlot>& list) {
    if (mode_ != html_builder_mode::kBody) return true;
    ITextDocument* document = session_.stores->GetTextDocument();
    const CLayoutStyleSheet* styles = Styles();
    CFootnoteManager* footnotes = document != nullptr ? document->GetFootnoteSettings(1) : nullptr;
    if (footnotes == nullptr || footnotes->GetCount() <= 0 || styles == nullptr ||
        styles->DocPageLayout().FootNote == 0) {
        return true;
    }
    // The block stands in a paragraph of its own.
    const int32_t end = working_->GetCount() - 1;
    if (end == 0 || !IsConvBreakUnit(working_->GetChar(end - 1))) {
        if (working_->InsertChars(end, 1, &kLineFeedUnit) != 1) return false;
    }
    const HtmlObjectWord words[2] = {0, static_cast<HtmlObjectWord>(footnotes->GetCount() - 1)};
    const int32_t key = session_.objects->Add(kObjectKindFootnotes, words);
    if (key == 0) return false;
    AddPlaceholderSlot(list, {kObjectKindFootnotes, working_->GetCount() - 1, 0, key});
    flags_ |= html_builder_flag::kFootnoteBlock;
    return true;
}

bool CHtmlPageBuilder::AddEmbeddedObjects(std::vector<HtmlPlaceholderSlot>& list) {
    IHtmlExportSite& site = *session_.site;
    const std::vector<int32_t> frames = site.ObjectFrames();
    if (frames.empty()) return true;
    const std::unordered_set<int32_t> objectFrames(frames.begin(), frames.end());
    // Floating frames are placed from the laid-out lines: the whole layout first, once a save.
    CompleteLayoutOnce(session_);
    CConvTextWalker& walker = *walker_;
    const int32_t end = working_->GetCount() - 1;
    for (int32_t ok = walker.SeekTo(0); ok != 0 && walker.Position() < end; ok = walker.Next()) {
        if (!walker.IsField() || walker.FieldKind() != kFrameAnchorField) continue;
        const int32_t anchor = walker.Position();
        const int32_t frame = AnchoredFrame(*working_, anchor);
        if (frame < 0 || !objectFrames.contains(frame)) continue;
        EnsureFirstFigureNumber(session_);
        const HtmlObjectWord word = static_cast<HtmlObjectWord>(frame);
        const int32_t key = session_.objects->Add(kObjectKindEmbedded, std::span(&word, 1));
        if (key == 0) return false;
        HtmlObjectFrame object;
        HtmlFrameArea area;
        const bool known = site.ReadObjectFrame(frame, object);
        const bool laidOut = known && site.ReadFrameArea(frame, area);
        // The layout counts positions of the source; the working text starts at copyFirst_.
        HtmlFramePlace place = PlaceFrame(object, laidOut ? &area : nullptr, anchor + copyFirst_);
        place.Position = place.Position < 0 ? end : std::clamp(place.Position - copyFirst_, 0, end);
        place.Position = PastRowOpeners(*working_, session_.stores->GetTextDocument(), place.Position, end);
        AddPlaceholderSlot(list, {kObjectKindEmbedded, place.Position, place.Order, key});
        if (walker.SeekTo(anchor) == 0) return false;
    }
    return true;
}

bool CHtmlPageBuilder::AddNamedPositions(std::vector<HtmlPlaceholderSlot>& list) {
    ITextDocument* document = session_.stores->GetTextDocument();
    CTextPositionTable* marks = document != nullptr ? document->GetPositionTable(0) : nullptr;
    if (marks == nullptr || marks->GetCount() == 0) return true;
    const int32_t end = working_->GetCount() - 1;
    const int32_t footnoteEnd = mode_ == html_builder_mode::kFootnotes ? session_.site->LaidOutFootnoteEnd() : 0;
    struct Mark {
        int32_t Position;
        uint16_t Id;
    };
    std::vector<Mark> found;
    for (uint32_t i = 0; i < marks->GetCount(); ++i) {
        uint16_t id = 0;
        TextMark mark;
        if (!marks->GetAt(i, id, mark)) continue;
        const bool body = mark.storeId == 0 && mode_ == html_builder_mode::kBody;
        const bool footnote = mark.storeId == 1 && mode_ == html_builder_mode::kFootnotes && mark.position < footnoteEnd;
        if (!body && !footnote) continue;
        // Only positions of the text this build holds.
        const int32_t position = mark.position - copyFirst_;
        if (position < 0 || position > end) continue;
        found.push_back({position, id});
    }
    std::sort(found.begin(), found.end(), [](const Mark& a, const Mark& b) { return a.Position < b.Position; });
    // A position inside an in-text item moves back to the item's start.
    CConvTextWalker& walker = *walker_;
    int32_t ok = walker.SeekTo(0);
    for (Mark& mark : found) {
        while (ok != 0 && walker.Position() + walker.Length() <= mark.Position && walker.Position() < end) ok = walker.Next();
        if (ok != 0 && walker.Position() < mark.Position && mark.Position < walker.Position() + walker.Length()) {
            mark.Position = walker.Position();
        }
        const HtmlObjectWord word = mark.Id;
        const int32_t key = session_.objects->Add(kObjectKindPosition, std::span(&word, 1));
        if (key == 0) return false;
        AddPlaceholderSlot(list, {kObjectKindPosition, mark.Position, 0, key});
    }
    return true;
}

}  // namespace vlk
