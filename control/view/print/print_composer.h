#pragma once
// Print composition: the continuous column of the draft layout cut into stretches, each flowed
// into the text body of one page, line after line, every line taking its own height plus a fixed
// spacing. The composer decides paper by paper which stretch of the draft column goes into
// which page body; drawing a paper in this mode draws the paper with its frames switched off and
// then lets the draft block drawer flow each stretch into its page body.
//
// A composer lives for one use (one paint, one page count, one print job) and composes lazily
// and only forward: papers are appended in order and never composed again. Once a paper
// receives no text, every later Prepare stops at once.

#include <cstdint>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutManager;
class CSmIFace;
class CViewSettings;
struct CViewDrawContext;

// Status bit of the document's summary interface that switches composition off.
inline constexpr uint32_t kSummaryNoComposition = 512;

// Whether papers are drawn composed: the print screen type, with the draft block asking for
// pick-out items, unless the document's summary interface (null: none) reports
// kSummaryNoComposition.
bool UsesPrintComposition(const CViewSettings& settings, const CSmIFace* summary);

// One paper that received text: for every page of it that did, the page's body rectangle
// (target, page coordinates) and the stretch of the draft column placed there (source: left 0,
// top the stretch's start, the body's width, or its height in vertical writing, and bottom the
// end of the last line placed). Entry i of targets belongs to entry i of sources.
struct CComposedPaper {
    std::vector<CALayoutRect> targets;
    std::vector<CALayoutRect> sources;
    int32_t vertical = 0;  // the writing direction of the paper's first page
    int32_t spacing = 0;   // the page pitch less 50, in layout units
};

class CPrintComposer {
public:
    // A composer over the document that the layout manager lays out.
    explicit CPrintComposer(CALayoutManager& layoutManager);

    // Makes sure the papers up to paperIndex are composed; papers are composed from the first
    // not yet composed while text is left.
    void Prepare(int32_t paperIndex);
    // Copies the two arrays of a composed paper: 1, or 0 when the paper does not exist.
    [[nodiscard]] int GetPaper(int32_t index, std::vector<CALayoutRect>& targets, std::vector<CALayoutRect>& sources) const;
    // 0 when the paper does not exist.
    int32_t GetVertical(int32_t index) const;
    int32_t GetSpacing(int32_t index) const;
    // 0 when no paper exists; -1 when an earlier Prepare stopped before composing every paper
    // it was asked for (no text left); else the bottom of the last paper's last source.
    int32_t GetLastSourceEnd() const;
    int32_t GetComposedCount() const { return static_cast<int32_t>(papers_.size()); }
    // The page count in composition: after Prepare up to the paper of the last laid-out page,
    // the first page of the last composed paper plus its page count; 0 when nothing composed.
    int32_t CountComposedPages();

    // Draws the paper with its frames switched off (the context's settings are put back
    // afterwards), then flows each composed stretch into its page body with the draft block
    // drawer. The context's canvas carries the paper's origin and is left as it was found.
    void DrawPaper(int32_t paperIndex, const plat::gfx::Rect& paperRect, CViewDrawContext& context);

    // Places the lines of the draft column that fit into the window (draft coordinates)
    // starting at its top, each taking its height plus spacing: the end of the last line that
    // fitted, or -1 when none did.
    int32_t PlaceLines(const CALayoutRect& window, int32_t spacing);

private:
    // Composes paper j from the running position: false when it received no text.
    bool ComposePaper(int32_t j, int32_t& position);
    const CComposedPaper* Find(int32_t index) const;

    CALayoutManager& layoutManager_;
    std::vector<CComposedPaper> papers_;
    int32_t preparedCount_ = 0;
    bool exhausted_ = false;  // a Prepare ran out of text
};

}  // namespace vlk
