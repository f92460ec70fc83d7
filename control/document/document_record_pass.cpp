/*
 * Runs the record serializer over a document model and moves its texts to and from the stored
 * form. The pass object joins the settings, font, style, frame, link and ruled-line steps to one
 * serializer when it is built. Each export or import then gathers what it needs in a
 * StoredTextPass: an export walks the document into the stored texts, and an import turns stored
 * paragraphs back into document text. The stored texts live in settingsText_, so an import finds
 * only what is already there, and a text of length 0 counts as done. Results travel as integer
 * codes, with kOk for success.
 */
#include "control/document/document_record_pass.h"

#include <array>

#include "control/core/shell/engine_result_codes.h"
#include "control/document/document_model.h"
#include "control/fileio/document_io_flags.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/embed_doc_frame.h"
#include "control/recordstreams/ruled_line_record_steps.h"
#include "control/recordstreams/stored_frame_creation.h"
#include "control/recordstreams/stored_frame_storing.h"
#include "control/recordstreams/stored_paragraph_reader.h"
#include "control/recordstreams/stored_texts.h"
#include "control/recordstreams/text_export_context.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/doc_text_stores.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

namespace result = engine_result;

// The load's answer when the stored-text import raised the class library's exception.
constexpr int32_t kImportFailed = 238;

// Runs an import, turning the exceptions it raises into the load's codes.
template <class Import>
int32_t GuardedImport(Import import) {
    // The handler for CException stands last so that the narrower kinds above it get their own
    // codes. An exception of a kind not listed here passes on to the caller.
    try {
        return import();
    } catch (const plat::CMemoryException&) {
        return result::kNoMemory;
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    } catch (const plat::CArchiveException&) {
        return result::kBadData;
    } catch (const plat::COleException& failure) {
        return failure.GetCode() == plat::E_NOTIMPL ? result::kOtherFailure : kImportFailed;
    } catch (const plat::CException&) {
        return kImportFailed;
    }
}

// Imports the stored text of the area into the document with importer: 1, or -2 when its
// paragraphs cannot be read. A chain's text is read whole into its head, which the layout flows
// through the boxes: it is read as the part of the chain's last box, which the height of no box
// cuts short.
int32_t ImportArea(CTextImportContext& importer, const StoredTextPass& text, int32_t areaKind, int32_t frame) {
    CStoredParagraphReader paragraphs(text);
    StoredAttrState lastBox;
    lastBox.flags |= kAttrNoFrameFill;
    StoredAttrState* attrs = areaKind == CTextExportContext::kAreaFrame ? &lastBox : nullptr;
    // A return of 0 ends the import here, so neither the text nor the ruled-line objects are taken
    // from paragraphs that were not read properly.
    if (paragraphs.ReadForImport(importer, areaKind, frame, 0, attrs) == 0) return result::kBadData;
    importer.ImportText(paragraphs, 0, 1);
    importer.RestoreRuledLineObjects(paragraphs);
    return result::kOk;
}

// Where the frames of a load find their embedded objects: the older format's object storages
// of the storage, made into items by the frame controller. An object that cannot be made fails
// the load with -208; one the document leaves out leaves its frame out.
StoredObjectSource StoredObjectsOf(CFrameController* controller, const CFrameObjectTables& tables,
                                   CRecordSerializer& serializer, plat::IStorage* storage) {
    StoredObjectSource objects;
    if (controller == nullptr || storage == nullptr) return objects;
    objects.tables = &tables;
    // The controller and storage are captured as plain pointers and the serializer by reference,
    // so the returned source must not be used after any of them is gone.
    objects.attach = [controller, &serializer, storage](CEmbedDocFrame& frame, int32_t number, const ObjectTableEntry& entry,
                                                        const ObjectDescription& description) {
        std::array<uint8_t, kStoredObjectEntrySize> placement{};
        WriteStoredObjectEntry(entry, placement);
        CVadFrameInfo* item = nullptr;
        const int32_t made = controller->CreateItemFromOldFormat(storage, description.bytes, placement, item);
        // The code and the item are judged separately. A failure code with no item marks the whole
        // load as failed and returns 0; kOk with no item returns 0 but leaves the overall result
        // alone.
        if (made != result::kOk) serializer.SetOverallResult(made);
        if (item == nullptr) return 0;
        frame.SetOleItem(item);
        item->SetFrameId(number);
        return 1;
    };
    return objects;
}

// A chain's text maps to the main text just as the body does, because a frame pass carries it as a
// document of its own.
StoredTextWhich StoredTextOfArea(int32_t areaKind) {
    return areaKind == CTextExportContext::kAreaFootnote ? StoredTextWhich::kFootnote : StoredTextWhich::kMain;
}

}  // namespace

RecordPass MainRecordPass(int32_t formatCode, uint32_t flags, bool saving) {
    RecordPass pass;
    pass.kind = record_pass_kind::kMain;
    pass.formatCode = formatCode;
    pass.flagsCode = static_cast<int32_t>(document_io::ModeOf(flags));
    pass.saving = saving;
    return pass;
}

// Works on a copy, so the main pass stays as it was while format, mode and direction carry over.
RecordPass FrameRecordPass(const RecordPass& pass, int32_t frame) {
    RecordPass framePass = pass;
    framePass.kind = record_pass_kind::kFrame;
    framePass.frameNumber = frame;
    return framePass;
}

// The range is checked before the cast to 16 bits: without it, 65536 would wrap to store 0 and -1
// to store 65535. A count of 1 is the end mark alone and gives false; 2 gives true.
bool TextStoreHoldsText(CDocumentModel& model, int32_t storeId) {
    CTextStore* store = nullptr;
    return storeId >= 0 && storeId <= 0xFFFF && model.GetTextStores() != nullptr &&
           model.GetTextStores()->FindStore(static_cast<uint16_t>(storeId), store) && store != nullptr &&
           store->GetCount() > 1;
}

// Members are built in the order the class declares them, and several need an earlier one:
// document_ takes settingsModel_, settingsText_ takes both, and serializer_ takes steps bound to
// settingsText_. Reordering the fields would hand out objects not yet constructed. The link back
// from settingsText_ to the serializer can only be made in the body, by Attach.
CDocumentRecordPass::CDocumentRecordPass(CDocumentModel& model, RecordSerializerDocument document,
                                         const RecordPass& pass, plat::IStorage* storage)
    : settingsModel_(model, pass.saving),
      document_(RecordTablesDocumentOf(model, settingsModel_)),
      settingsText_(settingsModel_, document_),
      serializer_(std::move(document), BoundSteps(settingsText_)),
      tables_(pass),
      rangeMarks_(model) {
    serializer_.Setup(pass, storage);
    settingsText_.Attach(serializer_);
    // The footnote question is a callback, so it is answered from the stored texts as they stand
    // when asked, not as they are now. It captures this, which stays valid because the class
    // cannot be copied or moved.
    StyleFrameLinkPeers peers{settingsText_.FontMapping(), settingsText_.FootnoteSettingsRead(),
                              [this] { return settingsText_.Texts().HasFootnoteText(serializer_.Pass()); }};
    BindStyleFrameLinkSteps(serializer_, tables_, document_, std::move(peers));
    BindRuledLineRecordSteps(serializer_.Steps(), ruledLines_);
    // The document's figure data, the layout boxes' included, goes with the main pass.
    serializer_.Steps().saveFrameFigures = [](plat::IStorage*) { return static_cast<int32_t>(result::kOk); };
}

// Static because it runs while serializer_ is still being initialised. Steps that the settings
// text does not bind keep their NotBuiltRecordSteps entries until the constructor binds the
// remaining tables.
RecordSerializerSteps CDocumentRecordPass::BoundSteps(CSettingsTextSteps& settingsText) {
    RecordSerializerSteps steps = NotBuiltRecordSteps();
    settingsText.Bind(steps);
    return steps;
}

// The result mostly holds pointers into this object and the model, and its callbacks capture this,
// so it must not outlive either.
StoredTextPass CDocumentRecordPass::TextPass(CDocumentModel& model) {
    StoredTextPass text;
    text.serializer = &serializer_;
    text.texts = &settingsText_.Texts();
    text.settings = settingsText_.Settings();
    text.fonts = &settingsText_.Fonts();
    text.frameObjects = &tables_.frameObjects;
    text.document = &model;
    text.frames = model.GetFrameTable();
    text.layout = model.GetLayoutManager();
    text.keisen = model.GetKeisenManager();
    text.styleTables = &tables_.styles;
    text.styleSheet = model.GetStyleSheet();
    text.printerFonts = &tables_.printerFonts;
    text.links = &tables_.links;
    text.linkLooks = &tables_.links;
    text.ruledLineRecords = &ruledLines_;
    rangeMarks_.Bind(text);
    // Without a frame table both frame callbacks stay as StoredTextPass constructs them.
    if (CDocFrameTable* frames = model.GetFrameTable()) {
        StoredObjectSource objects = StoredObjectsOf(model.GetFrameController(), tables_.frameObjects, serializer_,
                                                     serializer_.Storage());
        // The object source is moved into the callback because the local one ends with this block,
        // before the callback is used.
        text.createStoredFrame = [frames, this, objects = std::move(objects)](const StoredFrameItem& item,
                                                                               const FrameLineWidths& line) {
            return CreateStoredFrame(*frames, serializer_.FrameBodies(), item, line, objects);
        };
        text.storeFrame = [frames, this](FrameTableEntry& entry, int32_t columnWidth, int32_t lineWidth,
                                         int32_t frame) {
            return StoreFrame(serializer_, tables_.frameObjects, *frames, entry, columnWidth, lineWidth, frame);
        };
    }
    return text;
}

int32_t CDocumentRecordPass::ExportText(CDocumentModel& model, int32_t areaKind, int32_t frame) {
    const StoredTextPass text = TextPass(model);
    const RecordPass& pass = serializer_.Pass();
    CStoredParagraphReader paragraphs(text);
    CTextExportContext exporter(text, pass.formatCode, pass.flagsCode);
    if (const int32_t exported = exporter.Run(paragraphs, areaKind, frame); exported != result::kOk) return exported;
    // A frame or object the streams could not keep refuses the save rather than leaving its
    // place empty unseen.
    if (exporter.DroppedFrameCount() > 0) return result::kUnkeptFeature207;
    // The stored paragraphs the walk wrote take the text's ruled-line objects.
    static_cast<void>(paragraphs.ReadForExport(exporter, areaKind, frame, 0, nullptr));
    if (exporter.CollectRuledLineObjects() != 1) return result::kNoMemory;
    // This covers a chain's text too: in a frame pass the settings record the length of the
    // chain's text as the body length. Footnote text is kept out so that it cannot overwrite the
    // body's length.
    if (CDocumentSettings* settings = settingsText_.Settings(); settings != nullptr && areaKind != CTextExportContext::kAreaFootnote) {
        settings->SetBodyTextLength(settingsText_.Texts().Text(StoredTextWhich::kMain).length);
    }
    return result::kOk;
}

int32_t CDocumentRecordPass::ExportTexts(CDocumentModel& model) {
    int32_t exported = ExportText(model, CTextExportContext::kAreaBody, -1);
    // The footnote text is tried only after the body succeeded, so the first failure is the one
    // returned.
    if (exported == result::kOk && TextStoreHoldsText(model, CDocTextStores::kFootnoteStoreId)) {
        exported = ExportText(model, CTextExportContext::kAreaFootnote, -1);
    }
    return exported;
}

int32_t CDocumentRecordPass::ImportText(CDocumentModel& model, int32_t areaKind, int32_t frame) {
    if (settingsText_.Texts().Text(StoredTextOfArea(areaKind)).length == 0) return result::kOk;
    const StoredTextPass text = TextPass(model);
    return GuardedImport([&] {
        CTextImportContext importer(text);
        return ImportArea(importer, text, areaKind, frame);
    });
}

int32_t CDocumentRecordPass::ImportTexts(CDocumentModel& model) {
    const StoredTextPass text = TextPass(model);
    return GuardedImport([&] {
        CTextImportContext importer(text);
        // One importer serves both texts, body first. A failure in the body or its ranges returns
        // before the footnote text is touched.
        for (const int32_t area : {CTextExportContext::kAreaBody, CTextExportContext::kAreaFootnote}) {
            if (settingsText_.Texts().Text(StoredTextOfArea(area)).length == 0) continue;
            if (const int32_t imported = ImportArea(importer, text, area, -1); imported != result::kOk) return imported;
            // Ranges are registered from the body's marks right after its import. Marks gathered
            // while reading the footnote text are dropped instead of being registered as body
            // ranges. An empty text skips this step as well.
            if (area != CTextExportContext::kAreaBody) {
                rangeMarks_.DropMarks();
            } else if (const int32_t ranges = rangeMarks_.RegisterBodyRanges(); ranges != result::kOk) {
                return ranges;
            }
        }
        // The lambda declares no return type, so its returns must all deduce the same one; the
        // cast keeps this one int32_t like the others.
        return static_cast<int32_t>(result::kOk);
    });
}

}  // namespace vlk
