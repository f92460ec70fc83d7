/*
 * Opens, creates, replaces and releases the frame elements of one storage. A load goes through
 * CheckVersions, which fills the stream slots that GetStream then only hands out; a save calls
 * PrepareForSave first, as it destroys elements by name, and GetStream then creates each one on
 * demand. Slots, versions and second header words are parallel arrays indexed by FrameStreamId.
 * The two segment streams go their own way, through OpenTextSegments and CloseTextSegments.
 */
#include "control/frames/frame_stream_set.h"

#include "control/fileio/doc_element_creation.h"
#include "control/fileio/storage_calls.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

namespace {

// Structured storage opens streams and substorages inside a storage only with exclusive sharing,
// so every mode here carries that flag.
constexpr uint32_t kOpenForReadMode = plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READ;
constexpr uint32_t kCreateChunkedMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_WRITE;
// The segment streams and the figure data storage are read back while they are written.
constexpr uint32_t kCreateReadableMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr uint16_t kSecondHeaderWord = 1;

// Every element a save replaces, the figure data storage last.
constexpr std::array<const char*, 3> kOtherElementNames{kLayoutBoxTextName, kLayoutBoxPositionTablesName,
                                                        kFigureDataName};

}  // namespace

CFrameStreamSet::CFrameStreamSet(const CDocFrameTable* table, plat::IStorage* storage, Mode mode,
                                 const CDocElementInfo* elementInfo)
    : mode_(mode), table_(table), storage_(storage), elementInfo_(elementInfo) {}

// The detaching is done in the body because members are destroyed in reverse order: textStream_
// and positionStream_ would be released before the segment objects attached to them.
CFrameStreamSet::~CFrameStreamSet() {
    // Segments not closed belong to a load or save that did not finish: nothing is committed.
    if (textSegments_.IsAttached()) static_cast<void>(textSegments_.Detach(false));
    if (positionSegments_.IsAttached()) static_cast<void>(positionSegments_.Detach(false));
}

bool CFrameStreamSet::IsCurrentFormat() const { return table_ == nullptr || table_->IsCurrentFormat() != 0; }

bool CFrameStreamSet::PrepareForSave() {
    hadFrames_ = false;
    bool removed = true;
    for (const FrameStreamInfo& info : kFrameStreamInfo) {
        const plat::HRESULT hr = DestroyStorageElement(storage_, info.name);
        // info refers into the array itself, so comparing addresses picks out the "Frame" entry.
        // Only a successful destroy proves the stream was there.
        if (plat::Succeeded(hr) && &info == &kFrameStreamInfo[Slot(FrameStreamId::kFrame)]) hadFrames_ = true;
        removed = removed && (plat::Succeeded(hr) || hr == plat::STG_E_FILENOTFOUND);
    }
    // The call stands left of && so that each element is still tried after an earlier failure.
    for (const char* name : kOtherElementNames) removed = RemoveElementIfPresent(storage_, name) && removed;
    return removed;
}

bool CFrameStreamSet::ReadHeader(FrameStreamId id) {
    plat::IStream* stream = streams_[Slot(id)].Get();
    CChunkBuffer buffer;
    uint16_t tag = 0;
    // A stream that exists must hold at least one chunk.
    if (!buffer.ReadChunk(stream, tag)) return false;
    // A header is exactly two 16-bit words; a chunk with bytes left over or too few fails the
    // read.
    if (tag == ChunkTagValue(FrameChunkTag::kHeader)) {
        versions_[Slot(id)] = buffer.TakeU16();
        secondWords_[Slot(id)] = buffer.TakeU16();
        return buffer.IsWhollyTaken();
    }
    // No header: the first chunk is a record, read again from the start.
    versions_[Slot(id)] = 0;
    secondWords_[Slot(id)] = 0;
    // ReadChunk has moved past the record, so without the seek the first record would be lost to
    // the loader.
    return plat::Succeeded(SeekStream(stream, 0, 0, plat::STREAM_SEEK_SET, nullptr));
}

bool CFrameStreamSet::CheckVersions() {
    bool readable = true;
    bool accepted = true;
    for (size_t slot = 0; slot < kFrameStreamCount; ++slot) {
        const FrameStreamInfo& info = kFrameStreamInfo[slot];
        // A stream that does not open is passed over: its slot stays empty and its version 0.
        if (plat::Failed(OpenStorageStream(storage_, info.name, kOpenForReadMode, streams_[slot].Out()))) continue;
        const auto id = static_cast<FrameStreamId>(slot);
        if (!ReadHeader(id)) {
            readable = false;
            continue;
        }
        if (versions_[slot] > info.highestVersion) accepted = false;
    }
    if (plat::Failed(OpenSubStorage(storage_, kFigureDataName, nullptr, kOpenForReadMode, nullptr, figureData_.Out()))) {
        figureData_.Reset();
    }
    // The version limit binds only in the current format. A "Frame" version of 3 against the limit
    // of 2 fails there but passes in the older format, while an unreadable first chunk fails in
    // both.
    return readable && (accepted || !IsCurrentFormat());
}

// The caller owns the returned reference and must take it over, as GetStream does with Attach.
plat::IStream* CFrameStreamSet::CreateStream(const char* name, bool largeKind) {
    const StreamDescriptor descriptor{name, {1, 1}};
    plat::IStream* stream = nullptr;
    if (plat::Failed(CreateDocStream(elementInfo_, storage_, descriptor, kCreateChunkedMode, largeKind, &stream))) {
        return nullptr;
    }
    return stream;
}

plat::IStream* CFrameStreamSet::GetStream(FrameStreamId id) {
    plat::ComPtr<plat::IStream>& held = streams_[Slot(id)];
    if (held || !IsSaving()) return held.Get();
    const FrameStreamInfo& info = kFrameStreamInfo[Slot(id)];
    held = plat::ComPtr<plat::IStream>::Attach(CreateStream(info.name, false));
    if (!held) return nullptr;
    // "Figure", for example, gets version 2 in the current format and 1 in the older one.
    const uint16_t version = IsCurrentFormat() ? info.currentVersion : info.olderVersion;
    CChunkBuffer header(CChunkBuffer::kHeadSize);
    header.AppendU16(version);
    header.AppendU16(kSecondHeaderWord);
    // A stream without its header is not kept, so a later call creates it afresh instead of
    // returning it.
    if (header.WriteChunk(held.Get(), FrameChunkTag::kHeader) == 0) {
        held.Reset();
        return nullptr;
    }
    versions_[Slot(id)] = version;
    secondWords_[Slot(id)] = kSecondHeaderWord;
    return held.Get();
}

plat::IStorage* CFrameStreamSet::GetFigureDataStorage() {
    if (figureData_ || !IsSaving()) return figureData_.Get();
    const StreamDescriptor descriptor{kFigureDataName, {1, 1}};
    if (plat::Failed(CreateDocStorage(elementInfo_, storage_, descriptor, kCreateReadableMode, figureData_.Out()))) {
        figureData_.Reset();
    }
    return figureData_.Get();
}

bool CFrameStreamSet::AttachSegments(CSegmentStream& segments, plat::ComPtr<plat::IStream>& stream, const char* name,
                                     bool largeKind) {
    if (IsSaving()) {
        const StreamDescriptor descriptor{name, {1, 1}};
        if (plat::Failed(CreateDocStream(elementInfo_, storage_, descriptor, kCreateReadableMode, largeKind, stream.Out()))) {
            return false;
        }
        return segments.Attach(stream.Get(), false, CSegmentStream::kWriteMode);
    }
    if (plat::Failed(OpenStorageStream(storage_, name, kOpenForReadMode, stream.Out()))) return false;
    return segments.Attach(stream.Get(), true, 0);
}

bool CFrameStreamSet::OpenTextSegments() {
    // Later calls only report the state. The flag is set before the attempt, so a failed opening
    // is not repeated, and after CloseTextSegments the answer is false.
    if (segmentsOpened_) return textSegments_.IsAttached() && positionSegments_.IsAttached();
    segmentsOpened_ = true;
    return AttachSegments(textSegments_, textStream_, kLayoutBoxTextName, true) &&
           AttachSegments(positionSegments_, positionStream_, kLayoutBoxPositionTablesName, false);
}

bool CFrameStreamSet::CloseTextSegments() {
    // Only a save commits; a load detaches without it.
    const bool commit = IsSaving();
    bool closed = true;
    // Detach stands left of && so that a failure of the text segments does not leave the position
    // tables attached. With nothing attached the result is true.
    if (textSegments_.IsAttached()) closed = textSegments_.Detach(commit) && closed;
    if (positionSegments_.IsAttached()) closed = positionSegments_.Detach(commit) && closed;
    return closed;
}

}  // namespace vlk
