#pragma once
// What a line table needs to build the lines of one text area, gathered for the layout cursor:
// the area context of the area key (made through the document's area-object factory), the line
// settings and segments read from it, the measurement over the document's fonts and the
// Japanese breaking rules, all bound to the area's line table. The cursor makes one when it
// stands on a box of another area key and keeps it while it stays there.

#include <cstdint>
#include <memory>

#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CAreaContextSeam;
class CAreaLineContext;
class CAreaMeasureContext;
class CFontLineMeasure;
class CJapaneseBreakRules;
class CALineTable;
class CMeasuringDevice;
class CTextAreaContext;
class ILineLayoutCursor;
class IOutlineViewFilter;
class ITextDocument;

class CALineBuildingKit {
public:
    // Opens the area context of the key on the document and binds the table's text and
    // building services to it; null when the context cannot be made or opened, or the
    // document holds no font table. The table outlives the kit.
    [[nodiscard]] static std::unique_ptr<CALineBuildingKit> Create(ITextDocument& document, const CAAreaKey& key,
                                                                   CALineTable& table);
    // The table may be gone by now: the kit does not touch it (see Unbind).
    ~CALineBuildingKit();
    CALineBuildingKit(const CALineBuildingKit&) = delete;
    CALineBuildingKit& operator=(const CALineBuildingKit&) = delete;

    const CAAreaKey& Key() const { return key_; }
    CTextAreaContext& Context() const { return *context_; }
    // The same context as the line table's services read it.
    CAreaContextSeam& LineAreaContext() const { return *seam_; }
    // Lines take this length from now on (the width of the box in line coordinates).
    void SetLineLength(int32_t length);
    // The lines' segments follow the free stretches the cursor gives (borrowed; null: none).
    void SetStretchSource(ILineLayoutCursor* cursor);
    // The filter that hides paragraphs of the area (borrowed; null: every one is shown).
    void SetOutlineViewFilter(IOutlineViewFilter* filter);
    // Before a line is built at a text position: a paragraph that starts there gives the
    // breaking rules its settings.
    void PrepareLine(int32_t start);
    // The area's text changed: the context forgets what it read around its position.
    void TextChanged();
    // The table stops reading through this kit's services (while the table lives).
    void Unbind();

private:
    CALineBuildingKit(const CAAreaKey& key, CALineTable& table);

    CAAreaKey key_;
    CALineTable& table_;
    struct ContextRelease {
        void operator()(CTextAreaContext* context) const;
    };
    std::unique_ptr<CTextAreaContext, ContextRelease> context_;
    std::unique_ptr<CAreaLineContext> lineContext_;
    std::unique_ptr<CAreaMeasureContext> measureContext_;
    std::unique_ptr<CMeasuringDevice> devices_;
    std::unique_ptr<CFontLineMeasure> measure_;
    std::unique_ptr<CJapaneseBreakRules> rules_;
    std::unique_ptr<CAreaContextSeam> seam_;
};

}  // namespace vlk
