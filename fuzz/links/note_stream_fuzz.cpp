// Reads arbitrary bytes as a document's "Note" stream in any of its forms, as a pasted copy and
// as the comment record block of the record streams.
// What loads must write back native bytes that load to the same notes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/links/note_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    vlk::CNoteTable notes;
    if (notes.Init(nullptr) != 1) std::abort();
    if (notes.LoadBytes(bytes) == 1) {
        vlk::CNoteTable again;
        if (again.Init(nullptr) != 1 || again.LoadBytes(notes.NativeBytes()) != 1 || again.Notes() != notes.Notes()) {
            std::abort();
        }
        if (again.LoadBytes(notes.EightBitBytes()) != 1 || again.Count() != notes.Count()) std::abort();
    }
    vlk::CNoteTable block;
    if (block.Init(nullptr) != 1) std::abort();
    if (block.ReadRecordBlock(bytes) == 1) {
        vlk::CNoteTable again;
        if (again.Init(nullptr) != 1 || again.ReadRecordBlock(block.RecordBlock()) != 1 || again.Count() != block.Count()) {
            std::abort();
        }
    }
    vlk::CNoteTable pasted;
    if (pasted.Init(nullptr) != 1) std::abort();
    static_cast<void>(pasted.ReadPastedBytes(bytes));
    return 0;
}
