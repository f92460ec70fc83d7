/*
 * Splits its work between an import that fills a TextPlaces and an edit pass that spends it. The
 * offsets are chosen from the body as stored, so the import has to run before the edits. In the
 * edit pass the field goes in first and moves the later offsets, then the marks are set at the
 * moved offsets, and last the deletion is undone and redone. Every change is preceded by its own
 * StoreUndoStep, which keeps an undo to the change just made.
 */
#include "host/demo/demo_text_steps.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/document/document_model.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/lazy_text_store.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_position_table.h"
#include "host/demo/demo_document.h"
#include "host/demo/demo_document_summary.h"
#include "host/demo/demo_report.h"
#include "host/demo/demo_sample_text.h"

namespace khost::demo {

namespace {

// The field: a document-information field that shows its one parameter.
constexpr uint16_t kDocInfoFieldKind = 54;
constexpr uint16_t kNoFieldWord = 0xFFFF;
constexpr uint16_t kShownParamKey = 0;
constexpr std::u16string_view kFieldText = u"広報部";
constexpr int32_t kShownTextCapacity = 16;

// Picks offsets in UTF-16 units from the newlines. "a\nbc\nd\nef\n" gives starts 0, 2, 5 and 7, so
// firstParagraphEnd is 1 (the newline itself), firstMark 2, the deletion 2 units at 5, middleMark
// 6 and lastMark 7.
TextPlaces ChoosePlaces(std::u16string_view text) {
    std::vector<int32_t> starts = {0};
    // Stops before the final unit, so a newline that closes the text starts no empty paragraph; i
    // + 1 also keeps an empty text from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\n') starts.push_back(static_cast<int32_t>(i + 1));
    }
    const auto length = static_cast<int32_t>(text.size());
    TextPlaces places;
    places.paragraphs = static_cast<int32_t>(starts.size());
    if (starts.size() >= 4) {
        places.firstParagraphEnd = starts[1] - 1;
        places.firstMark = starts[1];
        places.deleteStart = starts[2];
        places.deleteLength = starts[3] - starts[2];
        places.lastMark = starts.back();
    } else {
        // firstParagraphEnd and firstMark stay 0 here. Ten units give a deletion of 3 at 3 and
        // lastMark 9; the max keeps one unit to delete when the text has only one or two.
        places.deleteStart = length / 3;
        places.deleteLength = std::max(length / 3, 1);
        places.lastMark = length - 1;
    }
    places.middleMark = places.deleteStart + places.deleteLength / 2;
    return places;
}

// The places after `inserted` units went in at `at`.
void ShiftPlaces(TextPlaces& places, int32_t at, int32_t inserted) {
    // firstParagraphEnd is left out because the field now begins there. The test is >= since in a
    // short text firstMark equals the insertion point and has to move behind the field.
    // deleteLength needs no change: the insertion never falls inside the deleted range.
    for (int32_t* place : {&places.firstMark, &places.deleteStart, &places.middleMark, &places.lastMark}) {
        if (*place >= at) *place += inserted;
    }
}

struct TextCounts {
    int32_t elements = 0;
    uint32_t marks = 0;
};

TextCounts CountsOf(DemoDocument& document) { return {document.Body().GetCount(), document.Marks().GetCount()}; }

std::ostream& operator<<(std::ostream& out, const TextCounts& counts) {
    return out << "body " << counts.elements << " elements, " << counts.marks << " marks";
}

// Puts the field before the first paragraph's newline, so it belongs to that paragraph, and then
// shifts places for the steps that follow.
[[nodiscard]] bool InsertField(DemoDocument& document, TextPlaces& places) {
    vlk::CTextFieldAccess fields(&document.Body(), &document.Model());
    const int32_t at = places.firstParagraphEnd;
    document.Journal().StoreUndoStep();
    const int32_t inserted = fields.InsertField(
        at, kDocInfoFieldKind, vlk::CTextFieldAccess::kShowsParamText | vlk::CTextFieldAccess::kHasParams,
        kNoFieldWord, nullptr, 0, kShownParamKey, vlk::CTextFieldAccess::kVisibleParam,
        static_cast<int32_t>(kFieldText.size()), kFieldText.data(), nullptr, nullptr);
    if (inserted == 0) return ReportFailure("inserting the field");
    ShiftPlaces(places, at, inserted);
    char16_t shown[kShownTextCapacity] = {};
    // Reads the parameter back at the unshifted offset, where the field starts. A negative count
    // is clamped to 0 below, as it would turn into a huge size_t.
    const int32_t shownUnits = fields.GetParamText(at, kShownParamKey, shown, kShownTextCapacity, nullptr);
    std::cout << "  field item: kind " << kDocInfoFieldKind << " at " << at << ", " << fields.GetFieldCodeLength(at)
              << " units with its parameter, shows "
              << Quoted(std::u16string_view(shown, static_cast<size_t>(std::max(shownUnits, 0)))) << '\n';
    return true;
}

[[nodiscard]] bool AddMarks(DemoDocument& document, const TextPlaces& places) {
    struct MarkPlace {
        std::u16string_view name;
        int32_t position;
    };
    const MarkPlace marks[] = {
        {u"はじめ", places.firstMark}, {u"削除する段落", places.middleMark}, {u"おわり", places.lastMark}};
    // One undo step covers all three marks, which get the ids 0, 1 and 2.
    document.Journal().StoreUndoStep();
    uint32_t id = 0;
    for (const MarkPlace& mark : marks) {
        const vlk::CWString name(mark.name);
        if (!document.Marks().AddMark(id++, vlk::CDocTextStores::kBodyStoreId, mark.position, &name)) {
            return ReportFailure("adding a mark");
        }
        std::cout << "  mark " << Quoted(mark.name) << " at " << mark.position << '\n';
    }
    return true;
}

// The middle mark lies inside the deleted range, so the printed mark counts show what each stage
// does to it. Success is judged by the text checksum alone. The redo comes last, which leaves the
// paragraph deleted when this returns.
[[nodiscard]] bool DeleteUndoRedo(DemoDocument& document, const TextPlaces& places) {
    const TextCounts before = CountsOf(document);
    const uint64_t checksumBefore = BodyChecksum(document);
    document.Journal().StoreUndoStep();
    const int32_t deleted = document.Body().DeleteChars(places.deleteStart, places.deleteLength);
    std::cout << "  delete " << deleted << " units at " << places.deleteStart << ": " << before << " -> "
              << CountsOf(document) << '\n';
    // A deletion of nothing fails before Undo is called, since there would be no deletion to take
    // back.
    if (deleted == 0 || document.Journal().Undo() != 1) return ReportFailure("the deletion or its undo");
    const bool restored = BodyChecksum(document) == checksumBefore;
    std::cout << "  undo: " << CountsOf(document) << (restored ? ", the text as before" : ", the text differs") << '\n';
    if (!restored || document.Journal().Redo() != 1) return ReportFailure("restoring the text or the redo");
    std::cout << "  redo: " << CountsOf(document) << '\n';
    return true;
}

}  // namespace

bool ImportBodyText(DemoDocument& document, std::u16string_view text, const std::string& source, TextPlaces& places) {
    PrintSection("Text store");
    document.Journal().StoreUndoStep();
    const int32_t imported = ImportSampleText(text, document.Body(), 0);
    // The places are computed from the stored body and not from the argument, so they are valid
    // store offsets even if the import changes the units. On failure places is left as it was.
    const std::u16string body = StoreText(document, vlk::CDocTextStores::kBodyStoreId);
    if (imported <= 0 || body.empty()) return ReportFailure("importing the text (it holds nothing to import)");
    places = ChoosePlaces(body);
    std::cout << "  imported " << imported << " units of Japanese text (" << source
              << ") through the plain-text import\n";
    std::cout << "  body: " << document.Body().GetCount() << " elements in " << places.paragraphs << " paragraphs, "
              << (document.Body().IsHugeStorage() ? "record-array storage" : "memory storage") << '\n';
    std::cout << "  first line: " << Quoted(std::u16string_view(body).substr(0, body.find(u'\n'))) << '\n';
    return true;
}

bool EditBodyText(DemoDocument& document, TextPlaces& places) {
    // The order matters: the marks need the offsets shifted by the field, and the deletion needs
    // its marks in place.
    return InsertField(document, places) && AddMarks(document, places) && DeleteUndoRedo(document, places);
}

}  // namespace khost::demo
