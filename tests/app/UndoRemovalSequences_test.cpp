// Removals, layer pastes, undos and redos in every order over the test fixtures' projects and
// projects whose symbols refer to one another every way a symbol can, in the loaded main window
// with each undo mode: after every step the project saves, the program's reader opens the file,
// and every symbol's references and layers read back as the window held them, none naming a
// symbol the list does not hold.
#include "app/MainTimeline.h"
#include "tests/app/RemovedSymbolProjects.h"
#include "tests/app/SymbolCommandsFixture.h"
#include "ui/main/TimelineEditor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

using namespace symbollist_test;
namespace rs = removedsymbols;

namespace {

// One command: remove a symbol (with whatever the command asks, agreed to), or copy the
// main-timeline layer showing a symbol and paste it into a sprite's timeline or the main one.
struct Op {
    enum Kind { Remove, Paste } kind;
    const char* symbol; // by name, or "#p" for the position when the project is opened
    const char* into = nullptr; // a sprite's name or "#p"; "" the main timeline
};

struct ProjectCase {
    const char* name;
    // The project file, written into the folder; its native path.
    std::function<QString(const QTemporaryDir&)> make;
    std::array<Op, 3> ops;
};

QString fixture(const QTemporaryDir& folder, const char* name) {
    return CopyProjectFixture(folder, name);
}

QString built(const QTemporaryDir& folder, const ProjectContent& content) {
    const QString path = folder.filePath(QStringLiteral("built.jxv"));
    rs::Write(content, path);
    return path;
}

Op del(const char* symbol) {
    return {Op::Remove, symbol};
}
Op paste(const char* symbol, const char* into) {
    return {Op::Paste, symbol, into};
}

const ProjectCase kProjects[] = {
    // Text 1 is the button's up state and shown in sprite 3; the button and the sprite on the
    // main timeline.
    {"sprites_buttons_0_5_10", [](const QTemporaryDir& f) { return fixture(f, "sprites_buttons_0_5_10.jxv"); },
     {del("#4"), del("#1"), paste("#3", "")}},
    {"sprites_buttons_0_5_24", [](const QTemporaryDir& f) { return fixture(f, "sprites_buttons_0_5_24.jxv"); },
     {del("#1"), del("#3"), paste("#4", "")}},
    // A folder of a text and an empty video, animations of them, layers of every built-in kind.
    {"v0_5_10", [](const QTemporaryDir& f) { return fixture(f, "v0_5_10.jxv"); },
     {del("#2"), del("#1"), paste("#2", "")}},
    {"v0_6_4", [](const QTemporaryDir& f) { return fixture(f, "v0_6_4.jxv"); },
     {del("#3"), del("#4"), del("#2")}},
    {"autosize_texts_0_6_4", [](const QTemporaryDir& f) { return fixture(f, "autosize_texts_0_6_4.jxv"); },
     {del("#2"), del("#3"), del("#1")}},
    // The button ok's down state lamp; the animation anim's only frame the static text.
    {"removal_refs_0_5_10", [](const QTemporaryDir& f) { return fixture(f, "removal_refs_0_5_10.jxv"); },
     {del("ok"), del("lamp"), del("古い文字")}},
    {"own layers", [](const QTemporaryDir& f) { return built(f, rs::OwnLayersProject()); },
     {del("S1"), del("X1"), del("S2")}},
    {"own layers of a frame, a sprite pasted into itself",
     [](const QTemporaryDir& f) { return built(f, rs::OwnLayersProject()); },
     {del("S3"), del("X3"), paste("S1", "S1")}},
    {"fit shape", [](const QTemporaryDir& f) { return built(f, rs::FitProject(f)); },
     {del("T"), del("V"), del("P")}},
    {"hit state in folders", [](const QTemporaryDir& f) { return built(f, rs::HitProject()); },
     {del("FD"), del("A"), paste("BT", "A")}},
    {"over state", [](const QTemporaryDir& f) { return built(f, rs::OverProject()); },
     {del("BT2"), del("O2"), del("FO")}},
};

} // namespace

class UndoRemovalSequences : public SymbolCommandsTest,
                             public ::testing::WithParamInterface<bool> {
protected:
    // Opens the project file; the changes the sequence before left are let go, as a user does
    // by answering いいえ to the question the program asks first.
    void open(const QString& path) {
        const bool changed = window.Project().IsProjectModified();
        if (changed)
            prompt.QueueAnswer(prompt::Answer::No);
        window.Project().OpenProject(StoredPath::FromNative(path));
        ASSERT_EQ(prompt.Texts(),
                  changed ? QStringList{QStringLiteral(
                                "プロジェクトは変更されています。\n上書き保存しますか？")}
                          : QStringList())
            << prompt.Texts().join(u'|').toStdString();
        ASSERT_TRUE(prompt.answers.empty());
        prompt.messages.clear();
        ASSERT_EQ(StoredPath::ToNative(window.Project().ProjectPath()), path);
    }
    // The symbol an op names, in the list as opened.
    Symbol resolve(const char* name) {
        if (!name || !*name)
            return nullptr;
        if (*name == '#')
            return col().Item(std::atoi(name + 1));
        const auto s = rs::Find(col(), name);
        EXPECT_NE(s, nullptr) << "no symbol " << name;
        return s;
    }
    bool listed(const Symbol& s) {
        return s && std::find(col().begin(), col().end(), s) != col().end();
    }
    std::int32_t rowOf(const Symbol& s) {
        for (std::int32_t r = 0; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QString::number(s->Index()))
                return r;
        return -1;
    }

    // Runs the command; one that names a symbol the list (or the main timeline, for a paste) no
    // longer has does nothing and gives false. A removal gives whether its symbol went.
    bool run(const Op& op, const Symbol& symbol, const Symbol& into) {
        if (!listed(symbol))
            return false;
        TimelineEditor& editor = window.Timeline().Editor();
        if (op.kind == Op::Remove) {
            const std::int32_t row = rowOf(symbol);
            if (row < 0)
                return false;
            Select(row, row);
            prompt.QueueAnswer(prompt::Answer::Yes);
            Run("mnuRemoveSymbolItem");
            prompt.answers.clear();
            return !listed(symbol);
        }
        if (into && !listed(into))
            return false;
        std::int32_t row = 0;
        const auto& main = *window.Project().colMainLayer();
        for (std::int32_t r = 1; r <= main.Count() && row == 0; ++r)
            if (main.Item(r)->SymbolData() == symbol)
                row = r;
        if (row == 0)
            return false;
        std::int32_t key = 0;
        window.SetLayers(-1, row, key);
        editor.SelectLayers(row, 0, 1);
        editor.mnuCopyLayer_Click();
        if (into) {
            window.ChangeSprite(into->Index());
        } else {
            row = 1;
            window.SetLayers(-1, row, key);
        }
        editor.mnuPasteLayer_Click();
        return true;
    }

    // Saved and read back, the project holds what the window held; nothing names a symbol
    // outside the list.
    void check(const std::string& step) {
        SCOPED_TRACE(step);
        const QStringList held = rs::Describe(col(), *window.Project().colMainLayer());
        EXPECT_EQ(rs::Outside(held), QStringList()) << held.join(u'\n').toStdString();
        const QString path = folder.filePath(QStringLiteral("saved.jxv"));
        QFile::remove(path);
        ASSERT_TRUE(window.Project().SaveProject(StoredPath::FromNative(path)))
            << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(rs::ReadBack(path), held) << held.join(u'\n').toStdString();
        prompt.messages.clear();
    }

    // The project's sequences; a step that fails ends the project's, not the others'.
    void sequences(const ProjectCase& project) {
        SCOPED_TRACE(project.name);
        // Nothing a project before left unanswered or unread.
        prompt.messages.clear();
        prompt.answers.clear();
        QTemporaryDir files;
        ASSERT_TRUE(files.isValid());
        const QString path = project.make(files);
        std::array<int, 3> order{0, 1, 2};
        do {
            const std::string steps = "commands " + std::to_string(order[0]) +
                                      std::to_string(order[1]) + std::to_string(order[2]);
            ASSERT_NO_FATAL_FAILURE(open(path));
            std::array<Symbol, 3> symbol;
            std::array<Symbol, 3> into;
            for (int i = 0; i < 3; ++i) {
                symbol[i] = resolve(project.ops[i].symbol);
                into[i] = resolve(project.ops[i].into);
            }
            for (const int i : order) {
                const bool ran = run(project.ops[i], symbol[i], into[i]);
                // Only a command after another can find its symbol gone.
                EXPECT_TRUE(ran || i != order[0]) << steps;
            }
            ASSERT_NO_FATAL_FAILURE(check(steps));
            for (int undos = 1; undos <= 3; ++undos) {
                const std::string turn = steps + ", " + std::to_string(undos) + " undos";
                for (int u = 1; u <= undos; ++u) {
                    window.mnuUndoRedo(0)->trigger();
                    ASSERT_NO_FATAL_FAILURE(check(turn + ", undo " + std::to_string(u)));
                }
                for (int r = 1; r <= undos; ++r) {
                    window.mnuUndoRedo(1)->trigger();
                    ASSERT_NO_FATAL_FAILURE(check(turn + ", redo " + std::to_string(r)));
                }
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }

    QTemporaryDir folder;
};

// For each project, every order of its three commands, then one undo and one redo, two undos
// and two redos, three undos and three redos; each step saved and read back. One undo mode a
// test: the window is set up once for all the projects.
TEST_P(UndoRemovalSequences, SaveAndReadBackWhatTheWindowHolds) {
    window.blUndoRedoSprite = GetParam();
    ASSERT_TRUE(folder.isValid());
    for (const ProjectCase& project : kProjects)
        sequences(project);
}

INSTANTIATE_TEST_SUITE_P(BothUndoModes, UndoRemovalSequences, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OneHistoryPerSprite" : "OneHistory");
                         });
