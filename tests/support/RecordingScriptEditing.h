#pragma once
// A script editor that records what it is asked: whether it is loaded and shown, the form that
// takes its text, and every kind and text it was given.
#include "tests/support/QuietScriptEditing.h"

#include <QString>

#include <utility>
#include <vector>

class RecordingScriptEditing : public QuietScriptEditing {
public:
    bool loaded = false;
    int shows = 0;
    int unloads = 0;
    ScriptTarget* target = nullptr;
    std::vector<std::pair<std::int32_t, QString>> texts;
    std::vector<std::int32_t> types;

    bool IsLoaded() const override { return loaded; }
    void Show() override {
        loaded = true;
        ++shows;
    }
    void Unload() override {
        loaded = false;
        ++unloads;
    }
    void ScriptType(std::int32_t value) override { types.push_back(value); }
    void frmFrame(ScriptTarget* value) override { target = value; }
    void SetScriptText(std::int32_t kind, const QString& text) override {
        texts.emplace_back(kind, text);
    }
};
