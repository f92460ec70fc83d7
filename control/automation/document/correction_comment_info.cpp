// The objects of the correction mark and of the comment at the caret (see correction_comment_info.h).

#include "control/automation/document/correction_comment_info.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "common/runtime/date_time_words.h"
#include "control/automation/formats/link_format_support.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/document/document_model.h"
#include "control/editing/correction_record.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/note_field_handler.h"
#include "control/links/note_table.h"
#include "control/textstore/text_accessor.h"
#include "platform/util/saturate.h"
#include "platform/util/utf16_string.h"
#include "platform/util/word_packing.h"
#include "platform/win/system_settings.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// A stamp counts its years from 1900 while PackDate is given the full year: a stored 99 becomes
// 1999, a stored 124 becomes 2024.
constexpr int32_t kCorrectionYearBase = 1900;

// A line cursor on the caret's text and the correction mark the caret stands for (-1: none).
class CCaretCorrection {
public:
    // The mark is looked up once, here, from a copy of the caret's position. Without an edit root,
    // or when the caret's text cannot be selected, it stays at -1, which the callers read as no
    // mark.
    explicit CCaretCorrection(CVireonControl& control) {
        CEditPublic* edit = FindEditRoot(control);
        if (edit == nullptr) return;
        CTextPos caret;
        edit->GetCaret().CopyPos(caret);
        cursor_.emplace(edit->GetLayoutState());
        if (cursor_->SelectText(caret.TextId) != 0) mark_ = cursor_->CorrectionMarkAround(caret.CharIndex);
    }

    int32_t Mark() const { return mark_; }
    // Call this only when Mark() is 0 or more. Without an edit root the optional is empty and must
    // not be dereferenced; a found mark proves that the cursor was made.
    CParaCursor& Cursor() { return *cursor_; }
    // The mark's record; none when there is no mark or its data is no correction record.
    std::optional<CCorrectionRecord> Record() {
        if (mark_ < 0) return std::nullopt;
        std::array<char16_t, CCorrectionRecord::kUnitCount + 1> data{};
        const int32_t n = cursor_->GetFieldData(mark_, data.data(), static_cast<int32_t>(data.size()));
        CCorrectionRecord record;
        // The negative count is tested first, since the cast to size_t would turn it into a huge
        // length for the view.
        if (n < 0 || !CCorrectionRecord::FromUnits(std::u16string_view(data.data(), static_cast<size_t>(n)), record)) {
            return std::nullopt;
        }
        return record;
    }

private:
    std::optional<CParaCursor> cursor_;
    int32_t mark_ = -1;
};

// The id of the note whose field the caret stands at; -1 when there is none.
int32_t CaretNoteId(CVireonControl& control) {
    CEditPublic* edit = FindEditRoot(control);
    if (edit == nullptr) return -1;
    CTextPos caret;
    edit->GetCaret().CopyPos(caret);
    CNoteFieldHandler handler(*edit, caret);
    return handler.FindNoteId();
}

CNoteTable* NoteTableOf(CVireonControl& control) {
    CDocumentModel* model = GetDocumentModel(control);
    constexpr int32_t kMakeTable = 1;
    return model != nullptr ? model->GetNoteTable(kMakeTable) : nullptr;
}

// The note at the caret; null when there is none.
const Note* CaretNote(CVireonControl& control, int32_t& id) {
    // The id is handed back even when the answer is null: -1 when no note field is at the caret,
    // or an id that the table does not know. The put members pass it on to the note table, so they
    // must test the returned note first. The table is asked for only once there is an id.
    id = CaretNoteId(control);
    CNoteTable* notes = id >= 0 ? NoteTableOf(control) : nullptr;
    return notes != nullptr ? notes->Find(id) : nullptr;
}

// The dialog base units' width (low word) and height (high word); 1 where a word is 0.
int64_t DialogUnitWidth() { return std::max<int64_t>(plat::LowHalf(plat::win::GetDialogBaseUnits()), 1); }
// Both units are divisors in StoredMeasure, so the lower bound of 1 keeps a zero word from ever
// reaching the division.
int64_t DialogUnitHeight() { return std::max<int64_t>(plat::HighHalf(plat::win::GetDialogBaseUnits()), 1); }
// The window measures of a note: quarters of the base width, eighths of the base height.
constexpr int64_t kWidthQuarters = 4;
constexpr int64_t kHeightEighths = 8;

// Turns pixels into dialog units. With a base width of 8, 101 pixels give 101 * 4 / 8, kept as 50.
// The product is formed in 64 bits so that a large pixel count cannot overflow, and a negative
// size becomes 0 before the cast, which would otherwise make it a huge unsigned value.
uint32_t StoredMeasure(int32_t pixels, int64_t perUnit, int64_t unit) {
    return static_cast<uint32_t>(std::max(plat::DivideOrZero(int64_t{pixels} * perUnit, unit), 0));
}

// The way back from StoredMeasure: 50 stored units at a base width of 8 give 50 * 8 / 4 = 100
// pixels, so a put of 101 reads back as 100.
int32_t ShownMeasure(uint32_t stored, int64_t perUnit, int64_t unit) {
    return plat::DivideOrZero(int64_t{stored} * unit, perUnit);
}

}  // namespace

// ---- CCorrectionInfo ----

bool CCorrectionInfo::IsAtCaret(CVireonControl& control) { return CCaretCorrection(control).Mark() >= 0; }

// The length is asked for before the text is fetched, so a marked text longer than kMaxText leaves
// the result untouched instead of being cut to the buffer.
void CCorrectionInfo::GetText(CMacroArgs&, CMacroValue& result) {
    CCaretCorrection at(live_.Get());
    if (at.Mark() < 0) return;
    const int32_t length = at.Cursor().GetFieldParamTextLength(at.Mark(), 0);
    if (length < 0 || static_cast<size_t>(length) > kMaxText) return;
    std::array<char16_t, kMaxText + 1> text{};
    const int32_t n = at.Cursor().GetFieldParamText(at.Mark(), 0, text.data(), static_cast<int32_t>(text.size()));
    // The count is checked against the length found above, which keeps the view inside the buffer
    // and drops a failed read.
    if (n >= 0 && n <= length) link_format::SetText(result, std::u16string_view(text.data(), static_cast<size_t>(n)));
}

// The length, the mark and the edit root are all checked before the undo step is opened, so a put
// refused on those grounds leaves no step behind. A text that is too long is refused whole here,
// whereas the comment's puts cut theirs.
void CCorrectionInfo::PutText(CMacroArgs& args, CMacroValue&) {
    const std::u16string text = link_format::TextOf(*args.GetPutValue());
    if (text.size() > kMaxText) return;
    CCaretCorrection at(live_.Get());
    CEditPublic* edit = FindEditRoot(live_.Get());
    if (at.Mark() < 0 || edit == nullptr) return;
    link_format::OpenUndoStep(live_.Get());
    const int32_t caret = edit->GetCaret().GetCharIndex();
    // Both the caret and the length must be read before the replacement, because the caret's shift
    // is worked out from the difference in length.
    const int32_t before = at.Cursor().GetTextAccessor()->GetLength();
    if (at.Cursor().SetCorrectionText(at.Mark(), text) == 0) return;
    // A caret behind the mark stays behind it.
    if (caret > at.Mark()) {
        // With the caret at 20 and the text growing from 100 to 103 units, the caret goes to 23; a
        // shorter replacement moves it back in the same way.
        static_cast<void>(edit->GetCaret().MoveToCharIndexQuiet(caret + at.Cursor().GetTextAccessor()->GetLength() - before));
    }
    edit->RedrawView(0);
}

void CCorrectionInfo::GetCorrector(CMacroArgs&, CMacroValue& result) {
    // The record is a copy, so it stays valid after the temporary that read it, with its cursor,
    // is gone.
    if (const std::optional<CCorrectionRecord> record = CCaretCorrection(live_.Get()).Record()) {
        link_format::SetText(result, record->Correctors());
    }
}

void CCorrectionInfo::GetDate(CMacroArgs&, CMacroValue& result) {
    const std::optional<CCorrectionRecord> record = CCaretCorrection(live_.Get()).Record();
    if (!record) return;
    const CCorrectionRecord::StampTime stamp = record->LastStamp();
    result.SetDate(kelto::runtime::PackDate(stamp.yearsFrom1900 + kCorrectionYearBase, stamp.month, stamp.day));
}

void CCorrectionInfo::GetTime(CMacroArgs&, CMacroValue& result) {
    const std::optional<CCorrectionRecord> record = CCaretCorrection(live_.Get()).Record();
    if (!record) return;
    const CCorrectionRecord::StampTime stamp = record->LastStamp();
    result.SetTime(kelto::runtime::PackTime(stamp.hour, stamp.minute, stamp.second, 0));
}

// ---- CCommentInfo ----

bool CCommentInfo::IsAtCaret(CVireonControl& control) {
    int32_t id = -1;
    // A note field whose id has no entry in the note table does not count as a comment.
    return CaretNote(control, id) != nullptr;
}

void CCommentInfo::GetContext(CMacroArgs&, CMacroValue& result) {
    int32_t id = -1;
    if (const Note* note = CaretNote(live_.Get(), id)) link_format::SetText(result, note->text);
}

void CCommentInfo::PutContext(CMacroArgs& args, CMacroValue&) {
    const std::u16string text = link_format::TextOf(*args.GetPutValue());
    int32_t id = -1;
    if (CaretNote(live_.Get(), id) == nullptr) return;
    link_format::OpenUndoStep(live_.Get());
    // The table pointer is used without a null test because CaretNote has just found the note
    // through the same call.
    static_cast<void>(NoteTableOf(live_.Get())->SetText(id, plat::Utf16Prefix(text, kMaxText)));  // the note is there
}

void CCommentInfo::GetAnnotator(CMacroArgs&, CMacroValue& result) {
    int32_t id = -1;
    if (const Note* note = CaretNote(live_.Get(), id)) link_format::SetText(result, note->annotator);
}

void CCommentInfo::PutAnnotator(CMacroArgs& args, CMacroValue&) {
    const std::u16string name = link_format::TextOf(*args.GetPutValue());
    int32_t id = -1;
    if (CaretNote(live_.Get(), id) == nullptr) return;
    link_format::OpenUndoStep(live_.Get());
    // The name is cut to kMaxAnnotator rather than refused, and an empty name is passed on like
    // any other.
    static_cast<void>(NoteTableOf(live_.Get())->SetAnnotator(id, plat::Utf16Prefix(name, kMaxAnnotator)));
}

void CCommentInfo::GetDate(CMacroArgs&, CMacroValue& result) {
    int32_t id = -1;
    if (const Note* note = CaretNote(live_.Get(), id)) result.SetDate(kelto::runtime::PackDate(note->year, note->month, note->day));
}

void CCommentInfo::GetTime(CMacroArgs&, CMacroValue& result) {
    int32_t id = -1;
    // The note table keeps no hundredths.
    if (const Note* note = CaretNote(live_.Get(), id)) result.SetTime(kelto::runtime::PackTime(note->hour, note->minute, note->second, 0));
}

void CCommentInfo::GetWindowWidth(CMacroArgs&, CMacroValue& result) {
    int32_t id = -1;
    if (const Note* note = CaretNote(live_.Get(), id)) result.SetLong(ShownMeasure(note->windowWidth, kWidthQuarters, DialogUnitWidth()));
}

// The pixels are converted before the note is looked up, but nothing is stored unless the caret
// stands at a note.
void CCommentInfo::PutWindowWidth(CMacroArgs& args, CMacroValue&) {
    const uint32_t width = StoredMeasure(args.GetPutValue()->ToLong(), kWidthQuarters, DialogUnitWidth());
    int32_t id = -1;
    const Note* note = CaretNote(live_.Get(), id);
    if (note == nullptr) return;
    link_format::OpenUndoStep(live_.Get());
    // SetWindowSize takes both sides, so the height is passed back in its stored units. Sending it
    // through pixels would round it again on each put of the width.
    static_cast<void>(NoteTableOf(live_.Get())->SetWindowSize(id, width, note->windowHeight));
}

void CCommentInfo::GetWindowHeight(CMacroArgs&, CMacroValue& result) {
    int32_t id = -1;
    if (const Note* note = CaretNote(live_.Get(), id)) result.SetLong(ShownMeasure(note->windowHeight, kHeightEighths, DialogUnitHeight()));
}

// The mirror of PutWindowWidth, in eighths: with a base height of 16, 100 pixels are stored as 100
// * 8 / 16 = 50, and the stored width is passed back unchanged.
void CCommentInfo::PutWindowHeight(CMacroArgs& args, CMacroValue&) {
    const uint32_t height = StoredMeasure(args.GetPutValue()->ToLong(), kHeightEighths, DialogUnitHeight());
    int32_t id = -1;
    const Note* note = CaretNote(live_.Get(), id);
    if (note == nullptr) return;
    link_format::OpenUndoStep(live_.Get());
    static_cast<void>(NoteTableOf(live_.Get())->SetWindowSize(id, note->windowWidth, height));
}

}  // namespace vlk
