#pragma once
// What the ruled-line manager asks of the editing engine, the page layout and the views above
// this library. The document sets a site on its manager; the site makes line cursors on the
// control's edit root, finds and re-lays out layout objects and tells the views about objects.
// Without a site (or with the defaults below) nothing is laid out or shown: a position cannot
// be attached, and only the text-level work (text edits, undo, list access) is done.

#include <cstdint>
#include <memory>

namespace vlk {

class IKeisenAreaLines;

// The words of the key of the box that holds a line (the layout's key, passed through).
struct KeisenLayoutKey {
    int32_t Kind = 0;
    int32_t Number = 0;
    int32_t Extra1 = 0;
    int32_t Extra2 = 0;
    int32_t Extra3 = 0;
    friend bool operator==(const KeisenLayoutKey&, const KeisenLayoutKey&) = default;
};

// A caret place on the ruled-line grid: a line (paragraph) of a text, a column and half of it,
// and the line's edge (bottom side when BottomSide is set).
struct KeisenTextPos {
    uint16_t TextId = 0;
    int32_t Page = 0;
    int32_t Para = 0;
    int32_t Column = 0;
    int32_t Half = 0;
    int32_t BottomSide = 0;
};

// A working line cursor of one text, answered by the editing engine's cursor.
class IKeisenParaCursor {
public:
    virtual ~IKeisenParaCursor() = default;
    // Makes the text and first line of the box with the key on the page current; false when the
    // key names no box.
    [[nodiscard]] virtual bool SeekLayoutKey(const KeisenLayoutKey& key, int32_t page) = 0;
    // Whether the attached text has an area context and line n an area layout.
    virtual bool HasAreaLayout(int32_t para) = 0;
    // The attached text's id.
    virtual uint32_t GetTextId() = 0;
    // Goes to line n; the line reached, -1 when none.
    virtual int32_t SeekPara(int32_t para) = 0;
    // The line that holds a character position; -1 when none.
    virtual int32_t SeekCharIndex(int32_t position) = 0;
    // Of the current line: its first position (-1 when it has no characters) and its length.
    virtual int32_t GetParaStart() = 0;
    virtual int32_t GetParaLength() = 0;
    // The position of the character at a column and half of the current line; -1 when none.
    virtual int32_t GetPosAtColumn(int32_t column, int32_t half) = 0;
    // Line n has no valid layout yet.
    virtual bool NeedsLayout(int32_t para) = 0;
    // Line n is laid out and shown.
    virtual bool IsParaShown(int32_t para) = 0;
    virtual int32_t GetLastVisiblePara() = 0;
    // Redraws count lines from the current one.
    virtual void RedrawParas(int32_t count) = 0;
    // The length of laid-out line n in character cells; 0 without a layout.
    virtual int32_t GetLineCells(int32_t para) = 0;
    // Line n is kept out of the page view (no ruled-line objects are drawn there).
    virtual bool IsParaOutOfPageView(int32_t para) = 0;
    // Lays the text out from the current line to line n.
    virtual void LayOutTo(int32_t para) = 0;
};

class IKeisenEditSite {
public:
    virtual ~IKeisenEditSite() = default;
    // A new cursor on the control's edit root; null when there is none. Memory shortage raises.
    virtual std::unique_ptr<IKeisenParaCursor> MakeCursor() { return nullptr; }
    // The layout key and page of a caret place; false when the line has no box.
    [[nodiscard]] virtual bool GetLayoutKey(const KeisenTextPos& /*pos*/, KeisenLayoutKey& /*key*/, int32_t& /*page*/) { return false; }
    // Finds the layout object that holds a line of the text of the cursor; false when none.
    [[nodiscard]] virtual bool FindLayoutObject(IKeisenParaCursor& /*cursor*/, int32_t /*para*/) { return false; }
    // Lays the pages out again from the layout object last found; false on failure.
    [[nodiscard]] virtual bool Relayout() { return true; }
    // Every view takes object index off the screen, or draws it.
    virtual void EraseObject(int32_t /*index*/) {}
    virtual void DrawObject(int32_t /*index*/) {}
    // The laid-out lines that the transfer's rectangle copies ask for; null: none.
    virtual IKeisenAreaLines* GetAreaLines() { return nullptr; }

protected:
    IKeisenEditSite() = default;
};

}  // namespace vlk
