// Sequences of the project's commands in the loaded main window (offscreen, not shown, without
// its canvas, key frame panels and sprite previews), drawn from the input: the first byte
// chooses the project (with or without its chain of sprites) and the history mode, each further
// byte one choice of a command. Each input starts from the same state and leaves none behind.
// A project the save would refuse (a symbol inside itself, a reference outside the list, a file
// its reader would stop at) after any command, or a save at the end that does not read back as
// the window held it, is a finding. Seed it with tests/fuzz/seeds/commandsequence.
#include "app/StartUp.h"
#include "model/symbols/SpritePreview.h"
#include "tests/app/CommandSequence.h"
#include "tests/support/QuietKeyFramePanels.h"
#include "tests/support/RecordingCanvas.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The window draws texts: fontconfig's configuration and Qt's font cache live until the process
// ends; what they keep is not the commands'.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:QFontDatabasePrivate\nleak:QFontEngineFT\n";
}

namespace {

// Commands per input.
constexpr int kMaxSteps = 64;

// A folder for the files an input writes, in memory where the system has it: a save syncs its
// file to the disk.
QString scratch() {
    const QString memory = QStringLiteral("/dev/shm");
    return (QDir(memory).exists() ? memory : QDir::tempPath()) +
           QStringLiteral("/fuzz_commandsequence-XXXXXX");
}

struct Harness;
Harness& harness();

// The application and the loaded window, made once and kept for the process.
struct Harness {
    Harness() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_commandsequence";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        mdlMain::InstallServices(previews.path());
        window = new frmMain;
        window->Load();
        // The canvas builds and plays an edit movie, the symbol list a preview movie of the
        // selected sprite, and the key frame panels fill their controls, at every switch and
        // selection: most of an input's time, and nothing the target checks (a symbol inside
        // itself is what the save's own check finds after every command).
        window->Seams().canvas = std::make_shared<RecordingCanvas>();
        window->Seams().panels = std::make_shared<QuietKeyFramePanels>();
        SpritePreview::Install(nullptr);
        // Not shown: a shown window repaints its tables whenever a dialog's loop runs. The
        // files go with the process when it ends (not when it stops at a finding).
        std::atexit([] {
            harness().files.remove();
            harness().previews.remove();
        });
    }
    QApplication* app = nullptr;
    QTemporaryDir previews{scratch()};
    QTemporaryDir files{scratch()};
    ScriptedPrompt prompt;
    frmMain* window = nullptr;
};

Harness& harness() {
    static Harness* h = new Harness;
    return *h;
}

// Nothing of one input may act during the next: a modal dialog still open is closed, the
// project is replaced by a new one (what the input made is freed, so that an input allocates no
// more than it frees unless it leaks), and what the input left posted (zero timers, deferred
// deletes) runs now, before the next one opens its project.
void settle(Harness& h) {
    for (int i = 0; i < 8 && QApplication::activeModalWidget(); ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
    if (h.window->Project().IsProjectModified())
        h.prompt.QueueAnswer(prompt::Answer::No);
    h.window->Project().mnuNew();
    h.prompt.answers.clear();
    h.prompt.messages.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

[[noreturn]] void finding(const char* what, const QString& why, const QStringList& done) {
    std::fprintf(stderr, "%s\n%s\ncommands:\n%s\n", what, why.toLocal8Bit().constData(),
                 done.join(u'\n').toLocal8Bit().constData());
    std::abort();
}

} // namespace

// Every input runs much of the program, so that each brings tens of thousands of coverage
// features: the entropic schedule's count of them took a third of the time. The plain
// schedule is used unless the command line chooses.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-entropic=", 10) == 0)
            return 0;
    static char plain[] = "-entropic=0";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, plain);
    *argc = int(args.size());
    args.push_back(nullptr);
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Harness& h = harness();
    commandsequence::Driver driver(*h.window, h.prompt, h.files.path());
    std::size_t at = 1;
    const commandsequence::Pick pick = [&](std::uint32_t bound) -> std::uint32_t {
        if (bound == 0 || at >= size)
            return 0;
        return data[at++] % bound;
    };
    if (!driver.Open((data[0] & 1) != 0, (data[0] & 2) != 0))
        finding("the project did not open", h.prompt.Texts().join(u'|'), {});
    QStringList done;
    for (int steps = 1; at < size && steps <= kMaxSteps; ++steps) {
        done << driver.Step(pick);
        const QString why = driver.Unwritable();
        const QStringList boxes = driver.TakeBoxes();
        if (!why.isEmpty())
            finding("the save would refuse the project", why + u'\n' + boxes.join(u'|'), done);
        if (const QString fault = driver.Unreadable(); !fault.isEmpty())
            finding("the save would write a file the program cannot open", fault, done);
    }
    // Saved to a file and read back whole once, at the end: after every command that took three
    // quarters of an input's time. After every command the file is only written in memory and
    // read back as the save reads it back.
    if (const QString differs = driver.SavedAsHeld(); !differs.isEmpty())
        finding("the save did not read back as held", differs, done);
    driver.TakeBoxes();
    settle(h);
    return 0;
}
