#pragma once

#include "model/symbols/PropertyObject.h"

#include <QString>

#include <cstdint>
#include <memory>

// The property object of a link symbol (symbol type 16): a symbol the movie imports at run time
// from another SWF file, named by its export name and that file's URL. In the timeline it acts
// as a symbol of its linked kind (3 bitmap, 4 text, 5 sound, 6 vector, 7 sprite) and keeps a
// property object of that kind.
class clsPropertyLinkSymbol : public PropertyObject {
public:
    std::int32_t eType() const { return 16; }
    QString TypeText() const override;
    QString DisplayName() const override { return SymbolName_; }
    // The linked kind, and its type text (empty while there is no linked object).
    std::int32_t eTypeEx() const override { return eSymbolType_; }
    QString TypeTextEx() const override { return SymbolTypeText(); }
    QString SymbolTypeText() const;

    QString SymbolName() const { return SymbolName_; }
    void SymbolName(const QString& value) { SymbolName_ = value; }
    QString URL() const { return URL_; }
    void URL(const QString& value) { URL_ = value; }
    // 0 while not chosen. Setting 3 to 7 replaces the linked object by a new one of that kind;
    // any other code is stored and leaves the linked object as it was.
    std::int32_t eSymbolType() const { return eSymbolType_; }
    void eSymbolType(std::int32_t value);
    std::shared_ptr<PropertyObject> objPropertyData() const override { return objPropertyData_; }
    void objPropertyData(std::shared_ptr<PropertyObject> value) {
        objPropertyData_ = std::move(value);
    }
    // Pixels: the editing bounds shown on the canvas.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    std::optional<QSize> PixelSize() const override { return QSize(Width_, height_); }

    // The values, a fresh linked object of the same kind, and the linked object's values.
    void CopyTo(PropertyObject& target) const override;
    // SymbolName, URL, Width, height, the linked type text, then the linked object's cells.
    // The cursor is left on the last. A row whose type text names no kind with a property
    // object fails to load with the error 91 (object not set); an empty one (a link whose kind
    // was never chosen) loads as such.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    std::int32_t eSymbolType_ = 0;
    QString SymbolName_;
    QString URL_;
    std::shared_ptr<PropertyObject> objPropertyData_;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
};
