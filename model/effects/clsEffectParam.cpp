/*
 * ParamElement strips line breaks, so "1,\r\n10" becomes "1,10". Copy duplicates every field, and
 * Compare checks only Name and Value, case-sensitively.
 */
#include "model/effects/clsEffectParam.h"

void clsEffectParam::ParamElement(const QString& value) {
    QString text = value;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    paramElement_ = text;
}

std::shared_ptr<clsEffectParam> clsEffectParam::Copy() const {
    return std::make_shared<clsEffectParam>(*this);
}

bool clsEffectParam::Compare(const clsEffectParam& other) const {
    return name_ == other.name_ && value_ == other.value_;
}
