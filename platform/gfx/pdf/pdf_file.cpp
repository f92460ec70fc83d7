/*
 * Assembles numbered PDF objects in pending_ and passes them to the sink in pieces, noting where
 * each object starts for the table at the end. Callers reserve a number, may refer to it at once,
 * and write the object later. After a failure Append takes nothing and the sink is not called
 * again, so callers can go on writing and look at the result of Flush or Finish.
 */
#include "platform/gfx/pdf/pdf_file.h"

#include <new>

#include "platform/gfx/pdf/pdf_number.h"

namespace plat::gfx::pdf {

PdfFile::PdfFile(Sink sink, size_t piece) : sink_(std::move(sink)), piece_(piece) {
    // The size is tested only after an object is complete, so the extra room lets small objects
    // run past a piece without reallocating.
    pending_.reserve(piece_ + 4096);
    // The second line's high bytes mark the file as binary to programs that look.
    Append("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

uint32_t PdfFile::Reserve() {
    // The vector starts with an entry for object 0, so the first number given out is 1. An offset
    // of 0 can mean not written, as the header occupies the start of the file.
    offsets_.push_back(0);
    return static_cast<uint32_t>(offsets_.size() - 1);
}

void PdfFile::Append(std::string_view bytes) {
    if (failed_) return;
    try {
        pending_.append(bytes);
    } catch (const std::bad_alloc&) {
        failed_ = true;
        return;
    }
    // Counts from the start of the file and is not reset by a flush, as the table needs absolute
    // positions.
    offset_ += bytes.size();
}

void PdfFile::MaybeFlush() {
    if (pending_.size() >= piece_) (void)Flush();
}

void PdfFile::BeginObject(uint32_t number) {
    if (number < offsets_.size()) offsets_[number] = offset_;
    std::string head;
    AppendInt(head, number);
    head += " 0 obj\n";
    Append(head);
}

void PdfFile::WriteObject(uint32_t number, std::string_view body) {
    BeginObject(number);
    Append(body);
    Append("\nendobj\n");
    MaybeFlush();
}

void PdfFile::WriteStream(uint32_t number, std::string_view entries, std::span<const uint8_t> data, bool deflate) {
    if (failed_) return;
    // The input span is passed by value, so data can safely receive the result. Deflating comes
    // before BeginObject because the dictionary states the deflated length.
    if (deflate && !deflater_.Deflate(data, data)) {
        failed_ = true;
        return;
    }
    BeginObject(number);
    std::string dictionary = "<<";
    dictionary += entries;
    if (deflate) dictionary += "/Filter/FlateDecode";
    dictionary += "/Length ";
    AppendInt(dictionary, static_cast<int64_t>(data.size()));
    dictionary += ">>\nstream\n";
    Append(dictionary);
    Append(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    Append("\nendstream\nendobj\n");
    MaybeFlush();
}

bool PdfFile::Flush() {
    if (!failed_ && !pending_.empty()) {
        // A sink that raises fails the file like one that returns false.
        try {
            failed_ = !sink_(std::span(reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size()));
        } catch (...) {
            failed_ = true;
        }
    }
    // Cleared after a failure too, so bytes the sink did not take are never offered twice.
    pending_.clear();
    return !failed_;
}

bool PdfFile::Finish(uint32_t root) {
    // Taken before the table is appended, since startxref must give the table's own position.
    const uint64_t xref = offset_;
    std::string table = "xref\n0 ";
    AppendInt(table, static_cast<int64_t>(offsets_.size()));
    table += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        // Ten digits, zero padded.
        char entry[21] = "0000000000 00000 n \n";
        uint64_t value = offsets_[i];
        for (int d = 9; d >= 0; --d, value /= 10) entry[d] = static_cast<char>('0' + value % 10);
        if (offsets_[i] == 0) {
            std::copy_n("0000000000 00000 f \n", 20, entry);
        }
        table.append(entry, 20);
        if (table.size() >= piece_) {
            Append(table);
            table.clear();
            MaybeFlush();
        }
    }
    table += "trailer\n<</Size ";
    AppendInt(table, static_cast<int64_t>(offsets_.size()));
    table += "/Root ";
    AppendInt(table, root);
    table += " 0 R>>\nstartxref\n";
    AppendInt(table, static_cast<int64_t>(xref));
    table += "\n%%EOF\n";
    Append(table);
    return Flush();
}

}  // namespace plat::gfx::pdf
