/*
 * Builds the SymbolCommandsTest fixture on top of SymbolListTest. Its SetUp first runs the base
 * setup, then installs recording property dialogs, a counting canvas, a counting key-frame pane
 * and a shell launcher through the window's seams. The launcher logs every launch and answers from
 * a queue. Tests select rows and drive commands through Run, which refreshes the symbol menu
 * before triggering an item. They then read the recorded dialog calls, counts and launches.
 * TearDown removes the launcher, whose lambda captures the fixture.
 */
#pragma once
// The symbol list's item commands in the loaded main window: property dialogs that record how
// they were called, a canvas and key-frame pane that count, and a launcher that records.
#include "app/ShellProjectServices.h"
#include "core/mdlMain.h"
#include "tests/app/SymbolListFixture.h"
#include "tests/support/QuietKeyFramePanels.h"
#include "tests/support/RecordingCanvas.h"

#include <functional>

namespace symbollist_test {

// Records every property dialog call: its inputs, the symbols bound (by ObjectName) and whether
// the window's modal flag was set; answers `cancel`, after running `onOK` when not cancelled.
class RecordingDialogs : public QuietPropertyDialogs {
public:
    // Keeps a reference to the window, which must outlive the dialogs; it is read at call time for
    // the project's collection and the modal flag.
    explicit RecordingDialogs(frmMain& window) : window_(window) {}

    // Answers HasPropertyDialog for every kind alike, so a test can turn off the property item as
    // a whole.
    bool offered = true;
    bool cancel = false;
    // Runs inside the call, acting as the user's edits before OK.
    std::function<void(const SymbolSelection&)> onOK;
    QStringList calls;
    // One entry per call, in the same order as calls.
    std::vector<bool> modal;

    bool HasPropertyDialog(std::int32_t) const override { return offered; }
    bool frmPropertyBmp(const SymbolSelection& s) override { return call("Bmp", {}, s); }
    bool frmPropertySound(const SymbolSelection& s) override { return call("Sound", {}, s); }
    bool frmPropertyMovie(const SymbolSelection& s) override { return call("Movie", {}, s); }
    bool frmPropertyEmpMovie(const SymbolSelection& s) override { return call("EmpMovie", {}, s); }
    bool frmPropertyText(const SymbolCollection& col, const SymbolSelection& s) override {
        return call("Text", {list(col)}, s);
    }
    bool frmPropertyKoma(const SymbolCollection& col, const SymbolSelection& s) override {
        return call("Koma", {list(col)}, s);
    }
    bool frmPropertySprite(const SymbolCollection& col, const std::shared_ptr<clsFontAdmin>& f,
                           const SymbolSelection& s) override {
        return call("Sprite", {list(col), fonts(f)}, s);
    }
    bool frmPropertyButton(const SymbolCollection& col, const std::shared_ptr<clsFontAdmin>& f,
                           const SymbolSelection& s) override {
        return call("Button", {list(col), fonts(f)}, s);
    }
    bool frmPropertyVector(float fps, std::int32_t index, const SymbolCollection& col,
                           const SymbolSelection& s) override {
        return call("Vector", {QString::number(double(fps)), QString::number(index), list(col)}, s);
    }
    // The link dialog receives only the symbol. It is wrapped in a selection with an empty edit
    // list, so it records as one.
    bool frmPropertyLinkSymbol(const std::shared_ptr<clsSymbolData>& symbol) override {
        SymbolSelection s;
        s.SymbolData = symbol;
        return call("LinkSymbol", {}, s);
    }

private:
    // Compared by address, so only the project's own collection records as colSymbol, never an
    // equal copy.
    QString list(const SymbolCollection& col) const {
        return &col == &window_.Project().colSymbol() ? QStringLiteral("colSymbol")
                                                      : QStringLiteral("other");
    }
    static QString fonts(const std::shared_ptr<clsFontAdmin>& f) {
        // A null administrator records as other, as does any administrator but the installed one.
        return f && f == ShellProjectServices::Installed()->inFontAdmin()
                   ? QStringLiteral("FontAdmin")
                   : QStringLiteral("other");
    }
    // "Kind(inputs) one:a" or "Kind(inputs) several:a,b".
    bool call(const char* kind, const QStringList& inputs, const SymbolSelection& s) {
        QString text = QString::fromLatin1(kind) + u'(' + inputs.join(u',') + u')';
        // One symbol with at most one edit entry records as one. Otherwise every name in the edit
        // list is joined, so a null symbol with an empty list gives " several:" with no names.
        if (s.SymbolData && s.colEditSymbol.Count() <= 1) {
            text += QStringLiteral(" one:") + s.SymbolData->ObjectName();
        } else {
            QStringList names;
            for (const auto& symbol : s.colEditSymbol)
                names << symbol->ObjectName();
            text += QStringLiteral(" several:") + names.join(u',');
        }
        calls << text;
        // Read during the call, so it shows whether the command had set the flag around the
        // dialog.
        modal.push_back(bool(window_.blShowModal));
        if (!cancel && onOK)
            onOK(s);
        // The answer is cancel itself: true reports a cancelled dialog, and in that case onOK was
        // skipped.
        return cancel;
    }
    frmMain& window_;
};

// Counts ShowEditSWFBitmap calls, ignoring the argument, so tests can check how often the canvas
// is rebuilt.
struct CountingCanvas : RecordingCanvas {
    int builds = 0;
    void ShowEditSWFBitmap(std::int32_t) override { ++builds; }
};

// Counts ShowEditFrame calls so tests can check whether the key-frame pane was refilled.
struct CountingPanels : QuietKeyFramePanels {
    int shown = 0;
    void ShowEditFrame() override { ++shown; }
};

class SymbolCommandsTest : public SymbolListTest {
protected:
    void SetUp() override {
        SymbolListTest::SetUp();
        // The window takes ownership through reset, so dialogs stays a non-owning pointer, valid
        // while the seam holds it.
        dialogs = new RecordingDialogs(window);
        window.Seams().propertyDialogs.reset(dialogs);
        window.Seams().canvas = canvas;
        window.Seams().panels = panels;
        // Each launch is recorded as program|arg|arg. Answers are taken from launchAnswers in
        // order, and every launch succeeds once the queue is empty.
        mdlMain::SetShellLauncher([this](const QString& program, const QStringList& arguments) {
            launches << program + u'|' + arguments.join(u'|');
            return launchAnswers.empty() ? true : [this] {
                const bool answer = launchAnswers.front();
                launchAnswers.pop_front();
                return answer;
            }();
        });
    }
    void TearDown() override { mdlMain::SetShellLauncher({}); }

    // The grid row that shows `s` (by the ID in its first column).
    std::int32_t rowOf(const std::shared_ptr<clsSymbolData>& s) {
        // Matches on the symbol's Index in column 0. When no row matches, a failure is added and
        // row 0 is returned, so the caller carries on.
        for (std::int32_t r = 0; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QString::number(s->Index()))
                return r;
        ADD_FAILURE() << "no row for " << s->Value().toStdString();
        return 0;
    }
    // Runs a command through its item of the symbol menu, enabled for the current row.
    void Run(const char* name) {
        // SetSymbolMenu recomputes the enabled states for the current selection first. A missing
        // or disabled item fails the test instead of being triggered.
        list->SetSymbolMenu();
        QAction* item = window.MenuItem(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }
    bool Enabled(const char* name) {
        // Refreshes the menu the same way Run does, but only reads the item's state.
        list->SetSymbolMenu();
        return window.MenuItem(QString::fromLatin1(name))->isEnabled();
    }
    // The display names (Value) of the list in order.
    QString Values() {
        QStringList names;
        for (const auto& s : window.Project().colSymbol())
            names << s->Value();
        // Joined with spaces, so an expected list such as "a b c" can be written as one string.
        return names.join(u' ');
    }

    RecordingDialogs* dialogs = nullptr;
    std::shared_ptr<CountingCanvas> canvas = std::make_shared<CountingCanvas>();
    std::shared_ptr<CountingPanels> panels = std::make_shared<CountingPanels>();
    QStringList launches;
    // Consumed front to back by the launcher, one answer per launch.
    std::deque<bool> launchAnswers;
};

} // namespace symbollist_test
