// The script editor on long scripts: a script handed in until it is first painted, a colouring
// pass, the first keystroke after colouring and scroll steps, each beside
// QPlainTextEdit::setPlainText of the same text timed in the same run; peak memory of a hand-over;
// keyword lists far beyond real use, read and used.
#include "Measure.h"
#include "core/ProgramFolder.h"
#include "core/prompt.h"
#include "script/ScriptEditor.h"
#include "script/frmScriptEditor.h"
#include "ui/main/ScriptEditorHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace {

// A host whose main window and editor frame are one plain widget owned here; caption, visibility,
// key, menu and placement calls do nothing, and blShowModal answers false, so the editor runs
// without the program's main form.
class BenchHost : public ScriptEditorHost {
public:
    QWidget* MainWindow() override { return &window; }
    QWidget* picFraScriptEditor() override { return &window; }
    QString fraScriptEditorCaption() const override { return {}; }
    void fraScriptEditorCaption(const QString&) override {}
    void fraScriptEditorVisible(bool) override {}
    void MovefraCanvasSize() override {}
    void Form_KeyDown(std::int16_t&, std::int16_t&) override {}
    void mnuScriptEditorChecked(bool) override {}
    bool blShowModal() const override { return false; }
    void RestorePlacement(QWidget*, const QString&) override {}
    void SavePlacement(const QWidget*, const QString&) override {}
    QWidget window;
};

// A script of about `chars` characters: keywords, numbers, strings and comments on every line.
QString Script(std::int64_t chars) {
    QString text;
    text.reserve(qsizetype(chars) + 128);
    // Whole pairs of CR LF lines are appended until the length reaches chars, so the text ends at
    // the first pair that takes it to chars or beyond, e.g. 65,536 or a little more for 64 << 10.
    for (int i = 0; text.size() < chars; ++i) {
        text += QStringLiteral("var item%1 = _root.list[%1] + \"name %1\" * 0x1f; // note %1\r\n"
                               "if (item%1 > 12) { gotoAndPlay(%1); trace(item%1); }\r\n")
                    .arg(i);
    }
    return text;
}

struct Editor {
    Editor() {
        form.resize(800, 600);
        form.show();
        plain.resize(800 - 0, 560);
        plain.setLineWrapMode(QPlainTextEdit::NoWrap);
        plain.setFont(form.rtxtScript()->font());
        plain.show();
        // Both boxes are shown and laid out before any timing, so the first measured paint does
        // not carry that work.
        QApplication::processEvents();
    }
    // What the screen shows of the box, painted once.
    void paint(QWidget* w) {
        QPainter painter(&screen);
        w->render(&painter);
    }
    BenchHost host;
    // Members are built in declaration order, so host must stay above editing, which takes it, and
    // editing above form, which is taken from it.
    ScriptEditor editing{host};
    frmScriptEditor& form = editing.Loaded();
    QPlainTextEdit plain;
    // Every paint renders into this one 800 by 600 image, so each turn draws into pixels that
    // already exist.
    QImage screen{800, 600, QImage::Format_RGB32};
};

void HandOver(benchmark::State& state) {
    Editor e;
    const QString text = Script(state.range(0));
    const auto op = [&] {
        e.form.SetScriptText(0, text);
        e.paint(e.form.rtxtScript());
    };
    const auto ref = [&] {
        e.plain.setPlainText(text);
        e.paint(&e.plain);
    };
    // One hand-over runs before measuring, so the peak and the timed turns start from an editor
    // that already holds this text.
    op();
    const std::int64_t peak = measure::PeakMemoryOf(op);
    measure::Paired pair;
    for (auto _ : state)
        state.SetIterationTime(pair.Add(op, ref).wall);
    pair.Report(state, "x_setPlainText");
    state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
    // The row is keyed by KiB: range(0) of 64 << 10 gives 64.
    measure::Note::Of().Put(
        "SetScriptText to first paint, by KiB (reference: setPlainText and paint)",
        state.range(0) / 1024, pair, double(peak));
}

void ChangeColor(benchmark::State& state) {
    Editor e;
    const QString text = Script(state.range(0));
    e.form.SetScriptText(0, text);
    measure::Paired pair;
    // Each turn colours the same text already handed in once, paired with setPlainText of that
    // text in the plain box.
    for (auto _ : state)
        state.SetIterationTime(
            pair.Add([&] { e.form.ChangeColor(); }, [&] { e.plain.setPlainText(text); }).wall);
    pair.Report(state, "x_setPlainText");
    measure::Note::Of().Put("ChangeColor, by KiB (target 4x setPlainText at 1 MiB)",
                            state.range(0) / 1024, pair);
}

void FirstKeystroke(benchmark::State& state) {
    Editor e;
    const QString text = Script(state.range(0));
    e.form.SetScriptText(0, text);
    measure::Paired pair;
    for (auto _ : state) {
        // Colouring again before each press makes every timed keystroke the first one after
        // colouring; only the press and its paint go into the iteration time.
        state.PauseTiming();
        e.form.ChangeColor();
        state.ResumeTiming();
        const measure::Times t = measure::TimesOf([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(e.form.rtxtScript(), &press);
            e.paint(e.form.rtxtScript());
        });
        pair.AddOperation(t);
        state.SetIterationTime(t.wall);
        state.PauseTiming();
        pair.AddReference(measure::TimesOf([&] { e.plain.setPlainText(text); }));
        state.ResumeTiming();
    }
    pair.Report(state, "x_setPlainText");
    measure::Note::Of().Put("first keystroke after colouring, by KiB (target 2x setPlainText)",
                            state.range(0) / 1024, pair);
}

void Scroll(benchmark::State& state) {
    Editor e;
    e.form.SetScriptText(0, Script(state.range(0)));
    QScrollBar* v = e.form.rtxtScript()->verticalScrollBar();
    // Starting values for range(1) of 0, 1 and 2; the end one sits 200 below the maximum, so the
    // offsets of 0 to 99 added per step stay inside the bar, e.g. a maximum of 30,000 keeps steps
    // between 29,800 and 29,899.
    const int at[] = {0, v->maximum() / 2, v->maximum() - 200};
    const int from = at[state.range(1)];
    v->setValue(from);
    int step = 0;
    measure::Paired pair;
    for (auto _ : state) {
        const measure::Times t = measure::TimesOf([&] {
            // ++step % 100 runs 1 to 99 then 0, so every step sets a value different from the one
            // before and the view moves.
            v->setValue(from + (++step % 100));
            e.paint(e.form.rtxtScript());
        });
        pair.AddOperation(t);
        state.SetIterationTime(t.wall);
    }
    pair.Report(state, "");
    static const char* where[] = {"top", "middle", "end"};
    measure::Note::Of().Put(std::string("scroll step at the ") + where[state.range(1)] +
                                ", by KiB (target under 16 ms)",
                            state.range(0) / 1024, pair);
}

// Answers every box with its default, counting them.
struct QuietPrompt : prompt::Prompt {
    prompt::Answer Ask(const prompt::Message&) override {
        // The count is reported as the boxes counter, so the messages raised while reading
        // oversized lists show in the results.
        ++boxes;
        return prompt::Answer::OK;
    }
    QStringList ChooseFiles(const prompt::FileRequest&) override { return {}; }
    std::optional<QString> AskText(const prompt::TextRequest&) override { return {}; }
    int boxes = 0;
};

// Keyword lists far beyond real use, read (ReflashKeyword) and used to colour a 1 MiB script:
// five lists of `range(0)` MiB of short keywords each, or (range(1) = 1) one list whose one
// keyword is `range(0)` MiB long.
void OversizedKeywordLists(benchmark::State& state) {
    // range(0) is in MiB: 26 gives 27,262,976 bytes per list.
    const qsizetype bytes = qsizetype(state.range(0)) << 20;
    const bool oneKeyword = state.range(1) != 0;
    QTemporaryDir folder;
    // The user file folder points at the temporary folder while the lists are read there, and is
    // set back at the end.
    const QString savedFolder = mdlMain::UserFileFolder();
    mdlMain::SetUserFileFolder(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("keyword"));
    for (int group = 1; group <= (oneKeyword ? 1 : 5); ++group) {
        QByteArray list = "Group\r\nstop";
        if (oneKeyword)
            list += "\r\n" + QByteArray(bytes, 'k');
        // Keywords word<group>_<k> are added until the list holds at least bytes, e.g. word3_0,
        // word3_1 and on for group 3.
        for (int k = 0; !oneKeyword && list.size() < bytes; ++k)
            list += "\r\nword" + QByteArray::number(group) + '_' + QByteArray::number(k);
        QFile file(folder.filePath(QStringLiteral("keyword/keyword%1.txt").arg(group)));
        if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size())
            state.SkipWithError("cannot write the lists");
    }
    QuietPrompt quiet;
    // The prompt lives on this stack frame, so it is uninstalled before returning; the inner block
    // ends the editor first.
    prompt::Install(&quiet);
    {
        Editor e;
        e.form.SetScriptText(0, Script(1 << 20));
        const auto op = [&] {
            e.form.ReflashKeyword();
            e.form.ChangeColor();
        };
        // The peak comes from one read and colour before the timed turns; the registration runs a
        // single timed iteration.
        const std::int64_t peak = measure::PeakMemoryOf(op);
        measure::Paired pair;
        for (auto _ : state) {
            const measure::Times t = measure::TimesOf(op);
            pair.AddOperation(t);
            state.SetIterationTime(t.wall);
        }
        pair.Report(state, "");
        state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
        state.counters["boxes"] = quiet.boxes;
        measure::Note::Of().Put(oneKeyword ? "one keyword of n MiB: read and colour 1 MiB"
                                           : "five lists of n MiB: read and colour 1 MiB",
                                state.range(0), pair, double(peak));
    }
    prompt::Install(nullptr);
    mdlMain::SetUserFileFolder(savedFolder);
}

} // namespace

// Five lists of 26 MiB of short keywords, then one list whose one keyword is 20 MiB long, each
// read and coloured once.
BENCHMARK(OversizedKeywordLists)
    ->Args({26, 0})
    ->Args({20, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HandOver)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(ChangeColor)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FirstKeystroke)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Nine runs: each of the three script sizes at the top, middle and end.
BENCHMARK(Scroll)
    ->ArgsProduct({{64 << 10, 256 << 10, 1 << 20}, {0, 1, 2}})
    ->ArgNames({"chars", "at"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The offscreen platform is chosen unless one is already set, before QApplication is built, so
    // the benchmarks run without a display; the application must exist before any Editor makes
    // widgets.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return measure::RunWithNote(argc, argv);
}
