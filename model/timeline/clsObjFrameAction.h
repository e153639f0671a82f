#pragma once

#include "model/timeline/KeyFrameObject.h"
#include "model/timeline/clsScriptData.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsCSV;

// The frame script set by one key frame of the action layer (symbol type 10), with a comment
// that the timeline shows in place of the script's description.
class clsObjFrameAction : public FrameObject<clsObjFrameAction> {
public:
    clsObjFrameAction();

    // The owned script; a new action holds a free-text script. Never empty: setting an empty
    // pointer installs a new free-text script.
    const std::shared_ptr<clsScriptData>& inScript() const { return inScript_; }
    void inScript(std::shared_ptr<clsScriptData> value);

    std::int32_t eType() const override { return 10; }

    const QString& Comment() const { return comment_; }
    void Comment(const QString& value) { comment_ = value; }

    // Pass straight through to the script.
    QString Script() const { return inScript_->Script(); }
    void Script(const QString& value) { inScript_->Script(value); }
    std::int32_t eScriptMode() const { return inScript_->eScriptMode(); }
    void eScriptMode(std::int32_t value) { inScript_->eScriptMode(value); }

    // The comment, or the script's description when the comment is empty.
    QString TimeLineText() const;

    // True when the comments are equal and the scripts compare equal.
    bool Compare(const clsObjFrameAction& other) const;

    // A new action with the same comment and its own copy of the script.
    std::shared_ptr<clsObjFrameAction> Copy() const;

    // Cells: the comment, then the script's cells. The cursor is left on the script's last cell.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) const override;

private:
    static std::shared_ptr<clsScriptData> newFreeTextScript();

    std::shared_ptr<clsScriptData> inScript_;
    QString comment_;
};
