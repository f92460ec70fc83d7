#pragma once
// The value format of a series or of one of its points (chart_model.h's ValueFormat): the
// display format its data labels write the values in and whether the values take their cells'
// formats. The series, its points and its labels give NUMBERFORMAT (a text within the model's
// bound) and CELLFORMATLINKED over it (value_format_members.cpp); a series or point that is
// gone is the invalid-call error.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "chartserver/chart_document.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace kchart {

class ValueFormatPlace {
public:
    // The series' own format, or with a point (from 0) that point's.
    ValueFormatPlace(std::shared_ptr<ChartDocument> document, size_t series, std::optional<size_t> point = std::nullopt)
        : document_(std::move(document)), series_(series), point_(point) {}

    void GetNumberFormat(kelto::CMacroValue& result) const;
    void PutNumberFormat(const kelto::CMacroArgs& args) const;
    void GetCellFormatLinked(kelto::CMacroValue& result) const;
    void PutCellFormatLinked(const kelto::CMacroArgs& args) const;

private:
    // The format as it stands (a point's that none was given to: the empty one).
    plat::chart::ValueFormat Current() const;
    void Change(const std::function<void(plat::chart::ValueFormat&)>& change) const;

    std::shared_ptr<ChartDocument> document_;
    size_t series_;
    std::optional<size_t> point_;
};

}  // namespace kchart
