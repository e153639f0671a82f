#pragma once
// The main window on a real desktop (tests/app/PaneWindow.h) worked as a user works it, through
// the mouse and the keys: timelines opened from the symbol list's 編集 button and the caption,
// symbols added from the list's menu or dragged onto the layer table, layers copied, pasted and
// removed through the layer table's menu, symbols removed with Del, a button's state and a
// layer's symbol set in their dialogs, undo and redo with their keys, projects opened with
// Ctrl+O.
#include "model/symbols/clsPropertyButton.h"
#include "tests/app/RemovedSymbolProjects.h"
#include "tests/app/ShortCutPaneWindow.h"
#include "ui/dialogs/frmLayerProperty.h"
#include "ui/dialogs/frmPropertyButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class UserCommandsWindowTest : public ShortCutPaneWindowTest {
public:
    using SymbolCollection = removedsymbols::SymbolCollection;
    SymbolCollection& col() { return window->Project().colSymbol(); }
    Symbol named(const char* name) { return removedsymbols::Find(col(), name); }
    QStringList held() { return removedsymbols::Describe(col(), *window->Project().colMainLayer()); }

    // Ctrl+O, the file chosen in the open dialog: the window holds the project read from it.
    bool reopen(const QString& path) {
        const auto before = col().IsEmpty() ? nullptr : col().Item(1);
        prompt.QueueFiles({path});
        if (!desktopwindows::Keys({QStringLiteral("ctrl+o")}))
            return false;
        return waitFor([&] {
            return prompt.files.empty() && !QApplication::activeModalWidget() &&
                   (col().IsEmpty() || col().Item(1) != before);
        });
    }


    // The symbol's row clicked in the symbol list.
    bool clickRow(const char* name) { return clickRow(named(name)); }
    bool clickRow(const Symbol& s) {
        const std::int32_t r = s ? symbolRow(s) : -1;
        clsFlexGrid& grid = *window->m_fgrdSymbol();
        const QPoint before = QCursor::pos();
        if (r < 0 || !toSymbolRow(r, 40))
            return false;
        // A row that took the place of the one clicked last is clicked only once the two
        // clicks cannot make a double click, which would open the symbol's dialog.
        if (QCursor::pos() == before)
            QTest::qWait(QApplication::doubleClickInterval() + 200);
        return desktopwindows::Click() &&
               waitFor([&] { return grid.Row() == r && grid.RowSel() == r; });
    }

    // The timeline edited: a sprite's through the list's 編集 button, the main one ("") by a
    // double click on the caption above the layer table.
    void openTimeline(const char* name) {
        SCOPED_TRACE(std::string("edit ") + name);
        if (!*name) {
            QLabel* caption = window->lblEditName();
            ASSERT_TRUE(desktopwindows::MoveTo(caption, caption->rect().center()) && desktopwindows::Click(2));
            ASSERT_TRUE(waitFor([&] { return edit().nEditSprite == -1; }));
            return;
        }
        openTimeline(named(name));
    }
    // The same for a sprite that shares its name with another (a copy).
    void openTimeline(const Symbol& s) {
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(clickRow(s));
        auto* open = window->findChild<QPushButton*>(QStringLiteral("cmdEditSprite"));
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(waitFor([open] { return open->isVisible() && open->isEnabled(); }));
        ASSERT_TRUE(desktopwindows::Click(open));
        ASSERT_TRUE(waitFor([&] { return edit().nEditSprite == s->Index(); }));
    }

    // レイヤーに追加 from the symbol list's menu on the symbol's row.
    void addToLayers(const char* name) {
        SCOPED_TRACE(std::string("add ") + name);
        symbolCommand(name, "mnuAddToEvents");
    }

    // The symbol's row pressed, dragged onto the layer table and let go there.
    void dragToLayers(const char* name) {
        SCOPED_TRACE(std::string("drag ") + name);
        ASSERT_TRUE(clickRow(name));
        // Pressed again only once the click cannot make a double click with it, which would
        // open the symbol's dialog.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        ASSERT_TRUE(desktopwindows::Press());
        QTest::qWait(100);
        ASSERT_TRUE(toPixel(editor().picDataTbl(), 40, 10));
        QTest::qWait(100);
        ASSERT_TRUE(toPixel(editor().picDataTbl(), 60, 12));
        QTest::qWait(100);
        ASSERT_TRUE(desktopwindows::Release());
    }

    // The edited timeline's row whose layer is named so; 0 when none.
    std::int32_t layerRow(const char* layer) {
        const auto& layers = *window->ColEditLayer();
        for (std::int32_t r = 1; r <= layers.Count(); ++r)
            if (layers.Item(r)->LayerName() == QString::fromUtf8(layer))
                return r;
        return 0;
    }

    // A command of the layer table's menu on the named layer's row, chosen with the mouse.
    void layerCommand(const char* layer, const char* command) {
        SCOPED_TRACE(std::string(command) + " on " + layer);
        QMenu* menu = window->PopupMenu(QStringLiteral("mnuDataTbl"));
        QAction* item = window->MenuItem(QString::fromLatin1(command));
        const std::int32_t r = layerRow(layer);
        ASSERT_TRUE(menu && item && r > 0);
        ASSERT_TRUE(toLayerName(r) && desktopwindows::Click() && desktopwindows::RightClick());
        ASSERT_TRUE(waitFor([menu] { return QApplication::activePopupWidget() == menu; }));
        ASSERT_TRUE(desktopwindows::Click(menu, menu->actionGeometry(item).center()));
        ASSERT_TRUE(waitFor([] { return !QApplication::activePopupWidget(); }));
    }
    void copyLayer(const char* layer) {
        const std::int32_t clips = editor().colLayerClip().Count();
        layerCommand(layer, "mnuCopyLayer");
        ASSERT_TRUE(waitFor([&] { return editor().colLayerClip().Count() != clips ||
                                         clips > 0; }));
    }
    void pasteLayer(const char* onto) {
        const std::int32_t layers = window->ColEditLayer()->Count();
        layerCommand(onto, "mnuPasteLayer");
        ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() > layers; }))
            << "the paste is accepted";
    }
    void removeLayer(const char* layer) {
        const std::int32_t layers = window->ColEditLayer()->Count();
        layerCommand(layer, "mnuRemoveLayer");
        ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() < layers; }));
    }
    void added(const char* name) {
        const std::int32_t layers = window->ColEditLayer()->Count();
        addToLayers(name);
        ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() > layers; }))
            << name << " is added";
    }

    // Ctrl+Z or Ctrl+Y; for a command that is to be done, true once the history moved.
    void undo() { ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("ctrl+z")})); }
    void redo() { ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("ctrl+y")})); }
    void undone() {
        const std::int32_t position = history().Position();
        undo();
        ASSERT_TRUE(waitFor([&] { return history().Position() > position; }));
    }

    // Runs `drive` on the modal dialog D once it has the keyboard, while the command that opens
    // it runs.
    template <class D>
    std::shared_ptr<bool> whenShown(std::function<void(D&)> drive) {
        auto done = std::make_shared<bool>(false);
        auto* timer = new QTimer(window.get());
        timer->setInterval(50);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, drive, done] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed() ||
                desktopwindows::ActiveWindow() != desktopwindows::Id(dialog))
                return;
            timer->stop();
            drive(*dialog);
            *done = true;
            timer->deleteLater();
        });
        timer->start();
        return done;
    }
    // The item of `list` that names the symbol chosen from its drop-down list with the mouse.
    static void chooseItem(QComboBox& list, const Symbol& s) {
        int index = -1;
        for (int i = 0; i < list.count(); ++i)
            if (list.itemText(i).contains(s->Value()))
                index = i;
        ASSERT_GE(index, 0) << s->Value().toStdString();
        ASSERT_TRUE(desktopwindows::Click(&list));
        QAbstractItemView* view = list.view();
        ASSERT_TRUE(waitFor([view] { return view->isVisible(); }));
        const QModelIndex at = view->model()->index(index, list.modelColumn());
        view->scrollTo(at);
        QCoreApplication::processEvents();
        ASSERT_TRUE(desktopwindows::Click(view->viewport(), view->visualRect(at).center()));
        ASSERT_TRUE(waitFor([&] { return list.currentIndex() == index && !view->isVisible(); }));
    }

    // The button's マウスカーソル通過 state set to the symbol in its property dialog, opened with
    // the symbol list's プロパティ.
    void setOverState(const char* button, const char* state) {
        SCOPED_TRACE(std::string("over state of ") + button);
        const Symbol s = named(state);
        ASSERT_NE(s, nullptr);
        const auto done = whenShown<frmPropertyButton>([s](frmPropertyButton& d) {
            chooseItem(*d.cboOverID, s);
            EXPECT_TRUE(desktopwindows::Click(d.cmdOK));
        });
        symbolCommand(button, "mnuSymbolProperty");
        ASSERT_TRUE(waitFor([&] { return *done && !QApplication::activeModalWidget(); }));
        ASSERT_EQ(modelproject::PropertyOf<clsPropertyButton>(named(button)).OverSymbol(), s);
    }

    // The layer's 参照シンボル set to the symbol in the layer dialog.
    void setLayerSymbol(const char* layer, const char* symbol) {
        SCOPED_TRACE(std::string("symbol of ") + layer);
        const Symbol s = named(symbol);
        ASSERT_NE(s, nullptr);
        const auto done = whenShown<frmLayerProperty>([s](frmLayerProperty& d) {
            chooseItem(*d.cboSymbolID, s);
            EXPECT_TRUE(desktopwindows::Click(d.cmdOK));
        });
        const std::int32_t r = layerRow(layer);
        layerCommand(layer, "mnuLayerProperty");
        ASSERT_TRUE(waitFor([&] { return *done && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(waitFor([&] { return window->ColEditLayer()->Item(r)->SymbolData() == s; }));
    }

    // A command of the symbol list's menu on the symbol's row.
    void symbolCommand(const char* name, const char* command) {
        QMenu* menu = window->PopupMenu(QStringLiteral("mnuSymbol"));
        QAction* item = window->MenuItem(QString::fromLatin1(command));
        ASSERT_TRUE(menu && item);
        ASSERT_TRUE(clickRow(name));
        ASSERT_TRUE(desktopwindows::RightClick());
        ASSERT_TRUE(waitFor([menu] { return QApplication::activePopupWidget() == menu; }));
        ASSERT_TRUE(desktopwindows::Click(menu, menu->actionGeometry(item).center()));
    }

    // The symbol's row chosen and Del pressed; whatever the command asks answered Yes.
    void removeSymbol(const char* name) {
        const Symbol s = named(name);
        ASSERT_NE(s, nullptr);
        prompt.QueueAnswer(prompt::Answer::Yes);
        ASSERT_TRUE(removeWithDel(s));
        prompt.answers.clear();
        prompt.messages.clear();
    }

    // Ctrl+S (the file dated back first, so that the save shows), then the file opened again
    // with Ctrl+O: the window holds the project as it held it before the save, and nothing is
    // said.
    void savedAndReopened(const QString& path) {
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("ctrl+s")}));
        ASSERT_TRUE(waitFor([&] { return QFileInfo(path).lastModified() > old; }))
            << "the save: " << prompt.Texts().join(u'\n').toStdString();
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'\n').toStdString();
        const QStringList saved = held();
        ASSERT_TRUE(reopen(path));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'\n').toStdString();
        EXPECT_EQ(held().join(u'\n').toStdString(), saved.join(u'\n').toStdString());
        prompt.messages.clear();
    }
};
