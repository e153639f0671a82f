// Symbols removed one after another and brought back by undo, on a real desktop (a window
// manager on a virtual X server; the mouse and the keys worked through the server as a user
// works them): rows clicked in the symbol list and Del, Ctrl+Z, Ctrl+S, then the project opened
// again with Ctrl+O. Whatever undo brings back, every symbol it refers to or shows is in the
// list, and the file opens with every reference and layer as the window held them.
#include "tests/app/RemovedSymbolProjects.h"
#include "tests/app/ShortCutPaneWindow.h"
#include "tests/app/VirtualServer.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

using namespace desktopwindows;
namespace rs = removedsymbols;

// Rows from the first name's to the last's chosen with the mouse, then Del; `asked` when the
// command asks about symbols that go with them (the answer is Yes).
struct Removal {
    const char* first;
    const char* last;
    bool asked = false;
};

struct Sequence {
    const char* what;
    // The project file written into the folder; its native path.
    std::function<QString(const QTemporaryDir&)> make;
    std::vector<Removal> removals;
    // Ctrl+Z until this symbol is listed again; nullptr: until nothing is left to undo.
    const char* back;
};

QString built(const QTemporaryDir& folder, const ProjectContent& content) {
    const QString path = folder.filePath(QStringLiteral("project.jxv"));
    rs::Write(content, path);
    return path;
}

const Sequence kSequences[] = {
    {"a button's down state, in a project of file version 0.5.10",
     [](const QTemporaryDir& f) { return CopyProjectFixture(f, "removal_refs_0_5_10.jxv"); },
     {{"ok", "ok"}, {"anim", "anim"}, {"lamp", "lamp"}, {"hp[99]", "hp[99]"}},
     "ok"},
    {"a button's down state removed after the button",
     [](const QTemporaryDir& f) { return CopyProjectFixture(f, "removal_refs_0_5_10.jxv"); },
     {{"ok", "ok"}, {"lamp", "lamp"}},
     "ok"},
    {"a sprite removed with the text only it shows",
     [](const QTemporaryDir& f) { return built(f, rs::OwnLayersProject()); },
     {{"X1", "S1"}},
     "S1"},
    {"a sprite removed, then the text only it shows",
     [](const QTemporaryDir& f) { return built(f, rs::OwnLayersProject()); },
     {{"S1", "S1"}, {"X1", "X1"}},
     "S1"},
    {"a button's up state removed with the text only it shows",
     [](const QTemporaryDir& f) { return built(f, rs::OwnLayersProject()); },
     {{"X2", "S2", true}},
     "B"},
    {"an animation's frame removed with the text only it shows",
     [](const QTemporaryDir& f) { return built(f, rs::OwnLayersProject()); },
     {{"X3", "S3", true}},
     "K"},
    {"a text fitted to a shape, then the shape",
     [](const QTemporaryDir& f) { return built(f, rs::FitProject(f)); },
     {{"T", "T"}, {"V", "V"}},
     "T"},
    {"a folder of a button and its states",
     [](const QTemporaryDir& f) { return built(f, rs::HitProject()); },
     {{"FD", "FD"}},
     nullptr},
    {"a button, then its over state",
     [](const QTemporaryDir& f) { return built(f, rs::OverProject()); },
     {{"BT2", "BT2"}, {"O2", "O2"}},
     "BT2"},
};

class UndoRemovedSymbolsWindowTest : public ShortCutPaneWindowTest {
protected:
    rs::SymbolCollection& col() { return window->Project().colSymbol(); }
    rs::Symbol named(const char* name) { return rs::Find(col(), name); }
    QStringList held() { return rs::Describe(col(), *window->Project().colMainLayer()); }

    // The rows of a removal's symbols chosen and Del pressed; the one question the command may
    // ask answered Yes.
    void remove(const Removal& removal) {
        SCOPED_TRACE(removal.first);
        const rs::Symbol first = named(removal.first);
        const rs::Symbol last = named(removal.last);
        ASSERT_TRUE(first && last);
        const std::size_t boxes = prompt.messages.size();
        if (removal.asked)
            prompt.QueueAnswer(prompt::Answer::Yes);
        ASSERT_TRUE(removeWithDel(first, last));
        EXPECT_EQ(prompt.messages.size(), boxes + (removal.asked ? 1u : 0u))
            << prompt.Texts().join(u'|').toStdString();
        EXPECT_TRUE(prompt.answers.empty());
    }

    // Ctrl+Z once, when there is a step to undo; false when there is none.
    bool undo() {
        clsUndoRedo& h = history();
        if (h.Position() >= h.Count())
            return false;
        const std::int32_t position = h.Position();
        EXPECT_TRUE(Keys({QStringLiteral("ctrl+z")}));
        EXPECT_TRUE(waitFor([&] { return history().Position() > position; }));
        return true;
    }
};

// Runs in the process under the virtual X server only.
TEST_F(UndoRemovedSymbolsWindowTest, InnerUndoneRemovalsSaveAFileThatOpensAsHeld) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by "
                        "UndoRemovedSymbolsWindow.UndoneRemovalsSaveAFileThatOpensAsHeld";
    ASSERT_TRUE(activated());
    for (const bool perSprite : {false, true}) {
        for (const Sequence& sequence : kSequences) {
            SCOPED_TRACE(std::string(sequence.what) + (perSprite ? ", per timeline" : ", one history"));
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString path = sequence.make(folder);
            window->blUndoRedoSprite = perSprite;
            ASSERT_TRUE(reopen(path));
            ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            for (const Removal& removal : sequence.removals)
                ASSERT_NO_FATAL_FAILURE(remove(removal));
            if (sequence.back) {
                for (int i = 0; i < 8 && !named(sequence.back) && undo(); ++i) {
                }
                ASSERT_TRUE(named(sequence.back)) << sequence.back << " is not back";
            } else {
                for (int i = 0; i < 8 && undo(); ++i) {
                }
            }
            const QStringList before = held();
            EXPECT_EQ(rs::Outside(before), QStringList()) << before.join(u'\n').toStdString();

            // Dated back, so that the save shows.
            const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
            {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
            }
            ASSERT_TRUE(Keys({QStringLiteral("ctrl+s")}));
            ASSERT_TRUE(waitFor([&] { return QFileInfo(path).lastModified() > old; }));
            prompt.messages.clear();
            ASSERT_TRUE(reopen(path));
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            EXPECT_EQ(held(), before) << before.join(u'\n').toStdString();
            prompt.messages.clear();
        }
    }
}

TEST(UndoRemovedSymbolsWindow, UndoneRemovalsSaveAFileThatOpensAsHeld) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("UndoRemovedSymbolsWindowTest.InnerUndoneRemovalsSaveAFileThatOpensAsHeld"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
