/*
 * Turns the answer of IsTavolHost into a macro boolean, reading no arguments.
 */
#include "library/chart/host_product.h"

#include "library/chart/chart_element_access.h"

namespace klib {

void IsTavolHostProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(IsTavolHost() ? 1 : 0); }

}  // namespace klib
