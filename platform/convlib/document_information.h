#pragma once
// The information object of an open document: its file and folder names, the people who made,
// last saved and now edit it, the moments it was made, last saved and last printed, how often
// it was saved, its page count, its total editing time, its subject, keywords and paper size.
// It keeps them as the document's property list (document_properties.h): the item that a save
// writes into the document and a load reads back (document_items.h kDocumentInformation).
//
// The list always holds the fourteen properties of InformationItem, first and in that order,
// then whatever other properties the document brought along (kept, never shown).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/convlib/document_properties.h"

namespace plat {

enum class InformationItem : uint8_t {
    kFileName,       // "FileName", text: the name of the document's file (from its path)
    kFolderName,     // "FolderName", text: its folder (from its path)
    kAuthor,         // "作成者", text: who first saved it
    kCreated,        // "作成日時", moment of the first save
    kSubject,        // "Subject", text
    kKeywords,       // "キーワード", text
    kLastUpdater,    // "前回更新者", text: who last saved it
    kLastUpdated,    // "前回更新日時", moment of the last save
    kUpdateCount,    // "更新回数", signed number of saves
    kEditingTime,    // "総編集時間", duration: the editing time of all saves
    kLastPrinted,    // "前回印刷日時", moment of the last print
    kPaperSize,      // "用紙サイズ", text
    kPageCount,      // "ページ数", signed number: the pages as last laid out
    kCurrentEditor,  // "最終アクセス者", text: who edits it now
};
inline constexpr size_t kInformationItemCount = 14;

// The page count of a document that was never laid out.
inline constexpr int32_t kPageCountUnknown = -26;

class DocumentInformation {
public:
    // A new document's: empty texts, no moments, no saves, kPageCountUnknown pages.
    DocumentInformation();

    static std::u16string_view PropertyName(InformationItem item);
    static PropertyType PropertyTypeOf(InformationItem item);

    // Takes the values of a document's information item. STG_E_DOCFILECORRUPT, with nothing
    // changed, for bytes that are not a property list or that give one of the fourteen
    // properties another type. Properties beyond the room of the list are left out.
    [[nodiscard]] HRESULT Read(std::span<const uint8_t> item);
    // The information item's bytes.
    std::vector<uint8_t> Write() const;
    const DocumentProperties& Properties() const { return properties_; }

    // The file and folder names of a path (either separator; the folder without its last one).
    void SetPath(std::u16string_view path);
    void SetPageCount(int32_t pages);

    // E_INVALIDARG for an item that is not a text; texts are cut at kMaxPropertyTextUnits.
    // SetText refuses the file and folder names, which come from the path.
    [[nodiscard]] HRESULT GetText(InformationItem item, std::u16string& text) const;
    [[nodiscard]] HRESULT SetText(InformationItem item, std::u16string_view text);
    // E_INVALIDARG for an item that is not a number.
    [[nodiscard]] HRESULT GetNumber(InformationItem item, int32_t& number) const;
    // E_INVALIDARG for an item that is not a moment; library_error::kNoAnswer when the document
    // has none (a document never printed).
    [[nodiscard]] HRESULT GetMoment(InformationItem item, PropertyMoment& moment) const;
    // The total editing time as hours, minutes, seconds and hundredths: "1:29:30.00".
    [[nodiscard]] HRESULT GetEditingTimeText(std::u16string& text) const;

    // A save at now by user after editingSeconds of editing: the first one makes user the author
    // and now the creation moment; each one makes them the last updater and moment, counts the
    // save and adds the editing time.
    void RecordSave(const PropertyMoment& now, std::u16string_view user, uint32_t editingSeconds);
    void RecordPrint(const PropertyMoment& now);

private:
    DocumentProperty& At(InformationItem item);
    const DocumentProperty& At(InformationItem item) const;

    DocumentProperties properties_;
};

}  // namespace plat
