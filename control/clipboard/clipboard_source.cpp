/*
 * Builds the data source for one copy or cut and puts it on the clipboard. PutContentOnClipboard
 * creates a CClipServerItem, has Fill load it, and only then hands it over. Fill caches the texts
 * and the transfer storage at once but merely promises RTF. A later RTF request arrives in
 * OnRenderData and is answered by RenderRtf from what Fill kept: the copied text and, when the
 * content supplied them, a writer with its storage.
 */
#include "control/clipboard/clipboard_source.h"

#include <new>
#include <span>
#include <string>
#include <vector>

#include "control/clipboard/clipboard_formats.h"
#include "control/clipboard/clipboard_text.h"
#include "control/core/olebase/format_etc.h"
#include "control/core/shell/document_exchange.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/convert/store_text.h"
#include "control/rtf/rtf_writer.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/base/global_block.h"
#include "platform/storage/ole_moniker.h"
#include "platform/transfer/stg_medium.h"

namespace vlk {

namespace {

// Hands bytes to the source as held global memory; false when memory runs out.
bool CacheBytes(CClipServerItem& source, uint32_t format, std::span<const uint8_t> bytes) {
    plat::GlobalBlock block = plat::GlobalBlock::CopyOf(bytes);
    if (!block) return false;
    source.CacheGlobalData(format, block.Release());
    return true;
}

// The whole of a stream in memory.
bool StreamBytes(plat::IStream* stream, std::vector<uint8_t>& bytes) {
    plat::StatStg stat;
    // The size must fit 32 bits because Read takes a 32-bit count. The seek is needed because
    // writing leaves the position at the end of the data, from where nothing would be read.
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) || stat.size > UINT32_MAX ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        return false;
    }
    bytes.resize(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    // A short read counts as failure. For an empty stream the sizes agree at 0.
    return plat::Succeeded(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) && read == bytes.size();
}

// The RTF of copied text: the text in a store of its own,
// written with the document defaults.
bool CopiedTextRtf(const std::u16string& text, std::vector<uint8_t>& bytes) {
    CTextStore store(nullptr, 0, false);
    if (!ReplaceStoreText(store, text)) return false;
    plat::ComPtr<plat::IStream> stream;
    if (plat::Failed(plat::CreateMemoryStream(stream.Out())) ||
        CRtfWriter().Write(RtfSource{&store}, stream.Get()) != 1) {
        return false;
    }
    return StreamBytes(stream.Get(), bytes);
}

}  // namespace

CClipServerItem::CClipServerItem()
    : documentObject_(RegisteredFormat(kDocumentObjectFormatName)),
      blockObject_(RegisteredFormat(kBlockObjectFormatName)),
      rtf_(RegisteredFormat(kRtfFormatName)) {}

int32_t CClipServerItem::Fill(ITransferContent& content) {
    const int32_t type = content.RangeType();
    try {
        if (const std::u16string* text = content.PlainText()) {
            const ClipboardTextForms forms = MakeClipboardTextForms(*text);
            if (!CacheBytes(*this, plat::CF_TEXT, forms.text) || !CacheBytes(*this, plat::CF_UNICODETEXT, forms.unicodeText)) {
                return engine_result::kNoMemory;
            }
            // Set only once both text forms are cached. From here on the presence of text_ decides
            // whether RTF is possible: with text, range types 0-4, 6 and 7 get the promise, while
            // 5, 32 and -1 do not.
            text_ = *text;
        }
        // Character and line-unit ranges offer RTF on request.
        if (type >= 0 && type <= 7 && type != kRangeTypeRectangle && text_) DelayRenderData(rtf_);
        if (content.SgmlMode() == 2) {
            const uint8_t zero = 0;
            if (!CacheBytes(*this, RegisteredFormat(kSgmlMarkerFormatName), {&zero, 1})) return engine_result::kNoMemory;
        }
    } catch (const plat::CMemoryException&) {
        return engine_result::kNoMemory;
    } catch (const std::bad_alloc&) {
        return engine_result::kNoMemory;
    }
    // A content without a storage is no failure: the source then offers just what was cached or
    // promised above, and the result is still 1.
    if (plat::ComPtr<plat::IStorage> storage = content.TakeTransferStorage()) {
        if (text_) {
            rtfWriter_ = content.TakeRtfWriter();
            // The writer reads this storage at the first RTF request, long after Fill has
            // returned, so the source takes a reference of its own. This has to come before the
            // Detach below, which leaves the local pointer empty.
            if (rtfWriter_) rtfSource_ = storage;
        }
        // One storage goes out under exactly one format: type 5 as a block, 32 as frames, and
        // everything else, -1 included, as a document.
        const uint16_t format = type == kRangeTypeRectangle  ? blockObject_
                                : type == kRangeTypeFrameList ? RegisteredFormat(kFrameObjectFormatName)
                                                              : documentObject_;
        plat::StgMedium medium;
        medium.tymed = plat::TYMED_ISTORAGE;
        medium.storage = storage.Detach();
        CacheData(format, &medium);
    }
    return 1;
}

bool CClipServerItem::GetClassId(plat::CLSID* classId) {
    if (classId == nullptr) return false;
    *classId = kNativeDocumentClassId;
    return true;
}

bool CClipServerItem::GetNativeFormat(uint32_t* format) {
    if (format == nullptr) return false;
    *format = NativeClipboardFormat();
    return true;
}

bool CClipServerItem::GetSourceOfCopy(std::u16string* name) {
    if (name != nullptr) name->clear();
    return true;
}

bool CClipServerItem::OnRenderData(const plat::FormatEtc& format, plat::StgMedium* medium) {
    if (format.format == rtf_) return RenderRtf(format, medium);
    return CDocDataSource::OnRenderData(format, medium);
}

bool CClipServerItem::RenderRtf(const plat::FormatEtc& format, plat::StgMedium* medium) {
    // The medium must arrive empty, because this method supplies new memory and does not fill a
    // block the caller brought.
    if (!text_ || (format.tymed & plat::TYMED_HGLOBAL) == 0 || medium->tymed != plat::TYMED_NULL) return false;
    try {
        std::vector<uint8_t> bytes;
        // The transfer document is tried first, and the plain text serves when there is no writer
        // or it fails. Bytes left by a failed first attempt do no harm, since StreamBytes resizes
        // the buffer to the second stream's length.
        if (!TransferDocumentRtf(bytes) && !CopiedTextRtf(*text_, bytes)) return false;
        bytes.push_back(0);  // the clipboard's RTF block ends with a NUL, as its text blocks do
        plat::GlobalBlock given = plat::GlobalBlock::CopyOf(bytes);
        // Two blocks are needed because each gets a different owner: the requester receives one
        // and the source's cache the other. Both are checked before either is released, so a
        // failure hands out and caches nothing.
        plat::GlobalBlock kept = plat::GlobalBlock::CopyOf(bytes);
        if (!given || !kept) return false;
        plat::FormatEtc description = format;
        // A request may accept several media at once, for example global memory or a stream (1 | 4
        // = 5). The cached entry must name only the one it really holds, here 1.
        description.tymed = plat::TYMED_HGLOBAL;
        CacheGlobalData(rtf_, kept.Release(), &description);
        medium->tymed = plat::TYMED_HGLOBAL;
        medium->hGlobal = given.Release();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CClipServerItem::TransferDocumentRtf(std::vector<uint8_t>& bytes) {
    plat::ComPtr<plat::IStream> stream;
    if (!rtfWriter_ || !rtfSource_ || plat::Failed(plat::CreateMemoryStream(stream.Out())) ||
        !rtfWriter_->Write(rtfSource_.Get(), stream.Get(), {})) {
        return false;
    }
    return StreamBytes(stream.Get(), bytes);
}

int32_t PutContentOnClipboard(ITransferContent& content, uint32_t owner, plat::ComPtr<plat::IDataObject>* placed) {
    plat::ComPtr<CClipServerItem> source = plat::ComPtr<CClipServerItem>::Attach(new (std::nothrow) CClipServerItem());
    if (!source) return engine_result::kNoMemory;
    // Filling comes before SetClipboard, so a content that fails to load leaves the clipboard as
    // it was; the reference held by the local pointer then ends with the return.
    if (const int32_t filled = source->Fill(content); filled != 1) return filled;
    if (!source->SetClipboard(owner)) return engine_result::kWriteFailed;
    if (placed != nullptr) *placed = plat::ComPtr<plat::IDataObject>(source.Get());
    return 1;
}

}  // namespace vlk
