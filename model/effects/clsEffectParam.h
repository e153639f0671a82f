#pragma once

#include "core/vb/KeyedCollection.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsEffectParam;

// Parameters of an effect: a key frame's keyed by Name (letter case ignored), a template's in
// declaration order without keys.
using EffectParamCollection = vb::KeyedCollection<std::shared_ptr<clsEffectParam>>;

// One parameter of an effect template: its definition and a value. A parameter read back from a
// project file has only Name and Value until a template is bound.
class clsEffectParam {
public:
    // ParamType values: the kind of editor the effect dialog shows.
    enum : std::int32_t {
        FreeText = 0,
        Number = 1, // declared "num"; ParamElement holds "minimum,maximum"
        Choice = 2, // declared "cbo"; ParamElement holds the choices separated by commas
    };

    const QString& Name() const { return name_; }
    void Name(const QString& value) { name_ = value; }
    // The display name; Name while it is empty.
    const QString& Name2() const { return name2_.isEmpty() ? name_ : name2_; }
    void Name2(const QString& value) { name2_ = value; }
    const QString& Comment() const { return comment_; }
    void Comment(const QString& value) { comment_ = value; }
    const QString& DefValue() const { return defValue_; }
    void DefValue(const QString& value) { defValue_ = value; }
    const QString& Value() const { return value_; }
    void Value(const QString& value) { value_ = value; }
    std::int32_t ParamType() const { return paramType_; }
    void ParamType(std::int32_t value) { paramType_ = value; }
    // Carriage returns and line feeds are removed when it is set.
    const QString& ParamElement() const { return paramElement_; }
    void ParamElement(const QString& value);

    // All seven fields, the display name as stored.
    std::shared_ptr<clsEffectParam> Copy() const;
    // True when Name and Value both equal the other's exactly.
    bool Compare(const clsEffectParam& other) const;

private:
    QString name_;
    QString name2_;
    QString comment_;
    QString defValue_;
    QString value_;
    std::int32_t paramType_ = FreeText;
    QString paramElement_;
};
