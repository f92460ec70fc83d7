#include "control/view/grid/grid_painter.h"

#include "control/view/panes/view_settings_blocks.h"

namespace vlk {

std::unique_ptr<CGridPainter> CGridPainter::Create(const CGridSettings& grid) {
    if (grid.pattern < grid_pattern::kLines || grid.pattern > grid_pattern::kFramedManuscript) return nullptr;
    return std::unique_ptr<CGridPainter>(new CGridPainter());
}

void CGridPainter::DrawInRect(CRirCanvas& /*canvas*/, const plat::gfx::Rect& /*paperRect*/,
                              const plat::gfx::Rect& /*bodyRect*/, const plat::gfx::Rect& /*updateRect*/) {}

}  // namespace vlk
