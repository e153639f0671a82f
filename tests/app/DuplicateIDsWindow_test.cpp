// A project file whose texts 古い文字 and hp[99] share the ID 3, the sprite box showing 古い文字,
// as an older version leaves it, opened on a real desktop (a window manager on a virtual X
// server; the mouse and the keys worked through the server): hp[99]'s row dragged above
// 古い文字's, Ctrl+S, the file opened again with Ctrl+O; then hp[99] added to the main timeline
// with レイヤーに追加, saved and opened again. Each time the window holds what it held before.
#include "tests/app/RemovedSymbolProjects.h"
#include "tests/app/ShortCutPaneWindow.h"
#include "tests/app/VirtualServer.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

using namespace desktopwindows;
namespace rs = removedsymbols;

class DuplicateIDsWindowTest : public ShortCutPaneWindowTest {
protected:
    rs::SymbolCollection& col() { return window->Project().colSymbol(); }
    rs::Symbol named(const char* name) { return rs::Find(col(), name); }
    QStringList held() { return rs::Describe(col(), *window->Project().colMainLayer()); }
    // The one layer of box shows 古い文字.
    bool boxShowsTheOldText() {
        const auto box = named("box");
        const auto layers = box ? SymbolReferences::Layers(*box) : nullptr;
        return layers && layers->Count() == 1 &&
               layers->Item(1)->SymbolData() == named("古い文字");
    }

    // Ctrl+S; true once the file is written.
    bool saved(const QString& path) {
        // Dated back, so that the save shows.
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite) ||
                !file.setFileTime(old, QFileDevice::FileModificationTime))
                return false;
        }
        return Keys({QStringLiteral("ctrl+s")}) &&
               waitFor([&] { return QFileInfo(path).lastModified() > old; });
    }

    // Ctrl+S, then the file opened again with Ctrl+O: no box, and the window holds what it
    // held before.
    void savedAndOpenedAsHeld(const QString& path) {
        const QStringList before = held();
        ASSERT_TRUE(saved(path)) << prompt.Texts().join(u'|').toStdString();
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        ASSERT_TRUE(reopen(path));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(held(), before) << before.join(u'\n').toStdString();
        EXPECT_TRUE(boxShowsTheOldText());
    }

    // The row of `moved` chosen, then pressed again and dragged, the button held, onto the row
    // of `onto`. The press waits out the double-click time: a double click opens the symbol's
    // dialog.
    bool dragRow(const Symbol& moved, const Symbol& onto) {
        clsFlexGrid& grid = *window->m_fgrdSymbol();
        const std::int32_t from = symbolRow(moved);
        const std::int32_t to = symbolRow(onto);
        if (from < 0 || to < 0 || !toSymbolRow(from, 40) || !Click() ||
            !waitFor([&] { return grid.Row() == from && grid.RowSel() == from; }))
            return false;
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        return Press() && toSymbolRow(from, 60) && toSymbolRow(to, 40) && Release();
    }
};

// Runs in the process under the virtual X server only.
TEST_F(DuplicateIDsWindowTest, InnerReorderedAndAddedTheProjectSavesAndOpensAsShown) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by "
                        "DuplicateIDsWindow.ReorderedAndAddedTheProjectSavesAndOpensAsShown";
    ASSERT_TRUE(activated());
    for (const char* file : {"duplicate_ids_0_5_10.jxv", "duplicate_ids_0_5_10.jxvz"}) {
        SCOPED_TRACE(file);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = CopyProjectFixture(folder, file);
        prompt.messages.clear();
        ASSERT_TRUE(reopen(path));
        // The reader says it gave hp[99] a free ID; 古い文字 keeps 3 and box's layer.
        EXPECT_EQ(prompt.Texts(),
                  QStringList{QStringLiteral("重複しているIDを、\n空いているIDへ変更します。")});
        prompt.messages.clear();
        const auto text = named("古い文字");
        const auto hp = named("hp[99]");
        ASSERT_TRUE(text && hp);
        EXPECT_EQ(text->ID(), 3);
        EXPECT_NE(hp->ID(), 3);
        EXPECT_TRUE(boxShowsTheOldText());

        // hp[99]'s row dragged above 古い文字's: a reorder only.
        ASSERT_TRUE(dragRow(hp, text));
        ASSERT_TRUE(waitFor([&] { return col().Item(1) == hp && col().Item(2) == text; }));
        ASSERT_NO_FATAL_FAILURE(savedAndOpenedAsHeld(path));

        // hp[99] added to the main timeline with レイヤーに追加.
        const auto layer = addToLayers(symbolRow(named("hp[99]")));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->SymbolData(), named("hp[99]"));
        ASSERT_NO_FATAL_FAILURE(savedAndOpenedAsHeld(path));
    }
}

TEST(DuplicateIDsWindow, ReorderedAndAddedTheProjectSavesAndOpensAsShown) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("DuplicateIDsWindowTest.InnerReorderedAndAddedTheProjectSavesAndOpensAsShown"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
