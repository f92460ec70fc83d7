#include "host/demo/demo_specials_steps.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "control/document/document_model.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/layout_box_doc_frame.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/text_field_access.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_print_steps.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_special_text.h"
#include "host/demo/demo_window_steps.h"
#include "platform/util/utf16_string.h"

namespace khost::demo {

namespace {

// About forty pages of body text, a footnote for every fortieth of its paragraphs.
constexpr size_t kSpecialsUnits = 50000;
constexpr int32_t kPagesWanted = 40;
constexpr int32_t kRubyEvery = 3;
// The continued footnote's text repeats its sentence this often: more than a page of notes.
constexpr int32_t kContinuedRepeats = 120;
constexpr int32_t kSeparatorExtent = 400;
constexpr char16_t kParagraphEnd = u'\n';
constexpr char16_t kPageBreak = u'\f';
// The two-column section: its first paragraph a third of the way through, and its length; both
// object paragraphs land on paragraphs that take no ruby.
constexpr int32_t kSectionParagraphs = 6;
// An inline group of two digits set across the line: its opening code, its text and its end
// mark; placed a few characters into an early paragraph that takes no ruby.
constexpr char16_t kGroupUnits[] = {u'\x06', u'1', u'2', u'\x1E', u'\x05', u'\0', u'\x01', u'\x1F'};
constexpr size_t kGroupParagraph = 4;
constexpr int32_t kGroupOffset = 5;
// A layout frame with a text of its own, anchored at the start of an early paragraph that takes
// no ruby, centred across the column: the lines beside it wrap on both of its sides.
constexpr size_t kFrameParagraph = 8;
constexpr uint16_t kFrameAnchorKind = 48;
constexpr int32_t kFrameWidth = 5000;
constexpr int32_t kFrameHeight = 3000;

std::u16string NoteText(size_t number, int32_t repeats) {
    std::u16string text;
    for (int32_t i = 0; i < repeats; ++i) {
        text += u"注" + plat::Utf8ToUtf16(std::to_string(number)) + u"：本文の語句について補足する説明です。";
    }
    return text;
}

// The text repeated to about forty pages, cut into its paragraphs; every few paragraphs a
// footnote reference at the paragraph's end, and the one in the middle a long footnote.
std::vector<BodyPiece> SpecialPieces(std::u16string_view text) {
    std::vector<BodyPiece> pieces;
    size_t units = 0;
    while (!text.empty() && units < kSpecialsUnits) {
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find(kParagraphEnd, start);
            end = end == std::u16string_view::npos ? text.size() : end + 1;
            std::u16string paragraph(text.substr(start, end - start));
            if (paragraph.back() != kParagraphEnd) paragraph.push_back(kParagraphEnd);
            units += paragraph.size();
            pieces.push_back({std::move(paragraph), {}});
            start = end;
        }
    }
    const size_t every = std::max<size_t>(1, pieces.size() / kPagesWanted);
    const size_t continued = pieces.size() / 2 / every * every;
    for (size_t p = 0; p < pieces.size(); p += every) {
        pieces[p].note = NoteText(p / every + 1, p == continued ? kContinuedRepeats : 1);
    }
    // A page break (unit 12) ends a paragraph a quarter of the way through: the next one starts
    // a page.
    BodyPiece& broken = pieces[pieces.size() / 4 / every * every + every / 2];
    broken.text.back() = kPageBreak;
    return pieces;
}

struct PlacedNotes {
    int32_t placed = 0;         // footnotes with a box on a page
    int32_t continuedParts = 0;  // the most parts one footnote takes
};

PlacedNotes CountPlacedNotes(vlk::CALayoutManager& manager) {
    PlacedNotes notes;
    int32_t steps = manager.FootnoteWalkLimit();
    for (int32_t id = manager.GetFirstFootnote(); id != vlk::CALayoutManager::kNoFootnote && steps-- > 0;
         id = manager.GetNextFootnote(id)) {
        int32_t page = -1;
        const vlk::CALayoutObject* box = manager.FindFootnoteBox(id, page);
        if (box == nullptr || page < 0) continue;
        ++notes.placed;
        int32_t parts = 0;
        for (const vlk::CALayoutObject* part = box; part != nullptr && parts <= manager.GetPageCount();
             part = part->GetNext()) {
            ++parts;
        }
        notes.continuedParts = std::max(notes.continuedParts, parts);
    }
    return notes;
}

// The paragraph starts of the store's text.
std::vector<int32_t> ParagraphStarts(vlk::CTextStore& store) {
    std::u16string units;
    std::vector<int32_t> starts;
    if (!ReadParagraphs(store, units, starts)) starts.assign(1, 0);
    return starts;
}

// Two columns from paragraph `first` on, one column again after `count` paragraphs: each an
// object paragraph of its own. The number of paragraphs it added (2), or -1.
int32_t AddTwoColumnSection(vlk::CTextStore& body, size_t first, size_t count) {
    const std::vector<int32_t> starts = ParagraphStarts(body);
    if (first + count >= starts.size()) return -1;
    // The later item first, so that the earlier place still stands.
    if (vlk::CCode32Item::InsertWithBreak(starts[first + count], &body, 0) == 0 ||
        vlk::CCode32Item::InsertWithBreak(starts[first], &body, 1) == 0) {
        return -1;
    }
    return 2;
}

// The inline group inside paragraph `paragraph`, `offset` units after its start; false when the
// paragraph is too short or the store refuses.
bool AddInlineGroup(vlk::CTextStore& body, size_t paragraph, int32_t offset) {
    const std::vector<int32_t> starts = ParagraphStarts(body);
    if (paragraph + 1 >= starts.size() || starts[paragraph] + offset >= starts[paragraph + 1] - 1) return false;
    constexpr auto kUnits = static_cast<int32_t>(std::size(kGroupUnits));
    return body.InsertChars(starts[paragraph] + offset, kUnits, kGroupUnits) == kUnits;
}

// The layout frame anchored at the start of paragraph `paragraph`; false on a refusal.
bool AddWrappedFrame(vlk::CDocumentModel& model, vlk::CTextStore& body, size_t paragraph) {
    const std::vector<int32_t> starts = ParagraphStarts(body);
    vlk::CDocFrameTable* frames = model.GetFrameTable();
    if (paragraph >= starts.size() || frames == nullptr) return false;
    uint16_t store = 0;
    vlk::CTextStore* text = nullptr;
    const std::u16string own = u"囲み枠の文字";
    const auto length = static_cast<int32_t>(own.size());
    if (!model.GetTextStores()->CreateStore(0, store, text) || text == nullptr ||
        text->InsertChars(0, length, own.data()) != length) {
        return false;
    }
    const int32_t frame = frames->RegisterFrame(std::make_unique<vlk::CLayoutBoxDocFrame>(store));
    if (frame < 0) return false;
    frames->SetType(frame, 1);
    frames->SetTextAlign(frame, vlk::CDocFrame::kWrapBothSides);
    frames->SetSize(frame, kFrameWidth, kFrameHeight);
    frames->SetHAlign(frame, 2);
    vlk::CTextFieldAccess fields(&body, &model);
    const std::array<char16_t, 2> number{static_cast<char16_t>(frame), 0};
    return fields.InsertField(starts[paragraph], kFrameAnchorKind, vlk::CTextFieldAccess::kHasParams, 0xFFFF, nullptr,
                              0, 0, 0, 2, number.data(), nullptr, nullptr) > 0;
}

// A paragraph index from `at` on that takes no ruby, with its section end (after one more object
// paragraph) taking none either.
size_t SectionStart(size_t at) {
    while (at % kRubyEvery == 0 || (at + kSectionParagraphs + 1) % kRubyEvery == 0) ++at;
    return at;
}

[[nodiscard]] bool ShowOne(std::u16string_view text, const std::filesystem::path& folder, bool vertical) {
    const std::string writing = vertical ? "vertical" : "horizontal";
    DemoDocument document;
    if (!document.IsOpen() || (vertical && !SetVerticalWriting(document))) {
        return ReportFailure("making the " + writing + " document");
    }
    const std::vector<BodyPiece> pieces = SpecialPieces(text);
    if (!SetFootnotesAtPageFoot(document.Control(), 1, kSeparatorExtent) ||
        !AddBodyWithFootnotes(document.Control(), pieces)) {
        return ReportFailure("adding the body with its footnotes");
    }
    if (AddTwoColumnSection(document.Body(), SectionStart(pieces.size() / 3), kSectionParagraphs) < 0) {
        return ReportFailure("adding the two-column section");
    }
    if (!AddInlineGroup(document.Body(), kGroupParagraph, kGroupOffset)) {
        return ReportFailure("adding the inline group");
    }
    const int32_t rubies = WrapParagraphStartsInRuby(document.Body(), kRubyEvery, u"ふりがな");
    if (rubies < 0) return ReportFailure("adding the rubies");
    if (!AddWrappedFrame(document.Model(), document.Body(), kFrameParagraph)) {
        return ReportFailure("adding the wrapped frame");
    }

    vlk::CALayoutManager* manager = vlk::GetLayoutManager(document.Control());
    if (manager == nullptr || manager->LayoutAll() != 1) return ReportFailure("laying out the " + writing + " document");
    const PlacedNotes notes = CountPlacedNotes(*manager);
    std::cout << "  " << writing << " writing: " << manager->GetLastShownPage() + 1 << " pages, " << pieces.size()
              << " paragraphs, " << notes.placed << " footnotes at the foot of their pages (the longest in "
              << notes.continuedParts << " parts), " << rubies << " rubies, an inline group, a wrapped frame, a page break, a two-column section of "
              << kSectionParagraphs << " paragraphs\n";
    const std::string stem = vertical ? "demo-window-specials-vertical" : "demo-window-specials";
    return PrintDocumentInto(document, folder / ("demo-print-specials-" + writing + ".pdf"), writing) &&
           ShowDocumentInWindow(document, folder, stem);
}

}  // namespace

bool ShowLayoutSpecials(std::u16string_view text, const std::filesystem::path& folder, bool fixedFonts) {
    PrintSection("Layout specials");
    const DemoMeasuring measuring(fixedFonts);
    return ShowOne(text, folder, false) && ShowOne(text, folder, true);
}

}  // namespace khost::demo
