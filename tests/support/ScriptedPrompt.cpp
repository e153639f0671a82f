/*
 * Each call records its request, runs whileOpen if set, then answers from the front of its queue,
 * or with the default button, no files or no text when that queue is empty.
 */
#include "tests/support/ScriptedPrompt.h"

ScriptedPrompt::ScriptedPrompt() { prompt::Install(this); }

ScriptedPrompt::~ScriptedPrompt() { prompt::Install(nullptr); }

prompt::Answer ScriptedPrompt::Ask(const prompt::Message& message) {
    messages.push_back(message);
    // Because whileOpen runs before the queue is read, an answer it queues can be the one this
    // very call returns.
    if (whileOpen)
        whileOpen();
    if (answers.empty())
        return prompt::DefaultAnswer(message.buttons, message.defaultButton);
    const prompt::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList ScriptedPrompt::ChooseFiles(const prompt::FileRequest& request) {
    requests.push_back(request);
    if (whileOpen)
        whileOpen();
    if (files.empty())
        return {};
    QStringList chosen = std::move(files.front());
    files.pop_front();
    return chosen;
}

std::optional<QString> ScriptedPrompt::AskText(const prompt::TextRequest& request) {
    textRequests.push_back(request);
    if (whileOpen)
        whileOpen();
    if (typed.empty())
        return std::nullopt;
    // A queued nullopt is used up and gives the same result as an empty queue.
    std::optional<QString> text = std::move(typed.front());
    typed.pop_front();
    return text;
}

QStringList ScriptedPrompt::Texts() const {
    QStringList texts;
    for (const auto& m : messages)
        texts << m.text;
    return texts;
}
