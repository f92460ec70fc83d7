#pragma once
// The figure anchors of documents in the older layout: two numbered record streams of the body
// hold one 16-byte anchor per figure (page or text unit, place, size and the figure's number in
// the document's drawing file). The file code makes one list for one load or save and lends it
// to the figure manager, which imports and exports anchored figures through it.
//
// Stream layout, big-endian: u32 total length (16 n + 6, the length word included), n records,
// u16 n. Record: key, line count, offset across the lines, remainder along the lines, figure
// number, width, height (u16 each), mark byte, zero byte. Lengths are in anchor units of 5/2
// document units.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CFigureManager;

struct CFigureAnchor {
    uint16_t key = 0;           // the page or text unit of the anchor
    uint16_t lineCount = 0;
    uint16_t offset = 0;        // across the lines
    uint16_t remainder = 0;     // along the lines
    uint16_t figureNumber = 0;  // in the drawing file
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mark = 0;           // non-zero: the figure is marked
    int32_t importNumber = -1;  // the order in which an import used the anchor
};

// The figure manager's work record of an anchor import or export.
struct FigureAnchorPosition {
    int16_t key = 0;
    int32_t cursor = 0;
    int32_t pitch = 0;
    int16_t step = 0;
    int32_t origin = 0;
    int32_t numerator = 0;
    int32_t denominator = 0;
    int32_t rotate = 0;
};

inline constexpr uint32_t kFigureAnchorRecordSize = 16;
// The numbered record streams of the first and the second anchor stream.
inline constexpr uint16_t kFirstAnchorStreamKind = 0x25;
inline constexpr uint16_t kSecondAnchorStreamKind = 0x29;

// The name of a numbered record stream: "VLSG_" and the four numbers in upper-case hexadecimal,
// the first three with four digits and the last with one (18 characters for the anchor streams).
std::u16string RecordStreamName(uint16_t first, uint16_t kind, uint16_t third, uint16_t last);
// The name of the anchor stream of kind (kFirstAnchorStreamKind or kSecondAnchorStreamKind).
std::u16string FigureAnchorStreamName(uint16_t kind);

// Reads one whole anchor stream image and appends its anchors to out. False, with out unchanged,
// when the length word is not 16 n + 6 within the image or the count word is not n.
[[nodiscard]] bool ReadFigureAnchorStream(std::span<const uint8_t> image, std::vector<CFigureAnchor>& out);
// The stream image of anchors; false when there are more than a count word can hold.
[[nodiscard]] bool EncodeFigureAnchorStream(std::span<const CFigureAnchor> anchors, std::vector<uint8_t>& image);

// The anchor entry of a lookup: where the anchor puts its figure, in document units.
struct FigureAnchorPlacement {
    int32_t figureNumber = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mark = 0;
};

// What an export of one figure with its anchor is given: the figure, the anchor's key, the
// line pitch and origin, the figure's left and top, the extent across the lines, the rotate
// flag, two weights that place left between the lines (when w2 is set), the two layout words
// (both set: any layout box's figure suits) and the sequence that becomes the import number.
struct FigureExportRequest {
    int32_t index = -1;
    int16_t key = 0;
    int32_t pitch = 0;
    int32_t origin = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t extent = 0;
    int32_t rotate = 0;
    int32_t weight1 = 0;
    int32_t weight2 = 0;
    int32_t layoutWord1 = 0;
    int32_t layoutWord2 = 0;
    int32_t sequence = 0;
};

class CFigureAnchorList {
public:
    explicit CFigureAnchorList(CFigureManager* manager) : manager_(manager) {}
    CFigureAnchorList(const CFigureAnchorList&) = delete;
    CFigureAnchorList& operator=(const CFigureAnchorList&) = delete;

    CFigureManager* GetFigureManager() const { return manager_; }

    // Empties both lists and the imported-entry array; 1 (0 when memory runs out).
    [[nodiscard]] int32_t Prepare();
    // Frees every anchor of both lists and the imported-entry array.
    void Free();

    // Reads the first anchor stream of storage into the anchor list and then the second after
    // it. Each stream read resizes the imported-entry array to its anchor count, every slot -1.
    // 1, also when a stream is absent; 0 when a stream is malformed or cannot be read.
    [[nodiscard]] int32_t Load(plat::IStorage* storage);
    // Writes the anchor list into the first stream and, unless firstOnly, the export list into
    // the second, each only when it has anchors. The number of anchors written; -1 when a
    // stream cannot be created or written, or memory runs out.
    [[nodiscard]] int32_t Save(plat::IStorage* storage, bool firstOnly);

    // Later lookups see the anchors after the first stream's (secondPart) or the first stream's.
    void SetWindow(bool secondPart);
    // From cursor within the window, the next anchor whose key equals (AtKey) or is at least
    // (FromKey) the position's key: fills out, moves cursor past the anchor, gives the anchor the
    // next import number and answers 1; 0 when none is left. A zero denominator adds nothing.
    [[nodiscard]] int32_t NextAnchorAtKey(const FigureAnchorPosition& position, FigureAnchorPlacement& out, int32_t& cursor);
    [[nodiscard]] int32_t NextAnchorFromKey(const FigureAnchorPosition& position, FigureAnchorPlacement& out, int32_t& cursor);

    // The import number of the first anchor with that figure number; -1 when the figure number
    // is not below the number of anchors or no anchor has it.
    int32_t FindImportNumber(int32_t figureNumber) const;
    // Puts a figure index into the next free slot of the imported-entry array, when there is one.
    void NoteImported(int32_t figureIndex);
    // The figure index in slot i, or -1.
    int32_t GetImported(int32_t slot) const;

    // Appends to the anchor list or the export list; the new position, -1 when memory runs out.
    [[nodiscard]] int32_t AppendAnchor(const CFigureAnchor& anchor);
    [[nodiscard]] int32_t AppendExportAnchor(const CFigureAnchor& anchor);

    // Anchors read from the first stream, -1 until a load.
    int32_t GetFirstStreamCount() const { return firstStreamCount_; }
    int32_t GetAnchorCount() const { return static_cast<int32_t>(anchors_.size()); }
    int32_t GetExportCount() const { return static_cast<int32_t>(exports_.size()); }
    const CFigureAnchor* GetAnchor(int32_t index) const;
    const CFigureAnchor* GetExportAnchor(int32_t index) const;

    // Set by the file code once the layout-box figures were exported; the export then keeps the
    // layout export memory.
    bool IsLayoutExport() const { return layoutExport_; }
    void SetLayoutExport(bool on) { layoutExport_ = on; }

private:
    // The next anchor from cursor within the window that matches; its index or -1.
    int32_t FindNext(int32_t key, bool atLeast, int32_t cursor) const;
    [[nodiscard]] int32_t TakeNextAnchor(const FigureAnchorPosition& position, bool fromKey, FigureAnchorPlacement& out,
                                         int32_t& cursor);
    // Reads one stream into the anchor list; 1 also when absent, 0 when malformed.
    [[nodiscard]] int32_t LoadStream(plat::IStream* stream, bool first);
    [[nodiscard]] bool ResetImported(size_t slots);

    plat::IStorage* storage_ = nullptr;
    plat::ComPtr<plat::IStream> firstStream_;
    plat::ComPtr<plat::IStream> secondStream_;
    CFigureManager* manager_;
    int32_t firstStreamCount_ = -1;
    int32_t windowStart_ = 0;
    int32_t windowEnd_ = -1;  // -1: to the end
    bool layoutExport_ = false;
    std::vector<CFigureAnchor> anchors_;
    std::vector<CFigureAnchor> exports_;
    int32_t importCounter_ = 0;
    std::vector<int32_t> imported_;
    size_t importedFill_ = 0;
};

}  // namespace vlk
