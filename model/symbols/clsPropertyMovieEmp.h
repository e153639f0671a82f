#pragma once

#include "model/symbols/PropertyObject.h"

#include <QString>

#include <cstdint>

// The property object of an empty video (symbol type 9): a named video object of a given size
// without frames, which SWF generation defines as a video stream of 0 frames.
class clsPropertyMovieEmp : public PropertyObject {
public:
    std::int32_t eType() const { return 9; }
    QString TypeText() const override;
    QString DisplayName() const override { return MovieName_; }

    // Pixels.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    std::optional<QSize> PixelSize() const override { return QSize(Width_, height_); }
    QString MovieName() const { return MovieName_; }
    void MovieName(const QString& value) { MovieName_ = value; }

    void CopyTo(PropertyObject& target) const override;
    // Three cells: MovieName, Width, height. The cursor is left on the last.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    QString MovieName_;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
};
