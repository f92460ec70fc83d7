#pragma once
// The link records of the document record stream: footnote links (0x4021), numbering links
// (0x4031), numbering references (0x4041) and page references (0x4051). Each is a record body
// with one field per link number holding that link's stored entry (link_entries.h); the last
// three begin with a u16 0. On load the entries are kept by link number for the text import and
// registered in the document's managers with new numbering ids; the two maps translate stored
// numbers. On save the managers' links are written, with the looks the text export found.
//
// Readers have the record-reader shape (stream at the body, body length): 1 read, 0 nothing
// registered (the record is skipped), -2 a numbering chain that loops or an entry the manager
// cannot store (the stream fails). Writers have the record-body-writer
// shape: 1 with the body length, 0 with nothing written, -3 a failed write, -7 no memory.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "control/recordstreams/link_entries.h"
#include "control/recordstreams/link_looks_list.h"
#include "control/recordstreams/record_pass.h"
#include "platform/storage/storage.h"

namespace vlk {

class CFootnoteManager;
class CLayoutStyleSheet;
class CNumberingSettings;
class CPageRefManager;

// The managers a link record is registered in or written from; null: the document has none.
struct LinkManagers {
    CNumberingSettings* numbering = nullptr;
    CFootnoteManager* footnotes = nullptr;
    CPageRefManager* pageReferences = nullptr;
    CLayoutStyleSheet* styleSheet = nullptr;
};

class CLinkRecords {
public:
    explicit CLinkRecords(const RecordPass& pass) : pass_(pass) {}

    void SetFontMapping(StoredFontMapping fonts) { fonts_ = std::move(fonts); }
    // The size code of a field's looks on save (the stored attribute codec); without one the
    // looks carry no size code.
    void SetSizeCoder(std::function<uint16_t(const CTextAttrRecord&)> sizeCodeOf) {
        sizeCodeOf_ = std::move(sizeCodeOf);
    }
    // Set once the settings stream gave the footnote settings: then footnote links do not make
    // the footnote styles.
    void SetFootnoteSettingsRead(bool read) { footnoteSettingsRead_ = read; }

    // The looks the text export fills: numbering marks by id, references and page references
    // by number.
    CLinkLooksList& NumberingLooks() { return numberingLooks_; }
    CLinkLooksList& ReferenceLooks() { return referenceLooks_; }
    CLinkLooksList& PageReferenceLooks() { return pageReferenceLooks_; }

    // ---- load ----
    // Reads the record of the tag (one of the link tags of document_record_tag) and registers it in its manager.
    [[nodiscard]] int32_t ReadRecord(plat::IStream* stream, uint16_t tag, uint32_t bodyLength,
                                     const LinkManagers& managers);
    // After the last document record, when numbering links or references were read: marks take
    // their references' registered numbers, references find their targets.
    void SettleNumbering(CNumberingSettings* numbering);
    bool NeedsSettling() const { return readNumbering_; }
    // The numbering id registered for a stored link number, the number registered for a stored
    // reference number; -1 when there is none.
    int16_t NumberingIdOf(int16_t stored) const;
    int16_t ReferenceNumberOf(int16_t stored) const;
    // The import found the text of reference n: its area value and source text.
    static void SetNumberingReferenceSource(CNumberingSettings* numbering, int16_t reference, int32_t areaValue,
                                            int32_t sourceText);
    // The document font ids of an entry read (its stored fonts through the font mapping).
    std::array<int16_t, 4> DocumentFonts(const StoredLinkHead& head) const { return DocumentFontsOf(head, fonts_); }
    // The entries read, by link number (the text import reads them); the looks' size code 0x4000
    // reads as 1 except in footnote links.
    const std::map<uint16_t, StoredNumberingLink>& NumberingLinks() const { return numberingLinks_; }
    const std::map<uint16_t, StoredNumberingReference>& NumberingReferences() const { return numberingReferences_; }
    const std::map<uint16_t, StoredFootnoteLink>& FootnoteLinks() const { return footnoteLinks_; }
    const std::map<uint16_t, StoredPageReference>& PageReferences() const { return pageReferences_; }

    // ---- save ----
    [[nodiscard]] int32_t WriteNumberingLinks(plat::IStream* stream, const CNumberingSettings* numbering,
                                              uint32_t* length);
    [[nodiscard]] int32_t WriteNumberingReferences(plat::IStream* stream, const CNumberingSettings* numbering,
                                                   uint32_t* length);
    [[nodiscard]] int32_t WriteFootnoteLinks(plat::IStream* stream, const CFootnoteManager* footnotes,
                                             bool footnoteTextHasBytes, uint32_t* length);
    [[nodiscard]] int32_t WritePageReferences(plat::IStream* stream, const CPageRefManager* pageReferences,
                                              uint32_t* length);

private:
    [[nodiscard]] int32_t RegisterNumberingLinks(CNumberingSettings& numbering);
    [[nodiscard]] int32_t RegisterNumberingReferences(CNumberingSettings& numbering);
    [[nodiscard]] int32_t RegisterFootnoteLinks(CFootnoteManager& footnotes);
    [[nodiscard]] int32_t RegisterPageReferences(CPageRefManager& pageReferences);
    // The looks of a written entry: size code, fonts and the looks flag.
    void ApplyLooks(const CLinkLooksList& list, uint16_t key, StoredLinkHead& head) const;
    // Whether a numbering mark of that area belongs to this pass.
    bool InPass(int32_t areaKind, int32_t areaId) const;

    RecordPass pass_;
    StoredFontMapping fonts_;
    std::function<uint16_t(const CTextAttrRecord&)> sizeCodeOf_;
    bool footnoteSettingsRead_ = false;
    bool readNumbering_ = false;
    CLinkLooksList numberingLooks_;
    CLinkLooksList referenceLooks_;
    CLinkLooksList pageReferenceLooks_;
    std::map<uint16_t, StoredNumberingLink> numberingLinks_;
    std::map<uint16_t, StoredNumberingReference> numberingReferences_;
    std::map<uint16_t, StoredFootnoteLink> footnoteLinks_;
    std::map<uint16_t, StoredPageReference> pageReferences_;
    std::map<int16_t, int16_t> numberingIds_;      // stored link number -> numbering id
    std::map<int16_t, int16_t> referenceNumbers_;  // stored reference number -> registered number
};

}  // namespace vlk
