#pragma once

#include "core/prompt.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A prompt for tests: records every message box and file request, and answers from queues.
// Installed for its lifetime. A box without a queued answer gets its default button; a file
// request without a queued answer is cancelled.
class ScriptedPrompt : public prompt::Prompt {
public:
    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    prompt::Answer Ask(const prompt::Message& message) override;
    QStringList ChooseFiles(const prompt::FileRequest& request) override;
    // Answers from `typed`; without a queued answer the box is cancelled.
    std::optional<QString> AskText(const prompt::TextRequest& request) override;

    void QueueAnswer(prompt::Answer answer) { answers.push_back(answer); }
    void QueueFiles(QStringList paths) { files.push_back(std::move(paths)); }
    // A text typed and confirmed with OK, or none for Cancel.
    void QueueText(std::optional<QString> text) { typed.push_back(std::move(text)); }

    // The texts of the boxes shown so far.
    QStringList Texts() const;

    // Runs while each box or file dialog is open, before it answers: what the user or another
    // program does meanwhile.
    std::function<void()> whileOpen;

    std::vector<prompt::Message> messages;
    std::vector<prompt::FileRequest> requests;
    std::deque<prompt::Answer> answers;
    std::deque<QStringList> files;
    std::vector<prompt::TextRequest> textRequests;
    std::deque<std::optional<QString>> typed;
};
