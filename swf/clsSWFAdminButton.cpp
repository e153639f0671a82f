/*
 * Defines a numbered version 2 button from the IDs and matrices of its four states.
 */
#include "swf/clsSWFAdmin.h"

std::shared_ptr<clsSWFTagDefineButton> clsSWFAdmin::GetNewButton(const SWFButtonSource& button,
                                                                 std::int32_t depth) {
    auto tag = std::make_shared<clsSWFTagDefineButton>();
    ++DefineID_;
    tag->ID(DefineID_);
    tag->Ver(2);
    tag->Depth(depth);
    tag->HitTestSymbolID(button.HitTestID);
    tag->DownSymbolID(button.DownID);
    tag->OverSymbolID(button.OverID);
    tag->UpSymbolID(button.UpID);
    // A state whose ID is 0 falls back to the up matrix.
    tag->matrixDown(button.DownID != 0 ? button.matrixDown : button.matrixUP);
    tag->matrixOver(button.OverID != 0 ? button.matrixOver : button.matrixUP);
    tag->matrixUP(button.matrixUP);
    colDefineObj_->Add(tag);
    return tag;
}
