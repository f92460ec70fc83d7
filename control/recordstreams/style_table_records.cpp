// Records 0x4001 and 0x4011: the stored style records in a record body, read into the tables
// and written from them.
#include <algorithm>
#include <new>

#include "control/core/shell/engine_result_codes.h"
#include "control/records/packed_style_records.h"
#include "control/records/record_fields.h"
#include "control/records/record_streams.h"
#include "control/recordstreams/style_tables.h"
#include "platform/util/byte_order.h"
#include "platform/util/growable_buffer.h"

namespace vlk {
namespace {

// With N numbers of two bytes each after these six bytes, the stored records begin at 6 + 2 * N,
// so at offset 12 when N is 3.
constexpr uint32_t kCountsSize = 6;  // N, M and a zero word
// Written as the units of field 0. ReadStyleBody takes field 1 alone and does not compare this
// one.
constexpr std::array<uint8_t, 6> kBodyHead = {1, 0, 0, 0, 1, 0};

// How one kind of style is stored: the stored size and the two conversions.
template <size_t WorkingSize>
struct StoredForm {
    // Bytes one stored record takes in field 1. Both directions step through the records by it.
    size_t size = 0;
    void (*unpack)(std::span<const uint8_t> stored, std::span<uint8_t, WorkingSize> working) = nullptr;
    size_t (*pack)(std::span<const uint8_t, WorkingSize> working, std::span<uint8_t> stored) = nullptr;
};

// The conversions are template arguments rather than function parameters, so the lambdas capture
// nothing and turn into the plain function pointers of StoredForm.
template <size_t Stored, size_t Working, void (*Read)(std::span<const uint8_t, Stored>, std::span<uint8_t, Working>),
          size_t (*Write)(std::span<const uint8_t, Working>, std::span<uint8_t, Stored>)>
constexpr StoredForm<Working> FormOf() {
    return {Stored,
            [](std::span<const uint8_t> stored, std::span<uint8_t, Working> working) {
                // Narrows a span of run-time length to the fixed length the conversion wants. The
                // span must hold at least Stored bytes; the callers pass exactly form.size.
                Read(stored.first<Stored>(), working);
            },
            [](std::span<const uint8_t, Working> working, std::span<uint8_t> stored) {
                return Write(working, stored.first<Stored>());
            }};
}

using PageForm = StoredForm<kPageStyleWorkingSize>;
using TextForm = StoredForm<kTextStyleWorkingSize>;
constexpr PageForm kPage640 = FormOf<kPageStyleStored640, kPageStyleWorkingSize, ReadPageStyle640, WritePageStyle640>();
constexpr PageForm kPage912 = FormOf<kPageStyleStored912, kPageStyleWorkingSize, ReadPageStyle912, WritePageStyle912>();
constexpr TextForm kText128 =
    FormOf<kTextStyleStoredSize, kTextStyleWorkingSize, ReadTextStyle128, WriteTextStyle128>();
static_assert(kPageStyleWorkingSize == settings_records::kPageStyleRecordSize);
static_assert(kTextStyleWorkingSize == settings_records::kTextStyleRecordSize);

// Two format codes share each page form. Any other code gives no form, which ReadPageStyles
// answers with kBadData and WritePageStyles with kWriteFailed.
std::optional<PageForm> PageFormOf(int32_t formatCode) {
    switch (formatCode) {
        case 3:
        case 8:
            return kPage640;
        case 4:
        case 9:
            return kPage912;
        default:
            return std::nullopt;
    }
}

// Field 1 of a style record body: N, M, the number list and the M stored records, checked
// against the field's length before anything is taken. The records in use become the table,
// numbered by their stored position. An empty record holds no styles.
template <size_t Size>
int32_t ReadStyleBody(plat::IStream* stream, uint32_t bodyLength, const StoredForm<Size>& form, StyleTable<Size>& out) {
    // The result is built in a local table and moved to `out` at the end, so a failure on the way
    // leaves the caller's table as it was.
    try {
        if (bodyLength == 0) {
            out = {};
            return engine_result::kOk;
        }
        // Declared before `fields`, which is attached to it, so that it is destroyed after them.
        auto buffer = plat::GrowableBuffer::Create();
        if (!buffer) return engine_result::kBadData;
        CRecordFields fields;
        if (fields.Attach(buffer.get(), false) != 1) return engine_result::kBadData;
        int32_t result = engine_result::kBadData;
        // Both the byte count and the result code have to be right. A short read that still
        // reports kOk becomes kBadData, as passing kOk on would make an unfilled table look
        // loaded.
        if (fields.ReadBody(stream, bodyLength, &result) != bodyLength || result != engine_result::kOk) {
            return result == engine_result::kOk ? engine_result::kBadData : result;
        }
        if (fields.HasField(1) != 1 || fields.UnitSize(1) != 1) return engine_result::kBadData;
        std::vector<uint8_t> bytes(fields.UnitCount(1));
        // The six count bytes must be there before the two words below are loaded from them.
        if (bytes.size() < kCountsSize || fields.GetField(1, 0, bytes.size(), bytes) != bytes.size()) {
            return engine_result::kBadData;
        }
        const size_t inUse = plat::LoadLittle<uint16_t>(bytes.data());
        const size_t stored = plat::LoadLittle<uint16_t>(bytes.data() + 2);
        StyleTable<Size> table;
        // With N of 0 the table stays empty whatever M says, and the records are not looked at.
        if (inUse != 0) {
            const size_t recordsAt = kCountsSize + 2 * inUse;
            // The first test keeps the subtraction from wrapping, and the division avoids a
            // product of M and the size. With N = 2, M = 3 and a form size of 100 the records
            // start at 10: a field of 310 bytes passes (300 / 100 = 3), one of 309 does not.
            if (recordsAt > bytes.size() || stored > (bytes.size() - recordsAt) / form.size) {
                return engine_result::kBadData;
            }
            table.records.reserve(std::min(inUse, stored));
            table.idMap.reserve(std::min(inUse, stored));
            for (size_t j = 0; j < stored && table.Count() < inUse; ++j) {
                settings_records::Record<Size> working{};
                form.unpack(std::span<const uint8_t>(bytes).subspan(recordsAt + j * form.size, form.size), working);
                // A record whose first byte is 0 is not in use. It is skipped but still counts as
                // a position, so used, unused, used with N = 2 gives the numbers 1 and 3.
                if (working[0] == 0) continue;
                table.records.push_back(working);
                // The low word is the stored position from 1. The high word stays kNoStyleId until
                // registration puts the sheet's id there.
                table.idMap.push_back(uint32_t{kNoStyleId} << 16 | static_cast<uint32_t>(j + 1));
            }
        }
        out = std::move(table);
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
}

// The body {1, 0, 1}, {N, M, 0, numbers, records}: the records of the table whose position
// `written` accepts are in use, the others stored with their used flag cleared.
template <size_t Size, class Written>
int32_t WriteStyleBody(plat::IStream* stream, uint32_t* length, const StyleTable<Size>& table,
                       const StoredForm<Size>& form, Written written) {
    try {
        std::vector<size_t> inUse;
        for (size_t k = 0; k < table.Count(); ++k) {
            // `written` is asked again for each record below and must give the same answer, or the
            // counts and number list would disagree with the used flags.
            if (written(k)) inUse.push_back(k);
        }
        // The vector starts zeroed, which supplies the zero word at offset 4. Two records in use
        // out of three with a form size of 100 take 6 + 4 + 300 = 310 bytes.
        std::vector<uint8_t> field(kCountsSize + 2 * inUse.size() + form.size * table.Count());
        plat::StoreLittle<uint16_t>(field.data(), static_cast<uint16_t>(inUse.size()));
        plat::StoreLittle<uint16_t>(field.data() + 2, static_cast<uint16_t>(table.Count()));
        size_t at = kCountsSize;
        // The numbers go out last to first: numbers 1, 2 and 3 in use are stored as 3, 2, 1.
        // ReadStyleBody steps over this list and relies on the used flags.
        for (auto k = inUse.rbegin(); k != inUse.rend(); ++k, at += 2) {
            plat::StoreLittle<uint16_t>(field.data() + at, static_cast<uint16_t>(table.idMap[*k] >> 16));
        }
        for (size_t k = 0; k < table.Count(); ++k, at += form.size) {
            settings_records::Record<Size> working = table.records[k];
            // A record that is not in use still takes its place, since leaving it out would shift
            // the later records away from their numbers. The flag is cleared in the copy, not in
            // the table.
            if (!written(k)) working[0] = 0;
            form.pack(working, std::span<uint8_t>(field).subspan(at, form.size));
        }

        auto buffer = plat::GrowableBuffer::Create();
        CRecordFields fields;
        // The chain stops at the first step that fails. Each field is defined before units are
        // inserted into it.
        if (!buffer || fields.Attach(buffer.get(), false) != 1 || fields.Reset() != 1 ||
            fields.DefineField(0, 1) != 1 ||
            fields.InsertUnits(0, 0, kBodyHead.size(), kBodyHead) != kBodyHead.size() ||
            fields.DefineField(1, 1) != 1 || fields.InsertUnits(1, 0, field.size(), field) != field.size()) {
            return engine_result::kWriteFailed;
        }
        int32_t result = engine_result::kWriteFailed;
        const uint32_t bytes = fields.WriteBody(stream, &result);
        if (result != engine_result::kOk) return engine_result::kWriteFailed;
        *length = bytes;
        return engine_result::kOk;
    } catch (const std::bad_alloc&) {
        // Running out of memory counts as a failed write here, while ReadStyleBody reports
        // kNoMemory.
        return engine_result::kWriteFailed;
    }
}

}  // namespace

int32_t CStyleTables::ReadPageStyles(plat::IStream* stream, uint16_t /*tag*/, uint32_t bodyLength) {
    const std::optional<PageForm> form = PageFormOf(pass_.formatCode);
    if (!form) return engine_result::kBadData;
    return ReadStyleBody(stream, bodyLength, *form, page_);
}

// Text styles have one stored form, so the format code plays no part here.
int32_t CStyleTables::ReadTextStyles(plat::IStream* stream, uint16_t /*tag*/, uint32_t bodyLength) {
    return ReadStyleBody(stream, bodyLength, kText128, text_);
}

int32_t CStyleTables::WritePageStyles(plat::IStream* stream, uint32_t* length) const {
    const std::optional<PageForm> form = PageFormOf(pass_.formatCode);
    // Tested before the count, so an unknown format code fails even when there are no page styles.
    if (!form) return engine_result::kWriteFailed;
    if (page_.Count() == 0) return kRecordNothingToWrite;
    if (page_.Count() > kMaxStoredStyles) return engine_result::kUnkeptFeature187;
    return WriteStyleBody(stream, length, page_, *form, [](size_t) { return true; });
}

int32_t CStyleTables::WriteTextStyles(plat::IStream* stream, uint32_t* length) const {
    // Counts only the styles IsTextStyleWritten accepts. A table holding nothing but unused
    // special styles therefore writes no record, and the limit below applies to the accepted ones
    // alone.
    const size_t written = WrittenTextStyleCount();
    if (written == 0) return kRecordNothingToWrite;
    if (written > kMaxStoredStyles) return engine_result::kUnkeptFeature191;
    return WriteStyleBody(stream, length, text_, kText128, [this](size_t k) { return IsTextStyleWritten(k); });
}

}  // namespace vlk
