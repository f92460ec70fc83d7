#pragma once
// The body of a PDF file: numbered objects written in any order, streams deflated, the cross-
// reference table and trailer at the end. Bytes are gathered and passed to a sink in large pieces.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/pdf/deflater.h"

namespace plat::gfx::pdf {

class PdfFile {
public:
    // False stops the file: nothing more is offered to the sink.
    using Sink = std::function<bool(std::span<const uint8_t>)>;
    // Writes the header; bytes reach the sink once piece of them are gathered, or at Flush.
    PdfFile(Sink sink, size_t piece);

    // A new object number, for an object written now or later.
    uint32_t Reserve();
    // An object whose body (a dictionary, array, ...) is given whole.
    void WriteObject(uint32_t number, std::string_view body);
    // A stream object: the dictionary's entries (without << >> and /Length) and the data,
    // deflated when asked. An object the deflater cannot take fails the file.
    void WriteStream(uint32_t number, std::string_view entries, std::span<const uint8_t> data, bool deflate = true);
    void WriteStream(uint32_t number, std::string_view entries, std::string_view data, bool deflate = true) {
        WriteStream(number, entries, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), deflate);
    }
    // Passes the gathered bytes on: false when the sink fails or failed before.
    [[nodiscard]] bool Flush();
    // The cross-reference table and trailer naming root as the catalog, then Flush. Objects
    // reserved and never written are listed as free.
    [[nodiscard]] bool Finish(uint32_t root);
    bool Failed() const { return failed_; }

private:
    void BeginObject(uint32_t number);
    void Append(std::string_view bytes);
    void MaybeFlush();

    Sink sink_;
    size_t piece_;
    std::string pending_;
    uint64_t offset_ = 0;  // of the next byte
    std::vector<uint64_t> offsets_{0};  // by object number; 0: not written
    Deflater deflater_;
    bool failed_ = false;
};

}  // namespace plat::gfx::pdf
