#pragma once
// Brings the fields that take their value from the document or the clock up to date, at the
// moments the document asks for it (load, save, renewal on request, print, the rebuild of
// header and footer texts): document-information fields, and date and time fields by the way
// they take their value. After a load it also recomputes the results that the link tables
// compute (numberings, their references, page references and footnotes).

#include <cstdint>

namespace vlk {

class CEditPublic;
class CParaCursor;
class CTextFieldAccess;
class CDocTextStores;

namespace field_refresh {
// Kinds of field to refresh.
inline constexpr uint32_t kDocumentInfo = 1u << 0;     // kind 54
inline constexpr uint32_t kCurrentDateTime = 1u << 1;  // kinds 51, 52 whose input way is 2 (now)
inline constexpr uint32_t kPrintDateTime = 1u << 2;    // kinds 51, 52 whose input way is 3 (last print)
inline constexpr uint32_t kNumbering = 1u << 3;           // kind 10, in the body
inline constexpr uint32_t kFootnotes = 1u << 4;           // marks (14) in the body, notes (15) in the note text
inline constexpr uint32_t kNumberingReferences = 1u << 5;  // kind 11
inline constexpr uint32_t kPageReferences = 1u << 6;       // kind 13
inline constexpr uint32_t kLinkedResults = kNumbering | kFootnotes | kNumberingReferences | kPageReferences;
// Texts to walk.
inline constexpr uint32_t kBodyText = 1u << 0;
inline constexpr uint32_t kFootnoteText = 1u << 1;
inline constexpr uint32_t kHeaderFooterTexts = 1u << 2;
inline constexpr uint32_t kAllTexts = kBodyText | kFootnoteText | kHeaderFooterTexts;

inline constexpr uint16_t kDateKind = 51;
inline constexpr uint16_t kTimeKind = 52;
inline constexpr uint16_t kDocumentInfoKind = 54;
inline constexpr uint16_t kNumberingKind = 10;
inline constexpr uint16_t kNumberingReferenceKind = 11;
inline constexpr uint16_t kPageReferenceKind = 13;
inline constexpr uint16_t kFootnoteMarkKind = 14;
inline constexpr uint16_t kFootnoteNoteKind = 15;

// The input way of a date or time field: bits 1-2 of its first data unit.
constexpr uint32_t InputWayOf(char16_t firstDataUnit) { return (firstDataUnit >> 1) & 3; }
}  // namespace field_refresh

// The value side of a refresh: the date, time and document-information handlers write a new
// result for a field they are handed.
class IFieldValueRefresher {
public:
    virtual ~IFieldValueRefresher() = default;
    // Writes the up-to-date result of the field of the kind that starts at start; false when it
    // keeps its old result.
    virtual bool RefreshField(CTextFieldAccess& fields, int32_t start, uint16_t kind) = 0;
};

class CFieldRefresh {
public:
    // Over the document's texts; the refresher (borrowed, may be null) writes the values. With
    // an edit root object the paragraph of each changed field is laid out again, and the redraw
    // flag re-lays the visited texts out and redraws the view.
    CFieldRefresh(CDocTextStores& stores, CEditPublic* edit, IFieldValueRefresher* refresher);

    // Refreshes the fields of the kinds in the texts; every text is walked even when one fails.
    // True when every walk reached its text's end.
    bool UpdateAll(uint32_t kinds, uint32_t texts, bool redraw);
    // The same for one text; false when its fields cannot be walked to its end or memory runs
    // out (the fields not reached keep their results).
    bool UpdateText(uint16_t textId, uint32_t kinds, bool redraw);

    // After a load: the linked results of the kinds among kLinkedResults. Their tables forget
    // the numbers, footnote numbers and pages they hold (from the start of the body, and for
    // page references of the note text too), then every such field of the body and of the note
    // text is computed again in text order; the document does not count as changed by it. True
    // when both walks reached their texts' ends.
    bool UpdateLinkedAfterLoad(uint32_t kinds);

    // Fields that matched the kinds (and were handed to the refresher) since construction.
    int32_t GetMatchedCount() const { return matched_; }

private:
    bool UpdateTextFields(uint16_t textId, uint32_t kinds, bool redraw);
    bool Matches(CTextFieldAccess& fields, int32_t start, uint16_t kind, uint32_t kinds) const;
    // Hands the field to the refresher; a change is reported to the lines (when given) and its
    // paragraph laid out again.
    void RefreshOne(CTextFieldAccess& fields, int32_t start, uint16_t kind, CParaCursor* lines);
    // The link tables' values dropped for the linked kinds asked.
    void ForgetLinkedValues(uint32_t kinds);
    void Relayout(uint16_t textId);

    CDocTextStores& stores_;
    CEditPublic* edit_;
    IFieldValueRefresher* refresher_;
    int32_t matched_ = 0;
};

}  // namespace vlk
