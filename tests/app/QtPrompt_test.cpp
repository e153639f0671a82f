#include "tests/app/TestApp.h"
#include "tests/support/QtPrinters.h"
#include "ui/dialogs/QtPrompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Drawing a box's text loads fonts: fontconfig's global configuration and Qt's font cache (FreeType
// faces, engines, glyphs) live until the process ends, after the tests' application object. On
// an X server (the screen grab test) libdbus keeps a read buffer of Qt's session bus the same way.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:QFontDatabasePrivate\nleak:QFontEngineFT\n"
           "leak:libdbus-1.so\n";
}
// Those suppressions match frames deep inside Qt: record whole allocation stacks.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

TEST(QtNameFilters, PairsBecomeQtFiltersAndStarDotStarMatchesEveryFile) {
    EXPECT_EQ(QtNameFilters(QStringLiteral("画像|*.png;*.jpg|すべてのファイル|*.*")),
              QStringList(
                  {QStringLiteral("画像 (*.png *.jpg)"), QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(QtNameFilters(QStringLiteral("プロジェクト|*.jxv; *.jxvz")),
              QStringList({QStringLiteral("プロジェクト (*.jxv *.jxvz)")}));
    EXPECT_TRUE(QtNameFilters(QString()).isEmpty());
    EXPECT_TRUE(QtNameFilters(QStringLiteral("説明だけ")).isEmpty()) << "a pair without patterns";
}

// A description that shows its own patterns shows them once; other parentheses stay.
TEST(QtNameFilters, PatternsInTheDescriptionAreShownOnce) {
    const struct {
        const char* filter;
        QStringList filters;
    } cases[] = {
        {"JXVファイル (*.jxv)|*.jxv|JXVZファイル (*.jxvz)|*.jxvz",
         {"JXVファイル (*.jxv)", "JXVZファイル (*.jxvz)"}},
        {"JXVファイル (*.jxv;*.jxvz)|*.jxv;*.jxvz", {"JXVファイル (*.jxv *.jxvz)"}},
        {"すべてのファイル (*.*)|*.*", {"すべてのファイル (*)"}},
        {"テキスト (UTF-8)|*.txt", {"テキスト (UTF-8) (*.txt)"}},
        {"画像 (*.png)|*.png;*.gif", {"画像 (*.png) (*.png *.gif)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.filters) << c.filter;
}

// The file dialog the program opens lists each of its filters with one group of patterns.
TEST(QtPrompt, FileDialogShowsEachFilterWithOnePatternGroup) {
    TestApp();
    QtPrompt qtPrompt;
    QStringList shown;
    QTimer::singleShot(50, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                shown = dialog->nameFilters();
                dialog->reject();
            }
        }
    });
    prompt::FileRequest request;
    request.title = QStringLiteral("名前を付けて保存");
    request.kind = prompt::FileRequest::Kind::Save;
    request.filter = QStringLiteral("JXVファイル (*.jxv)|*.jxv|JXVZファイル (*.jxvz)|*.jxvz");
    EXPECT_TRUE(qtPrompt.ChooseFiles(request).isEmpty());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("JXVファイル (*.jxv)"),
                                  QStringLiteral("JXVZファイル (*.jxvz)")}));
}

// Runs `act` on the modal box once it is shown.
void whenShown(const std::function<void(QMessageBox&)>& act) {
    QTimer::singleShot(50, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                act(*box);
                return;
            }
        }
    });
}

TEST(QtPrompt, ButtonsAnswerInTheirOrderAndEnterTakesTheDefault) {
    TestApp();
    QtPrompt qtPrompt;
    prompt::Message message;
    message.text = QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？");
    message.title = QStringLiteral("Quillo");
    message.buttons = prompt::Buttons::YesNoCancel;
    message.icon = prompt::Icon::Exclamation;

    struct Case {
        int defaultButton;
        int clicked; // 0 for Enter, -1 for Escape or the close box, else the button from the left
        prompt::Answer answer;
    };
    const std::vector<Case> cases = {
        {1, 0, prompt::Answer::Yes},    {2, 0, prompt::Answer::No},
        {3, 0, prompt::Answer::Cancel}, {1, 2, prompt::Answer::No},
        {1, 3, prompt::Answer::Cancel}, {1, -1, prompt::Answer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultButton * 10 + c.clicked);
        message.defaultButton = c.defaultButton;
        QString shownText;
        whenShown([&c, &shownText](QMessageBox& box) {
            shownText = box.text();
            // Enter presses the default button, Escape and the close box the escape button.
            if (c.clicked == 0)
                box.defaultButton()->click();
            else if (c.clicked < 0)
                box.escapeButton()->click();
            else
                box.buttons().at(c.clicked - 1)->click();
        });
        EXPECT_EQ(qtPrompt.Ask(message), c.answer);
        EXPECT_EQ(shownText, message.text);
    }
}

// The text box starts with the given text; OK gives what was typed, Cancel gives nothing.
TEST(QtPrompt, TextBoxGivesTheTypedTextOrNothing) {
    TestApp();
    QtPrompt qtPrompt;
    const prompt::TextRequest request{QStringLiteral("フォルダ名"), QStringLiteral("Quillo"),
                                      QStringLiteral("新規フォルダ")};
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        QString shownLabel, shownText;
        QTimer::singleShot(50, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QInputDialog*>(w); dialog && dialog->isVisible()) {
                    shownLabel = dialog->labelText();
                    shownText = dialog->textValue();
                    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("素材"));
                    ok ? dialog->accept() : dialog->reject();
                }
            }
        });
        const std::optional<QString> answer = qtPrompt.AskText(request);
        EXPECT_EQ(shownLabel, request.prompt);
        EXPECT_EQ(shownText, request.text);
        EXPECT_EQ(answer, ok ? std::optional<QString>(QStringLiteral("素材")) : std::nullopt);
    }
}

TEST(QtPrompt, CancelledFileDialogChoosesNothing) {
    TestApp();
    QtPrompt qtPrompt;
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        }
    });
    prompt::FileRequest request;
    request.title = QStringLiteral("開く");
    request.filter = QStringLiteral("プロジェクト|*.jxv|すべて|*.*");
    EXPECT_TRUE(qtPrompt.ChooseFiles(request).isEmpty());
}

// The dialog for a program lists the folders and the files this system can run, whatever their
// names.
TEST(QtPrompt, ProgramDialogListsWhatRuns) {
    TestApp();
    QtPrompt qtPrompt;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&dir](const char* name, QFile::Permissions permissions) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    };
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner;
    make("viewer", readable | QFile::ExeOwner);
    make("run.sh", readable | QFile::ExeOwner);
    make("notes.txt", readable);
    make("player.exe", readable);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tools")));
    QStringList listed;
    // Answered once the dialog shows, which a busy machine may take longer than one look.
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            answer.stop();
            QAbstractProxyModel* rows = dialog->proxyModel();
            auto* files = rows ? qobject_cast<QFileSystemModel*>(rows->sourceModel()) : nullptr;
            if (files) {
                const QModelIndex folder = files->index(dir.path());
                // The folder is read in the background.
                EXPECT_TRUE(QTest::qWaitFor([&] { return files->rowCount(folder) == 5; }));
                const QModelIndex shown = rows->mapFromSource(folder);
                for (int i = 0; i < rows->rowCount(shown); ++i)
                    listed << rows->index(i, 0, shown).data().toString();
                listed.sort();
            }
            dialog->selectFile(dir.filePath(QStringLiteral("viewer")));
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept
        }
    });
    answer.start();
    prompt::FileRequest request;
    request.kind = prompt::FileRequest::Kind::Program;
    request.title = QStringLiteral("アプリケーション選択");
    request.filter = QStringLiteral("実行ファイル|*");
    request.initialDir = dir.path();
    EXPECT_EQ(qtPrompt.ChooseFiles(request), QStringList{dir.filePath(QStringLiteral("viewer"))});
    EXPECT_EQ(listed, (QStringList{QStringLiteral("run.sh"), QStringLiteral("tools"),
                                   QStringLiteral("viewer")}));
}

// Saving over a file asks nothing in the dialog: every caller asks its own question afterwards.
TEST(QtPrompt, SaveDialogTakesAnExistingFileWithoutAsking) {
    TestApp();
    QtPrompt qtPrompt;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("movie.swf"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList asked;
    // Should the dialog ask, its question is answered "yes" so that the dialog can close.
    const std::function<void()> answerQuestions = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                asked << box->text();
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click()
                                              : box->accept();
            }
        }
    };
    QTimer questions;
    QObject::connect(&questions, &QTimer::timeout, answerQuestions);
    questions.start(20);
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept
        }
    });
    prompt::FileRequest request;
    request.kind = prompt::FileRequest::Kind::Save;
    request.title = QStringLiteral("SWFファイル生成");
    request.filter = QStringLiteral("SWFファイル (*.swf)|*.swf");
    request.initialDir = dir.path();
    request.fileName = QStringLiteral("movie.swf");
    EXPECT_EQ(qtPrompt.ChooseFiles(request), QStringList{existing});
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
}

// A name typed into a save dialog gets the chosen filter's extension when it matches none of
// the dialog's filters; a filter that matches every file adds nothing.
TEST(QtPrompt, SaveDialogAddsTheChosenFiltersExtension) {
    TestApp();
    QtPrompt qtPrompt;
    const QString project =
        QStringLiteral("JXVファイル (*.jxv)|*.jxv|JXVZファイル (*.jxvz)|*.jxvz");
    const QString movie = QStringLiteral("SWFファイル (*.swf)|*.swf");
    const QString pictures =
        QStringLiteral("画像 (*.png;*.jpg)|*.png;*.jpg|すべてのファイル (*.*)|*.*");
    struct Case {
        const char* typed;
        const QString& filter;
        int filterIndex;      // the filter the dialog starts with, from 1
        int downs;            // Down keys in the filter box: the user's choice of filter
        const char* existing; // a file in the folder beforehand, or nullptr
        const char* saved;
    };
    const Case cases[] = {
        {"first", project, 1, 0, nullptr, "first.jxv"},
        {"first", project, 2, 0, nullptr, "first.jxvz"},
        {"first", project, 1, 1, nullptr, "first.jxvz"},
        {"first.jxv", project, 1, 0, nullptr, "first.jxv"},
        {"FIRST.JXV", project, 1, 0, nullptr, "FIRST.JXV"},
        {"first.jxvz", project, 1, 0, nullptr, "first.jxvz"},
        {"first.v2", project, 1, 0, nullptr, "first.v2.jxv"},
        {"first.", project, 1, 0, nullptr, "first.jxv"},
        {"first", project, 1, 0, "first", "first.jxv"},
        {"movie", movie, 1, 0, nullptr, "movie.swf"},
        {"movie.swf", movie, 1, 0, nullptr, "movie.swf"},
        {"pic", pictures, 1, 0, nullptr, "pic.png"},
        {"pic.jpg", pictures, 1, 0, nullptr, "pic.jpg"},
        {"pic", pictures, 1, 1, nullptr, "pic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " -> " + c.saved);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (c.existing) {
            QFile file(dir.filePath(QString::fromLatin1(c.existing)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        bool typed = false;
        QTimer::singleShot(50, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                if (!name || !types) {
                    dialog->reject();
                    return;
                }
                for (int i = 0; i < c.downs; ++i)
                    QTest::keyClick(types, Qt::Key_Down);
                name->setFocus();
                name->selectAll();
                QTest::keyClick(name, Qt::Key_Delete);
                QTest::keyClicks(name, QString::fromLatin1(c.typed));
                typed = true;
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        prompt::FileRequest request;
        request.kind = prompt::FileRequest::Kind::Save;
        request.title = QStringLiteral("名前を付けて保存");
        request.filter = c.filter;
        request.filterIndex = c.filterIndex;
        request.initialDir = dir.path();
        EXPECT_EQ(qtPrompt.ChooseFiles(request),
                  QStringList{dir.filePath(QString::fromLatin1(c.saved))});
        EXPECT_TRUE(typed);
    }
}

} // namespace

namespace {

// The program's boxes and file dialogs, shown by Qt, count as open for as long as they show.
TEST(QtPrompt, BoxesAndFileDialogsCountAsOpenWhileShown) {
    TestApp();
    QtPrompt qtPrompt;
    prompt::Install(&qtPrompt);
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"message box",
         [] {
             prompt::MsgBox(QStringLiteral("上書き保存しますか？"), prompt::Buttons::YesNoCancel);
         }},
        {"save dialog",
         [] { prompt::SaveFileName(QStringLiteral("名前を付けて保存"), QStringLiteral("*.jxv")); }},
        {"open dialog",
         [] { prompt::OpenFileName(QStringLiteral("開く"), QStringLiteral("*.jxv")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        bool open = false;
        QTimer::singleShot(50, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown = true;
                open = prompt::ModalOpen();
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        c.show();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(open);
        EXPECT_FALSE(prompt::ModalOpen());
    }
    prompt::Install(nullptr);
}

} // namespace
