#pragma once
// The control's document view state: the view settings a document file carries in its
// view-state record (tag 0x1002 of the view style stream). Reading a document collects the
// settings here; the pane-state keeper applies them to every pane once the load is complete.
// Records the reader does not know, and the bytes a known record carried beyond its words, are
// kept and written back by the next save.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/core/shell/style_record_owner.h"
#include "control/view/panes/view_settings.h"
#include "control/view/panes/view_settings_stream.h"

namespace vlk {

class CPaneManager;
class CVireonControl;

class CDocViewState final : public IStyleRecordOwner {
public:
    // Registers itself with the control as the owner of the view-state record, until it goes.
    explicit CDocViewState(CVireonControl& control);
    ~CDocViewState() override;
    CDocViewState(const CDocViewState&) = delete;
    CDocViewState& operator=(const CDocViewState&) = delete;

    // ---- Reading ----
    // Reads a view-state record body (untrusted) into the primary settings, keeping unknown
    // records and extension bytes. The document variant gives the conversion level (3, 4, 8, 9:
    // 0; 5, 10: 1; others 2); the kind is not used. 1; -1 when the bytes end inside a record
    // header or a record is longer than what remains; -2 when a block holds a value it cannot
    // take; -7 when memory ran out.
    [[nodiscard]] int32_t ReadViewStateRecords(std::span<const uint8_t> stream, int32_t variant, int32_t kind);
    // Forgets the kept records and applies fresh default settings (with the default ruled-line
    // width rate) to the panes. Called before a view-state record is read and when the whole
    // document is reset.
    void ResetToDefaults();
    // Forgets the kept records and extension bytes: the document they came from is gone.
    void ForgetKeptRecords() { kept_.Clear(); }
    // The primary settings, made on first use at a conversion level (2: the default ruled-line
    // width rate; 1: registry defaults kept as secondary settings; 0: the primary loaded from the
    // registry and copied to the secondary). Null when memory ran out.
    CViewSettings* GetPrimarySettings(int32_t level);
    CViewSettings* GetSecondarySettings() const { return secondary_.get(); }
    int32_t GetConversionLevel() const { return conversionLevel_; }

    // ---- Applying ----
    // With use 1 and primary settings read: adjusts them (print preview, draft pick-out reset,
    // comment lines on; old documents completed from the registry defaults) and applies them to
    // every pane. Then, always (also when applying raised), drops both settings objects.
    // Raises what ApplyToPanes raises.
    void Apply(int32_t use);
    // Drops both settings objects and forgets which records gave them; the kept records stay.
    void Clear();
    // Puts the settings into a clone of the active tile's packet (or the default packet), makes
    // the clone the default packet and applies it to every tile; with `relayout`, re-lays out the
    // document first when the draft block has pick-out items or hides comment lines. Raises
    // CException when there is no pane manager or packet, CMemoryException when cloning fails.
    void ApplyToPanes(const CViewSettings& settings, int32_t relayout);
    // The full-screen flag a keeper copies from the active tile; written into primary settings.
    void SetFullScreen(int32_t on) { fullScreen_ = on; }

    // ---- Writing ----
    // 1 when the pane settings differ from freshly made settings (only then is the record
    // written); 0 also when there are no pane settings.
    [[nodiscard]] int32_t DiffersFromDefaults() const;
    // Copies the settings of the active tile's packet, or of the default packet when no tile is
    // active. Raises CException without a pane manager, packet or settings.
    void GetPaneSettings(CViewSettings& out) const;
    // Appends the view-state body to `out` at the level of the save kind (3, 4, 8, 9: 0; 5, 10:
    // 1; others 2) and sets `size` to the bytes written. The draft's summary pick-out bit is
    // cleared in the written copy when the document reports summary status 512 or the format
    // code is 8. 1; -1 on failure (no pane settings); -3 when a record failed to write; -7 when
    // memory ran out. On failure `out` is left as it was.
    [[nodiscard]] int32_t WriteViewState(std::vector<uint8_t>& out, int32_t& size, int32_t saveKind, int32_t formatCode);

    // ---- The compact view records of the document settings stream ----
    // Reads a compact view record (screen, grid or flag record; `full` for a format that carries
    // the screen record's full switches) into the primary settings, made at level 0 on first
    // use. Only the first record of each tag since the settings were last cleared is applied,
    // and none once the view-state record has given the settings: its values are exact where
    // these records round them. A body shorter than its record is passed over. 1; -7 when
    // memory ran out; -1 for another tag.
    [[nodiscard]] int32_t ReadCompactRecord(uint16_t tag, std::span<const uint8_t> body, bool full);
    // Appends the body of a compact view record made from the pane settings (GetPaneSettings;
    // default settings when the panes have none). 1; -1 for another tag; -7 when memory ran out.
    [[nodiscard]] int32_t WriteCompactRecord(uint16_t tag, bool full, std::vector<uint8_t>& body) const;

    // ---- The view-state record of the file code ----
    [[nodiscard]] bool HasRecordData(uint16_t tag) const override;
    [[nodiscard]] int32_t WriteRecordBody(uint16_t tag, const StyleRecordContext& context,
                                          std::vector<uint8_t>& out) override;
    void ResetRecord(uint16_t tag, const StyleRecordContext& context) override;
    [[nodiscard]] int32_t ReadRecordBody(uint16_t tag, const StyleRecordContext& context,
                                         std::span<const uint8_t> body) override;

private:
    CVireonControl& control_;
    ViewStateKeptBytes kept_;
    std::unique_ptr<CViewSettings> primary_;
    std::unique_ptr<CViewSettings> secondary_;
    int32_t fullScreen_ = 0;
    // Compact records of each tag met since the settings were cleared (screen, grid, flag).
    std::array<int32_t, 3> compactRecordsRead_{};
    // The view-state record was read into the primary settings since they were cleared.
    bool viewStateRead_ = false;
    int32_t conversionLevel_ = kSettingsExtendedVersion;
};

// The primary settings of the control's document view state while a pane-state keeper is
// registered with the manager (a document is being loaded); null otherwise. The import filters
// of foreign formats set the view options of the document being loaded through it.
CViewSettings* GetDocViewSettings(const CPaneManager& manager);

}  // namespace vlk
