/*
 * Routes every message box, file chooser and text question through the installed Prompt, or
 * through a default that logs the message, picks a default answer and chooses nothing. Each public
 * asking call holds a ModalScope while the question is open, so nested boxes are counted and the
 * time any box stood open is summed for ModalMilliseconds. The wrappers fill an empty title with
 * the application's and reduce a file choice to its first entry.
 */
#include "core/prompt.h"

#include "core/SteadyClock.h"
#include "core/vb/VbError.h"

#include <QtDebug>

namespace prompt {
namespace {

class DefaultPrompt final : public Prompt {
public:
    // Without a window the message goes to the Qt warning log and the answer is the one its
    // default button would give.
    Answer Ask(const Message& message) override {
        qWarning().noquote() << message.title << ":" << message.text;
        return DefaultAnswer(message.buttons, message.defaultButton);
    }
    QStringList ChooseFiles(const FileRequest&) override { return {}; }
    std::optional<QString> AskText(const TextRequest&) override { return std::nullopt; }
};

DefaultPrompt defaultPrompt;
Prompt* installed = nullptr;
int openModals = 0;
// When the first of the boxes now open opened, and the time of those already closed.
std::int64_t openedAt = 0;
std::int64_t closedTime = 0;

// Goes through the public ChooseFiles, so the box is timed; an empty choice gives an empty string.
QString single(const FileRequest& request) {
    const QStringList chosen = ChooseFiles(request);
    return chosen.isEmpty() ? QString() : chosen.front();
}

} // namespace

Answer DefaultAnswer(Buttons buttons, int defaultButton) {
    // Rows follow the value of Buttons, columns the default button: value 3 with defaultButton 2
    // answers No, and a defaultButton outside 1 to 3 takes the first column, so Yes.
    static const Answer table[][3] = {
        {Answer::OK, Answer::OK, Answer::OK},
        {Answer::OK, Answer::Cancel, Answer::Cancel},
        {Answer::Abort, Answer::Retry, Answer::Ignore},
        {Answer::Yes, Answer::No, Answer::Cancel},
        {Answer::Yes, Answer::No, Answer::No},
        {Answer::Retry, Answer::Cancel, Answer::Cancel},
    };
    const int row = static_cast<int>(buttons);
    const int column = defaultButton >= 1 && defaultButton <= 3 ? defaultButton - 1 : 0;
    // A Buttons value outside the six rows answers OK.
    return row >= 0 && row < 6 ? table[row][column] : Answer::OK;
}

Prompt& Current() { return installed ? *installed : defaultPrompt; }

void Install(Prompt* prompt) { installed = prompt; }

bool ModalOpen() { return openModals > 0; }

std::int64_t ModalMilliseconds() {
    // While a box is open the time since the outermost one opened is added, so the total grows as
    // it is shown.
    return closedTime + (openModals > 0 ? SteadyClock::Now() - openedAt : 0);
}

ModalScope::ModalScope() {
    // Only the outermost scope starts and stops the clock: a box opened at 100 with a nested one
    // from 150 to 180, closed at 300, adds 200.
    if (openModals++ == 0)
        openedAt = SteadyClock::Now();
}

ModalScope::~ModalScope() {
    if (--openModals == 0)
        closedTime += SteadyClock::Now() - openedAt;
}

QString ApplicationTitle() { return QStringLiteral("Quillo"); }

Answer Ask(const Message& message) {
    const ModalScope open;
    return Current().Ask(message);
}

QStringList ChooseFiles(const FileRequest& request) {
    const ModalScope open;
    return Current().ChooseFiles(request);
}

std::optional<QString> AskText(const TextRequest& request) {
    const ModalScope open;
    return Current().AskText(request);
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& text) {
    return AskText({prompt, title.isEmpty() ? ApplicationTitle() : title, text});
}

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
              int defaultButton) {
    return Ask({text, title.isEmpty() ? ApplicationTitle() : title, buttons, icon, defaultButton});
}

QString OpenFileName(const QString& title, const QString& filter, const QString& initialDir,
                     const QString& fileName) {
    return single({FileRequest::Kind::Open, title, filter, 1, initialDir, fileName});
}

QStringList OpenFileNames(const QString& title, const QString& filter, const QString& initialDir) {
    return ChooseFiles({FileRequest::Kind::OpenMultiple, title, filter, 1, initialDir, QString()});
}

QString SaveFileName(const QString& title, const QString& filter, const QString& initialDir,
                     const QString& fileName) {
    return single({FileRequest::Kind::Save, title, filter, 1, initialDir, fileName});
}

QString BrowseFolder(const QString& title, const QString& initialDir) {
    return single({FileRequest::Kind::Folder, title, QString(), 1, initialDir, QString()});
}

QString ErrorText(const QString& procedure, std::int32_t number, const QString& description) {
    return procedure + u'\n' + QStringLiteral("Err Number：") + QString::number(number) + u'\n' +
           description;
}

void ShowError(const QString& procedure, std::int32_t number, const QString& description) {
    MsgBox(ErrorText(procedure, number, description), Buttons::OKOnly, Icon::Exclamation);
}

void ShowError(const QString& procedure, const vb::VbError& error) {
    ShowError(procedure, error.number(), error.description());
}

} // namespace prompt
