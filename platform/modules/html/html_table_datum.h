#pragma once
// The tag datum behind a table's tag-data handle (HteGetTableData): the model's description of
// one TABLE, read by the table layout library (NtbMakeTableData).

#include <vector>

#include "platform/modules/html/html_model_records.h"
#include "platform/modules/html/html_tag_data.h"

namespace plat::html {

struct HtmlTableDatum final : HtmlTagDatum {
    HtmlTableModel table;                  // its cells and cellCount are set by Model()
    std::vector<HtmlTableCellModel> cells;  // in row order, then column order

    // The table with its cells pointing into this datum; valid while the datum is unchanged.
    [[nodiscard]] HtmlTableModel Model() const {
        HtmlTableModel model = table;
        model.cells = cells.data();
        model.cellCount = static_cast<int32_t>(cells.size());
        return model;
    }
};

}  // namespace plat::html
