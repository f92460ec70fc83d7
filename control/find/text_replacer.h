#pragma once
// The text replacer: puts a new text in place of a found span of one text, with the records of
// the span's first character, and lays the touched lines out again. In correction mode the old
// text stays, marked deleted, and the new text goes in marked inserted.

#include <cstdint>
#include <string_view>

namespace vlk {

class CEditPublic;
class CProtectedSpanList;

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

    void Retarget(int32_t start, int32_t end) {
        start_ = start;
        end_ = end;
    }
    // Whether the span may be replaced: an in-text item inside it (1), a break in it (4), a start
    // inside a field text that is not replaceable (2), or the text cannot be read (-1); 0 clean.
    int32_t TestSpan() const;
    // Replaces the span by the text; the change of the text's length in units (the new text's
    // length less the span's, or more in correction mode), or nullopt-like failure through ok.
    [[nodiscard]] bool Replace(std::u16string_view text, int32_t& delta);

private:
    CEditPublic& root_;
    uint16_t textId_;
    int32_t start_;
    int32_t end_;
    bool correctionMode_;
};

}  // namespace vlk
