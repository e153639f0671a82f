#pragma once

#include "swf/EventScript.h"
#include "swf/SWFButtonMatrix.h"
#include "swf/SWFTag.h"

#include <QString>

#include <cstdint>
#include <vector>

// DefineButton2 (34): one record per state symbol (a record covers every state that shows the
// same character with the same offset and colour) and the compiled on(...) handlers.
class clsSWFTagDefineButton : public SWFTag {
public:
    // One compiled handler: its condition bits, key code and actions.
    using ButtonCondAction = CompiledHandler;

    // 1 or 2; only the DefineButton2 form is written.
    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    // 7 for version 1, 34 for version 2, else -1.
    std::int32_t TagNum() const override;
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    // The depth of every record.
    std::int32_t Depth() const { return Depth_; }
    void Depth(std::int32_t value) { Depth_ = value; }
    // Character IDs of the states; 0 = none.
    std::int32_t UpSymbolID() const { return UpSymbolID_; }
    void UpSymbolID(std::int32_t value) { UpSymbolID_ = value; }
    std::int32_t DownSymbolID() const { return DownSymbolID_; }
    void DownSymbolID(std::int32_t value) { DownSymbolID_ = value; }
    std::int32_t OverSymbolID() const { return OverSymbolID_; }
    void OverSymbolID(std::int32_t value) { OverSymbolID_ = value; }
    std::int32_t HitTestSymbolID() const { return HitTestSymbolID_; }
    void HitTestSymbolID(std::int32_t value) { HitTestSymbolID_ = value; }
    // The states' offsets and colours; the hit area uses the up state's.
    const SWFButtonMatrix& matrixUP() const { return matrixUP_; }
    void matrixUP(const SWFButtonMatrix& value) { matrixUP_ = value; }
    const SWFButtonMatrix& matrixDown() const { return matrixDown_; }
    void matrixDown(const SWFButtonMatrix& value) { matrixDown_ = value; }
    const SWFButtonMatrix& matrixOver() const { return matrixOver_; }
    void matrixOver(const SWFButtonMatrix& value) { matrixOver_ = value; }

    // Compiles the button's on(...) handlers. False when the script does not parse (the
    // handlers stay as they were) or a handler does not compile (the handlers are emptied).
    bool SetAnction(const QString& script);
    const std::vector<ButtonCondAction>& CondActions() const { return CondActions_; }

    // The long header always. No record is written for character 0: a button without an up
    // symbol has records for its other states only.
    void Save() override;

    // Same offset and same edit colour.
    static bool IsSameStateMatrix(const SWFButtonMatrix& a, const SWFButtonMatrix& b);
    // The state bits a record of character `id` with `matrix` stands for, marking those states
    // written. The up character also covers the states that have no character of their own.
    std::int32_t GetStateFlags(std::int32_t id, const SWFButtonMatrix& matrix);

private:
    void saveRecord(std::int32_t id, const SWFButtonMatrix& matrix, std::int32_t flags);

    std::int32_t Ver_ = 1;
    std::int32_t ID_ = 0;
    std::int32_t Depth_ = 0;
    std::int32_t UpSymbolID_ = 0;
    std::int32_t DownSymbolID_ = 0;
    std::int32_t OverSymbolID_ = 0;
    std::int32_t HitTestSymbolID_ = 0;
    bool upWritten_ = false;
    bool downWritten_ = false;
    bool overWritten_ = false;
    bool hitWritten_ = false;
    SWFButtonMatrix matrixUP_;
    SWFButtonMatrix matrixDown_;
    SWFButtonMatrix matrixOver_;
    std::vector<ButtonCondAction> CondActions_;
};
