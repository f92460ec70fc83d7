#pragma once
// The paragraphs of the body that an abstract range of the select list's key covers travel in
// stored text as a mark in their paragraph headers. Save: a paragraph where such a range starts
// is marked. Load: the marks are collected while the body is imported, and each marked
// paragraph then gets a range over its text, as unfolding it in the editor would give.

#include <cstdint>
#include <vector>

namespace vlk {

class CDocumentModel;
struct StoredTextPass;

class CStoredRangeMarks {
public:
    explicit CStoredRangeMarks(CDocumentModel& model) : model_(model) {}

    // Gives the pass its query (save) and its registration (load) of marks.
    void Bind(StoredTextPass& text);
    // After the body's import: 1, or -7 when the table cannot take a range. The marks are
    // dropped either way.
    [[nodiscard]] int32_t RegisterBodyRanges();
    // Marks collected outside the body (the footnote text has no abstract ranges).
    void DropMarks() { marks_.clear(); }

private:
    struct Mark {
        int32_t position = 0;
        int16_t key = 0;
    };

    CDocumentModel& model_;
    std::vector<Mark> marks_;
};

}  // namespace vlk
