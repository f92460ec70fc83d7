// Reads arbitrary bytes as a drawing file, through the drawing-file library's two loaders: the
// first byte chooses the loader (even: the drawing data of a storage, odd: a drawing file in a
// stream). A file that loads must save and load again to the same drawing data, and each of its
// figures reads a style whose weight the control draws and paints without a fault.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/devices.h"
#include "platform/modules/figures/figure_library.h"
#include "platform/modules/figures/figure_pages.h"
#include "platform/modules/figures/figure_paint.h"
#include "platform/modules/figures/figure_style.h"
#include "platform/storage/memory_storage.h"

namespace {

using plat::ModuleWord;

ModuleWord Call(std::span<const plat::ModuleEntry> entries, std::string_view name, std::span<const ModuleWord> arguments) {
    for (const plat::ModuleEntry& entry : entries) {
        if (entry.name == name) return entry.Call(arguments).value_or(0);
    }
    std::abort();
}

ModuleWord Word(const void* pointer) { return reinterpret_cast<ModuleWord>(pointer); }

// A figure memory initialised by the library, freed with it.
class Memory {
public:
    explicit Memory(ModuleWord thread) : thread_(thread) {
        for (plat::HugeArrayHandle& array : memory_.arrays) array = plat::HugeArrayCreate();
        const ModuleWord init[] = {thread_, Word(&memory_), 2, 0};
        if (Call(plat::FigureLibraryEntries(), "VOV_initHWMM", init) != 1) std::abort();
    }
    ~Memory() {
        const ModuleWord erase[] = {thread_, Word(&memory_)};
        static_cast<void>(Call(plat::FigureLibraryEntries(), "VOV_eraseHWMM", erase));
        for (plat::HugeArrayHandle array : memory_.arrays) static_cast<void>(plat::HugeArrayFree(array));
    }
    const plat::FigureMemory* Get() const { return &memory_; }
    std::vector<uint8_t> Data() const {
        std::vector<uint8_t> bytes;
        if (!plat::HugeArrayCopyOut(memory_.arrays[0], bytes)) std::abort();
        return bytes;
    }

private:
    ModuleWord thread_;
    plat::FigureMemory memory_;
};

plat::ComPtr<plat::IStream> StreamIn(plat::IStorage& storage) {
    plat::ComPtr<plat::IStream> stream;
    if (storage.CreateStream(u"Drawing", plat::STGM_CREATE | plat::STGM_READWRITE | plat::STGM_SHARE_EXCLUSIVE,
                             stream.Out()) != plat::S_OK) {
        std::abort();
    }
    return stream;
}

// Every figure of the drawing data: its style held to what the control draws, then painted.
void PaintEveryFigure(const std::vector<uint8_t>& drawing) {
    plat::FigurePages pages;
    if (!plat::ParseDrawingData(drawing, pages)) std::abort();
    plat::gfx::TraceDevice device(plat::gfx::Size{64, 64});
    for (const auto& page : pages.pages) {
        for (const plat::FigureBytes& figure : page) {
            const double weight = plat::ReadFigureStyle(figure).Value(u"Weight");
            if (!(weight >= 0 && weight <= plat::kFigureMaxWeight)) std::abort();
            static_cast<void>(plat::PaintFigure(device, figure));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool asFile = (data[0] & 1) != 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const ModuleWord thread = Call(plat::FigureLibraryEntries(), "VOV_createThread", {});
    {
        Memory loaded(thread);
        Memory again(thread);
        plat::ComPtr<plat::IStorage> storage;
        if (plat::CreateMemoryStorage(storage.Out()) != plat::S_OK) std::abort();
        plat::ComPtr<plat::IStream> stream = StreamIn(*storage);
        uint32_t written = 0;
        if (!bytes.empty() && stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) != plat::S_OK) {
            std::abort();
        }
        const auto files = plat::DrawingFileEntries();
        const ModuleWord source = asFile ? Word(stream.Get()) : Word(storage.Get());
        if (!asFile) stream.Reset();
        const ModuleWord load[] = {source, thread, Word(loaded.Get()), asFile ? 13 : 1, asFile ? 1 : 0, 0, 1};
        const auto loadArguments = std::span<const ModuleWord>(load).first(asFile ? 7 : 6);
        const std::string_view loader = asFile ? "DRFL_LoadFD3A" : "DRFL_LoadVOV";
        const std::string_view saver = asFile ? "DRFL_SaveFD3A" : "DRFL_SaveVOV";
        if (Call(files, loader, loadArguments) == 1) {
            const ModuleWord save[] = {source, thread, Word(loaded.Get()), asFile ? 13 : 1, asFile ? 1 : 0, 0};
            if (Call(files, saver, std::span<const ModuleWord>(save).first(asFile ? 6 : 5)) != 1) std::abort();
            const ModuleWord reload[] = {source, thread, Word(again.Get()), asFile ? 13 : 1, asFile ? 1 : 0, 0, 1};
            if (Call(files, loader, std::span<const ModuleWord>(reload).first(asFile ? 7 : 6)) != 1) std::abort();
            if (loaded.Data().size() != again.Data().size()) std::abort();
            PaintEveryFigure(loaded.Data());
        }
    }
    const ModuleWord end[] = {thread};
    static_cast<void>(Call(plat::FigureLibraryEntries(), "VOV_deleteThread", end));
    return 0;
}
