/*
 * Pairs a frame action's comment with a script object that is never empty. The class handles the
 * comment itself and passes display, comparison, copying and CSV work on to the script. The
 * comment always takes the cell before the script's cells.
 */
#include "model/timeline/clsObjFrameAction.h"

#include "core/clsCSV.h"

clsObjFrameAction::clsObjFrameAction() : inScript_(newFreeTextScript()) {}

std::shared_ptr<clsScriptData> clsObjFrameAction::newFreeTextScript() {
    auto script = std::make_shared<clsScriptData>();
    script->eScriptMode(clsScriptData::ModeFreeText);
    return script;
}

void clsObjFrameAction::inScript(std::shared_ptr<clsScriptData> value) {
    inScript_ = value ? std::move(value) : newFreeTextScript();
}

QString clsObjFrameAction::TimeLineText() const {
    return comment_.isEmpty() ? inScript_->Comment() : comment_;
}

bool clsObjFrameAction::Compare(const clsObjFrameAction& other) const {
    return comment_ == other.comment_ && inScript_->Compare(*other.inScript_);
}

std::shared_ptr<clsObjFrameAction> clsObjFrameAction::Copy() const {
    auto copy = std::make_shared<clsObjFrameAction>();
    copy->comment_ = comment_;
    // CopyTo fills the script that the new action's constructor created, so the copy owns a
    // separate script object.
    inScript_->CopyTo(copy->inScript_);
    return copy;
}

void clsObjFrameAction::Load(clsCSV& inCSV) {
    comment_ = inCSV.Value();
    inCSV.Right();
    inScript_->Load(inCSV);
}

void clsObjFrameAction::Save(clsCSV& inCSV) const {
    inCSV.Value(comment_);
    inCSV.Right();
    inScript_->Save(inCSV);
}
