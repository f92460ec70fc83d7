#pragma once
// The text a reader sees of a run of code units: in-text items are left out, and the text of a
// parameter whose visible flag is clear stays hidden up to the end mark that closes it.

#include <cstdint>

namespace vlk {

// Reads up to n code units of a text from pos into units; the number read (0 at the end).
class IShownTextSource {
public:
    virtual int32_t ReadUnits(int32_t pos, int32_t n, char16_t* units) = 0;

protected:
    ~IShownTextSource() = default;
};

// The plain units of units[0, n) that are not hidden.
int32_t CountShownUnits(const char16_t* units, int32_t n);

// Copies the shown text from pos into buffer, at most size - 1 units, and ends it with 0
// (nothing is written when size < 1). Tabs, breaks and other control units become spaces; the
// end of the text ends the copy. The text is read in chunks of 1024 units, so that no item is
// cut, the last 12 units of a full chunk are read again with the next one. Answers the units
// copied.
int32_t CopyShownUnits(IShownTextSource& source, int32_t pos, int32_t size, char16_t* buffer);

}  // namespace vlk
