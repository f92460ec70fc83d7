#pragma once
// The style-use finder: before a style format is deleted, whether a paragraph or a character
// of a text still uses one of a list of style ids. A finder is bound to a style cursor selected
// on the text and walks its paragraphs (groups of lines) from a first line to a last one.
// CParaStyleUseFinder tests the paragraphs' style entries, CCharStyleUseFinder the style field
// of the attribute record of every unit of a paragraph.

#include <cstdint>

namespace vlk {

class CStyleParaCursorEx;

class CStyleUseFinder {
public:
    CStyleUseFinder() = default;
    virtual ~CStyleUseFinder() = default;
    CStyleUseFinder(const CStyleUseFinder&) = delete;
    CStyleUseFinder& operator=(const CStyleUseFinder&) = delete;

    // Keeps the cursor (not owned, selected on its text), the ids (ending with 0, not owned)
    // and the lines first to last (-1: to the end of the text); the walk starts at first. 1.
    int Begin(CStyleParaCursorEx& cursor, const uint16_t* ids, int32_t first, int32_t last);
    // 1 when a paragraph from the current line on passes the test: the current line stays on
    // the paragraph's first line and the id found is kept. Else 0 and the current line is -1.
    // An empty id list passes nothing.
    int FindNext();

    // The current line; -1 after the end.
    int32_t GetCurrentPara() const { return current_; }
    // The listed id that was found; -1 until one is.
    int32_t GetFoundId() const { return found_; }

protected:
    // Tests the paragraph whose first line is current in the cursor; 1 with the id remembered
    // (Remember) when it uses a listed style.
    virtual int TestPara(CStyleParaCursorEx& cursor) = 0;
    // Whether the id is listed; a listed id is remembered as found.
    bool Remember(uint16_t id);

private:
    int32_t current_ = 0;
    int32_t first_ = 0;
    int32_t last_ = 0;
    CStyleParaCursorEx* cursor_ = nullptr;
    const uint16_t* ids_ = nullptr;
    int32_t found_ = -1;
};

// Paragraph styles: the style entry of the paragraph.
class CParaStyleUseFinder final : public CStyleUseFinder {
protected:
    int TestPara(CStyleParaCursorEx& cursor) override;
};

// Character styles: every unit of the paragraph, its field texts included, is tested.
class CCharStyleUseFinder final : public CStyleUseFinder {
public:
    // The style of the record of the unit at index; 1 when it is listed.
    int TestChar(CStyleParaCursorEx& cursor, int32_t index);

protected:
    int TestPara(CStyleParaCursorEx& cursor) override;
};

}  // namespace vlk
