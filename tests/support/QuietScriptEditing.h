#pragma once
// A script editor that answers every request with nothing: test fakes derive from it and
// record only what their test looks at.
#include "ui/main/ScriptEditing.h"

#include <memory>

class QuietScriptEditing : public ScriptEditing {
public:
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Unload() override {}
    void ScriptType(std::int32_t) override {}
    void frmFrame(ScriptTarget*) override {}
    void SetScriptText(std::int32_t, const QString&) override {}
    std::int32_t EditorBackColor() const override { return 0; }
    void EditorBackColor(std::int32_t) override {}
    std::int32_t EditorForeColor() const override { return 0; }
    void ReflashRTF(const QString&, float) override {}
    void ChangeColor() override {}
    QString rtxtScriptFontName() const override { return {}; }
    void rtxtScriptSetFocus() override {}
    void cmdDocking_Click() override {}
    void DockedSize(std::int32_t, std::int32_t) override {}
    std::int32_t picCmdBackHeight() const override { return 0; }
    void ShowKeywordEdit() override {}
    void UnloadInputCandidate() override {}
    std::unique_ptr<SimpleScriptEditor> NewSimpleScriptEditor() override { return nullptr; }
};
