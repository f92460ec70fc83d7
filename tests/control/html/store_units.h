#pragma once
// The units of a text store without its end mark, for tests.

#include <gtest/gtest.h>

#include <string>

#include "control/textstore/text_store.h"

namespace vlk::testing {

inline std::u16string StoreUnits(CTextStore& store) {
    std::u16string units(static_cast<size_t>(store.GetCount()), u'\0');
    EXPECT_EQ(store.GetChars(0, store.GetCount(), units.data()), store.GetCount());
    units.pop_back();  // the end mark
    return units;
}

}  // namespace vlk::testing
