#pragma once
// What the series dialog tests share: a chart of the chart server's own with its series by
// number, tab arrays built row by row, and a procedure run with typed arguments.

#include <string>
#include <vector>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/com/unknown.h"

namespace klib::test {

using Part = plat::ComPtr<kelto::CDispatchPart>;

struct ServerChart {
    ServerChart();
    Part chart;
    Part collection;
    Part Series(int32_t number) const;
    // The series' values at a value index.
    std::vector<double> Values(int32_t number, int32_t index) const;
    std::u16string Name(int32_t number) const;
    int32_t Long(kelto::CDispatchPart& part, const char16_t* member) const;
    // Whether the member (with a long argument unless 0) gives an object.
    bool Has(int32_t number, const char16_t* member, int32_t argument) const;
};

// data(row, column) = value.
void PutCell(kelto::CMacroValue& data, int32_t row, int32_t column, const kelto::CMacroArgSpec& value);
kelto::CMacroArgSpec Long(int32_t value);
kelto::CMacroArgSpec Bool(bool value);
kelto::CMacroArgSpec Double(double value);
// An array of the numbers from 1.
void NumberArray(kelto::CMacroValue& out, const std::vector<double>& numbers);

using ProcedureBody = void (*)(kelto::CMacroArgs&, kelto::CMacroValue&);
void RunProcedure(ProcedureBody procedure, const std::vector<kelto::CMacroArgSpec>& arguments, kelto::CMacroValue& result);

}  // namespace klib::test
