#pragma once

#include "core/vb/List.h"
#include "model/effects/clsEffectParam.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsLayer;

// One effect template as the template reader fills it: the animation of its layers and its
// parameter definitions. Its Title (the file name without extension) is the key under which
// templates are looked up.
class clsEffectData {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    const QString& Title() const { return title_; }
    void Title(const QString& value) { title_ = value; }
    const QString& Author() const { return author_; }
    void Author(const QString& value) { author_ = value; }
    const QString& Comment() const { return comment_; }
    void Comment(const QString& value) { comment_ = value; }

    // Both collections always exist; setting one first empties the collection it replaces, and
    // an empty pointer installs a new empty collection.
    std::shared_ptr<LayerCollection> colLayer() const { return colLayer_; }
    void colLayer(std::shared_ptr<LayerCollection> value);
    // The parameter definitions in declaration order, without keys.
    std::shared_ptr<EffectParamCollection> colPrm() const { return colPrm_; }
    void colPrm(std::shared_ptr<EffectParamCollection> value);

    // Last frame of the effect animation.
    std::int32_t endFrame() const { return endFrame_; }
    void endFrame(std::int32_t value) { endFrame_ = value; }

    // Sets every parameter's Value to its DefValue.
    void PrmInit();

private:
    QString title_;
    QString author_;
    QString comment_;
    std::shared_ptr<LayerCollection> colLayer_ = std::make_shared<LayerCollection>();
    std::shared_ptr<EffectParamCollection> colPrm_ = std::make_shared<EffectParamCollection>();
    std::int32_t endFrame_ = 0;
};
