// Sequences of the project's commands in the loaded main window (offscreen), drawn from the
// input: the first byte chooses the project (with or without its chain of sprites) and the
// history mode, each further byte one choice of a command. A project the save would refuse (a
// symbol inside itself, a reference outside the list) after any command, or a save after any
// command that does not read back as the window held it, is a finding. Seed it with
// tests/fuzz/seeds/commandsequence.
#include "app/StartUp.h"
#include "tests/app/CommandSequence.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// The window draws texts: fontconfig's configuration and Qt's font cache live until the process
// ends; what they keep is not the commands'.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:QFontDatabasePrivate\nleak:QFontEngineFT\n";
}

namespace {

// Commands per input.
constexpr int kMaxSteps = 64;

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
        window->show();
    }
    QApplication* app = nullptr;
    QTemporaryDir previews;
    QTemporaryDir files;
    ScriptedPrompt prompt;
    frmMain* window = nullptr;
};

Harness& harness() {
    static Harness* h = new Harness;
    return *h;
}

[[noreturn]] void finding(const char* what, const QString& why, const QStringList& done) {
    std::fprintf(stderr, "%s\n%s\ncommands:\n%s\n", what, why.toLocal8Bit().constData(),
                 done.join(u'\n').toLocal8Bit().constData());
    std::abort();
}

} // namespace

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
        if (const QString differs = driver.SavedAsHeld(); !differs.isEmpty())
            finding("the save did not read back as held", differs, done);
        driver.TakeBoxes();
    }
    return 0;
}
