#pragma once
// The area context as the line table's services read it: CAreaContextSeam answers
// ILineAreaContext over a CTextAreaContext, with the line settings that line building reads
// (CAreaLineContext) so that the sizes and spaces it gives are the ones the lines were built
// with. The layout cursor hands it out when it stands on a box.

#include "control/layout/line_area_services.h"

namespace vlk {

class CAreaLineContext;
class CTextAreaContext;
class IMeasureContext;

class CAreaContextSeam final : public ILineAreaContext {
public:
    // All three are borrowed and outlive this object.
    CAreaContextSeam(CTextAreaContext& area, CAreaLineContext& lines, IMeasureContext& measure)
        : area_(area), lines_(lines), measure_(measure) {}

    void LoadParagraph(int32_t pos) override;
    void SetFieldNesting(int32_t pos, int32_t depth) override;
    CALineCharScale GetBaseCharScale() override;
    CALineCharScale GetCurrentCharScale() override;
    int32_t GetStdTextHeight() override;
    int32_t GetClearance() override;
    int32_t GetSpaceAboveLines() override;
    int32_t GetSpaceBelowLines() override;
    int32_t GetLineAdvance() override;
    int32_t GetCharacterPitch() override;
    void GetPitchSpread(int32_t& base, int32_t& extra) override;
    int32_t GetParaPitchWord() override;
    int32_t GetCharSize() override;
    bool IsFullWidthCode(uint16_t code) override;
    int32_t NextTabStop(int32_t x) override;
    // The areas keep no table-edit setting of their own.
    int32_t GetTableEditSetting() override { return 0; }
    // The area context reads its line values afresh on every query: nothing is cached here.
    void ResetLineState() override {}
    // The outline view filter of the line settings hides the paragraph.
    bool IsDraftHidden() override;
    [[nodiscard]] int ReadObjectItem(int32_t pos, int32_t& subKind, int32_t& value) override;

private:
    CTextAreaContext& area_;
    CAreaLineContext& lines_;
    IMeasureContext& measure_;
};

}  // namespace vlk
