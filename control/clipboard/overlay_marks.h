#pragma once
// Overlays: a run of whole papers of the body text printed in a second mode. The text marks
// the run's start and end with two item lines (a code-32 item of first word 80 or 81 carrying
// the mode 0 or 1 as its value, then a paragraph break); a paper lies in an overlay when it
// lies between the two. COverlayParaCursor checks, sets, changes and cancels overlays; one is
// made on the stack for one request.
//
// The pagination keeps no overlay words of its own yet: what lies in an overlay is read from
// the marks of the text, and the papers' print mode follows the marks once the printing reads
// them.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/editing/para_cursor.h"

namespace vlk {

class CEditPublic;
class CRangeUnit;

namespace overlay_code {
inline constexpr int32_t kAllowed = 0;
inline constexpr int32_t kCaretNotInBody = 0x010110A6;
inline constexpr int32_t kRangeNotInBody = 0x010110A7;
inline constexpr int32_t kCaretNotInOverlay = 0x010110A8;
inline constexpr int32_t kOnePaper = 0x010110A9;         // start and end on the same paper
inline constexpr int32_t kNotWholePapers = 0x010110AA;   // not from a paper's first page to a paper's last
inline constexpr int32_t kAlreadyInOverlay = 0x010110AB;  // a page of the span lies in an overlay
inline constexpr int32_t kMixedPageStyles = 0x010110AC;   // the pages have different page-layout styles
}  // namespace overlay_code

// The item-line marks: the overlay's start and end, and the break line that the span checks
// step over.
namespace overlay_mark {
inline constexpr int32_t kBreakLine = 16;
inline constexpr int32_t kStart = 80;
inline constexpr int32_t kEnd = 81;
inline constexpr int32_t kTextLine = 0xFFFF;
}  // namespace overlay_mark

// A request: the mode as the interfaces give it (0 no overlay, 1 or 2), and the result word.
struct COverlayRequest {
    int32_t mode = 0;
    int32_t result = 0;
};

class COverlayParaCursor final : public CParaCursor {
public:
    explicit COverlayParaCursor(CEditPublic& root);

    // Whether the range may become an overlay: a code of overlay_code.
    [[nodiscard]] int32_t CheckRange(const CRangeUnit& range);
    // Whether pages first..last of the body may become an overlay: a code of overlay_code.
    [[nodiscard]] int32_t CheckPageSpan(int32_t first, int32_t last);
    // Marks lines a..b of the body as an overlay of the mode (1 or 2), then lays the text out
    // again: 1, or 0 when a mark cannot go in (the text then as before).
    [[nodiscard]] int SetOverlay(int32_t a, int32_t b, int32_t mode);
    // SetOverlay over the range's lines; the request's result is cleared.
    [[nodiscard]] int SetOverlayOnRange(const CRangeUnit& range, COverlayRequest& request);
    // Changes the mode of the overlay that holds the caret's page (mode 0 cancels it, the mode
    // it has changes nothing): 1; 0 with the result kCaretNotInBody or kCaretNotInOverlay, or
    // when a mark cannot be changed.
    [[nodiscard]] int ChangeAtCaret(COverlayRequest& request);
    // 0 when the caret's page lies in an overlay, else kCaretNotInBody or kCaretNotInOverlay.
    [[nodiscard]] int32_t TestCaretInOverlay();

    // The item-line mark of body line n (overlay_mark), kTextLine for a line of text.
    int32_t LineMark(int32_t n);

private:
    // One overlay of the body: its two mark lines and its mode (0 or 1).
    struct Overlay {
        int32_t startLine = 0;
        int32_t endLine = 0;
        int32_t mode = 0;
    };

    // Selects the body text; false when it cannot be had.
    bool SelectBody();
    // The overlays of the body in text order; an end mark without a start is passed over, a
    // start without an end runs to the last line.
    std::vector<Overlay> FindOverlays();
    // The overlay that holds a page (null: none).
    const Overlay* OverlayOfPage(const std::vector<Overlay>& overlays, int32_t page);
    // The overlay that holds the caret's page, with the code of TestCaretInOverlay.
    std::optional<Overlay> CaretOverlay(int32_t& code);
    // The item line of a mark at the start of the line that holds pos (made to start a
    // paragraph first); false when the text refuses.
    bool InsertMark(int32_t pos, int32_t mark, int32_t mode);
    bool RewriteMark(int32_t line, int32_t value, int32_t mode);
    // Lays the body out again from line first on and redraws.
    void Finish(int32_t first);

    CEditPublic& root_;
};

}  // namespace vlk
