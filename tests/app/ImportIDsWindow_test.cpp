// A project whose sprite btnDown has an ID of 0 or less (a lone 0, -3, or a 0 it shares with
// btnHit) imported on a real desktop (a window manager on a virtual X server; the mouse and the
// keys worked through the server): ファイル → プロジェクトのインポート, はい to the other SWF
// version, IDに指定の値を加算 with the value the dialog proposes, OK; btnDown added to the main
// timeline with レイヤーに追加, saved and opened again. The dialog refuses an add value outside
// its range at OK, and every imported symbol ends with a positive ID of its own.
#include "model/project/ProjectServices.h"
#include "tests/app/UserCommandsWindow.h"
#include "tests/app/VirtualServer.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <set>
#include <vector>

namespace {

namespace rs = removedsymbols;

// Sprites btnUp, btnOver, btnDown and btnHit with the given IDs, btnUp on the main timeline, in
// another SWF version than the open project's.
ProjectContent spritesWithIDs(const std::vector<std::int32_t>& ids) {
    ProjectContent c;
    const char* names[] = {"btnUp", "btnOver", "btnDown", "btnHit"};
    for (std::size_t i = 0; i < ids.size(); ++i)
        rs::Sprite(c, names[i])->ID(ids[i]);
    rs::Show(*c.colMainLayer, c.colSymbol.Item(1), "up");
    c.SWFVersion = ProjectServices::Current().CurrentSWFVersion() == 8 ? 7 : 8;
    return c;
}

class ImportIDsWindowTest : public UserCommandsWindowTest {
public:
    // Ctrl+N; the window holds a new project.
    void newProject() {
        ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("ctrl+n")}));
        ASSERT_TRUE(waitFor([&] { return col().IsEmpty() && !QApplication::activeModalWidget(); }));
    }

    // ファイル → プロジェクトのインポート by keys; the file chosen and the other version accepted.
    // In the dialog IDに指定の値を加算 is chosen; `typed` (when not empty) is typed as the add
    // value first and must be refused at OK; then OK with the value the dialog proposed.
    void imported(const QString& path, const QString& typed) {
        const std::int32_t before = col().Count();
        prompt.QueueFiles({path});
        prompt.QueueAnswer(prompt::Answer::Yes);
        auto proposed = std::make_shared<QString>();
        auto range = std::make_shared<QString>();
        auto refusals = std::make_shared<QStringList>();
        const auto done =
            whenShown<frmJXVImport>([this, typed, proposed, range, refusals](frmJXVImport& d) {
                ASSERT_TRUE(desktopwindows::Click(d.optID[1], QPoint(6, d.optID[1]->height() / 2)));
                ASSERT_TRUE(waitFor([&] { return d.txtAddID->isEnabled(); }));
                *proposed = d.txtAddID->text();
                *range = QStringLiteral("[%1～%2]")
                             .arg(static_cast<std::int64_t>(d.m_inNumAddID->Min()))
                             .arg(static_cast<std::int64_t>(d.m_inNumAddID->Max()));
                if (!typed.isEmpty()) {
                    ASSERT_TRUE(desktopwindows::Click(d.txtAddID));
                    ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("ctrl+a")}));
                    ASSERT_TRUE(desktopwindows::Type(typed));
                    ASSERT_TRUE(waitFor([&] { return d.txtAddID->text() == typed; }));
                    const std::size_t said = prompt.messages.size();
                    ASSERT_TRUE(desktopwindows::Click(d.cmdOK));
                    ASSERT_TRUE(waitFor([&] { return prompt.messages.size() > said; }));
                    *refusals = prompt.Texts().mid(static_cast<qsizetype>(said));
                    // Still open, the value at hand to be corrected.
                    ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == &d; }));
                    ASSERT_TRUE(desktopwindows::Click(d.txtAddID));
                    ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("ctrl+a")}));
                    ASSERT_TRUE(desktopwindows::Type(*proposed));
                    ASSERT_TRUE(waitFor([&] { return d.txtAddID->text() == *proposed; }));
                }
                ASSERT_TRUE(desktopwindows::Click(d.cmdOK));
            });
        auto* item = window->MenuItem(QStringLiteral("mnuJXVImport"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("alt+f")}));
        ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("i")}));
        ASSERT_TRUE(waitFor([&] { return *done && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(waitFor([&] { return col().Count() > before; }))
            << prompt.Texts().join(u'|').toStdString();
        // The value typed was refused with the box's own range.
        if (!typed.isEmpty()) {
            EXPECT_EQ(*refusals, QStringList{QStringLiteral("設定値は有効範囲を超えています。\n") +
                                             *range + QStringLiteral("の数値を入力してください。")})
                << range->toStdString();
        }
    }

    // Every symbol has a positive ID no other symbol has.
    void idsPositiveAndUnique() {
        std::set<std::int32_t> seen;
        for (const auto& s : col()) {
            EXPECT_GT(s->ID(), 0) << s->Value().toStdString();
            EXPECT_TRUE(seen.insert(s->ID()).second) << s->Value().toStdString() << " " << s->ID();
        }
    }

    // Ctrl+Shift+S naming a new file; nothing is said, and Ctrl+O reads it back as the window
    // held it.
    void savedAsAndReopened(const QString& path) {
        prompt.messages.clear();
        prompt.QueueFiles({path});
        ASSERT_TRUE(desktopwindows::Keys({QStringLiteral("ctrl+shift+s")}));
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(path) && prompt.files.empty(); }))
            << prompt.Texts().join(u'|').toStdString();
        ASSERT_TRUE(waitFor([&] {
            return window->Project().ProjectPath().endsWith(QFileInfo(path).fileName());
        })) << prompt.Texts().join(u'|').toStdString();
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        const QStringList saved = held();
        ASSERT_TRUE(reopen(path));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(held().join(u'\n').toStdString(), saved.join(u'\n').toStdString());
    }
};

// Runs in the process under the virtual X server only.
TEST_F(ImportIDsWindowTest, InnerImportedIDsOfZeroOrLessSaveAndOpen) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by "
                        "ImportIDsWindow.ImportedIDsOfZeroOrLessSaveAndOpen";
    ASSERT_TRUE(activated());
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        // Imported into the project the case before saved, rather than into a new one.
        bool intoOpen;
        // An add value typed first, refused at OK.
        const char* typed;
    };
    const Case cases[] = {
        {"lone 0", {1, 2, 0, 3}, false, "0"},
        {"negative", {1, 2, -3, 4}, false, "-5"},
        {"shared 0", {1, 2, 0, 0}, false, ""},
        {"shared 0 into an open project", {1, 2, 0, 0}, true, "0"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const QString source = folder.filePath(QStringLiteral("in%1.jxv").arg(n));
        ASSERT_TRUE(rs::Write(spritesWithIDs(c.ids), source));
        if (!c.intoOpen) {
            ASSERT_NO_FATAL_FAILURE(newProject());
        }
        const std::int32_t own = col().Count();
        prompt.messages.clear();
        ASSERT_NO_FATAL_FAILURE(imported(source, QString::fromUtf8(c.typed)));
        ASSERT_EQ(col().Count(), own + static_cast<std::int32_t>(c.ids.size()));
        idsPositiveAndUnique();

        // btnDown (the last imported of that name) on a new main-timeline layer.
        Symbol down;
        for (std::int32_t p = own + 1; p <= col().Count(); ++p)
            if (col().Item(p)->Value() == QStringLiteral("btnDown"))
                down = col().Item(p);
        ASSERT_NE(down, nullptr);
        const std::int32_t layers = window->Project().colMainLayer()->Count();
        ASSERT_TRUE(clickRow(down));
        ASSERT_TRUE(desktopwindows::RightClick());
        QMenu* menu = window->PopupMenu(QStringLiteral("mnuSymbol"));
        ASSERT_TRUE(waitFor([menu] { return QApplication::activePopupWidget() == menu; }));
        ASSERT_TRUE(desktopwindows::Click(
            menu,
            menu->actionGeometry(window->MenuItem(QStringLiteral("mnuAddToEvents"))).center()));
        ASSERT_TRUE(waitFor([&] { return window->Project().colMainLayer()->Count() > layers; }));
        EXPECT_EQ(window->Project().colMainLayer()->Item(1)->SymbolData(), down);

        ASSERT_NO_FATAL_FAILURE(
            savedAsAndReopened(folder.filePath(QStringLiteral("saved%1.jxv").arg(n))));
        idsPositiveAndUnique();
    }
}

TEST(ImportIDsWindow, ImportedIDsOfZeroOrLessSaveAndOpen) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("ImportIDsWindowTest.InnerImportedIDsOfZeroOrLessSaveAndOpen"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
