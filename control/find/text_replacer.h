#pragma once
// The text replacer: puts a new text in place of a found span of one text, with the records of
// the span's first character (each unit with the script font of its class), and lays the
// touched lines out again. In correction mode the old text stays, marked deleted, and the new
// text goes in marked inserted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk {

class CEditParaCursor;
class CEditPublic;
class CTextStore;
struct CTextAttrRecord;

// Whether [start, end] holds text only: no unit of an in-text item, no break, not the text's end.
bool SpanIsPlain(CTextStore& store, int32_t start, int32_t end);

// The text of [start, end] as the search walks it (items left out, their shown parameter texts kept,
// breaks as 10); nullopt when the span lies outside the text.
std::optional<std::u16string> SpanSearchText(CTextStore& store, int32_t start, int32_t end);

// Forgets the pagination after replacements made without relayout; the layout is rebuilt page by
// page as the caret and the view ask for it.
void ResetLayoutAfterReplacements(CEditPublic& root);

class CTextReplacer {
public:
    // Answers of TestSpan.
    static constexpr int32_t kClean = 0;
    static constexpr int32_t kHoldsItem = 1;
    static constexpr int32_t kProtectedStart = 2;
    static constexpr int32_t kHoldsBreak = 4;
    static constexpr int32_t kCannotTest = -1;

    // The span [start, end] (inclusive) of the text.
    CTextReplacer(CEditPublic& root, uint16_t textId, int32_t start, int32_t end, bool correctionMode);
    ~CTextReplacer();
    CTextReplacer(const CTextReplacer&) = delete;
    CTextReplacer& operator=(const CTextReplacer&) = delete;

    void Retarget(int32_t start, int32_t end) {
        start_ = start;
        end_ = end;
    }
    // Whether the span may be replaced: an in-text item inside it (1), a break in it (4), a start
    // inside a field text that is not replaceable (2), or the text cannot be read (-1); 0 clean.
    int32_t TestSpan() const;
    // Replaces the span by the text: true with delta = the change of the text's length in units
    // (more than the texts' difference in correction mode, where both stay); false when the text
    // cannot be read or changed. With relayout the touched lines are laid out again at once;
    // without, a plain span (SpanIsPlain) is replaced in the text store alone (in correction mode
    // through the line cursor, without relayout) and the caller lays the document out anew when
    // its series ends (ResetLayoutAfterReplacements); a series must give only plain spans then.
    [[nodiscard]] bool Replace(std::u16string_view text, int32_t& delta, bool relayout = true);

private:
    // The records of new text put in place of text whose first record is `base`; false when no
    // memory can be had for them.
    [[nodiscard]] bool ReplacementRecords(const CTextAttrRecord& base, std::u16string_view text,
                                          std::vector<CTextAttrRecord>& records) const;
    [[nodiscard]] bool InsertWithRecordOf(CTextStore& store, CEditParaCursor& cursor, int32_t pos,
                                          std::u16string_view text);

    CEditPublic& root_;
    uint16_t textId_;
    int32_t start_;
    int32_t end_;
    bool correctionMode_;
    std::unique_ptr<CEditParaCursor> cursor_;
};

}  // namespace vlk
