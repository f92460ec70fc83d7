// Reads arbitrary bytes as the body of one link or number format record, chosen by the first
// byte, into fresh managers. What a link record registers must write back and register again
// to as many links.
#include <cstdint>
#include <functional>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/footnote_manager.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/recordstreams/document_records.h"
#include "control/recordstreams/link_format_records.h"
#include "control/recordstreams/link_records.h"
#include "fuzz/common/fuzz_stream.h"

namespace {

using kelto::fuzz::Check;
using kelto::fuzz::StreamOf;

// One set of managers that a record is read into. Init must return 1 for each of the three before
// any reader touches them. A second set gives the reread a clean start, so links left from the
// first read can't make up its count.
struct Managers {
    vlk::CNumberingSettings numbering;
    vlk::CFootnoteManager footnotes;
    vlk::CPageRefManager pageReferences;
    Managers() {
        Check(numbering.Init(nullptr) == 1 && footnotes.Init(nullptr) == 1 && pageReferences.Init(nullptr) == 1);
    }
    // The result points into this object, so the set must outlive every read that uses it. The
    // fourth entry stays null.
    vlk::LinkManagers Links() { return {&numbering, &footnotes, &pageReferences, nullptr}; }
};

using Writer = std::function<int32_t(vlk::CLinkRecords&, plat::IStream*, Managers&, uint32_t*)>;

// Writes the registered links of `from` and reads them into fresh managers: the count that
// `count` gives must come back.
void WriteBackAndReload(plat::IStorage* storage, uint16_t tag, Managers& from, const Writer& write,
                        const std::function<int32_t(Managers&)>& count) {
    const vlk::RecordPass pass;
    // The writer gets a CLinkRecords of its own, and so does the reader below, so nothing the
    // first read left in such an object can help the round trip.
    vlk::CLinkRecords writer(pass);
    plat::ComPtr<plat::IStream> out = StreamOf(storage, u"written");
    Check(out.Get() != nullptr);
    uint32_t length = 0;
    const int32_t written = write(writer, out.Get(), from, &length);
    // Zero means that nothing was written, which the next step accepts only when there was nothing
    // to count. Any result other than zero or kOk fails the run.
    Check(written == 0 || written == vlk::engine_result::kOk);
    if (written == 0) {
        Check(count(from) == 0);
        return;
    }
    // Writing leaves the position behind the record, so without the rewind the reader would start
    // at its end.
    Check(!plat::Failed(out->Seek(0, plat::STREAM_SEEK_SET, nullptr)));
    Managers again;
    vlk::CLinkRecords reader(pass);
    // The length comes from the writer, so a wrong length it reports shows up here as a failed
    // read or a different count.
    Check(reader.ReadRecord(out.Get(), tag, length, again.Links()) == vlk::engine_result::kOk);
    Check(count(again) == count(from));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte must exist: with size 0, both data[0] and size - 1 below would be out of
    // range. A size of 1 is allowed and gives a record body of length 0.
    if (size == 0) return 0;
    plat::ComPtr<plat::IStorage> storage;
    Check(!plat::Failed(plat::CreateMemoryStorage(storage.Out())));
    plat::ComPtr<plat::IStream> input = StreamOf(storage.Get(), u"read", {data + 1, size - 1});
    Check(input.Get() != nullptr);
    const auto length = static_cast<uint32_t>(size - 1);
    const vlk::RecordPass pass;
    Managers managers;
    vlk::CLinkRecords links(pass);
    vlk::CLinkFormatRecords formats(pass);
    // Remainders 0 to 3 pick link records, which make the round trip, and 4 to 6 pick formats,
    // which are only read. A first byte of 13, for example, leaves 6 and reads the footnote
    // settings.
    switch (data[0] % 7) {
    case 0:
        // A refused read is a valid outcome for arbitrary bytes and ends the case without a check.
        if (links.ReadRecord(input.Get(), vlk::document_record_tag::kNumberingLinks, length, managers.Links()) == 1) {
            // Settling comes before the write and the count, so both see the same links. The
            // reloaded set is counted as read, without this step.
            links.SettleNumbering(&managers.numbering);
            WriteBackAndReload(
                storage.Get(), vlk::document_record_tag::kNumberingLinks, managers,
                [](vlk::CLinkRecords& w, plat::IStream* s, Managers& m, uint32_t* n) {
                    return w.WriteNumberingLinks(s, &m.numbering, n);
                },
                [](Managers& m) -> int32_t {
                    int32_t stored = 0;  // marks of levels 0-6 are written
                    // Follows the chain of next ids until a negative one. The second condition
                    // stops a chain that loops through counted links, as soon as the tally passes
                    // GetCount.
                    for (int16_t id = m.numbering.GetFirst(); id >= 0 && stored <= m.numbering.GetCount();) {
                        vlk::NumberingLink link;
                        Check(m.numbering.ReadLink(id, link) == 1);
                        // Links of level 7 and up are passed over, since the reload can't bring
                        // them back: a chain with levels 2, 7 and 6 counts as 2.
                        stored += link.level < 7 ? 1 : 0;
                        id = link.next;
                    }
                    return stored;
                });
        }
        break;
    case 1:
        if (links.ReadRecord(input.Get(), vlk::document_record_tag::kNumberingReferences, length, managers.Links()) == 1) {
            links.SettleNumbering(&managers.numbering);
            WriteBackAndReload(
                storage.Get(), vlk::document_record_tag::kNumberingReferences, managers,
                [](vlk::CLinkRecords& w, plat::IStream* s, Managers& m, uint32_t* n) {
                    return w.WriteNumberingReferences(s, &m.numbering, n);
                },
                [](Managers& m) -> int32_t { return m.numbering.GetReferenceCount(); });
        }
        break;
    case 2:
        if (links.ReadRecord(input.Get(), vlk::document_record_tag::kPageReferences, length, managers.Links()) == 1) {
            WriteBackAndReload(
                storage.Get(), vlk::document_record_tag::kPageReferences, managers,
                [](vlk::CLinkRecords& w, plat::IStream* s, Managers& m, uint32_t* n) {
                    return w.WritePageReferences(s, &m.pageReferences, n);
                },
                [](Managers& m) -> int32_t { return m.pageReferences.GetCount(); });
        }
        break;
    case 3:
        if (links.ReadRecord(input.Get(), vlk::document_record_tag::kFootnoteLinks, length, managers.Links()) == 1) {
            WriteBackAndReload(
                storage.Get(), vlk::document_record_tag::kFootnoteLinks, managers,
                [](vlk::CLinkRecords& w, plat::IStream* s, Managers& m, uint32_t* n) {
                    return w.WriteFootnoteLinks(s, &m.footnotes, false, n);
                },
                [](Managers& m) -> int32_t { return m.footnotes.GetCount(); });
        }
        break;
    case 4:
        // Unlike the link records, this read must return 1 whatever the bytes or length.
        Check(formats.ReadNumberingFormat(input.Get(), length, &managers.numbering) == 1);
        break;
    case 5:
        // Either result is accepted here; the read only has to return.
        static_cast<void>(formats.ReadPageReferFormat(input.Get(), length, &managers.pageReferences));
        break;
    default:
        Check(formats.ReadFootnoteSettings(input.Get(), length, &managers.footnotes, nullptr) == 1);
        break;
    }
    return 0;
}
