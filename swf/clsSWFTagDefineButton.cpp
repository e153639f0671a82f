/*
 * Writes a DefineButton2 tag. Save asks GetStateFlags which states each state character's record
 * covers, and GetStateFlags marks those states written, so a later state already covered gets no
 * record. The written marks are reset at the start of every Save. After the records, the action
 * offset is patched in and the compiled handlers follow, with the last handler's size patched to
 * 0.
 */
#include "swf/clsSWFTagDefineButton.h"

#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

namespace {

enum StateBits : std::int32_t { Up = 1, Over = 2, Down = 4, HitTest = 8 };

} // namespace

std::int32_t clsSWFTagDefineButton::TagNum() const {
    return Ver_ == 1 ? 7 : Ver_ == 2 ? 34 : -1;
}

bool clsSWFTagDefineButton::SetAnction(const QString& script) {
    return EventScript::Compile(script, 1, CondActions_);
}

bool clsSWFTagDefineButton::IsSameStateMatrix(const SWFButtonMatrix& a, const SWFButtonMatrix& b) {
    return a.TranslatePosX() == b.TranslatePosX() && a.TranslatePosY() == b.TranslatePosY() &&
           !a.inEditColor()->CkUpDate(*b.inEditColor());
}

std::int32_t clsSWFTagDefineButton::GetStateFlags(std::int32_t id, const SWFButtonMatrix& matrix) {
    std::int32_t flags = 0;
    // The hit area is compared against the up matrix, because it uses the up state's.
    if (id == HitTestSymbolID_ && IsSameStateMatrix(matrix, matrixUP_)) {
        flags |= HitTest;
        hitWritten_ = true;
    }
    if (id == DownSymbolID_ && IsSameStateMatrix(matrix, matrixDown_)) {
        flags |= Down;
        downWritten_ = true;
    }
    if (id == OverSymbolID_ && IsSameStateMatrix(matrix, matrixOver_)) {
        flags |= Over;
        overWritten_ = true;
    }
    // Only a real up character takes in the character-less states; for character 0 (a button
    // without an up symbol) the same question would be asked again without end.
    if (id != 0 && id == UpSymbolID_ && IsSameStateMatrix(matrix, matrixUP_)) {
        // The call with character 0 adds each state with no character whose matrix equals the up
        // matrix: Up 5 and Down 0 with equal matrices gives one record for 5 with Up and Down.
        flags |= Up | GetStateFlags(0, matrixUP_);
        upWritten_ = true;
    }
    return flags;
}

void clsSWFTagDefineButton::saveRecord(std::int32_t id, const SWFButtonMatrix& matrix,
                                       std::int32_t flags) {
    mdlSWFTag::SetButtonRecord(flags, id, Depth_, true, matrix);
}

void clsSWFTagDefineButton::Save() {
    using namespace mdlSWFTag;
    const std::int32_t code = TagNum();
    // An unknown version writes nothing.
    if (code < 0)
        return;
    const std::int32_t body = StartLongTag(code);
    SetBytes(2, ID_);
    upWritten_ = downWritten_ = overWritten_ = hitWritten_ = false;
    SetBytes(1, 0); // reserved bits, TrackAsMenu off
    // The ActionOffset field is written as 0 and patched once the records end; it stays 0 when
    // there are no handlers.
    const std::int32_t actionOffsetAt = BytePos;
    SetBytes(2, 0);

    // The hit-test record goes first; each later state is skipped when an earlier record already
    // covered it.
    if (HitTestSymbolID_ != 0)
        saveRecord(HitTestSymbolID_, matrixUP_, GetStateFlags(HitTestSymbolID_, matrixUP_));
    if (DownSymbolID_ != 0 && !downWritten_)
        saveRecord(DownSymbolID_, matrixDown_, GetStateFlags(DownSymbolID_, matrixDown_));
    if (OverSymbolID_ != 0 && !overWritten_)
        saveRecord(OverSymbolID_, matrixOver_, GetStateFlags(OverSymbolID_, matrixOver_));
    if (UpSymbolID_ != 0 && !upWritten_) {
        // The up record carries Up plus the matching character-less states. It is skipped when an
        // earlier call with the up character's ID already marked it written.
        const std::int32_t flags = GetStateFlags(0, matrixUP_) | Up;
        upWritten_ = true;
        saveRecord(UpSymbolID_, matrixUP_, flags);
    }
    // CharacterEndFlag: the end of the record list.
    SetBytes(1, 0);

    if (!CondActions_.empty()) {
        // The offset counts from the ActionOffset field itself: a field at byte 10 with records
        // ending at 40 gives 30.
        const std::int32_t offset = BytePos - actionOffsetAt;
        const std::int32_t end = BytePos;
        BytePos = actionOffsetAt;
        SetBytes(2, offset);
        BytePos = end;
        std::int32_t lastAt = BytePos;
        for (const auto& action : CondActions_) {
            // The start of each handler is kept so the last one's CondActionSize can be rewritten
            // after the loop.
            lastAt = BytePos;
            SetButtonCondAction(action.Flags, action.Actions, action.KeyCode);
        }
        // The list ends with its last record, whose CondActionSize is 0: a record after it
        // would be read as one more handler.
        const std::int32_t listEnd = BytePos;
        BytePos = lastAt;
        SetBytes(2, 0);
        BytePos = listEnd;
    }
    FinishLongTag(body);
}
