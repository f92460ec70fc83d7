#pragma once
// The frame elements of the document storage for one load or save: seven chunked streams, two
// segment streams (the text of the layout-box chains and their position tables) and the
// "FigureData" storage. Loading modes open what exists; saving modes create each element on
// first use, writing the header chunk of a chunked stream as it is created. Every element held
// is released with the set; segment streams still attached then are detached without commit.

#include <array>
#include <cstddef>
#include <cstdint>

#include "control/fileio/doc_element_info.h"
#include "control/frames/chunk_buffer.h"
#include "control/textstore/segment_stream.h"
#include "platform/com/unknown.h"
#include "platform/storage/storage.h"

namespace vlk {

class CDocFrameTable;

// The chunked streams of the frames, in the order of kFrameStreamInfo.
enum class FrameStreamId : uint8_t {
    kFrame,
    kLayoutBox,
    kMergeField,
    kEmbedFrame,
    kFigure,
    kFrameName,
    kHyperLinkFrame,
};
inline constexpr size_t kFrameStreamCount = 7;

struct FrameStreamInfo {
    const char* name;
    uint16_t currentVersion;  // written in the current format
    uint16_t olderVersion;    // written in the older format
    uint16_t highestVersion;  // the highest a load accepts
};

inline constexpr std::array<FrameStreamInfo, kFrameStreamCount> kFrameStreamInfo{{
    {"Frame", 2, 1, 2},
    {"LayoutBox", 1, 1, 1},
    {"MergeField", 1, 1, 1},
    {"EmbedFrame", 1, 1, 1},
    {"Figure", 2, 1, 2},
    {"FrameName", 1, 1, 1},
    {"HyperLinkFrame", 1, 1, 1},
}};

inline constexpr const char* kLayoutBoxTextName = "LayoutBoxText";
inline constexpr const char* kLayoutBoxPositionTablesName = "LayoutBoxTextPositionTables";
inline constexpr const char* kFigureDataName = "FigureData";

class CFrameStreamSet {
public:
    enum class Mode : int32_t {
        kLoad = 0,           // load a document
        kInsert = 1,         // load for insertion (paste)
        kSave = 2,           // save a document
        kSaveSelection = 3,  // save the marked frames
    };

    // The table gives the format (current when there is none); elementInfo stamps the elements
    // a save creates (a save without it creates nothing). Neither is owned.
    CFrameStreamSet(const CDocFrameTable* table, plat::IStorage* storage, Mode mode,
                    const CDocElementInfo* elementInfo = nullptr);
    ~CFrameStreamSet();
    CFrameStreamSet(const CFrameStreamSet&) = delete;
    CFrameStreamSet& operator=(const CFrameStreamSet&) = delete;

    Mode GetMode() const { return mode_; }
    bool IsSaving() const { return mode_ == Mode::kSave || mode_ == Mode::kSaveSelection; }
    bool IsInserting() const { return mode_ == Mode::kInsert; }
    bool IsSavingSelection() const { return mode_ == Mode::kSaveSelection; }
    // The table's current-format flag; true without a table.
    bool IsCurrentFormat() const;
    plat::IStorage* GetStorage() const { return storage_; }

    // Destroys the ten frame elements of the storage (an absent one is fine) and notes whether
    // "Frame" was there. False when one exists and cannot be destroyed.
    [[nodiscard]] bool PrepareForSave();
    bool HadFrames() const { return hadFrames_; }

    // Opens every frame element that exists and reads the header of each chunked stream (a
    // stream whose first chunk is not a header is rewound and has version 0). False when a
    // stream that exists cannot give its first chunk, or, in the current format, when a version
    // is above the highest one accepted.
    [[nodiscard]] bool CheckVersions();
    // The version and second header word as read; 0 for a stream without header or not open.
    uint16_t GetVersion(FrameStreamId id) const { return versions_[Slot(id)]; }
    uint16_t GetSecondHeaderWord(FrameStreamId id) const { return secondWords_[Slot(id)]; }

    // The stream, opened by CheckVersions when loading; in the saving modes created on first
    // use with its header chunk. Null when absent or when creation or the header write fails.
    plat::IStream* GetStream(FrameStreamId id);
    plat::IStream* GetFrameStream() { return GetStream(FrameStreamId::kFrame); }
    plat::IStream* GetLayoutBoxStream() { return GetStream(FrameStreamId::kLayoutBox); }
    plat::IStream* GetMergeFieldStream() { return GetStream(FrameStreamId::kMergeField); }
    plat::IStream* GetEmbedFrameStream() { return GetStream(FrameStreamId::kEmbedFrame); }
    plat::IStream* GetFigureStream() { return GetStream(FrameStreamId::kFigure); }
    plat::IStream* GetFrameNameStream() { return GetStream(FrameStreamId::kFrameName); }
    plat::IStream* GetHyperLinkFrameStream() { return GetStream(FrameStreamId::kHyperLinkFrame); }
    // Whether the stream is held now (nothing is created).
    bool HasStream(FrameStreamId id) const { return static_cast<bool>(streams_[Slot(id)]); }
    // The "FigureData" storage; likewise created on first use when saving.
    plat::IStorage* GetFigureDataStorage();

    // The frame count of the Frame stream as read, or as written by a save.
    uint32_t GetFrameCount() const { return frameCount_; }
    void SetFrameCount(uint32_t count) { frameCount_ = count; }

    // Attaches both segment streams once (creating them when saving). False when either
    // cannot be had or attached; a load without them has no text to read.
    [[nodiscard]] bool OpenTextSegments();
    // Detaches each attached segment stream with commit; false when a commit fails.
    [[nodiscard]] bool CloseTextSegments();
    CSegmentStream& GetTextSegments() { return textSegments_; }
    CSegmentStream& GetPositionTableSegments() { return positionSegments_; }

private:
    static constexpr size_t Slot(FrameStreamId id) { return static_cast<size_t>(id); }

    [[nodiscard]] bool ReadHeader(FrameStreamId id);
    [[nodiscard]] plat::IStream* CreateStream(const char* name, bool largeKind);
    [[nodiscard]] bool AttachSegments(CSegmentStream& segments, plat::ComPtr<plat::IStream>& stream, const char* name,
                                      bool largeKind);

    Mode mode_;
    const CDocFrameTable* table_;
    plat::IStorage* storage_;
    const CDocElementInfo* elementInfo_;
    CSegmentStream textSegments_;
    CSegmentStream positionSegments_;
    plat::ComPtr<plat::IStream> textStream_;
    plat::ComPtr<plat::IStream> positionStream_;
    std::array<plat::ComPtr<plat::IStream>, kFrameStreamCount> streams_;
    plat::ComPtr<plat::IStorage> figureData_;
    std::array<uint16_t, kFrameStreamCount> versions_{};
    std::array<uint16_t, kFrameStreamCount> secondWords_{};
    uint32_t frameCount_ = 0;
    bool hadFrames_ = false;
    bool segmentsOpened_ = false;
};

}  // namespace vlk
