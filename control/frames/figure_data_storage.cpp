// The figure manager's part of the "FigureData" storage: the drawing data of the body pages
// ("main_data"), of the footnote area ("foot_data") and of each layout box ("layout_info" and
// one "layout_data <id>" storage per box), saved and loaded through the drawing-file library.
#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <set>
#include <string>

#include "control/core/runtime/runtime_library_entries.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/drawing_data_trim.h"
#include "control/frames/figure_layout_info.h"
#include "control/frames/figure_manager.h"
#include "control/frames/index_map.h"
#include "platform/com/hresult.h"
#include "platform/modules/figures/figure_pages.h"

namespace vlk {

namespace {

constexpr const char16_t* kMainDataName = u"main_data";
constexpr const char16_t* kFootDataName = u"foot_data";
constexpr const char16_t* kLayoutInfoName = u"layout_info";
// Read and write: the drawing-file library writes the drawing data's stream read-write.
constexpr uint32_t kFigureDataCreateMode = plat::STGM_CREATE | plat::STGM_SHARE_EXCLUSIVE | plat::STGM_READWRITE;
constexpr uint32_t kFigureDataReadMode = plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE;
// The drawing-file library's format argument of the document's drawing data.
constexpr plat::ModuleWord kDrawingDataFormat = 1;

// "layout_data <id>", the storage of one layout box's drawing data.
std::u16string LayoutDataName(int32_t layoutId) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "layout_data %li", static_cast<long>(layoutId));
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// The whole content of a stream; false when it cannot be read.
bool ReadWholeFigureStream(plat::IStream* stream, std::vector<uint8_t>& out) {
    plat::StatStg stat;
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size > plat::kMaxStreamSize) return false;
    out.resize(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    return plat::Succeeded(stream->Read(out.data(), static_cast<uint32_t>(out.size()), &read)) && read == out.size();
}

// A shallow copy of a memory whose drawing data is `data`: the other arrays are fresh copies,
// while the figures' own further arrays stay the original's, so the copy is freed array by array
// and never erased through the library.
class TrimmedMemoryCopy {
public:
    TrimmedMemoryCopy(const plat::FigureMemory& original, std::span<const uint8_t> data) {
        std::vector<uint8_t> settings;
        memory_.arrays[0] = plat::HugeArrayCreateFrom(data);
        if (plat::HugeArrayCopyOut(original.arrays[1], settings)) memory_.arrays[1] = plat::HugeArrayCreateFrom(settings);
        memory_.arrays[2] = plat::HugeArrayCreate();
        memory_.arrays[3] = plat::HugeArrayCreate();
    }
    ~TrimmedMemoryCopy() {
        for (plat::HugeArrayHandle array : memory_.arrays) {
            if (array != 0) static_cast<void>(plat::HugeArrayFree(array));  // made just above
        }
    }
    TrimmedMemoryCopy(const TrimmedMemoryCopy&) = delete;
    TrimmedMemoryCopy& operator=(const TrimmedMemoryCopy&) = delete;

    bool IsValid() const {
        return std::all_of(memory_.arrays.begin(), memory_.arrays.end(), [](auto array) { return array != 0; });
    }
    const plat::FigureMemory& Arrays() const { return memory_; }

private:
    plat::FigureMemory memory_;
};

}  // namespace

// ---- area flags and transfer marks ----

int32_t CFigureManager::HasFiguresIn(int32_t kind, bool fromEntries) const {
    if (!fromEntries && kind >= kBody && kind <= kFootnote) return areaFlags_[static_cast<size_t>(kind)];
    return std::any_of(entries_.begin(), entries_.end(),
                       [kind](const auto& entry) { return entry->inUse != 0 && entry->destination.kind == kind; })
               ? 1
               : 0;
}

void CFigureManager::ClearAreaFlags() { areaFlags_.fill(0); }

void CFigureManager::NoteArea(int32_t kind) {
    if (kind >= kBody && kind <= kFootnote) areaFlags_[static_cast<size_t>(kind)] = 1;
}

void CFigureManager::ClearMarks() {
    for (auto& entry : entries_) entry->transfer = 0;
}

void CFigureManager::MarkEntry(int32_t index) {
    if (CFigureEntry* entry = GetFigureEntry(index)) entry->transfer = 1;
}

int32_t CFigureManager::PrepareTemporaries() {
    return temporary1_.Prepare(thread_, CFigureMemory::kSinglePageMemoryPages) == 0 &&
                   temporary2_.Prepare(thread_, CFigureMemory::kSinglePageMemoryPages) == 0
               ? 1
               : 0;
}

// ---- saving ----

int32_t CFigureManager::Save(plat::IStorage* storage, bool currentFormat) {
    if (storage == nullptr) return 0;
    const auto saveArea = [&](int32_t kind, const char16_t* name, CFigureMemory& memory) {
        if (HasFiguresIn(kind, true) == 0) return 1;
        return currentFormat ? SaveTrimmedDrawingData(storage, name, memory) : SaveDrawingData(storage, name, &memory.Arrays());
    };
    if (saveArea(kBody, kMainDataName, bodyMemory_) == 0 || saveArea(kFootnote, kFootDataName, footnoteMemory_) == 0) {
        return 0;
    }
    if (HasFiguresIn(kLayoutBox, true) == 0) return 1;
    std::vector<CLayoutFigureData*> chosen;
    try {
        for (auto& entry : layoutData_) {
            if (entry->present != 0) chosen.push_back(entry.get());
        }
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    return SaveLayoutData(storage, chosen);
}

int32_t CFigureManager::SaveSelection(plat::IStorage* storage, const CDocFrameTable& table) {
    if (storage == nullptr) return 0;
    if (areaFlags_[kBody] != 0 && SaveDrawingData(storage, kMainDataName, &temporary1_.Arrays()) == 0) return 0;
    if (areaFlags_[kFootnote] != 0 && SaveDrawingData(storage, kFootDataName, &temporary2_.Arrays()) == 0) return 0;
    if (areaFlags_[kLayoutBox] == 0) return 1;
    std::vector<CLayoutFigureData*> chosen;
    try {
        for (auto& entry : layoutData_) {
            const CDocFrame* box = table.GetFrameOfKind(entry->layoutId, CDocFrame::kLayoutBox);
            if (entry->present != 0 && box != nullptr && box->IsMarked() != 0 && box->GetPrevLink() < 0) {
                chosen.push_back(entry.get());
            }
        }
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    return SaveLayoutData(storage, chosen);
}

int32_t CFigureManager::SaveDrawingData(plat::IStorage* storage, const char16_t* name, const plat::FigureMemory* memory) {
    plat::ComPtr<plat::IStorage> sub;
    if (plat::Failed(storage->CreateStorage(name, kFigureDataCreateMode, sub.Out()))) return 0;
    return rtlib::DRFL_SaveVOV(sub.Get(), thread_, memory, kDrawingDataFormat, 0) == 1 ? 1 : 0;
}

int32_t CFigureManager::SaveTrimmedDrawingData(plat::IStorage* storage, const char16_t* name, CFigureMemory& memory) {
    std::vector<uint8_t> data;
    uint32_t pageCount = 0;
    try {
        if (!plat::HugeArrayCopyOut(memory.Arrays().arrays[0], data)) return 0;
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    if (!ReadDrawingPageCount(data, pageCount)) return 0;
    std::vector<uint8_t> trimmed;
    switch (TrimDrawingData(data, PagesToKeep(data, pageCount), trimmed)) {
        case DrawingTrim::kRefused:
            return 0;
        case DrawingTrim::kKeepWhole:
            return SaveDrawingData(storage, name, &memory.Arrays());
        case DrawingTrim::kTrimmed:
            break;
    }
    TrimmedMemoryCopy copy(memory.Arrays(), trimmed);
    return SaveDrawingData(storage, name, copy.IsValid() ? &copy.Arrays() : &memory.Arrays());
}

int32_t CFigureManager::SaveLayoutData(plat::IStorage* storage, std::span<CLayoutFigureData* const> entries) {
    plat::ComPtr<plat::IStream> info;
    if (plat::Failed(storage->CreateStream(kLayoutInfoName, kFigureDataCreateMode, info.Out()))) return 0;
    std::vector<int32_t> ids;
    try {
        ids.reserve(entries.size());
        for (CLayoutFigureData* entry : entries) {
            if (entry != nullptr &&
                SaveDrawingData(storage, LayoutDataName(entry->layoutId).c_str(), &entry->memory.Arrays()) == 0) {
                return 0;
            }
            ids.push_back(entry != nullptr ? entry->layoutId : -1);
        }
        const std::vector<uint8_t> image = EncodeFigureLayoutInfo(ids);
        uint32_t written = 0;
        return plat::Succeeded(info->Write(image.data(), static_cast<uint32_t>(image.size()), &written)) &&
                       written == image.size()
                   ? 1
                   : 0;
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
}

// ---- loading ----

int32_t CFigureManager::Load(plat::IStorage* storage, const CDocFrameTable& table) {
    if (storage == nullptr) return 0;
    return LoadDrawingData(storage, kMainDataName, bodyMemory_) == 1 &&
                   LoadDrawingData(storage, kFootDataName, footnoteMemory_) == 1 &&
                   LoadLayoutData(storage, &table, layoutData_) == 1
               ? 1
               : 0;
}

int32_t CFigureManager::LoadForInsert(plat::IStorage* storage) {
    if (storage != nullptr && PrepareTemporaries() == 1 && LoadDrawingData(storage, kMainDataName, temporary1_) == 1 &&
        LoadDrawingData(storage, kFootDataName, temporary2_) == 1 &&
        LoadLayoutData(storage, nullptr, insertedLayoutData_) == 1) {
        return 1;
    }
    temporary1_.Free(thread_);
    temporary2_.Free(thread_);
    for (auto& entry : insertedLayoutData_) entry->memory.Free(thread_);
    insertedLayoutData_.clear();
    return 0;
}

int32_t CFigureManager::LoadDrawingData(plat::IStorage* storage, const char16_t* name, CFigureMemory& memory) {
    plat::ComPtr<plat::IStorage> sub;
    const plat::HRESULT opened = storage->OpenStorage(name, kFigureDataReadMode, sub.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return 1;
    if (plat::Failed(opened)) return 0;
    return LoadDrawingDataFrom(sub.Get(), memory);
}

int32_t CFigureManager::LoadDrawingDataFrom(plat::IStorage* sub, CFigureMemory& memory) {
    return rtlib::DRFL_LoadVOV(sub, thread_, &memory.Arrays(), kDrawingDataFormat, 0, 0) == 1 ? 1 : 0;
}

int32_t CFigureManager::LoadLayoutData(plat::IStorage* storage, const CDocFrameTable* table,
                                       std::vector<std::unique_ptr<CLayoutFigureData>>& list) {
    plat::ComPtr<plat::IStream> info;
    const plat::HRESULT opened = storage->OpenStream(kLayoutInfoName, kFigureDataReadMode, info.Out());
    if (opened == plat::STG_E_FILENOTFOUND) return 1;
    if (plat::Failed(opened)) return 0;
    try {
        std::vector<uint8_t> image;
        std::vector<int32_t> ids;
        if (!ReadWholeFigureStream(info.Get(), image) || !ReadFigureLayoutInfo(image, ids)) return 0;
        std::set<int32_t> seen;
        for (const int32_t id : ids) {
            if (id == -1) continue;
            // A frame index is never negative, and each box has one drawing data.
            if (id < 0 || !seen.insert(id).second) return 0;
            // A document load takes only ids that name a layout box; an insertion takes all.
            if (table != nullptr && table->GetFrameOfKind(id, CDocFrame::kLayoutBox) == nullptr) continue;
            // Only an id with a storage of its own gets a memory: the list alone backs no
            // drawing data, and a long list must not make a memory per id.
            plat::ComPtr<plat::IStorage> sub;
            const plat::HRESULT opened = storage->OpenStorage(LayoutDataName(id).c_str(), kFigureDataReadMode, sub.Out());
            if (opened == plat::STG_E_FILENOTFOUND) continue;
            if (plat::Failed(opened)) return 0;
            auto entry = std::make_unique<CLayoutFigureData>();
            entry->layoutId = id;
            if (entry->memory.Prepare(thread_, CFigureMemory::kSinglePageMemoryPages) != 0 ||
                LoadDrawingDataFrom(sub.Get(), entry->memory) == 0) {
                entry->memory.Free(thread_);
                return 0;
            }
            entry->present = 1;
            list.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return 0;
    }
    return 1;
}

// ---- after a load ----

void CFigureManager::MergeInsertedLayoutData(const CIndexMap& indexMap) {
    for (auto& inserted : insertedLayoutData_) {
        const int32_t id = indexMap.Lookup(inserted->layoutId);
        if (id < 0) {
            inserted->memory.Free(thread_);
            continue;
        }
        inserted->layoutId = id;
        auto same = std::find_if(layoutData_.begin(), layoutData_.end(),
                                 [id](const auto& entry) { return entry->layoutId == id; });
        if (same != layoutData_.end()) {
            (*same)->memory.Free(thread_);
            *same = std::move(inserted);
            continue;
        }
        try {
            layoutData_.push_back(std::move(inserted));
        } catch (const std::bad_alloc&) {
            inserted->memory.Free(thread_);
            lastError_ = kErrorNoMemory;
        }
    }
    insertedLayoutData_.clear();
}

void CFigureManager::LinkLayoutDataToFigures() {
    // One pass over the entries with the slot of each box (the last slot of an id), rather than
    // one pass per box.
    std::map<int32_t, int32_t> slots;
    try {
        for (size_t slot = 0; slot < layoutData_.size(); ++slot) {
            if (layoutData_[slot]->present != 0) slots[layoutData_[slot]->layoutId] = static_cast<int32_t>(slot);
        }
    } catch (const std::bad_alloc&) {
        lastError_ = kErrorNoMemory;
        return;
    }
    for (auto& entry : entries_) {
        if (entry->inUse == 0 || entry->destination.kind != kLayoutBox) continue;
        const auto found = slots.find(entry->destination.id);
        if (found != slots.end()) entry->destination.layoutSlot = found->second;
    }
}

int32_t CFigureManager::ComputeFigureRects() {
    // Each memory's drawing data is read once and every entry looks its figure up in it, so the
    // work grows with the data plus the entries rather than with their product.
    std::map<plat::HugeArrayHandle, plat::FigurePages> read;
    try {
        for (auto& entry : entries_) {
            if (entry->inUse == 0) continue;
            CFigureMemory* memory = nullptr;
            switch (entry->destination.kind) {
                case kBody: memory = &bodyMemory_; break;
                case kFootnote: memory = &footnoteMemory_; break;
                case kTemporary1: memory = &temporary1_; break;
                case kTemporary2: memory = &temporary2_; break;
                case kLayoutBox: {
                    const auto slot = static_cast<size_t>(entry->destination.layoutSlot);
                    if (entry->destination.layoutSlot >= 0 && slot < layoutData_.size()) memory = &layoutData_[slot]->memory;
                    break;
                }
                default: break;
            }
            if (memory == nullptr || !memory->IsValid()) continue;
            const plat::HugeArrayHandle data = memory->Arrays().arrays[0];
            auto pages = read.find(data);
            if (pages == read.end()) {
                std::vector<uint8_t> bytes;
                plat::FigurePages parsed;
                if (!plat::HugeArrayIsLive(data) || !plat::HugeArrayCopyOut(data, bytes) || !plat::ParseDrawingData(bytes, parsed)) {
                    return FailWith(plat::kFigureBadHandle);
                }
                pages = read.emplace(data, std::move(parsed)).first;
            }
            const std::vector<plat::FigureBytes>* figures = pages->second.Page(entry->destination.page, false);
            if (figures == nullptr || entry->number < 0 || static_cast<size_t>(entry->number) >= figures->size()) {
                return FailWith(plat::kFigureBadNumber);
            }
            RectFromRegion(plat::ReadFigureRegion((*figures)[static_cast<size_t>(entry->number)]), *entry);
        }
    } catch (const std::bad_alloc&) {
        return FailWith(kErrorNoMemory);
    }
    return 1;
}

}  // namespace vlk
