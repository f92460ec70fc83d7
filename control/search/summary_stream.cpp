// The "Summarizer" stream (all numbers big-endian): the display state, the settings and the
// results of the document's summary, written with the document; nothing reads it back.

#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/link_stream_io.h"
#include "control/search/summary_codes.h"
#include "control/search/summary_interface.h"
#include "platform/util/byte_order.h"

namespace vlk {

using namespace summary_code;

namespace {

constexpr char kSummarizerStream[] = "Summarizer";
// The length sits behind the four 16-bit words of the header, 4 × 2 = 8 bytes in.
constexpr size_t kLengthOffset = 8;

}  // namespace

// Writes the stream only while some display of the summary is on, and otherwise removes it, so
// that no stale one stays in the storage. The bytes are gathered in memory first, so running out
// of memory while building them leaves the storage unwritten.
int32_t CSmIFace::SaveSummarizerSettings(plat::IStorage* storage) const {
    if (!TestStatus(kSummaryAnyDisplay)) return RemoveLinkStream(storage, kSummarizerStream);
    std::vector<uint8_t> bytes;
    try {
        plat::BigEndianAppender out(bytes);
        for (const uint16_t word : {uint16_t{1}, uint16_t{8}, uint16_t{1}, uint16_t{0}}) out.Append(word);
        out.Append(uint32_t{0});  // the length, stored below
        out.Append(Flag(TestStatus(kSummaryColoursShown)));
        out.Append(Flag(TestStatus(kSummaryOtherHighlight)));
        out.Append(Flag(TestStatus(kSummaryThirdHighlight)));
        out.Append(static_cast<uint16_t>(rateUnit_));
        out.Append(static_cast<uint32_t>(rate_));
        for (const plat::gfx::Colour colour : levels_) out.Append(static_cast<uint32_t>(colour));
        for (const plat::gfx::Colour colour : characterColours_) out.Append(static_cast<uint32_t>(colour));
        out.Append(static_cast<uint32_t>(greyColour_));
        // Signed settings are written as their 16-bit pattern, so -1 would appear as 0xFFFF.
        for (const int16_t value : {grayout_, respectCharacter_, respectParagraph_, respectProperNoun_, language_}) {
            out.Append(static_cast<uint16_t>(value));
        }
        out.Append(Flag(TestStatus(kSummaryExists)));
        out.Append(Flag(TestStatus(kSummaryResetBit)));
        // The count comes before the spans so that a reader knows how many pairs of start and
        // length follow. The spans are indices into the extracted text, not body positions.
        out.Append(static_cast<uint32_t>(results_.size()));
        for (const ResultSpan& span : results_) {
            out.Append(static_cast<uint32_t>(span.start));
            out.Append(static_cast<uint32_t>(span.length));
        }
    } catch (const std::bad_alloc&) {
        return engine_result::kWriteFailed;
    }
    // Stored last because the size is known only now; it counts the whole stream, header and
    // length field included.
    plat::StoreInt<plat::ByteOrder::kBig>(bytes.data() + kLengthOffset, static_cast<uint32_t>(bytes.size()));
    return WriteWholeLinkStream(storage, kSummarizerStream, bytes);
}

}  // namespace vlk
