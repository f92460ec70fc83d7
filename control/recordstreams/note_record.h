#pragma once
// Record 0x40A1 of the document record stream: the document's notes as the note table's
// comment record block. A load keeps the block read, checked, until the document takes it, so
// that a load that fails later leaves the document's notes as they were.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

class CNoteTable;

class NoteRecord {
public:
    // Reads and checks a body of length bytes in place of the one kept: 1, -2 bad data, -7, or
    // the mapped storage error.
    [[nodiscard]] int32_t Read(plat::IStream* stream, uint32_t length);
    bool HasBlock() const { return block_.has_value(); }
    // The notes read replace those of the table: 1, or the table's code. Nothing kept: 1.
    [[nodiscard]] int32_t ApplyTo(CNoteTable& notes) const;
    void Reset() { block_.reset(); }

    // Writes the record of a table with notes (none for a null or empty table) and adds its size
    // to *total: 1 or a failure code.
    [[nodiscard]] static int32_t Write(plat::IStream* stream, const CNoteTable* notes, uint32_t* total);

private:
    std::optional<std::vector<uint8_t>> block_;
};

}  // namespace vlk
