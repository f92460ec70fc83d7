// The link streams in a document's storage.
#include "control/document/link_streams.h"

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/document/stream_loading.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_stream_io.h"
#include "control/links/numbering_settings.h"

namespace vlk {

using settings_getter::kAskOnly;
using settings_getter::kMake;

// The numbering table fills two streams, links first and then references. The first result other
// than kOk is returned at once, so after a failure with the links the reference stream is not
// touched.
int32_t SaveNumberingLinks(CDocumentModel& model, plat::IStorage* storage) {
    CNumberingSettings* numbering = model.GetNumberingSettings(kAskOnly);
    if (numbering == nullptr) {
        // With no table, streams left in the storage by an earlier save would bring old links back
        // at the next load, so both are removed.
        const int32_t removed = RemoveLinkStream(storage, CNumberingSettings::kLinkStreamName);
        return removed != engine_result::kOk ? removed : RemoveLinkStream(storage, CNumberingSettings::kReferenceStreamName);
    }
    const int32_t saved = numbering->SaveLinks(storage);
    return saved != engine_result::kOk ? saved : numbering->SaveReferences(storage);
}

int32_t SaveFootnoteLinks(CDocumentModel& model, plat::IStorage* storage) {
    CFootnoteManager* footnotes = model.GetFootnoteSettings(kAskOnly);
    // Asking only keeps a save from making an empty table just to write it.
    if (footnotes == nullptr) return RemoveLinkStream(storage, CFootnoteManager::kStreamName);
    return footnotes->SaveLinks(storage);
}

// The streams are read in place of what the tables hold: a held table is emptied first, so that
// a document without the stream leaves none of the links of the one loaded before.
int32_t LoadNumberingLinks(CDocumentModel& model, plat::IStorage* storage) {
    // Emptied once, ahead of both streams. Another reset between them would throw away the links
    // just read.
    if (CNumberingSettings* held = model.GetNumberingSettings(kAskOnly)) held->Reset();
    // Handed over as a callable so that the table is made only when a stream calls for it; a
    // document with neither stream gets no table.
    const auto getTable = [&model] { return model.GetNumberingSettings(kMake); };
    const int32_t loaded = LoadWhenPresent(storage, CNumberingSettings::kLinkStreamName, getTable,
                                           [](CNumberingSettings& table, plat::IStream* stream) { return table.LoadLinks(stream); });
    if (loaded != engine_result::kOk) return loaded;
    // Looked for even when the link stream was absent, as that counts as success above.
    return LoadWhenPresent(storage, CNumberingSettings::kReferenceStreamName, getTable,
                           [](CNumberingSettings& table, plat::IStream* stream) { return table.LoadReferences(stream); });
}

int32_t LoadFootnoteLinks(CDocumentModel& model, plat::IStorage* storage) {
    // As with the numbering, a table already held is emptied even if the stream turns out to be
    // absent.
    if (CFootnoteManager* held = model.GetFootnoteSettings(kAskOnly)) held->Reset();
    return LoadWhenPresent(storage, CFootnoteManager::kStreamName, [&model] { return model.GetFootnoteSettings(kMake); },
                           [](CFootnoteManager& table, plat::IStream* stream) { return table.LoadLinks(stream); });
}

// Must follow both loads, since references can only be checked against links that are already in.
// Tables that were not made are left unmade.
void EndLinkLoad(CDocumentModel& model) {
    if (CNumberingSettings* numbering = model.GetNumberingSettings(kAskOnly)) numbering->ValidateReferences();
    if (CFootnoteManager* footnotes = model.GetFootnoteSettings(kAskOnly)) footnotes->EndLoad();
}

}  // namespace vlk
