#pragma once
// Where the style sheet sends the printer name of the document page layout: a host window,
// which receives the conversion library's information block (tag "VII", first word
// 0x3110000A) with the name.

#include <cstdint>
#include <string_view>

namespace vlk {

struct CPrinterNameBlock {
    static constexpr uint32_t kTag = 0x494956;  // "VII"
    static constexpr uint32_t kFirstWord = 0x3110000A;
    static constexpr uint32_t kSendArgument = 0x10000;
    // The longest name sent, in UTF-16 units.
    static constexpr size_t kMaxNameUnits = 128;

    uint32_t tag = kTag;
    uint32_t firstWord = kFirstWord;
};

class IPrinterNameTarget {
public:
    // A non-negative result is success.
    [[nodiscard]] virtual int32_t ReceivePrinterName(const CPrinterNameBlock& block, std::u16string_view printerName,
                                       uint32_t argument) = 0;

protected:
    ~IPrinterNameTarget() = default;
};

}  // namespace vlk
