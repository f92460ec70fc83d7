#include "control/clipboard/transfer_links.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "control/clipboard/transfer_error.h"
#include "control/clipboard/transfer_items_layout.h"
#include "control/clipboard/transfer_reader_merge.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_stream_io.h"
#include "control/links/numbering_settings.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/field_item.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

namespace code = transfer_code;

constexpr uint16_t kPageRefKinds[] = {CPageRefManager::kAnchorKind, CPageRefManager::kReferenceKind};
// The tables are asked for without being made (a copy) or made when missing (a paste).
constexpr int32_t kIfMade = 1;
constexpr int32_t kMake = 0;

void ThrowUnlessRead(int32_t read) {
    if (read != code::kOk) throw CpErrorCode(read == code::kNoMemory ? code::kNoMemory : code::kBadData);
}

// The whole stream `name` of the transfer document; false when it is not there.
bool ReadTransferLinkStream(plat::IStorage* transfer, const char* name, std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (!OpenTransferStream(transfer, name, stream)) return false;
    ThrowUnlessRead(ReadWholeLinkStream(stream.Get(), bytes));
    return true;
}

template <class Record>
const Record* FindPasted(const std::unordered_map<uint16_t, Record>& records, uint16_t oldId) {
    const auto found = records.find(oldId);
    return found != records.end() ? &found->second : nullptr;
}

// The records read, by their ids (the readers refuse an id met twice).
template <class Record>
void KeepById(const std::vector<Record>& read, std::unordered_map<uint16_t, Record>& out) {
    out.clear();
    for (const Record& record : read) out.emplace(static_cast<uint16_t>(record.id), record);
}

// The fields of a list in text order that lie in the units taken from `start`.
template <class Apply>
void ForFieldsIn(const std::vector<CFieldLinkId>& fields, int32_t start, const std::u16string& units, Apply apply) {
    const auto first = std::lower_bound(fields.begin(), fields.end(), start,
                                        [](const CFieldLinkId& field, int32_t at) { return field.at < at; });
    for (auto field = first; field != fields.end() && int64_t{field->at} - start < static_cast<int64_t>(units.size());
         ++field) {
        apply(static_cast<size_t>(field->at - start), field->id);
    }
}

}  // namespace

std::vector<CFieldLinkId> FindFieldLinkIds(CTextStore& text, uint16_t kind) {
    std::vector<CFieldLinkId> found;
    CFieldItem field(&text);
    // The search goes on behind the whole item: its data may hold units the search stops at.
    for (int32_t pos = 0; field.FindNextOfKind(pos, -1, kind, 1) != 0;
         pos = field.Position() + std::max(field.ItemLength(), 1)) {
        char16_t id = 0;
        if (field.DataLength() >= 1 && field.ReadData(0, 1, &id, nullptr) == 1) {
            found.push_back({field.Position() + transfer_item::kFieldDataUnit, static_cast<uint16_t>(id)});
        }
    }
    return found;
}

// ---- copy ----

CCopiedLinks::CCopiedLinks(ITextDocument& document) : document_(document) { ClearMarks(); }

CCopiedLinks::~CCopiedLinks() { ClearMarks(); }

void CCopiedLinks::ClearMarks() {
    if (CPageRefManager* references = document_.GetPageReferSettings(kIfMade)) references->ClearMarks();
    if (CNumberingSettings* numbering = document_.GetNumberingSettings(kIfMade)) numbering->ResetMarks();
    if (CFootnoteManager* footnotes = document_.GetFootnoteSettings(kIfMade)) footnotes->ResetMarks();
    pageReferencesMarked_ = false;
}

void CCopiedLinks::Mark(CTextStore& copied) {
    if (CPageRefManager* references = document_.GetPageReferSettings(kIfMade); references != nullptr &&
                                                                               references->GetCount() > 0) {
        for (const uint16_t kind : kPageRefKinds) {
            for (const CFieldLinkId& field : FindFieldLinkIds(copied, kind)) {
                references->MarkForCopy(static_cast<int16_t>(field.id), kind);
                pageReferencesMarked_ = true;
            }
        }
    }
    if (CNumberingSettings* numbering = document_.GetNumberingSettings(kIfMade)) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CNumberingSettings::kNumberingKind)) {
            numbering->MarkLink(static_cast<int16_t>(field.id));
        }
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CNumberingSettings::kReferenceKind)) {
            numbering->MarkReference(static_cast<int16_t>(field.id));
        }
    }
    if (CFootnoteManager* footnotes = document_.GetFootnoteSettings(kIfMade)) {
        for (const CFieldLinkId& field : FindFieldLinkIds(copied, CFootnoteManager::kMarkKind)) {
            footnotes->MarkLink(static_cast<int16_t>(field.id));
        }
    }
}

void CCopiedLinks::Write(plat::IStorage* transfer) {
    // Saving clears the marks, whatever the outcome.
    bool written = true;
    if (CPageRefManager* references = document_.GetPageReferSettings(kIfMade);
        references != nullptr && pageReferencesMarked_) {
        written = references->SaveMarked(transfer) == code::kOk;
    }
    if (CNumberingSettings* numbering = document_.GetNumberingSettings(kIfMade)) {
        written = numbering->SaveMarkedLinks(transfer) == code::kOk && written;
    }
    if (CFootnoteManager* footnotes = document_.GetFootnoteSettings(kIfMade)) {
        written = footnotes->SaveMarkedLinks(transfer) == code::kOk && written;
    }
    if (!written) throw CpErrorCode(code::kWriteFailed);
}

// ---- paste ----

void CPastedLinks::Load(plat::IStorage* transfer, std::initializer_list<CTextStore*> texts) {
    hasPageReferences_ = ReadTransferLinkStream(transfer, CPageRefManager::kStreamName, pageReferences_);
    if (hasPageReferences_) {
        // Read now, so that a stream that does not read refuses the paste before anything changes.
        CPageRefManager probe;
        ThrowUnlessRead(probe.ReadPastedBytes(pageReferences_));
    }
    // Only the links whose numbering fields came along are taken.
    try {
        std::vector<uint8_t> bytes;
        std::vector<FootnoteLink> footnotes;
        if (ReadTransferLinkStream(transfer, CFootnoteManager::kStreamName, bytes)) {
            ThrowUnlessRead(CFootnoteManager::ReadPastedLinks(bytes, footnotes));
        }
        KeepById(footnotes, footnotes_);
        std::vector<NumberingLink> numberings;
        if (ReadTransferLinkStream(transfer, CNumberingSettings::kLinkStreamName, bytes)) {
            ThrowUnlessRead(CNumberingSettings::ReadPastedLinks(bytes, numberings));
        }
        std::unordered_set<uint16_t> present;
        for (CTextStore* text : texts) {
            if (text == nullptr) continue;
            for (const CFieldLinkId& field : FindFieldLinkIds(*text, CNumberingSettings::kNumberingKind)) {
                present.insert(field.id);
            }
        }
        std::erase_if(numberings, [&](const NumberingLink& link) { return !present.contains(static_cast<uint16_t>(link.id)); });
        KeepById(numberings, numberings_);
        std::vector<NumberingReference> references;
        if (ReadTransferLinkStream(transfer, CNumberingSettings::kReferenceStreamName, bytes)) {
            ThrowUnlessRead(CNumberingSettings::ReadPastedReferences(bytes, references));
        }
        KeepById(references, numberingReferences_);
    } catch (const std::bad_alloc&) {
        throw CpErrorCode(code::kNoMemory);
    }
}

void CPastedLinks::SetPlace(bool intoSource, uint16_t textId) {
    const uint32_t area = textId == CDocTextStores::kBodyStoreId       ? CPageRefManager::kPasteBody
                          : textId == CDocTextStores::kFootnoteStoreId ? CPageRefManager::kPasteFootnote
                                                                       : CPageRefManager::kPasteLayoutBox;
    intoSource_ = intoSource;
    placeFlags_ = area | (intoSource ? CPageRefManager::kPasteIntoSource : 0);
    areaId_ = area == CPageRefManager::kPasteLayoutBox ? textId : 0;
}

void CPastedLinks::BeginCopy(ITextDocument& document) {
    document_ = &document;
    numberingIds_.clear();
    if (!hasPageReferences_) return;
    CPageRefManager* references = document.GetPageReferSettings(kMake);
    if (references == nullptr) throw CpErrorCode(code::kNoMemory);
    // Read again for every copy: each copy's pairs get links of their own.
    ThrowUnlessRead(references->ReadPastedBytes(pageReferences_));
}

void CPastedLinks::EndCopy() {
    if (document_ != nullptr && hasPageReferences_) {
        if (CPageRefManager* references = document_->GetPageReferSettings(kIfMade)) references->ClearPasted();
    }
    numberingIds_.clear();
    document_ = nullptr;
}

uint16_t CPastedLinks::AdoptFootnote(uint16_t oldId, const std::unordered_set<uint16_t>& taken) {
    CFootnoteManager* footnotes = document_ != nullptr ? document_->GetFootnoteSettings(kMake) : nullptr;
    if (footnotes == nullptr) throw CpErrorCode(code::kNoMemory);
    // A slot whose id a footnote text of the target uses already (one that lost its link) is
    // passed over and given back.
    std::vector<int16_t> passed;
    int16_t id = footnotes->AllocLinkId();
    while (id >= 0 && taken.contains(static_cast<uint16_t>(id)) && passed.size() <= taken.size()) {
        passed.push_back(id);
        id = footnotes->AllocLinkId();
    }
    for (const int16_t unused : passed) footnotes->FreeLinkId(unused);
    if (id < 0 || taken.contains(static_cast<uint16_t>(id))) throw CpErrorCode(code::kNoMemory);
    const FootnoteLink* pasted = FindPasted(footnotes_, oldId);
    // A footnote that came without its link is made new, numbered as this document numbers.
    const int32_t made = pasted != nullptr ? footnotes->AdoptPastedLink(id, *pasted) : footnotes->CreateLink(id, 0, 0, 0);
    if (made != 1) {
        footnotes->FreeLinkId(id);
        throw CpErrorCode(code::kNoMemory);
    }
    return static_cast<uint16_t>(id);
}

void CPastedLinks::Adopt(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText) {
    if (document_ == nullptr) throw CpErrorCode(code::kNoMemory);
    AdoptNumberings(text, start, units, inFootnoteText);
    AdoptPageReferences(text, start, units, inFootnoteText);
}

const std::vector<CFieldLinkId>& CPastedLinks::FieldsOf(CTextStore& text, uint16_t kind) {
    for (const FieldsOfKind& known : fields_) {
        if (known.text == &text && known.kind == kind) return known.fields;
    }
    try {
        fields_.push_back({&text, kind, FindFieldLinkIds(text, kind)});
    } catch (const std::bad_alloc&) {
        throw CpErrorCode(code::kNoMemory);
    }
    return fields_.back().fields;
}

uint16_t CPastedLinks::NumberingIdFor(uint16_t oldId, bool inFootnoteText) {
    if (const auto known = numberingIds_.find(oldId); known != numberingIds_.end()) return known->second;
    const NumberingLink* pasted = FindPasted(numberings_, oldId);
    CNumberingSettings* numbering = document_->GetNumberingSettings(kMake);
    if (pasted == nullptr || numbering == nullptr) return CPageRefManager::kNoLink;
    // The key is the text the copy goes into; the field's first update takes its own.
    const NumberingAreaKey key = inFootnoteText ? NumberingAreaKey{1, 1}
                                 : (placeFlags_ & CPageRefManager::kPasteLayoutBox) != 0
                                     ? NumberingAreaKey{3, areaId_}
                                 : (placeFlags_ & CPageRefManager::kPasteFootnote) != 0 ? NumberingAreaKey{1, 1}
                                                                                         : NumberingAreaKey{0, 0};
    const int16_t id = numbering->AdoptPastedLink(*pasted, key);
    if (id < 0) throw CpErrorCode(code::kNoMemory);
    numberingIds_.emplace(oldId, static_cast<uint16_t>(id));
    return static_cast<uint16_t>(id);
}

void CPastedLinks::AdoptNumberings(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText) {
    ForFieldsIn(FieldsOf(text, CNumberingSettings::kNumberingKind), start, units,
                [&](size_t at, uint16_t oldId) { units[at] = NumberingIdFor(oldId, inFootnoteText); });
    ForFieldsIn(FieldsOf(text, CNumberingSettings::kReferenceKind), start, units, [&](size_t at, uint16_t oldId) {
        units[at] = CPageRefManager::kNoLink;
        const NumberingReference* pasted = FindPasted(numberingReferences_, oldId);
        if (pasted == nullptr || pasted->resolved == 0) return;
        const auto oldTarget = static_cast<uint16_t>(pasted->target);
        int16_t target = -1;
        if (FindPasted(numberings_, oldTarget) != nullptr) {
            // The numbering came along: the reference follows the new one.
            target = static_cast<int16_t>(NumberingIdFor(oldTarget, inFootnoteText));
        } else if (intoSource_) {
            // Back in its own document it refers to the numbering it referred to, while that is there.
            target = static_cast<int16_t>(oldTarget);
        }
        CNumberingSettings* numbering = document_->GetNumberingSettings(kMake);
        if (target < 0 || numbering == nullptr) return;
        const int16_t id = numbering->AdoptPastedReference(target);
        if (id >= 0) units[at] = static_cast<char16_t>(id);
    });
}

void CPastedLinks::AdoptPageReferences(CTextStore& text, int32_t start, std::u16string& units, bool inFootnoteText) {
    if (!hasPageReferences_) {
        // Nothing travelled: no field keeps an id of another document.
        for (const uint16_t kind : kPageRefKinds) {
            ForFieldsIn(FieldsOf(text, kind), start, units, [&](size_t at, uint16_t) { units[at] = CPageRefManager::kNoLink; });
        }
        return;
    }
    CPageRefManager* references = document_->GetPageReferSettings(kMake);
    if (references == nullptr) throw CpErrorCode(code::kNoMemory);
    const uint32_t flags =
        inFootnoteText ? CPageRefManager::kPasteFootnote | (placeFlags_ & CPageRefManager::kPasteIntoSource) : placeFlags_;
    const uint16_t areaId = inFootnoteText ? 0 : areaId_;
    for (const uint16_t kind : kPageRefKinds) {
        ForFieldsIn(FieldsOf(text, kind), start, units, [&](size_t at, uint16_t oldId) {
            const int32_t id = references->ResolvePasted(oldId, kind, flags, areaId);
            units[at] = static_cast<char16_t>(id < 0 ? CPageRefManager::kNoLink : id);
        });
    }
}

}  // namespace vlk
