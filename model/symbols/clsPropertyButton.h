#pragma once

#include "model/symbols/PropertyObject.h"
#include "model/symbols/ScaleGridRect.h"
#include "model/symbols/clsButtonMatrix.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The property object of a button symbol (symbol type 11): the library symbols of its up, down
// and over states and of its hit area, an automatic hit rectangle, state transforms of the down
// and over states, 9-slice scaling, and the character IDs of the states while a movie is written.
// The state symbols are references into the library; project files link them from a
// cross-reference row, not from these cells. A button in the library always has an up symbol.
class clsPropertyButton : public PropertyObject {
public:
    std::int32_t eType() const { return 11; }
    QString TypeText() const override;
    QString DisplayName() const override { return ButtonName_; }

    QString ButtonName() const { return ButtonName_; }
    void ButtonName(const QString& value) { ButtonName_ = value; }

    // The up symbol's size in pixels; 0 without an up symbol or when it has no size.
    std::int32_t Width() const;
    std::int32_t height() const;
    std::optional<QSize> PixelSize() const override;

    // List positions of the state symbols; 0 for a state without one.
    std::int32_t UpIndex() const { return SymbolIndex(UpSymbol_); }
    std::int32_t DownIndex() const { return SymbolIndex(DownSymbol_); }
    std::int32_t OverIndex() const { return SymbolIndex(OverSymbol_); }
    std::int32_t HitTestIndex() const { return SymbolIndex(HitTestSymbol_); }

    // Character IDs of the state definitions in the movie being written.
    std::int32_t UpID() const { return UpID_; }
    void UpID(std::int32_t value) { UpID_ = value; }
    std::int32_t DownID() const { return DownID_; }
    void DownID(std::int32_t value) { DownID_ = value; }
    std::int32_t OverID() const { return OverID_; }
    void OverID(std::int32_t value) { OverID_ = value; }
    std::int32_t HitTestID() const { return HitTestID_; }
    void HitTestID(std::int32_t value) { HitTestID_ = value; }

    const std::shared_ptr<clsSymbolData>& UpSymbol() const { return UpSymbol_; }
    void UpSymbol(std::shared_ptr<clsSymbolData> value) { UpSymbol_ = std::move(value); }
    const std::shared_ptr<clsSymbolData>& DownSymbol() const { return DownSymbol_; }
    void DownSymbol(std::shared_ptr<clsSymbolData> value) { DownSymbol_ = std::move(value); }
    const std::shared_ptr<clsSymbolData>& OverSymbol() const { return OverSymbol_; }
    void OverSymbol(std::shared_ptr<clsSymbolData> value) { OverSymbol_ = std::move(value); }
    const std::shared_ptr<clsSymbolData>& HitTestSymbol() const { return HitTestSymbol_; }
    void HitTestSymbol(std::shared_ptr<clsSymbolData> value) { HitTestSymbol_ = std::move(value); }

    // The hit area built by SetNewHitRect for the current movie; owned, not in the library.
    const std::shared_ptr<clsSymbolData>& AutoHitTestSymbol() const { return AutoHitTestSymbol_; }
    void AutoHitTestSymbol(std::shared_ptr<clsSymbolData> value) override {
        AutoHitTestSymbol_ = std::move(value);
    }
    // Use the automatic rectangle when there is no hit-area symbol.
    bool blAutoHitTest() const { return blAutoHitTest_; }
    void blAutoHitTest(bool value) { blAutoHitTest_ = value; }

    // 9-slice scaling: the flag and the inner rectangle in twips.
    bool bl9Scale() const { return bl9Scale_; }
    void bl9Scale(bool value) { bl9Scale_ = value; }
    ScaleGridRect ScaleGrid() const { return grid_; }
    void ScaleGrid(const ScaleGridRect& value) { grid_ = value; }

    // State transforms, always present (setting none installs a new default one); the up
    // state's is never edited, saved or copied.
    const std::shared_ptr<clsButtonMatrix>& matrixUP() const { return matrixUP_; }
    void matrixUP(std::shared_ptr<clsButtonMatrix> value) { matrixUP_ = orNew(std::move(value)); }
    const std::shared_ptr<clsButtonMatrix>& matrixDown() const { return matrixDown_; }
    void matrixDown(std::shared_ptr<clsButtonMatrix> value) {
        matrixDown_ = orNew(std::move(value));
    }
    const std::shared_ptr<clsButtonMatrix>& matrixOver() const { return matrixOver_; }
    void matrixOver(std::shared_ptr<clsButtonMatrix> value) {
        matrixOver_ = orNew(std::move(value));
    }

    // Makes AutoHitTestSymbol a new vector symbol of one rectangle the size of the up symbol in
    // twips (MakeRectShape of the vector's property object); for an up sprite the rectangle
    // starts at minus its base point, so it covers the sprite's box around the registration point.
    void SetNewHitRect();

    // Every persistent value: the name, the same state symbols, blAutoHitTest, the 9-slice
    // settings, and copies of the down and over transforms. The IDs, the automatic hit area
    // and the up transform stay the target's own.
    void CopyTo(PropertyObject& target) const override;
    // ButtonName, blAutoHitTest, then the 9-slice group (absent in old rows) and, from file
    // version 0.5.12 on, the down and over transforms ("False", or "True", the offsets and the
    // eight colour cells). The cursor is left on the last cell read.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    static std::shared_ptr<clsButtonMatrix> orNew(std::shared_ptr<clsButtonMatrix> matrix);
    static std::int32_t SymbolIndex(const std::shared_ptr<clsSymbolData>& symbol);
    static bool IsMatrixUsed(const clsButtonMatrix& matrix);
    static void LoadMatrix(clsCSV& inCSV, clsButtonMatrix& matrix);
    static void SaveMatrix(clsCSV& inCSV, const clsButtonMatrix& matrix);

    QString ButtonName_;
    std::shared_ptr<clsSymbolData> UpSymbol_;
    std::shared_ptr<clsSymbolData> DownSymbol_;
    std::shared_ptr<clsSymbolData> OverSymbol_;
    std::shared_ptr<clsSymbolData> HitTestSymbol_;
    bool blAutoHitTest_ = false;
    std::shared_ptr<clsSymbolData> AutoHitTestSymbol_;
    std::int32_t UpID_ = 0;
    std::int32_t DownID_ = 0;
    std::int32_t OverID_ = 0;
    std::int32_t HitTestID_ = 0;
    std::shared_ptr<clsButtonMatrix> matrixUP_ = std::make_shared<clsButtonMatrix>();
    std::shared_ptr<clsButtonMatrix> matrixDown_ = std::make_shared<clsButtonMatrix>();
    std::shared_ptr<clsButtonMatrix> matrixOver_ = std::make_shared<clsButtonMatrix>();
    bool bl9Scale_ = false;
    ScaleGridRect grid_;
};
