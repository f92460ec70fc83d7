// The style record streams of a sheet: "TextLayoutStyle", and "PageLayoutStyle" with the
// header/footer texts of its styles in "PageLayoutStyleHeader". The style at list position i
// is in segment i + 3; the name index and the version segment go with it.
#include <new>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/fileio/storage_calls.h"
#include "control/styles/decoration_stores.h"
#include "control/styles/font_id_remap_table.h"
#include "control/styles/font_table.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/style_record_io.h"
#include "control/styles/style_streams.h"
#include "control/textstore/doc_text_stores.h"

namespace vlk {

namespace {

using namespace style_stream_format;

// Stands for "no style": the remap tables are created with it, and an incoming style without a
// counterpart is mapped to it.
constexpr uint16_t kNoId = 0xFFFF;
// The highest record segment whose header text segments 9 s .. 9 s + 8 can be numbered.
constexpr uint32_t kMaxRecordSegment = (0xFFFFFFFEu - 8) / 9;

// Both ends belong to the range.
bool IsRankedId(uint16_t id) {
    return id >= CLayoutStyleSheet::kFirstRankedId && id <= CLayoutStyleSheet::kLastRankedId;
}

// The version segment of a stream being read: its record variant, or false for a stream of
// another version.
[[nodiscard]] bool ReadRecordVariant(CSegmentStream& stream, uint32_t& outVariant) {
    // A stream without a version segment reads as version 0, variant 0 and is accepted, as is
    // version 1, the one written here. From 2 on the stream is refused.
    uint16_t version = 0;
    uint16_t variant = 0;
    if (!ReadStreamVersion(stream, version, variant) || version >= 2) return false;
    outVariant = variant;
    return true;
}

// A stream being merged, attached and with its index read; the merges' result codes.
[[nodiscard]] int32_t OpenMergeReader(plat::IStream* stream, CStyleStreamReader& reader, uint32_t& outVariant,
                        std::unique_ptr<CIdRemapTable>& outRemap) {
    // Each step has its own result code, so a caller can tell a stream of a newer version from a
    // damaged one or from lack of memory. The loaders, in contrast, only report 0.
    if (!AttachForReading(reader.segments, stream)) return engine_result::kOtherFailure;
    outRemap = CIdRemapTable::Create(kNoId);
    if (outRemap == nullptr) return engine_result::kNoMemory;
    // The version first: a stream of another version may have another index.
    uint16_t version = 0;
    uint16_t variant = 0;
    if (!ReadStreamVersion(reader.segments, version, variant)) return engine_result::kOtherFailure;
    if (version >= 2) return engine_result::kUnsupportedVersion;
    const int32_t index = reader.index.Read(reader.segments);
    // Any failure of the index other than lack of memory is reported as kOtherFailure, so the
    // index's own codes do not reach the caller.
    if (index != 1) return index == engine_result::kNoMemory ? engine_result::kNoMemory : engine_result::kOtherFailure;
    // Room for one mapping per id in the index, as each merge adds exactly one for each id.
    if (!outRemap->Reserve(reader.index.GetIdCount())) return engine_result::kNoMemory;
    outVariant = variant;
    return engine_result::kOk;
}

}  // namespace

// ---- saving ----

int32_t CLayoutStyleSheet::SaveTextLayoutStyles(plat::IStorage* storage, uint32_t version) {
    // With no styles the element is removed rather than left alone; otherwise a stream from an
    // earlier save would bring its styles back on the next load.
    if (GetTextStyleCount() == 0) {
        return RemoveElementIfPresent(storage, style_stream_names::kTextLayoutStyle) ? engine_result::kOk
                                                                                      : engine_result::kWriteFailed;
    }
    plat::ComPtr<plat::IStream> stream;
    if (!CreateStyleStream(storage, style_stream_names::kTextLayoutStyle, stream)) return engine_result::kCannotCreate;
    CSegmentStream segments;
    if (!AttachForWriting(segments, stream.Get())) return engine_result::kWriteFailed;
    // From here on a failure is only noted: it ends the loop and keeps the index from being
    // written, and the function still reaches the Detach at its end.
    bool failed = !WriteStreamVersion(segments, kStreamVersion, kRecordVariant);
    CStyleNameIndex index;
    uint32_t written = 0;
    for (size_t position = 0; position < GetTextStyleCount() && !failed; ++position) {
        const CTextStyleEntry& entry = textStyles_->At(position);
        std::u16string_view name = entry.name;
        // The previous format knows the ranked styles by their display names, so the record and
        // the index entry both get that name instead of the entry's own. Ranked styles not in use
        // are left out.
        if (version == kPreviousFormat && IsRankedId(entry.id)) {
            if (entry.used == 0) continue;
            name = RankDisplayName(RankOfId(entry.id));
        }
        // The number comes from the list position, not from the count written. If position 1 is
        // skipped, positions 0 and 2 still go to segments 3 and 5; the gap does no harm because
        // loading takes segment numbers from the index.
        const auto segment = static_cast<uint32_t>(kFirstRecordSegment + position);
        // The index entry is added only after its record has been written, so the index does not
        // name a segment whose write failed.
        failed = WriteTextStyleRecord(segments, segment, entry, name, version) == 0 || !index.Add(name, segment, entry.id);
        // Skipped styles do not get here, so they mark no fonts.
        if (!failed && fontTable_ != nullptr) fontTable_->MarkTextStyleFonts(entry.record);
        ++written;
    }
    if (!failed && written == 0) {
        static_cast<void>(segments.Detach(false));  // no record written: nothing to commit
        // The reference to the stream is dropped before its element is removed from the storage.
        stream.Reset();
        return RemoveElementIfPresent(storage, style_stream_names::kTextLayoutStyle) ? engine_result::kOk
                                                                                      : engine_result::kWriteFailed;
    }
    // The index can only be written after the loop, when it holds all entries. A failing Detach
    // below turns a good result into kWriteFailed, but a good one does not hide an earlier
    // failure.
    int32_t result = !failed && index.Write(segments) == 1 ? engine_result::kOk : engine_result::kWriteFailed;
    if (!segments.Detach(true)) result = engine_result::kWriteFailed;
    return result;
}

int32_t CLayoutStyleSheet::SavePageLayoutStyles(plat::IStorage* storage, uint32_t version) {
    if (GetPageStyleCount() == 0) {
        // The first result is kept in a variable and the second removal stands left of the &&, so
        // both streams are tried even if one cannot be removed.
        const bool removed = RemoveElementIfPresent(storage, style_stream_names::kPageLayoutStyle);
        return RemoveElementIfPresent(storage, style_stream_names::kPageLayoutStyleHeader) && removed
                   ? engine_result::kOk
                   : engine_result::kWriteFailed;
    }
    // Handed to SaveStyleStreamPair, which supplies the two streams, the index and anyText. For
    // each style the record comes first, then its header/footer texts, then the index entry, and
    // the first failure ends the run. Without text stores the records are written with no texts.
    auto writeRecords = [&](CSegmentStream& segments, CSegmentStream& headerSegments, CStyleNameIndex& index,
                            bool& anyText) {
        for (size_t position = 0; position < GetPageStyleCount(); ++position) {
            const CPageStyleEntry& entry = pageStyles_->At(position);
            const auto segment = static_cast<uint32_t>(kFirstRecordSegment + position);
            if (WritePageStyleRecordSegment(segments, segment, entry, version) == 0 ||
                (textStores_ != nullptr &&
                 !WriteHeaderTexts(*textStores_, headerSegments, entry.record.HeaderFooter, HeaderTextSegment(segment, 0),
                                   anyText, HeaderTextFormOf(version, v5TextDocument_))) ||
                !index.Add(entry.name, segment, entry.id)) {
                return false;
            }
            if (fontTable_ != nullptr) fontTable_->MarkPageStyleFonts(entry.record);
        }
        return true;
    };
    return SaveStyleStreamPair(storage, style_stream_names::kPageLayoutStyle,
                               style_stream_names::kPageLayoutStyleHeader, writeRecords);
}

// ---- loading ----

uint32_t CLayoutStyleSheet::LoadTextLayoutStyles(CStyleStreamReader& reader, CIdRemapTable* remap,
                                                 bool& outRemapped) {
    // The result is the sum of the record sizes, with 0 for failure; an index without segments
    // also gives 0. Styles added before a failure stay in the sheet, so a caller that gets 0
    // cannot take the sheet as unchanged.
    uint32_t variant = 0;
    if (!ReadRecordVariant(reader.segments, variant)) return 0;
    uint32_t total = 0;
    try {
        for (uint32_t i = 0; i < reader.index.GetSegmentCount(); ++i) {
            auto entry = std::make_unique<CTextStyleEntry>();
            const uint32_t size = ReadTextStyleRecord(reader.segments, reader.index.SegmentAt(i), *entry, variant);
            if (size == 0) return 0;
            // The record itself carries a name but no id, so the id is looked up in the index by
            // that name.
            uint16_t id = reader.index.IdOfName(entry->name);
            int32_t rank = -1;
            // In a document of the previous format a ranked style may sit under an ordinary id. It
            // is moved to the fixed id of its rank, and the pair goes into remap, when there is
            // one, for translating old references. outRemapped is only ever set here, so the
            // caller must clear it first.
            if (reader.version == kPreviousFormat && IsRankStyleName(entry->name, rank) && id != IdOfRank(rank)) {
                if (remap != nullptr && !remap->Add(id, IdOfRank(rank))) return 0;
                outRemapped = true;
                id = IdOfRank(rank);
            }
            // Here 0 means success, unlike the calls around it.
            if (AddTextStyleEntry(std::move(entry), nullptr, id) != 0) return 0;
            total += size;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return total;
}

uint32_t CLayoutStyleSheet::LoadPageLayoutStyles(CStyleStreamReader& reader, CSegmentStream* headerStream) {
    uint32_t variant = 0;
    // Text stores are required even when there is no header stream, since each page style gets its
    // own header/footer stores below.
    if (!ReadRecordVariant(reader.segments, variant) || textStores_ == nullptr) return 0;
    uint32_t total = 0;
    try {
        for (uint32_t i = 0; i < reader.index.GetSegmentCount(); ++i) {
            const uint32_t segment = reader.index.SegmentAt(i);
            auto entry = std::make_unique<CPageStyleEntry>();
            // The limit works out to 477218587, whose last text segment is 9 * 477218587 + 8 =
            // 0xFFFFFFFB. For the next segment up the same sum would pass 32 bits and wrap round
            // to 4, a segment that belongs to something else.
            const uint32_t size = segment <= kMaxRecordSegment
                                      ? ReadPageStyleRecordSegment(reader.segments, segment, *entry, variant)
                                      : 0;
            if (size == 0) return 0;
            // The stores have to exist before texts can be read into them. With no header stream
            // the style keeps the stores just created and nothing is read.
            const bool textsRead =
                CreateHeaderFooterStores(entry->record.HeaderFooter, *textStores_) != 0 &&
                (headerStream == nullptr ||
                 ReadHeaderTexts(*textStores_, *headerStream, entry->record.HeaderFooter, HeaderTextSegment(segment, 0),
                                 HeaderTextFormOf(reader.version, v5TextDocument_)) == 1);
            if (!textsRead) {
                // clean-up after a failed read, which is what is reported
                static_cast<void>(ReleaseHeaderFooterStores(entry->record.HeaderFooter, *textStores_));
                return 0;
            }
            const uint16_t id = reader.index.IdOfName(entry->name);
            if (AddPageStyleEntry(std::move(entry), nullptr, id) != 0) return 0;
            total += size;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return total;
}

// ---- merging another document's styles ----

int32_t CLayoutStyleSheet::MergeTextStyles(plat::IStream* stream, std::unique_ptr<CIdRemapTable>& outRemap,
                                           const CIdRemapTable& fontRemap, uint32_t version, bool byNameOnly) {
    CStyleStreamReader reader;
    std::unique_ptr<CIdRemapTable> remap;
    uint32_t variant = 0;
    // A style of the same name is compared with the incoming one through the font table.
    if (!byNameOnly && fontTable_ == nullptr) return engine_result::kOtherFailure;
    const int32_t opened = OpenMergeReader(stream, reader, variant, remap);
    if (opened != 1) return opened;
    // Kept, with the list of added styles, so that a failed merge can be taken back to the state
    // before it.
    const uint32_t stateFlags = stateFlags_;
    std::vector<MergedStyle> added;
    // The ranked style of the rank made to exist; its id, 0xFFFF when it cannot be made.
    const auto builtinId = [&](int32_t rank) {
        // Whether the style was present has to be found out before AddBuiltinTextStyle, because
        // afterwards it exists either way. Only a style made by this call is listed for taking
        // back. The rank is checked first so that IdOfRank is not asked about a rank out of range.
        uint16_t id = kNoId;
        const bool present = rank >= 1 && rank <= kRankNameCount && FindTextStyleRecord(IdOfRank(rank)) != nullptr;
        if (AddBuiltinTextStyle(rank, nullptr, &id, nullptr) != 1) return kNoId;
        if (!present) added.push_back({id, false});
        return id;
    };
    const int32_t merged = [&]() -> int32_t {
        try {
            // At most one style is added per id, so this reserves enough for the whole loop. The
            // push_back after a successful add then cannot run out of memory, which would leave a
            // style in the sheet that the take-back does not know of.
            added.reserve(reader.index.GetIdCount());
            for (uint32_t i = 0; i < reader.index.GetIdCount(); ++i) {
                uint16_t oldId = 0;
                std::u16string name;
                static_cast<void>(reader.index.EntryAt(i, oldId, name));  // i is below the count
                uint16_t newId = kNoId;
                // In this mode records are not read and no styles are added: ids are only matched
                // by name, which is why the font table is not needed.
                if (byNameOnly) {
                    // a name not present maps to no style
                    static_cast<void>(GetTextStyleByName(name, &newId, nullptr));
                } else {
                    auto entry = std::make_unique<CTextStyleEntry>();
                    if (ReadTextStyleRecord(reader.segments, reader.index.SegmentAt(i), *entry, variant) == 0) {
                        return engine_result::kOtherFailure;
                    }
                    // Must come before both adding and comparing, since from here on the record's
                    // font ids are read as ids of this document.
                    RemapFontIds(entry->record.FontIds, fontRemap);
                    int32_t rank = -1;
                    // Ranked styles are not taken from the stream: the document's own one is used,
                    // or a built-in is made. In the current format the id alone decides; in others
                    // the name does. An incoming ranked style that differs from the document's is
                    // therefore no clash.
                    if (version == kCurrentFormat && IsRankedId(oldId) && FindTextStyleRecord(oldId) != nullptr) {
                        newId = oldId;
                    } else if (version == kCurrentFormat && IsRankedId(oldId)) {
                        newId = builtinId(RankOfId(oldId));  // a style that cannot be made maps to no style
                    } else if (IsRankStyleName(entry->name, rank)) {
                        newId = builtinId(rank);  // a style that cannot be made maps to no style
                    } else {
                        // The entry is moved away by the add, so the record and name are copied
                        // first for the comparison that follows when the add is refused.
                        const CTextLayoutStyle incoming = entry->record;
                        const std::u16string recordName = entry->name;
                        // When the add is refused and the name is already taken, an equal style is
                        // shared and its id becomes the target. A different one ends the merge
                        // with kStyleClash.
                        if (AddTextStyleEntry(std::move(entry), &newId, kAnyStyleId) == 0) {
                            added.push_back({newId, true});
                        } else if (GetTextStyleByName(recordName, &newId, nullptr) != 0 &&
                                   !EqualTextLayoutStyle(*FindTextStyleRecord(newId), incoming, *fontTable_)) {
                            return engine_result::kStyleClash;
                        }
                    }
                }
                // Each old id gets an entry, even when the target is 0xFFFF.
                if (!remap->Add(oldId, newId)) return engine_result::kNoMemory;
            }
        } catch (const std::bad_alloc&) {
            return engine_result::kNoMemory;
        }
        return engine_result::kOk;
    }();
    // The lambda gathers all exits of the loop, so this one place takes back what was added.
    // outRemap is not touched on failure.
    if (merged != engine_result::kOk) {
        TakeBackMergedStyles(kWhichTextStyle, added, stateFlags);
        return merged;
    }
    // Sorted once, after the last Add.
    remap->Sort();
    static_cast<void>(reader.segments.Detach(false));  // read-only: nothing to commit
    outRemap = std::move(remap);
    return engine_result::kOk;
}

int32_t CLayoutStyleSheet::MergePageStyles(plat::IStream* stream, plat::IStream* headerStream,
                                           std::unique_ptr<CIdRemapTable>& outRemap, const CIdRemapTable& fontRemap) {
    CStyleStreamReader reader;
    std::unique_ptr<CIdRemapTable> remap;
    uint32_t variant = 0;
    const int32_t opened = OpenMergeReader(stream, reader, variant, remap);
    if (opened != 1) return opened;
    CSegmentStream headerSegments;
    // The header stream may be null, in which case styles merge without texts. The text stores and
    // the font table are needed in any case.
    if ((headerStream != nullptr && !AttachForReading(headerSegments, headerStream)) || textStores_ == nullptr ||
        fontTable_ == nullptr) {
        return engine_result::kOtherFailure;
    }
    const uint32_t stateFlags = stateFlags_;
    std::vector<MergedStyle> added;
    const int32_t merged = [&]() -> int32_t {
        try {
            // As for text styles, the reserve keeps push_back from failing between adding a style
            // and noting it.
            added.reserve(reader.index.GetIdCount());
            for (uint32_t i = 0; i < reader.index.GetIdCount(); ++i) {
                uint16_t oldId = 0;
                std::u16string name;
                static_cast<void>(reader.index.EntryAt(i, oldId, name));  // i is below the count
                const uint32_t segment = reader.index.SegmentAt(i);
                auto entry = std::make_unique<CPageStyleEntry>();
                // The range check comes first, because the header text segments are computed from
                // this number.
                if (segment > kMaxRecordSegment ||
                    ReadPageStyleRecordSegment(reader.segments, segment, *entry, variant) == 0) {
                    return engine_result::kOtherFailure;
                }
                const bool textsRead =
                    CreateHeaderFooterStores(entry->record.HeaderFooter, *textStores_) != 0 &&
                    (headerStream == nullptr ||
                     ReadHeaderTexts(*textStores_, headerSegments, entry->record.HeaderFooter,
                                     HeaderTextSegment(segment, 0)) == 1);
                if (!textsRead) {
                    // clean-up after a failed read, which is what is reported
                    static_cast<void>(ReleaseHeaderFooterStores(entry->record.HeaderFooter, *textStores_));
                    return engine_result::kOtherFailure;
                }
                // A page record holds its font ids in Body.
                RemapFontIds(entry->record.Body.FontIds, fontRemap);
                const CPageLayoutStyle incoming = entry->record;
                uint16_t newId = kNoId;
                const std::u16string recordName = entry->name;
                // Page styles have no ranked ids, so each goes the same way: added as new, shared
                // with an equal style of the same name, or refused as a clash, which undoes the
                // whole merge.
                if (AddPageStyleEntry(std::move(entry), &newId, kAnyStyleId) == 0) {
                    added.push_back({newId, true});
                } else if (GetPageStyleByName(recordName, &newId, nullptr) != 0 &&
                           !EqualPageLayoutStyle(*FindPageStyleRecord(newId), incoming, *fontTable_)) {
                    return engine_result::kStyleClash;
                }
                if (!remap->Add(oldId, newId)) return engine_result::kNoMemory;
            }
        } catch (const std::bad_alloc&) {
            return engine_result::kNoMemory;
        }
        return engine_result::kOk;
    }();
    if (merged != engine_result::kOk) {
        TakeBackMergedStyles(kWhichPageStyle, added, stateFlags);
        return merged;
    }
    remap->Sort();
    static_cast<void>(headerSegments.Detach(false));  // read-only: nothing to commit
    static_cast<void>(reader.segments.Detach(false));  // read-only: nothing to commit
    outRemap = std::move(remap);
    return engine_result::kOk;
}

// ---- the kept name index ----

int32_t CLayoutStyleSheet::LoadTextStyleIndex(plat::IStorage* storage) {
    plat::ComPtr<plat::IStream> stream;
    CSegmentStream segments;
    const StyleStreamOpen opened = OpenStyleSegments(storage, style_stream_names::kTextLayoutStyle, stream, segments);
    if (opened != StyleStreamOpen::kOpened) return UnopenedLoadResult(opened);
    // The non-throwing form makes the null check below meaningful and lets lack of memory come
    // back as a result code.
    std::unique_ptr<CStyleNameIndex> index(new (std::nothrow) CStyleNameIndex);
    if (index == nullptr) return engine_result::kNoMemory;
    const int32_t read = index->Read(segments);
    static_cast<void>(segments.Detach(false));  // read-only: nothing to commit
    // An index kept from before is replaced only by one that was read in full; after a failed read
    // the old one stays.
    if (read == 1) keptTextStyleIndex_ = std::move(index);
    return read;
}

void CLayoutStyleSheet::ReleaseTextStyleIndex() {
    keptTextStyleIndex_.reset();
}

int32_t CLayoutStyleSheet::FindRankedTextStyle(plat::IStorage* storage, uint16_t oldId, int32_t& outRank,
                                               uint16_t& outId) {
    // Uses an index that is already kept, or reads it from the storage now.
    if (keptTextStyleIndex_ == nullptr && LoadTextStyleIndex(storage) != 1) return 0;
    std::u16string name;
    int32_t rank = -1;
    // The steps depend on each other from left to right: old id to name, name to rank, rank to a
    // built-in style in this sheet. A style whose name is not a rank name ends the chain before
    // anything is added.
    const bool found = keptTextStyleIndex_ != nullptr && keptTextStyleIndex_->NameOfId(oldId, name) &&
                       IsRankStyleName(name, rank) && AddBuiltinTextStyle(rank, nullptr, &outId, nullptr) == 1;
    // Dropped whether or not the style was found, so the next call reads the index again. The name
    // was copied into a local string and does not depend on it.
    ReleaseTextStyleIndex();
    if (!found) return 0;
    // outRank is set only on success, so the caller's value survives a failed lookup.
    outRank = rank;
    return engine_result::kOk;
}

}  // namespace vlk
