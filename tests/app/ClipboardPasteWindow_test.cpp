// Pastes into every multi-line text box of the program on a real X server (a virtual one with a
// window manager), with the clipboard in each state a desktop can leave it in: never owned, its
// owner gone, an owner that offers no text, an owner that does not answer and an owner that
// offers text. The owners are xclip processes. A paste inserts the offered text or nothing, and
// the program goes on. The test runs itself again under xvfb-run.
#include "core/mdlMain.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "script/ScriptEditor.h"
#include "script/frmScriptEditor.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/SettingsFolderTest.h"
#include "tests/app/VirtualServer.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/dialogs/frmTrace.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace desktopwindows;

constexpr int kWait = 10000;
// A paste that asks an owner that never answers waits out Qt's clipboard timeout (5 s) first.
constexpr int kPasteWait = 60000;

const QString kClipboardText = QStringLiteral("クリップ\r\nボード");
const QString kSelectionText = QStringLiteral("選択");
const QString kBoxText = QStringLiteral("前");

// The text a box shows for `text`: one line feed a line break.
QString shown(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// What the owners of the clipboard and of the X selection do.
enum class Owner {
    Never,   // no owner since the server started
    Exited,  // an owner that offered text was killed
    Alive,   // an owner serving its target
    Stopped, // an owner that offered text, stopped (SIGSTOP): it never answers
};

struct ClipboardState {
    const char* name;
    Owner owner;
    const char* target; // what the owner offers; nullptr: text, as xclip offers it by default
    bool text;          // a paste finds text
};

// The states, in this order: no owner ever can only come first, and the owner that exits is the
// first one the program sees.
const std::vector<ClipboardState> kStates{
    {"no owner ever", Owner::Never, nullptr, false},
    {"owner exited", Owner::Exited, nullptr, false},
    {"owner offers a picture only", Owner::Alive, "image/png", false},
    {"owner offers an odd target only", Owner::Alive, "application/x-quillo-odd", false},
    {"owner does not answer", Owner::Stopped, nullptr, false},
    {"owner offers text", Owner::Alive, nullptr, true},
};

// How the user pastes.
enum class Route { CtrlV, ShiftInsert, ContextMenu, MiddleButton };

const char* routeName(Route route) {
    switch (route) {
    case Route::CtrlV:
        return "Ctrl+V";
    case Route::ShiftInsert:
        return "Shift+Insert";
    case Route::ContextMenu:
        return "context menu";
    case Route::MiddleButton:
        return "middle button";
    }
    return "";
}

// An xclip process owning one X selection ("clipboard" or "primary"), offering `data` as
// `target` (text as xclip offers it by default when none).
class SelectionOwner {
public:
    SelectionOwner(const char* selection, const char* target, const QByteArray& data)
        : selection_(QString::fromLatin1(selection)) {
        QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-selection"), selection_};
        if (target)
            arguments << QStringLiteral("-t") << QString::fromLatin1(target);
        process_.start(QStringLiteral("xclip"), arguments);
        EXPECT_TRUE(process_.waitForStarted());
        process_.write(data);
        process_.closeWriteChannel();
    }
    ~SelectionOwner() { Kill(); }
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    // Waits until the selection is this process's: it answers another program's ask for its
    // targets.
    bool Owns() const {
        return QTest::qWaitFor(
            [&] {
                return run(QStringLiteral("xclip"),
                           {QStringLiteral("-o"), QStringLiteral("-selection"), selection_,
                            QStringLiteral("-t"), QStringLiteral("TARGETS")})
                    .has_value();
            },
            kWait);
    }
    void Stop() { ::kill(pid_t(process_.processId()), SIGSTOP); }
    void Kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(kWait);
    }

private:
    QString selection_;
    QProcess process_;
};

// How often Qt has seen each of the two selections change owner.
class SeenChanges : public QObject {
public:
    SeenChanges() {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                [this](QClipboard::Mode mode) {
                    ++(mode == QClipboard::Selection ? primary_ : clipboard_);
                });
    }
    // Waits until Qt has seen both selections change `times` times in all.
    bool Both(int times) const {
        return QTest::qWaitFor([&] { return clipboard_ >= times && primary_ >= times; }, kWait);
    }

private:
    int clipboard_ = 0;
    int primary_ = 0;
};

// The paste keys and middle-button releases that reached a box.
class PasteInputs : public QObject {
public:
    explicit PasteInputs(QPlainTextEdit& box) : box_(&box), viewport_(box.viewport()) {
        box.installEventFilter(this);
        box.viewport()->installEventFilter(this);
    }
    ~PasteInputs() override {
        if (box_)
            box_->removeEventFilter(this);
        if (viewport_)
            viewport_->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            ++count;
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            ++count;
        return false;
    }

private:
    QPointer<QPlainTextEdit> box_;
    QPointer<QWidget> viewport_;
};

QByteArray png() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments).has_value();
}

// The mouse pointer moved to a point of `widget`; true once it is there. (xdotool's own wait
// does not end when the pointer is there already.)
bool pointAt(const QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()),
                    QString::number(global.y())}) &&
           QTest::qWaitFor([&] { return QCursor::pos() == global; }, kWait);
}

// Pastes into `box` the user's way and returns once the program has handled the paste.
// `offered`: whether the context menu's paste can be chosen.
void paste(QPlainTextEdit& box, Route route, bool offered) {
    PasteInputs inputs(box);
    // Lower right in the box, below its one line: a click there puts the cursor at the end.
    const QPoint spot(box.viewport()->width() - 12, box.viewport()->height() - 12);
    switch (route) {
    case Route::CtrlV:
        ASSERT_TRUE(Keys({QStringLiteral("ctrl+v")}));
        break;
    case Route::ShiftInsert:
        ASSERT_TRUE(Keys({QStringLiteral("shift+Insert")}));
        break;
    case Route::MiddleButton:
        ASSERT_TRUE(pointAt(box.viewport(), spot));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("2")}));
        break;
    case Route::ContextMenu: {
        ASSERT_TRUE(pointAt(box.viewport(), spot));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
            kPasteWait));
        auto* item = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), offered);
        if (item->isEnabled())
            ASSERT_TRUE(pointAt(menu, menu->actionGeometry(item).center()) &&
                        xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        else
            ASSERT_TRUE(Keys({QStringLiteral("Escape")}));
        // The item runs once the menu has gone.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kPasteWait));
        return;
    }
    }
    // The filter sees the input before the box handles it; the wait ends after the handling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inputs.count > 0; }, kPasteWait));
}

// A multi-line text box of the program: `show` runs `use` with the box shown in its window, as
// the program shows it.
struct Box {
    const char* name;
    bool editable;
    std::function<void(const std::function<void(QPlainTextEdit&)>&)> show;
    // The first route is tried in every state, the others in every state but the owner that does
    // not answer (each paste there waits out Qt's clipboard timeout; the routes meet in one place).
    std::vector<Route> routes;
};

class ClipboardPasteWindowTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        if (!virtualserver::Inner())
            GTEST_SKIP() << "runs under xvfb-run, started by PastesTakeOnlyTextTheClipboardOffers";
        SettingsFolderTest::SetUp();
        InstallServicesOnce();
        window.emplace();
        window->Load();
        ASSERT_FALSE(window->blLoadFailed) << prompt.Texts().join(u'|').toStdString();
        window->show();
        auto& symbols = window->Project().colSymbol();
        text = std::make_shared<clsSymbolData>();
        text->eType(SymbolType::Text);
        symbols.Add(text);
        text->Index(symbols.Count());
        text->ID(100 + symbols.Count());
        auto& p = dynamic_cast<clsPropertyText&>(*text->PropertyData());
        p.InitialText(QStringLiteral("text"));
        p.FontName(mdlMain::FallbackFont());
        p.FontSize(20);
    }
    void TearDown() override {
        if (frmTrace* trace = frmTrace::Loaded())
            trace->close();
        if (window) {
            editing().Unload();
            window.reset();
        }
        SettingsFolderTest::TearDown();
    }
    ScriptEditor& editing() { return dynamic_cast<ScriptEditor&>(*window->Seams().script); }

    // The text dialog of the symbol, opened from the window; `embedded`: its box of the
    // characters embedded in a dynamic text, shown once "ダイナミックテキスト" is ticked.
    void inTextDialog(bool embedded, const std::function<void(QPlainTextEdit&)>& use) {
        bool modal = false;
        WhenShown<frmPropertyText>(*window, modal, [&](frmPropertyText& d) {
            if (embedded)
                d.chkDynamic->click();
            QPlainTextEdit& box = embedded ? *d.txtDefText : *d.txtInitText;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            EXPECT_TRUE(box.isVisible());
            use(box);
            d.cmdCancel->click();
        });
        window->Seams().propertyDialogs->frmPropertyText(window->Project().colSymbol(), {text, {}});
        EXPECT_TRUE(modal);
    }

    ScriptedPrompt prompt;
    std::optional<frmMain> window;
    std::shared_ptr<clsSymbolData> text;
};

TEST_F(ClipboardPasteWindowTest, InnerEveryBoxInEveryClipboardState) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    const std::vector<Box> boxes{
        {"初期表示テキスト",
         true,
         [&](const auto& use) { inTextDialog(false, use); },
         {Route::CtrlV, Route::ShiftInsert, Route::ContextMenu, Route::MiddleButton}},
        {"埋め込みテキスト",
         true,
         [&](const auto& use) { inTextDialog(true, use); },
         {Route::CtrlV}},
        {"script editor",
         true,
         [&](const auto& use) {
             editing().Loaded();
             editing().SetScriptText(0, QString());
             editing().Show();
             frmScriptEditor& editor = *editing().Form();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.window()));
             use(*editor.rtxtScript());
         },
         {Route::CtrlV, Route::MiddleButton}},
        {"trace window (read only)",
         false,
         [&](const auto& use) {
             frmTrace::ShowTrace(&*window);
             frmTrace* trace = frmTrace::Loaded();
             ASSERT_NE(trace, nullptr);
             ASSERT_TRUE(QTest::qWaitForWindowExposed(trace));
             use(*trace->txtTrace);
         },
         {Route::CtrlV}},
    };
    const QByteArray odd = QByteArrayLiteral("\x01\x02odd");
    const QByteArray picture = png();
    const SeenChanges seen;

    for (const ClipboardState& state : kStates) {
        SCOPED_TRACE(state.name);
        // Both selections: the clipboard of the paste keys and the menu, the X selection of the
        // middle button.
        std::unique_ptr<SelectionOwner> clipboard, primary;
        if (state.owner != Owner::Never) {
            const auto data = [&](const QString& offered) {
                if (!state.target)
                    return offered.toUtf8();
                return QByteArray(state.target) == "image/png" ? picture : odd;
            };
            clipboard =
                std::make_unique<SelectionOwner>("clipboard", state.target, data(kClipboardText));
            primary =
                std::make_unique<SelectionOwner>("primary", state.target, data(kSelectionText));
            ASSERT_TRUE(clipboard->Owns());
            ASSERT_TRUE(primary->Owns());
            if (state.owner == Owner::Exited) {
                // The first owners the program sees: it sees them come, then go.
                ASSERT_TRUE(seen.Both(1));
                clipboard->Kill();
                primary->Kill();
                ASSERT_TRUE(seen.Both(2)) << "the program saw the owners go";
            }
            if (state.owner == Owner::Stopped) {
                clipboard->Stop();
                primary->Stop();
            }
        }
        for (const Box& box : boxes) {
            SCOPED_TRACE(box.name);
            box.show([&](QPlainTextEdit& edit) {
                for (const Route route : box.routes) {
                    if (state.owner == Owner::Stopped && route != box.routes.front())
                        continue;
                    SCOPED_TRACE(routeName(route));
                    edit.setPlainText(kBoxText);
                    edit.moveCursor(QTextCursor::End);
                    ASSERT_TRUE(Activate(Id(&edit)));
                    ASSERT_TRUE(QTest::qWaitForWindowActive(edit.window()));
                    edit.setFocus(Qt::OtherFocusReason);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.hasFocus(); }, kWait));
                    const bool offered = state.text && box.editable;
                    paste(edit, route, offered);
                    const QString pasted =
                        route == Route::MiddleButton ? kSelectionText : kClipboardText;
                    EXPECT_EQ(edit.toPlainText(), kBoxText + (offered ? shown(pasted) : QString()));
                }
            });
        }
    }
}

TEST(ClipboardPasteWindow, PastesTakeOnlyTextTheClipboardOffers) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        if (qEnvironmentVariable("QUILLO_E2E_REQUIRED") == QLatin1String("1"))
            FAIL() << "xclip is missing (scripts/install-deps installs it)";
        GTEST_SKIP() << "xclip is missing";
    }
    virtualserver::RunInner(
        QStringLiteral("ClipboardPasteWindowTest.InnerEveryBoxInEveryClipboardState"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
