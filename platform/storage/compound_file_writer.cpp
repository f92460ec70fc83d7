#include "platform/storage/compound_file_writer.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/storage/storage_file_result.h"
#include "platform/storage/storage_result.h"
#include "platform/storage/tree_element.h"
#include "platform/util/byte_order.h"
#include "platform/util/utf16_string.h"

namespace plat {

namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

void InitGsfOnce() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// The class id as a directory entry stores it: the three leading fields little-endian.
std::array<guint8, 16> ClassIdBytes(const CLSID& clsid) {
    std::array<guint8, 16> bytes{};
    StoreLittle(bytes.data(), clsid.data1);
    StoreLittle(bytes.data() + 4, clsid.data2);
    StoreLittle(bytes.data() + 6, clsid.data3);
    for (int i = 0; i < 8; ++i) bytes[8 + i] = clsid.data4[i];
    return bytes;
}

[[nodiscard]] HRESULT WriteChildren(GsfOutfile* parent, const ElementNode& storage);

[[nodiscard]] HRESULT WriteElement(GsfOutfile* parent, const ElementNode& element) {
    const std::string name = Utf16ToUtf8(element.name);
    GsfPtr<GsfOutput> child(gsf_outfile_new_child(parent, name.c_str(), element.IsStorage()));
    if (!child) return STG_E_WRITEFAULT;
    HRESULT hr = S_OK;
    if (element.IsStorage()) {
        const auto clsid = ClassIdBytes(element.clsid);
        if (!gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child.get()), clsid.data())) hr = STG_E_WRITEFAULT;
        if (Succeeded(hr)) hr = WriteChildren(GSF_OUTFILE(child.get()), element);
    } else if (element.StreamSize() > 0 &&
               !gsf_output_write(child.get(), element.bytes->size(), element.bytes->data())) {
        hr = STG_E_WRITEFAULT;
    }
    if (!gsf_output_close(child.get()) && Succeeded(hr)) hr = STG_E_WRITEFAULT;
    return hr;
}

[[nodiscard]] HRESULT WriteChildren(GsfOutfile* parent, const ElementNode& storage) {
    for (const auto& [key, child] : storage.children) {
        if (const HRESULT hr = WriteElement(parent, *child); Failed(hr)) return hr;
    }
    return S_OK;
}

// A gsf output over a file replacement: the image goes to the file as the writer makes it, and
// the first error of a write is kept for the caller. The base output keeps the position.
struct ReplacementOutput {
    GsfOutput output;
    FileReplacement* file;
    int error;
};
struct ReplacementOutputClass {
    GsfOutputClass output;
};

G_DEFINE_TYPE(ReplacementOutput, replacement_output, GSF_OUTPUT_TYPE)

gboolean ReplacementOutputWrite(GsfOutput* output, size_t count, const guint8* data) {
    auto* self = reinterpret_cast<ReplacementOutput*>(output);
    if (self->error == 0) {
        self->error = self->file->WriteAt(static_cast<uint64_t>(output->cur_offset), std::span(data, count));
    }
    return self->error == 0 ? TRUE : gsf_output_set_error(output, self->error, "write failed");
}

gboolean ReplacementOutputSeek(GsfOutput*, gsf_off_t, GSeekType) { return TRUE; }
gboolean ReplacementOutputClose(GsfOutput*) { return TRUE; }

void replacement_output_class_init(ReplacementOutputClass* type) {
    type->output.Write = ReplacementOutputWrite;
    type->output.Seek = ReplacementOutputSeek;
    type->output.Close = ReplacementOutputClose;
}

void replacement_output_init(ReplacementOutput* self) {
    self->file = nullptr;
    self->error = 0;
}

// Writes the tree through the compound-file writer into sink.
[[nodiscard]] HRESULT WriteTree(const ElementNode& root, GsfOutput* sink) {
    GsfPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink));
    if (!ole) return STG_E_WRITEFAULT;
    const auto clsid = ClassIdBytes(root.clsid);
    HRESULT hr = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), clsid.data()) ? S_OK : STG_E_WRITEFAULT;
    if (Succeeded(hr)) hr = WriteChildren(ole.get(), root);
    if (!gsf_output_close(GSF_OUTPUT(ole.get())) && Succeeded(hr)) hr = STG_E_WRITEFAULT;
    return hr;
}

}  // namespace

HRESULT WriteCompoundFile(const ElementNode& root, const CompoundImageSink& take) {
    InitGsfOnce();
    return GuardStorageCall([&] {
        GsfPtr<GsfOutput> sink(gsf_output_memory_new());
        if (!sink) return STG_E_INSUFFICIENTMEMORY;
        if (const HRESULT hr = WriteTree(root, sink.get()); Failed(hr)) return hr;
        const gsf_off_t size = gsf_output_size(sink.get());
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
        if (size < 0 || (size > 0 && !bytes)) return STG_E_WRITEFAULT;
        return take(std::span<const uint8_t>(bytes, static_cast<size_t>(size)));
    });
}

HRESULT WriteCompoundFile(const ElementNode& root, FileReplacement& file) {
    InitGsfOnce();
    return GuardStorageCall([&] {
        GsfPtr<ReplacementOutput> sink(static_cast<ReplacementOutput*>(g_object_new(replacement_output_get_type(), nullptr)));
        if (!sink) return STG_E_INSUFFICIENTMEMORY;
        sink->file = &file;
        const HRESULT hr = WriteTree(root, &sink->output);  // which closes the sink too
        return sink->error != 0 ? StorageResultOfErrno(sink->error, STG_E_WRITEFAULT) : hr;
    });
}

}  // namespace plat
