#pragma once
// Writes the elements [from, end) of a text store as the saved texts carry them: the units
// (two bytes each, high byte first), then the records in run form.

#include <cstdint>

namespace vlk {

class CBufStreamWriter;
class CTextStore;

// A read that the store refuses raises the class library's archive exception.
void WriteTextElements(CTextStore& store, CBufStreamWriter& writer, int32_t from, int32_t end);

}  // namespace vlk
