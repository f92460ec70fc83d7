// Word and sentence boundaries: forward walks go element by element from the index; backward
// walks go forward from the start of the paragraph before the index, because an in-text item can
// only be measured from its start.
#include "control/editing/text_boundary_search.h"

#include "control/editing/para_cursor.h"
#include "control/editing/word_classes.h"

namespace vlk {

namespace {

// Only these two units end a sentence: after a question mark, for example, the sentence moves walk
// on.
constexpr char16_t kFullStop = u'.';
constexpr char16_t kIdeographicFullStop = 0x3002;

}  // namespace

// Length 0 is the one stop signal for the walks below: an element that cannot be measured and one
// whose unit cannot be read both give it. Otherwise the length is positive, so each walk advances
// and ends.
CTextBoundarySearch::Element CTextBoundarySearch::ReadElement(int32_t pos) {
    Element element;
    int32_t codeClass = 0;
    const int32_t type = cursor_.ClassifyItemAt(pos, element.length, codeClass);
    if (element.length <= 0) {
        element.length = 0;
        return element;
    }
    // An in-text item or a code is classed without reading its unit, so endsSentence stays false
    // and a full stop inside it starts no sentence.
    if (type >= 0 || codeClass != 0) {
        element.wordClass = word_class::kOther;
        return element;
    }
    char16_t unit = 0;
    if (cursor_.ReadChars(pos, 1, &unit) != 1) {
        element.length = 0;
        return element;
    }
    element.wordClass = WordClassOfUnit(unit);
    element.endsSentence = unit == kFullStop || unit == kIdeographicFullStop;
    return element;
}

bool CTextBoundarySearch::ParagraphBounds(int32_t index, int32_t& start, int32_t& end) {
    if (index < 0 || cursor_.SeekCharIndex(index) < 0) return false;
    const int32_t first = cursor_.GetGroupFirstPara();
    const int32_t last = cursor_.GetGroupLastPara();
    // GetParaStart and GetParaLength answer for the current line, so the end is taken while the
    // cursor stands on the last line and the start only after it moves to the first.
    if (cursor_.SeekPara(last) != last) return false;
    end = cursor_.GetParaStart() + cursor_.GetParaLength();
    if (cursor_.SeekPara(first) != first) return false;
    start = cursor_.GetParaStart();
    return start >= 0 && start <= index;
}

int32_t CTextBoundarySearch::NextWordStart(int32_t index) {
    Element element = ReadElement(index);
    if (element.length == 0) return -1;
    int32_t pos = index;
    int32_t previous = element.wordClass;
    for (;;) {
        pos += element.length;
        element = ReadElement(pos);
        if (element.length == 0 || !ContinuesWord(previous, element.wordClass)) return pos;
        previous = element.wordClass;
    }
}

bool CTextBoundarySearch::WordStartsBefore(int32_t index, std::vector<int32_t>& starts) {
    starts.clear();
    int32_t pos = 0;
    int32_t end = 0;
    // Looking up index - 1 makes a caret at a paragraph's start search the previous paragraph.
    if (index <= 0 || !ParagraphBounds(index - 1, pos, end)) return false;
    starts.push_back(pos);
    int32_t previous = word_class::kNoElement;
    while (pos < index) {
        const Element element = ReadElement(pos);
        if (element.length == 0) break;
        // The second test keeps the paragraph's start, already pushed above, from being listed
        // twice.
        if (!ContinuesWord(previous, element.wordClass) && pos != starts.back()) starts.push_back(pos);
        previous = element.wordClass;
        pos += element.length;
    }
    return true;
}

int32_t CTextBoundarySearch::NextSentenceStart(int32_t index) {
    int32_t start = 0;
    int32_t end = 0;
    if (!ParagraphBounds(index, start, end)) return -1;
    int32_t pos = index;
    while (pos < end) {
        const Element element = ReadElement(pos);
        // Text that stops before the end still gives its stopping place, unless nothing was
        // walked.
        if (element.length == 0) return pos > index ? pos : -1;
        pos += element.length;
        if (element.endsSentence) return pos;
    }
    return pos > index ? pos : -1;
}

int32_t CTextBoundarySearch::PrevSentenceStart(int32_t index) {
    int32_t pos = 0;
    int32_t end = 0;
    if (index <= 0 || !ParagraphBounds(index - 1, pos, end)) return -1;
    int32_t sentenceStart = pos;
    while (pos < index) {
        const Element element = ReadElement(pos);
        if (element.length == 0) break;
        pos += element.length;
        // A start must lie strictly before index. With "A.B" from 0, index 3 gives 2, but index 2
        // gives 0, so repeated moves keep going back.
        if (element.endsSentence && pos < index) sentenceStart = pos;
    }
    return sentenceStart;
}

}  // namespace vlk
