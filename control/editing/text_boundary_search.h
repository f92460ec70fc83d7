#pragma once
// The boundaries that the caret's word and sentence moves go to, found along the text of a line
// cursor by character index. Elements are walked whole: an in-text item (a field up to its
// result text) is one element.

#include <cstdint>
#include <vector>

namespace vlk {

class CParaCursor;

class CTextBoundarySearch {
public:
    // Walks the cursor's text; the cursor's current line moves.
    explicit CTextBoundarySearch(CParaCursor& cursor) : cursor_(cursor) {}

    // The index after the word that the element at index starts (a run of blanks after a word
    // belongs to it): the next word position. -1 at the text's end.
    int32_t NextWordStart(int32_t index);
    // The starts of the words before index in the paragraph that holds the element before index
    // (at a paragraph's start: the previous paragraph, up to the word of its break), in text
    // order, the paragraph's start first; the last is the start of the word before index.
    // false, with none, at the text's start or when no line holds the index.
    bool WordStartsBefore(int32_t index, std::vector<int32_t>& starts);
    // The first sentence start after index: the element after a full stop (ASCII or ideographic)
    // of index's paragraph, else the next paragraph's start (the text's end in the last one).
    // -1 at the text's end.
    int32_t NextSentenceStart(int32_t index);
    // The last sentence start before index: a paragraph's start or the element after a full stop.
    // -1 at the text's start or when no line holds the index.
    int32_t PrevSentenceStart(int32_t index);

private:
    struct Element {
        int32_t wordClass = 0;
        int32_t length = 0;  // 0 past the text's end
        bool endsSentence = false;
    };
    Element ReadElement(int32_t pos);
    // The first and end index of the paragraph that holds index; false when no line holds it.
    bool ParagraphBounds(int32_t index, int32_t& start, int32_t& end);

    CParaCursor& cursor_;
};

}  // namespace vlk
