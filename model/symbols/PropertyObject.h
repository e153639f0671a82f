#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class clsCSV;
class clsSymbolData;

// The type-specific settings of a library symbol (bitmap, text, sound, sprite, ...). The symbol
// creates it for its type code (PropertyFactory), saves and loads it after its own cells, and
// asks it the few things below without knowing its class. Each kind overrides what it has; the
// defaults are the answers of a kind that has no such member.
class PropertyObject {
public:
    virtual ~PropertyObject() = default;

    // The type text of the kind, as project files store it ("画像", "ﾃｷｽﾄ", ...).
    virtual QString TypeText() const = 0;
    // Copies every value into `target`, an object of the same class.
    virtual void CopyTo(PropertyObject& target) const = 0;
    // The kind's cells of a symbol row, from the cursor on, moving right after each.
    virtual void Load(clsCSV& inCSV) = 0;
    virtual void Save(clsCSV& inCSV) = 0;

    // The list name of kinds named by a field of their own (SpriteName, MovieName, ButtonName,
    // KomaName, FolderName, SymbolName).
    virtual QString DisplayName() const { return {}; }

    // The size in pixels of kinds that have one (bitmap, text, video, ...); none otherwise.
    virtual std::optional<QSize> PixelSize() const { return std::nullopt; }

    // Text.
    virtual QString InitialText() const { return {}; }
    virtual bool blDynamic() const { return false; }
    virtual QString VariableName() const { return {}; }
    virtual std::shared_ptr<clsSymbolData> FitShapeSymbol() const { return nullptr; }
    virtual bool blFlashType() const { return false; }

    // Vector image.
    virtual std::int32_t MorphIndex() const { return 0; }
    virtual bool blDivide() const { return false; }
    virtual bool blLineOption() const { return false; }
    // Replaces the drawing by one closed rectangle from (x, y) of w x h twips with one solid fill
    // in the fill's default colour, and makes w x h the size (a button's automatic hit area).
    virtual void MakeRectShape(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {}

    // Link symbol: the linked kind, the linked property object and its type text.
    virtual std::int32_t eTypeEx() const { return 0; }
    virtual std::shared_ptr<PropertyObject> objPropertyData() const { return nullptr; }
    virtual QString TypeTextEx() const { return TypeText(); }

    // Symbol folder: shown open, and the number of symbols it holds (nested ones included).
    virtual bool Expand() const { return false; }
    virtual std::int32_t LayerCount() const { return 0; }
    virtual void LayerCount(std::int32_t value) {}

    // Button: the hit area built for the current movie, rebuilt in every new movie.
    virtual void AutoHitTestSymbol(std::shared_ptr<clsSymbolData> value) {}
};
