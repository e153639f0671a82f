#pragma once

#include "core/prompt.h"

#include <QStringList>

// The program's prompt: Qt message boxes and file dialogs, modal to the active window.
class QtPrompt final : public prompt::Prompt {
public:
    prompt::Answer Ask(const prompt::Message& message) override;
    QStringList ChooseFiles(const prompt::FileRequest& request) override;
    std::optional<QString> AskText(const prompt::TextRequest& request) override;
};

// The name filters of a QFileDialog for a filter text "description|patterns|...": one
// "description (pattern pattern)" per pair, patterns separated by ";" in the text. "*.*" matches
// every file, names without an extension included, so it becomes "*".
QStringList QtNameFilters(const QString& filter);
