#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vb {
class VbError;
}

// Every message box and file dialog of the program goes through the one Prompt installed here:
// the Qt dialogs in the program, a scripted fake in tests. Message texts use "\n" between lines.
namespace prompt {

enum class Buttons {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};

enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Message {
    QString text;
    QString title; // already resolved: the application title when the caller gave none
    Buttons buttons = Buttons::OKOnly;
    Icon icon = Icon::None;
    int defaultButton = 1; // 1..3, counted from the left
};

// The answer a box gives when it is closed on its default button.
Answer DefaultAnswer(Buttons buttons, int defaultButton);

struct FileRequest {
    // Program: an existing file to start, the dialog listing folders and the files this system
    // can run.
    enum class Kind { Open, OpenMultiple, Save, Folder, Program };
    Kind kind = Kind::Open;
    QString title;
    // Pairs of description and patterns joined by "|": "画像|*.png;*.jpg|すべて|*.*".
    QString filter;
    int filterIndex = 1;
    QString initialDir;
    QString fileName;
};

// A question answered with one line of text.
struct TextRequest {
    QString prompt;
    QString title; // already resolved, as for a message
    QString text;  // the text the box starts with
};

class Prompt {
public:
    virtual ~Prompt() = default;
    virtual Answer Ask(const Message& message) = 0;
    // The chosen paths; empty when the user cancelled. Open, Save and Folder give at most one.
    virtual QStringList ChooseFiles(const FileRequest& request) = 0;
    // The typed text; none for Cancel and the close box.
    virtual std::optional<QString> AskText(const TextRequest& request) = 0;
};

// The installed prompt. Without one, boxes answer their default button (the text goes to the
// log) and file dialogs are cancelled.
Prompt& Current();

// Installs `prompt` (not owned; it must outlive its installation). nullptr restores the default.
void Install(Prompt* prompt);

// Stands in front of the installed prompt for its lifetime and passes everything on to it; a
// derived class overrides what it watches or holds back.
class PromptInFront : public Prompt {
public:
    PromptInFront() : behind_(Current()) { Install(this); }
    ~PromptInFront() override { Install(&behind_); }
    PromptInFront(const PromptInFront&) = delete;
    PromptInFront& operator=(const PromptInFront&) = delete;

    Answer Ask(const Message& message) override { return behind_.Ask(message); }
    QStringList ChooseFiles(const FileRequest& request) override {
        return behind_.ChooseFiles(request);
    }
    std::optional<QString> AskText(const TextRequest& request) override {
        return behind_.AskText(request);
    }

private:
    Prompt& behind_;
};

// A box or dialog of the program is open and runs its own event loop: a project path handed over
// by a second start meanwhile is dropped. Every box and file dialog below holds a scope while it
// is shown, and so does every modal dialog of the program (through `ModalFlag`).
bool ModalOpen();

// Counts one open box or dialog for its lifetime.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// A flag that counts as one open dialog while it is set; setting it twice counts once.
class ModalFlag {
public:
    ModalFlag& operator=(bool on) {
        if (!on)
            scope_.reset();
        else if (!scope_)
            scope_.emplace();
        return *this;
    }
    operator bool() const { return scope_.has_value(); }

private:
    std::optional<ModalScope> scope_;
};

// The application title: the title of every box whose caller names none.
QString ApplicationTitle();

// The installed prompt's box or file dialog, counted as open while it is shown.
Answer Ask(const Message& message);
QStringList ChooseFiles(const FileRequest& request);
std::optional<QString> AskText(const TextRequest& request);

Answer MsgBox(const QString& text, Buttons buttons = Buttons::OKOnly, Icon icon = Icon::None,
              const QString& title = QString(), int defaultButton = 1);

// The typed text, or none for Cancel and the close box (the application title when no title is
// given).
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                const QString& text = QString());

// One file or folder name, or the empty text when cancelled.
QString OpenFileName(const QString& title, const QString& filter, const QString& initialDir = {},
                     const QString& fileName = {});
QStringList OpenFileNames(const QString& title, const QString& filter,
                          const QString& initialDir = {});
QString SaveFileName(const QString& title, const QString& filter, const QString& initialDir = {},
                     const QString& fileName = {});
QString BrowseFolder(const QString& title, const QString& initialDir = {});

// The standard error box of event handlers: the procedure's signature, "Err Number：" with the
// number, and the description, each on its own line (exclamation icon, application title).
QString ErrorText(const QString& procedure, std::int32_t number, const QString& description);
void ShowError(const QString& procedure, std::int32_t number, const QString& description);
void ShowError(const QString& procedure, const vb::VbError& error);

} // namespace prompt
