#pragma once
// A registry value of any kind made from the fuzzer's bytes: a number, a text of the target's own
// alphabet (its input's Text()) or up to `maxBinary - 1` binary bytes.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"

namespace fuzz_support {

template <class Input>
plat::RegistryValue ArbitraryRegistryValue(Input& input, int maxBinary) {
    switch (input.Byte() % 3) {
        case 0: return plat::RegistryValue::Dword(input.Long());
        case 1: return plat::RegistryValue::String(input.Text());
        default: {
            std::vector<uint8_t> bytes(input.Byte() % maxBinary);
            for (uint8_t& byte : bytes) byte = input.Byte();
            return plat::RegistryValue::Binary(std::move(bytes));
        }
    }
}

}  // namespace fuzz_support
