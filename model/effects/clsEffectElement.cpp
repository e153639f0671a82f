/*
 * Holds a key frame's effect settings and keeps its parameters either absent or in a non-empty
 * collection. Every change to the parameters builds a new collection and hands it to
 * replaceParams, which empties the one it replaces and stores none in place of an empty one.
 * setParams shares or copies a given set, and bind lays a template's definitions over the values
 * held so far. Load and Save move the settings through one CSV row, and Load reads
 * ProjectFileVersion to decide whether the row has an EffectFrames cell.
 */
#include "model/effects/clsEffectElement.h"

#include "core/CellCursor.h"
#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"

#include <array>
#include <vector>

namespace {

// The first file version whose effect cells hold EffectFrames (0.5.6).
constexpr std::int32_t EffectFramesVersion = 0x50600;

// The cell texts of the interval orders, indexed by the EfIntervalType values: 0 is "Left" and 4
// is "Random".
const std::array<QString, 5>& orderTexts() {
    static const std::array<QString, 5> texts{
        QStringLiteral("Left"), QStringLiteral("Right"),  QStringLiteral("Center"),
        QStringLiteral("Edge"), QStringLiteral("Random"),
    };
    return texts;
}

// Any type other than EffectIn or EffectOut is written as "loop".
QString typeText(std::int32_t type) {
    if (type == clsEffectElement::EffectIn)
        return QStringLiteral("in");
    if (type == clsEffectElement::EffectOut)
        return QStringLiteral("out");
    return QStringLiteral("loop");
}

// The items of a collection, taken before the collection is touched: a caller may hand in the
// very collection that is about to be emptied.
std::vector<std::shared_ptr<clsEffectParam>> itemsOf(const EffectParamCollection* collection) {
    std::vector<std::shared_ptr<clsEffectParam>> items;
    if (collection)
        collection->ForEach(
            [&items](const std::shared_ptr<clsEffectParam>& p) { items.push_back(p); });
    return items;
}

} // namespace

void clsEffectElement::blApplyOne(bool value) {
    if (applyOneEnable_)
        blApplyOne_ = value;
}

// Installs a new collection (none when it is empty), emptying the one it replaces.
void clsEffectElement::replaceParams(std::shared_ptr<EffectParamCollection> params) {
    // The current collection is not cleared when it is the one being installed. Any other holder
    // of a replaced collection sees it emptied.
    if (colEffectPrm_ && colEffectPrm_ != params)
        colEffectPrm_->Clear();
    // A collection of 0 items becomes a null pointer.
    colEffectPrm_ = params && params->Count() > 0 ? std::move(params) : nullptr;
}

void clsEffectElement::setParams(const std::shared_ptr<EffectParamCollection>& value, bool copies) {
    // Most key frames have none: copying them makes no collection.
    if (!value || value->Count() == 0) {
        replaceParams(nullptr);
        return;
    }
    // A fresh collection is built even when copies is false, so the parameter objects are shared
    // but the collection is not.
    auto params = std::make_shared<EffectParamCollection>();
    for (const auto& p : itemsOf(value.get()))
        params->Add(copies ? p->Copy() : p, p->Name());
    replaceParams(std::move(params));
}

void clsEffectElement::colEffectPrm(const std::shared_ptr<EffectParamCollection>& value) {
    setParams(value, false);
}

void clsEffectElement::SetNewColEffectPrm(const std::shared_ptr<EffectParamCollection>& value) {
    setParams(value, true);
}

void clsEffectElement::colEffectPrm2(const std::shared_ptr<EffectParamCollection>& templateParams) {
    bind(templateParams, false);
}

void clsEffectElement::colEffectPrm3(const std::shared_ptr<EffectParamCollection>& templateParams) {
    bind(templateParams, true);
}

void clsEffectElement::bind(const std::shared_ptr<EffectParamCollection>& templateParams,
                            bool copies) {
    // This is held before the new collection replaces it, so the values of the previous binding
    // can still be looked up by name.
    const std::shared_ptr<EffectParamCollection> old = colEffectPrm_;
    auto params = std::make_shared<EffectParamCollection>();
    for (const auto& definition : itemsOf(templateParams.get())) {
        // With copies false, setting Value below changes the template's own parameter object.
        auto p = copies ? definition->Copy() : definition;
        // A first binding keeps the values the template holds.
        if (old)
            p->Value(old->Exists(p->Name()) ? old->Item(p->Name())->Value() : p->DefValue());
        // A second parameter of one name is passed over: the first one keeps the name.
        if (p->Name().isEmpty() || !params->Exists(p->Name()))
            params->Add(p, p->Name());
    }
    replaceParams(std::move(params));
}

void clsEffectElement::ReflashParam() {
    if (!colEffectPrm_)
        return;
    // Indexes are 1-based, and i advances only when nothing is removed, because a removal shifts
    // the next item into slot i. For example, with [a="a", b="x"], a goes, then b moves to 1 and
    // stays.
    std::int32_t i = 1;
    while (i <= colEffectPrm_->Count()) {
        const auto& p = colEffectPrm_->Item(i);
        if (p->Value() == p->Name())
            colEffectPrm_->Remove(i);
        else
            ++i;
    }
    if (colEffectPrm_->Count() == 0)
        colEffectPrm_ = nullptr;
}

bool clsEffectElement::Compare(const clsEffectElement& other) const {
    if (other.blEffect_ != blEffect_ || other.effectType_ != effectType_ ||
        other.blAllStop_ != blAllStop_ || other.blApplyOne() != blApplyOne_ ||
        other.effectName_ != effectName_ || other.effectInterval_ != effectInterval_ ||
        other.efIntervalType_ != efIntervalType_)
        return false;
    // When either side has no parameters, the two match only if neither has any.
    if (!colEffectPrm_ || !other.colEffectPrm_)
        return !colEffectPrm_ && !other.colEffectPrm_;
    if (other.colEffectPrm_->Count() != colEffectPrm_->Count())
        return false;
    // Parameters are matched by position, not by name, so the same set in another order differs.
    for (std::int32_t i = 1; i <= colEffectPrm_->Count(); ++i)
        if (!other.colEffectPrm_->Item(i)->Compare(*colEffectPrm_->Item(i)))
            return false;
    return true;
}

std::shared_ptr<clsEffectElement> clsEffectElement::Copy() const {
    auto copy = std::make_shared<clsEffectElement>();
    CopyTo(*copy);
    return copy;
}

void clsEffectElement::CopyTo(clsEffectElement& target) const {
    target.blEffect(blEffect_);
    target.EffectType(effectType_);
    target.blAllStop(blAllStop_);
    // ApplyOneEnable must be set before blApplyOne, because that setter ignores values while it is
    // False.
    target.ApplyOneEnable(applyOneEnable_);
    target.blApplyOne(blApplyOne_);
    target.EffectName(effectName_);
    target.EffectInterval(effectInterval_);
    target.EfIntervalType(efIntervalType_);
    target.EffectFrames(effectFrames_);
    target.SetNewColEffectPrm(colEffectPrm_);
}

void clsEffectElement::Load(clsCSV& inCSV) {
    const QStringView first = inCSV.ValueView();
    if (first.isEmpty())
        return;
    blEffect_ = vb::CBool(first);
    inCSV.Right();
    const QStringView type = TakeCellView(inCSV);
    effectType_ = type == QLatin1String("in")    ? EffectIn
                  : type == QLatin1String("out") ? EffectOut
                                                 : EffectLoop;
    blApplyOne_ = vb::CBool(TakeCellView(inCSV));
    effectInterval_ = vb::CLng(TakeCellView(inCSV));
    const QStringView order = TakeCellView(inCSV);
    // An order text not in the list, or an empty cell, leaves efIntervalType_ unchanged.
    for (size_t i = 0; i < orderTexts().size(); ++i)
        if (order == orderTexts()[i])
            efIntervalType_ = static_cast<std::int32_t>(i);
    blAllStop_ = vb::CBool(TakeCellView(inCSV));
    // Older files lack this cell; reading it anyway would take EffectName's cell as the frame
    // count.
    if (ProjectFileVersion >= EffectFramesVersion)
        effectFrames_ = vb::CLng(TakeCellView(inCSV));
    effectName_ = TakeCell(inCSV);

    // Most key frames have no parameters: no collection is made for them.
    std::shared_ptr<EffectParamCollection> params;
    // Name and value cells are read in pairs until an empty cell, so an empty name ends the list.
    while (!inCSV.ValueView().isEmpty()) {
        if (!params)
            params = std::make_shared<EffectParamCollection>();
        auto p = std::make_shared<clsEffectParam>();
        p->Name(TakeCell(inCSV));
        p->Value(TakeCell(inCSV));
        params->Add(p, p->Name());
    }
    replaceParams(std::move(params));
}

void clsEffectElement::Save(clsCSV& inCSV) const {
    PutCell(inCSV, blEffect_);
    PutCell(inCSV, typeText(effectType_));
    PutCell(inCSV, blApplyOne_);
    PutCell(inCSV, effectInterval_);
    // An out-of-range order is written as an empty cell, which Load passes over.
    const bool known =
        efIntervalType_ >= 0 && efIntervalType_ < static_cast<std::int32_t>(orderTexts().size());
    PutCell(inCSV, known ? orderTexts()[static_cast<size_t>(efIntervalType_)] : QString());
    PutCell(inCSV, blAllStop_);
    // This cell is always written, but Load reads it back only when ProjectFileVersion is at least
    // 0.5.6.
    PutCell(inCSV, effectFrames_);
    PutCell(inCSV, effectName_);
    for (const auto& p : itemsOf(colEffectPrm_.get())) {
        // A parameter read back from a file has an empty DefValue until a template is bound, so
        // before that only an empty value is skipped here.
        if (p->Value() == p->DefValue())
            continue;
        PutCell(inCSV, p->Name());
        PutCell(inCSV, p->Value());
    }
}
