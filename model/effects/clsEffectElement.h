#pragma once

#include "model/effects/clsEffectParam.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsCSV;

// The effect settings of a text or sprite key frame: which template (by EffectType and
// EffectName) is expanded into the movie, how, and the key frame's values for its parameters.
class clsEffectElement {
public:
    // EffectType values; the template folders "in", "out" and "loop".
    enum : std::int32_t { EffectIn = 0, EffectOut = 1, EffectLoop = 2 };
    // EfIntervalType values: the order in which the letters start.
    enum : std::int32_t {
        FromLeft = 0,
        FromRight = 1,
        FromCenter = 2,
        FromEdges = 3,
        RandomOrder = 4,
    };

    bool blEffect() const { return blEffect_; }
    void blEffect(bool value) { blEffect_ = value; }
    std::int32_t EffectType() const { return effectType_; }
    void EffectType(std::int32_t value) { effectType_ = value; }
    // The chosen template's title, as stored; empty when none is chosen.
    const QString& EffectName() const { return effectName_; }
    void EffectName(const QString& value) { effectName_ = value; }
    // Frames between the starts of two letters.
    std::int32_t EffectInterval() const { return effectInterval_; }
    void EffectInterval(std::int32_t value) { effectInterval_ = value; }
    // Frames of one pass of a repeated effect.
    std::int32_t EffectFrames() const { return effectFrames_; }
    void EffectFrames(std::int32_t value) { effectFrames_ = value; }
    // All letters end together.
    bool blAllStop() const { return blAllStop_; }
    void blAllStop(bool value) { blAllStop_ = value; }
    // Letter by letter: read and written only while ApplyOneEnable is True (False is read
    // otherwise, and a written value is ignored).
    bool blApplyOne() const { return applyOneEnable_ && blApplyOne_; }
    void blApplyOne(bool value);
    // Not saved: set by the element kind that allows letter-by-letter effects.
    bool ApplyOneEnable() const { return applyOneEnable_; }
    void ApplyOneEnable(bool value) { applyOneEnable_ = value; }
    std::int32_t EfIntervalType() const { return efIntervalType_; }
    void EfIntervalType(std::int32_t value) { efIntervalType_ = value; }

    // The parameters, or none (an empty pointer; never an empty collection). Setting takes the
    // given parameter objects themselves, under their names.
    std::shared_ptr<EffectParamCollection> colEffectPrm() const { return colEffectPrm_; }
    void colEffectPrm(const std::shared_ptr<EffectParamCollection>& value);
    // Binds a template's parameters: each takes the value held under its name (letter case
    // ignored) or its default; parameters the template lacks are dropped, a second parameter of
    // one name is passed over. colEffectPrm2 keeps the template's own objects, colEffectPrm3
    // copies of them.
    void colEffectPrm2(const std::shared_ptr<EffectParamCollection>& templateParams);
    void colEffectPrm3(const std::shared_ptr<EffectParamCollection>& templateParams);
    // Replaces the parameters by copies of the given ones; duplicate names raise error 457.
    void SetNewColEffectPrm(const std::shared_ptr<EffectParamCollection>& value);
    // Removes every parameter whose Value equals its Name.
    void ReflashParam();

    // Equal flags, type, name, interval, order and parameters (same names and values in the same
    // order); EffectFrames and ApplyOneEnable take no part.
    bool Compare(const clsEffectElement& other) const;
    std::shared_ptr<clsEffectElement> Copy() const;
    // Every setting into `target`, which receives copies of the parameters.
    void CopyTo(clsEffectElement& target) const;

    // Cells: blEffect, "in"/"out"/"loop", the stored letter-by-letter flag, EffectInterval, the
    // order ("Left" .. "Random"), blAllStop, EffectFrames (from file version 0.5.6), EffectName,
    // then name and value of each parameter not at its default, to the end of the row. Load
    // reads nothing when the first cell is empty. The cursor moves past every cell.
    void Load(clsCSV& inCSV);
    void Save(clsCSV& inCSV) const;

private:
    void bind(const std::shared_ptr<EffectParamCollection>& templateParams, bool copies);
    void setParams(const std::shared_ptr<EffectParamCollection>& value, bool copies);
    void replaceParams(std::shared_ptr<EffectParamCollection> params);

    bool blEffect_ = false;
    std::int32_t effectType_ = EffectIn;
    QString effectName_;
    std::int32_t effectInterval_ = 0;
    std::int32_t effectFrames_ = 20;
    bool blAllStop_ = false;
    bool blApplyOne_ = false;
    bool applyOneEnable_ = false;
    std::int32_t efIntervalType_ = FromLeft;
    std::shared_ptr<EffectParamCollection> colEffectPrm_;
};
