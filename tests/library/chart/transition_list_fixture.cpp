/*
 * Answers the enumerator request by storing a new enumerator over the items in the result.
 */
#include "tests/library/chart/transition_list_fixture.h"

#include "common/dispatch/part_list_enumerator.h"

namespace klib::test {

void CTransitionListFixture::NewEnum(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    kelto::CPartListEnumerator::StoreNew(items, result);
}

}  // namespace klib::test
