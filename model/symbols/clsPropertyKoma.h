#pragma once

#include "core/vb/List.h"
#include "model/symbols/PropertyObject.h"

#include <QString>

#include <cstdint>
#include <memory>

// The property object of a frame-by-frame animation (symbol type 12): library symbols shown one
// after another, each for DispCount timeline frames. The pictures are references into the
// library; project files store them in a cross-reference row, not in these cells.
class clsPropertyKoma : public PropertyObject {
public:
    using Pictures = vb::List<std::shared_ptr<clsSymbolData>>;

    std::int32_t eType() const { return 12; }
    QString TypeText() const override;
    QString DisplayName() const override { return KomaName_; }

    // The pictures in playing order.
    auto begin() const { return colKomas_->begin(); }
    auto end() const { return colKomas_->end(); }

    QString KomaName() const { return KomaName_; }
    void KomaName(const QString& value) { KomaName_ = value; }
    // Setting stores the given collection itself.
    const std::shared_ptr<Pictures>& colKomas() const { return colKomas_; }
    void colKomas(std::shared_ptr<Pictures> value);
    // Timeline frames per picture.
    std::int32_t DispCount() const { return DispCount_; }
    void DispCount(std::int32_t value) { DispCount_ = value; }
    // Pixels: the largest picture (SetSize).
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    std::optional<QSize> PixelSize() const override { return QSize(Width_, height_); }

    // Width and height become the largest among the pictures that have a size.
    void SetSize();

    // Every stored value, and a new collection of the same pictures.
    void CopyTo(PropertyObject& target) const override;
    // Two cells: KomaName, DispCount. The cursor is left on the last.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    QString KomaName_;
    std::int32_t DispCount_ = 1;
    std::shared_ptr<Pictures> colKomas_ = std::make_shared<Pictures>();
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
};
