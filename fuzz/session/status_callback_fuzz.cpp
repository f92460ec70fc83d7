// Calls the status callback with arbitrary codes and inputs. The first byte picks the control
// word (a live control, or a word from the data that names none), the next four the code; the
// rest is the input. An i32 output is offered as four bytes; the text codes get a buffer of
// exactly the capacity their input claims (up to 64 characters). A word that names no control
// is never answered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/deliverable/status_callback.h"

namespace {

template <class T>
T Read(const uint8_t* data, size_t size, size_t offset) {
    T value{};
    if (offset < size) std::memcpy(&value, data + offset, std::min(sizeof(T), size - offset));
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vlk::CVireonControl control;
    const bool live = (Read<uint8_t>(data, size, 0) & 1) != 0;
    const auto word = live ? reinterpret_cast<plat::ModuleWord>(&control) : Read<plat::ModuleWord>(data, size, 5);
    const auto code = Read<int32_t>(data, size, 1);

    // The input: the remaining bytes, with the capacity of the text codes kept to the buffer.
    std::vector<uint8_t> input(data + std::min<size_t>(size, 5), data + size);
    input.resize(std::max<size_t>(input.size(), 8));
    const uint32_t capacity = Read<uint32_t>(input.data(), input.size(), 0) % 65;
    std::memcpy(input.data(), &capacity, sizeof(capacity));
    std::vector<char16_t> text(capacity);
    int32_t number = 0;
    const bool textCode = code == 10 || code == 12;
    const auto output = textCode ? reinterpret_cast<plat::ModuleWord>(text.data())
                                 : reinterpret_cast<plat::ModuleWord>(&number);
    const int32_t handled = vlk::StatusCallback(word, code, reinterpret_cast<plat::ModuleWord>(input.data()), output);
    if (handled != 0 && handled != 1) std::abort();
    if (!live && word != reinterpret_cast<plat::ModuleWord>(&control) && handled != 0) std::abort();
    return 0;
}
