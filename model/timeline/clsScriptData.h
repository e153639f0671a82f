#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class clsCSV;

// The script of a frame action or of a button layer's event: either free ActionScript text
// (mode -1) or one of the simple actions, whose statement and Japanese description the object
// builds itself. A new object is in mode 0 (play); its owners set -1 when they create one.
//
// Every field is independent: switching modes leaves the other modes' parameters alone, and the
// stored free text is kept, saved and loaded in every mode.
class clsScriptData {
public:
    // Simple action modes (eScriptMode).
    enum : std::int32_t {
        ModeFreeText = -1,
        ModePlay = 0,
        ModeStop = 1,
        ModeGoto = 2,
        ModePrevFrame = 3,
        ModeNextFrame = 4,
        ModeGetURL = 5,
    };

    // Read: the statement of the current mode, addressed to TargetPath for every mode but free
    // text. Write: stores the free text.
    QString Script() const;
    void Script(const QString& value) { script_ = value; }

    // Writing mode 2 while in another mode resets nPrm1 and nPrm2 to 0 unless they are 0 or 1.
    std::int32_t eScriptMode() const { return eScriptMode_; }
    void eScriptMode(std::int32_t value);

    // The timeline the action is sent to ("this", "_parent", "_root", ...); empty for its own.
    const QString& TargetPath() const { return targetPath_; }
    void TargetPath(const QString& value) { targetPath_ = value; }

    // Mode 2: 0 when strPrm1 is a frame number, otherwise a frame label.
    std::int32_t nPrm1() const { return nPrm1_; }
    void nPrm1(std::int32_t value) { nPrm1_ = value; }
    // Mode 2: 0 plays after the jump, otherwise stops.
    std::int32_t nPrm2() const { return nPrm2_; }
    void nPrm2(std::int32_t value) { nPrm2_ = value; }
    // Mode 2: the frame number or label; mode 5: the URL.
    const QString& strPrm1() const { return strPrm1_; }
    void strPrm1(const QString& value) { strPrm1_ = value; }
    // Mode 5: the target window; empty for none.
    const QString& strPrm2() const { return strPrm2_; }
    void strPrm2(const QString& value) { strPrm2_ = value; }

    // The description the timeline and panels show, without the target path.
    QString Comment() const;

    // True when both describe the same action: mode, parameters and stored free text equal
    // (exactly, case-sensitive). The target path is not compared.
    bool Compare(const clsScriptData& other) const;

    std::shared_ptr<clsScriptData> Copy() const;
    // Copies every field into `target`, creating it when it is empty.
    void CopyTo(std::shared_ptr<clsScriptData>& target) const;

    // Seven cells: free text, mode, nPrm1, nPrm2, strPrm1, strPrm2, TargetPath. The cursor is
    // left on the last cell; files before 0.5.6 have no TargetPath cell.
    void Load(clsCSV& inCSV);
    void Save(clsCSV& inCSV) const;

private:
    QString script_;
    std::int32_t eScriptMode_ = ModePlay;
    std::int32_t nPrm1_ = 0;
    std::int32_t nPrm2_ = 0;
    QString strPrm1_;
    QString strPrm2_;
    QString targetPath_;
};
