#pragma once
// A main window stand-in for the script editor: a top-level window with a dock area, recording
// what the editor asks of it, and a panel target recording the committed texts.
#include "core/vb/VbError.h"
#include "script/ScriptEditor.h"
#include "script/frmScriptEditor.h"
#include "tests/support/OwnFolders.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/ScriptEditorHost.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One application for the whole run, never destroyed.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "script_tests";
    static char* argv[] = {name, nullptr};
    // Another file's test may have made it first.
    static QApplication* app =
        qApp ? static_cast<QApplication*>(qApp) : new QApplication(argc, argv);
    return *app;
}

// A clock the test sets, put back afterwards.
struct SetClock {
    explicit SetClock(std::int32_t& now) : saved(frmScriptEditor::Clock()) {
        frmScriptEditor::Clock() = [&now] { return now; };
    }
    ~SetClock() { frmScriptEditor::Clock() = saved; }
    std::function<std::int32_t()> saved;
};

class RecordingHost : public ScriptEditorHost {
public:
    RecordingHost() {
        window.resize(800, 600);
        dock = new QWidget(&window);
        dock->setGeometry(0, 300, 800, 300);
        dock->hide();
        other = new QLineEdit(&window);
        other->setGeometry(0, 0, 200, 24);
    }
    QWidget* MainWindow() override { return &window; }
    QWidget* picFraScriptEditor() override { return dock; }
    QString fraScriptEditorCaption() const override { return caption; }
    void fraScriptEditorCaption(const QString& value) override { caption = value; }
    void fraScriptEditorVisible(bool visible) override { dock->setVisible(visible); }
    void MovefraCanvasSize() override { ++layouts; }
    void Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) override {
        keys.emplace_back(KeyCode, Shift);
    }
    void mnuScriptEditorChecked(bool value) override { checked = value; }
    bool blShowModal() const override { return false; }
    // Placements kept as the settings would keep them across a restart.
    void RestorePlacement(QWidget* w, const QString& section) override {
        if (!placements.contains(section))
            return;
        const auto& [rect, maximized] = placements.value(section);
        w->resize(rect.size());
        w->move(rect.topLeft());
        if (maximized)
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }
    void PreviewWindowToTop() override { ++previewsToTop; }
    void SavePlacement(const QWidget* w, const QString& section) override {
        const QRect normal = w->isMaximized() ? w->normalGeometry() : QRect(w->pos(), w->size());
        placements.insert(section, {normal, w->isMaximized()});
    }
    // The main window's search: recorded, answered by `nextScript` (none: nothing found).
    struct Seek {
        bool forward;
        QString text;
        bool whole;
        std::int32_t compMethod;
    };
    bool SeekScriptText(const QString& text, bool whole, std::int32_t compMethod) override {
        seeks.push_back({true, text, whole, compMethod});
        return nextScript && nextScript();
    }
    bool SeekScriptTextRev(const QString& text, bool whole, std::int32_t compMethod) override {
        seeks.push_back({false, text, whole, compMethod});
        return nextScript && nextScript();
    }

    QWidget window;
    QWidget* dock = nullptr;
    QLineEdit* other = nullptr;
    QString caption;
    int layouts = 0;
    int previewsToTop = 0;
    std::vector<std::pair<std::int16_t, std::int16_t>> keys;
    bool checked = false;
    QHash<QString, std::pair<QRect, bool>> placements;
    std::vector<Seek> seeks;
    std::function<bool()> nextScript;
};

class RecordingPanel : public ScriptTarget {
public:
    void Script(const QString& text) override {
        if (fail)
            throw vb::VbError(7, QStringLiteral("clsScriptData"), QStringLiteral("Out of memory"));
        scripts.append(text);
    }
    QStringList scripts;
    bool fail = false;
};

// Lists and settings of the test's own, the host and a loaded editor bound to the panel.
struct EditorFixture {
    explicit EditorFixture(bool load = true) {
        if (load) {
            editor.frmFrame(&panel);
            form = &editor.Loaded();
        }
    }
    OwnFolders folders;
    RecordingHost host;
    RecordingPanel panel;
    ScriptEditor editor{host};
    frmScriptEditor* form = nullptr;
};
