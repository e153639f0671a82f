// The syntax check with the real compiler at SWF 4, 6 and 8: the message of every kind of
// problem, its line, and the caret's line afterwards.
#include "core/ProgramFolder.h"
#include "script/CompileErrorText.h"
#include "swf/mdlSWFTag.h"
#include "tests/script/ScriptEditorFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// The box text after a check that finds no problem; tests compare it whole.
const QString kOk = QStringLiteral("構文エラーはありません。");

// Sets CurrentSWFVersion for one scope and puts the previous value back on destruction, so one
// case's version never reaches the next case or test.
struct Version {
    explicit Version(std::int32_t v) : saved(mdlSWFTag::CurrentSWFVersion) {
        mdlSWFTag::CurrentSWFVersion = v;
    }
    ~Version() { mdlSWFTag::CurrentSWFVersion = saved; }
    std::int32_t saved;
};

// The caret's 1-based line; blockNumber counts from 0.
std::int32_t caretLine(const frmScriptEditor& form) {
    return form.rtxtScript()->textCursor().block().blockNumber() + 1;
}

// Lines joined by CR LF.
QString script(std::initializer_list<const char*> lines) {
    QStringList joined;
    for (const char* line : lines)
        joined.append(QString::fromUtf8(line));
    // Lines are joined with CR LF, the break the editor's texts use.
    return joined.join(QStringLiteral("\r\n"));
}

class ScriptCheckTest : public ::testing::Test {
protected:
    // Shows the host and the editor and makes the form active, so the focus check after an error
    // can hold.
    void SetUp() override {
        mdlMain::SetProjectFolder(QString()); // includes are read from the program folder
        f.host.window.show();
        f.editor.Show();
        QApplication::setActiveWindow(f.form);
    }
    // Writes a script file beside the program.
    void file(const char* name, const QString& text) {
        // Writes the text as UTF-8 into the program folder, which is where includes are found
        // while the project folder is empty.
        ASSERT_TRUE(WriteFileBytes(f.folders.program.file(QString::fromUtf8(name)), text.toUtf8()));
    }
    QString path(const char* name) const {
        // Cleaned so it compares equal to the paths the include messages show.
        return QDir::cleanPath(f.folders.program.file(QString::fromUtf8(name)));
    }
    // Checks `text` as a script of `type` with the caret on line `from`; returns the one box.
    prompt::Message check(std::int32_t type, const QString& text, std::int32_t from = 1) {
        f.editor.SetScriptText(type, text);
        f.form->GoToLine(from);
        // Clears earlier boxes so the one box counted is this check's own; if none came, a default
        // Message is returned and the caller's comparisons fail instead of reading past the end.
        prompt.messages.clear();
        f.form->picCmdCkScript()->click();
        EXPECT_EQ(prompt.messages.size(), 1u);
        return prompt.messages.empty() ? prompt::Message{} : prompt.messages.front();
    }

    QApplication& app = App(); // before the fixture's windows
    ScriptedPrompt prompt;
    EditorFixture f;
};

// One check: the SWF version, the script type (0 frame, 1 button, 2 clip blocks), the text and the
// box and caret expected.
struct CheckCase {
    const char* name;
    std::int32_t version;
    std::int32_t type;
    QString text;
    QString message; // the whole text, or its start when `whole` is false
    bool whole;
    std::int32_t caret;    // the caret's line afterwards
    std::int32_t from = 1; // the caret's line before
};

TEST_F(ScriptCheckTest, ReportsEveryProblemWithItsLineAndMovesTheCaret) {
    // The message for text outside any on or onClipEvent block in a button script.
    const QString needOn = QStringLiteral("onClipEvent または on が必要です。");
    const CheckCase cases[] = {
        {"empty frame script", 6, 0, QString(), kOk, true, 1},
        {"button script of comments only", 6, 1, script({"// a", "/* b */"}), kOk, true, 1},
        {"empty locked box", 6, 3, QString(), kOk, true, 1},
        {"frame script at SWF 4", 4, 0, script({"stop();", "play();", "x = (1;"}),
         QStringLiteral("文法に誤りがあります。（行番号：3）"), false, 3},
        {"frame script at SWF 8", 8, 0, script({"stop();", "play();", "x = (1;"}),
         QStringLiteral("文法に誤りがあります。（行番号：3）"), false, 3},
        {"text outside any block", 6, 1, script({"on (release) {", "}", "stop();"}),
         needOn + QStringLiteral("（行番号：3）"), true, 3},
        {"error in a button block", 6, 1,
         script({"", "", "", "on (release) {", "stop();", "x = (1;", "}"}),
         QStringLiteral("文法に誤りがあります。（行番号：6）"), false, 6},
        {"second button block", 8, 1,
         script({"on (press) {", "}", "on (release) {", "  x = (1;", "}"}),
         QStringLiteral("文法に誤りがあります。（行番号：4）"), false, 4},
        {"clip blocks", 6, 2,
         script({"onClipEvent (load) {", "stop();", "}", "onClipEvent (enterFrame) {", "x = (1;",
                 "}"}),
         QStringLiteral("文法に誤りがあります。（行番号：5）"), false, 5},
        {"clip blocks pass", 6, 2, script({"onClipEvent (load) {", "stop();", "}"}), kOk, true, 1},
        {"#initclip without #endinitclip", 6, 0, script({"stop();", "#initclip", "play();"}),
         QStringLiteral("#endinitclip が必要です。（行番号：2）"), true, 3, 3},
        {"error in the #initclip body", 6, 0,
         script({"stop();", "", "#initclip", "play();", "x = (1;", "#endinitclip", "", "stop();"}),
         QStringLiteral("文法に誤りがあります。（行番号：5）"), false, 5},
        {"error after #endinitclip", 8, 0,
         script({"stop();", "", "#initclip", "play();", "", "#endinitclip", "", "x = (1;"}),
         QStringLiteral("文法に誤りがあります。（行番号：8）"), false, 8},
        {"error before #initclip", 6, 0,
         script({"x = (1;", "", "#initclip", "play();", "#endinitclip"}),
         QStringLiteral("文法に誤りがあります。（行番号：1）"), false, 1, 4},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroyed at the end of each pass, so the next case sets its own version from a restored
        // value.
        const Version version(c.version);
        const prompt::Message box = check(c.type, c.text, c.from);
        // Compiler errors carry token and message text after the headline, so for those only the
        // start is compared.
        if (c.whole)
            EXPECT_EQ(box.text, c.message);
        else
            EXPECT_TRUE(box.text.startsWith(c.message)) << box.text.toStdString();
        // A clean check gets the Information icon and the editor's title; every problem gets
        // Critical and the error title.
        if (box.text == kOk) {
            EXPECT_EQ(box.icon, prompt::Icon::Information);
            EXPECT_EQ(box.title, QStringLiteral("スクリプトエディタ"));
        } else {
            EXPECT_EQ(box.icon, prompt::Icon::Critical);
            EXPECT_EQ(box.title, QStringLiteral("スクリプトエラー"));
        }
        EXPECT_EQ(caretLine(*f.form), c.caret);
        // After any problem, focus returns to the script box; only the clean check is exempt.
        EXPECT_TRUE(f.form->rtxtScript()->hasFocus() || box.text == kOk);
    }
}

TEST_F(ScriptCheckTest, ACompilerErrorShowsTokenMessageAndWarnings) {
    const Version version(6);
    const prompt::Message box = check(0, script({"stop();", "x = (1;"}));
    // The rule of 37 dashes that frames the compiler's message.
    const QString rule(37, u'-');
    const QStringList parts = box.text.split(QStringLiteral("\r\n"));
    // ASSERT, so the indexing below stays in range.
    ASSERT_GE(parts.size(), 7) << box.text.toStdString();
    // Split on CR LF, the parts are the headline, a blank line, the bracketed token, a blank line,
    // then the rule, the message and the second rule.
    EXPECT_EQ(parts[0], QStringLiteral("文法に誤りがあります。（行番号：2）"));
    EXPECT_EQ(parts[1], QString());
    EXPECT_TRUE(parts[2].startsWith(u'[') && parts[2].endsWith(u']')) << parts[2].toStdString();
    EXPECT_EQ(parts[3], QString());
    EXPECT_EQ(parts[4], rule);
    EXPECT_FALSE(parts[5].isEmpty());
    // Exactly two rules, one above and one below the message.
    EXPECT_EQ(parts.count(rule), 2);
}

// The box shows the compiler's own message in Japanese, with the token and the line it names.
TEST_F(ScriptCheckTest, ShowsTheCompilersMessagesInJapanese) {
    struct Case {
        std::int32_t version;
        QString text;
        std::int32_t line;
        const char* token;
        const char* message;
    };
    const Case cases[] = {
        {6, script({"stop();", "x = (1;"}), 2, ";", "')' が必要です"},
        {6, script({"if (a) {", "  b();"}), 2, "", "'}' が必要です"},
        {6, script({"", "", "x = 'abc"}), 3, "\"abc", "文字列が閉じていません"},
        {6, script({"/* note", "", "stop();"}), 1, "/*", "コメントが閉じていません"},
        {6, script({"stop();", "break;"}), 2, "break", "'break' がループの外にあります"},
        {6, script({"trace();"}), 1, "trace", "'trace' の引数の数が正しくありません"},
        {6, script({"", "try { } finally { }"}), 2, "try", "'try' には SWF 7 以降が必要です"},
        {4, script({"stop();", "", "a = [1, 2];"}), 3, "[", "配列 には SWF 5 以降が必要です"},
        {8, script({"y = /mc:v;"}), 1, "/mc:v",
         "スラッシュ記法は SWF 7 以前でしか使えません。ドット記法で書いてください"},
        {6, script({"x = 1", "y = 2 3"}), 2, "3", "';' が必要です"},
        {6, script({"x = @;"}), 1, "@", "使えない文字です"},
    };
    const QString rule(37, u'-');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Version version(c.version);
        const prompt::Message box = check(0, c.text);
        // The message line starts with a space, and with no warnings the text ends with CR LF
        // after the second rule.
        EXPECT_EQ(box.text,
                  QStringLiteral("文法に誤りがあります。（行番号：%1）").arg(c.line) +
                      QStringLiteral("\r\n\r\n[%1]\r\n\r\n").arg(QString::fromUtf8(c.token)) +
                      rule + QStringLiteral("\r\n ") + QString::fromUtf8(c.message) +
                      QStringLiteral("\r\n") + rule + QStringLiteral("\r\n"));
        // The caret moves to the line the box names.
        EXPECT_EQ(caretLine(*f.form), c.line);
    }
}

// The compiler's text in the forms it may take; a text the parse cannot take apart is shown
// whole on the block's first line.
TEST(CompileErrorText, ReadsTheCompilersFormAndShowsOthersWhole) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::int32_t line;
        const char* message;
        const char* token;
        const char* warnings;
    };
    const Case cases[] = {
        {"the compiler's form", "Syntax error: unexpected ')'\nLine 4: near ')'\nWarning:", 4,
         " unexpected ')'", ")", ""},
        {"with warnings", "Error: bad\nLine 2: near 'x'\nWarning: w1\nw2", 2, " bad", "x",
         " w1\r\nw2"},
        {"no Line line", "Out of memory\nsecond line\n", 1, "Out of memory\r\nsecond line", "", ""},
        {"a Line line without a number", "Error: bad\nLine x: near 'y'\n", 1,
         "Error: bad\r\nLine x: near 'y'", "", ""},
        {"a Line line without a token", "Error: bad\nLine 3: near\n", 1,
         "Error: bad\r\nLine 3: near", "", ""},
        {"empty", "", 1, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileErrorText error = CompileErrorText::Read(c.bytes);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, QString::fromUtf8(c.message));
        EXPECT_EQ(error.token, QString::fromUtf8(c.token));
        EXPECT_EQ(error.warnings, QString::fromUtf8(c.warnings));
    }
    // Shown adds no space of its own to the message; the space in the compiler's form comes from
    // Read.
    CompileErrorText shown;
    shown.message = QStringLiteral("m");
    shown.token = QStringLiteral("t");
    shown.warnings = QStringLiteral("w");
    const QString rule(37, u'-');
    // With warnings present, they follow the second rule after CR LF, with no CR LF after them.
    EXPECT_EQ(shown.Shown(7),
              QStringLiteral("文法に誤りがあります。（行番号：7）\r\n\r\n[t]\r\n\r\n") + rule +
                  QStringLiteral("\r\nm\r\n") + rule + QStringLiteral("\r\nw"));
}

TEST_F(ScriptCheckTest, IncludesMissingLoopingAndAloneInAButtonScript) {
    const Version version(6);
    // Missing, on the directive's line.
    prompt::Message box = check(0, script({"stop();", "#include \"none.as\""}));
    // A missing include names the line on its own line and then the cleaned path in brackets.
    EXPECT_EQ(box.text, QStringLiteral("ファイルが見つかりません。\r\n（行番号：2）\r\n\r\n[") +
                            path("none.as") + u']');
    EXPECT_EQ(caretLine(*f.form), 2);

    // A file that includes itself over another one.
    file("a.as", QStringLiteral("#include \"b.as\"\r\n"));
    file("b.as", QStringLiteral("stop();\r\n#include \"a.as\"\r\n"));
    box = check(0, script({"", "", "#include \"a.as\""}));
    // The loop is listed from the first file back to itself, each step on a new line after an
    // arrow.
    EXPECT_EQ(box.text, QStringLiteral("循環参照です。（行番号：3）\r\n\r\n") + path("a.as") +
                            QStringLiteral("\r\n →") + path("b.as") + QStringLiteral("\r\n →") +
                            path("a.as"));
    EXPECT_EQ(caretLine(*f.form), 3);

    // An included file that does not compile, in a frame script: the directive's line.
    file("bad.as", QStringLiteral("x = (1;\r\n"));
    box = check(0, script({"stop();", "#include \"bad.as\"", "play();"}));
    // An include that fails in a frame script shows only the headline, on the directive's line,
    // with nothing from the included file's own lines.
    EXPECT_EQ(box.text, QStringLiteral("文法に誤りがあります。（行番号：2）"));
    EXPECT_EQ(caretLine(*f.form), 2);

    // A button script made of one directive is the included text; each of its errors stands on
    // the directive's line.
    file("button.as", QStringLiteral("on (release) {\r\n  stop();\r\n  x = (1;\r\n}\r\n"));
    // Comments and blank lines around the single directive still leave the included text as the
    // button script.
    box = check(1, script({"// the handlers", "", "#include \"button.as\""}));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("文法に誤りがあります。（行番号：3）")))
        << box.text.toStdString();
    EXPECT_EQ(caretLine(*f.form), 3);
    file("outside.as", QStringLiteral("stop();\r\n"));
    box = check(1, script({"", "#include \"outside.as\""}));
    // Included text outside any block gets the same message as text written outside one, on the
    // directive's line.
    EXPECT_EQ(box.text, QStringLiteral("onClipEvent または on が必要です。（行番号：2）"));
    EXPECT_EQ(caretLine(*f.form), 2);
    file("good.as", QStringLiteral("on (release) {\r\n  stop();\r\n}\r\n"));
    box = check(1, QStringLiteral("#include \"good.as\""));
    EXPECT_EQ(box.text, kOk);
}

TEST_F(ScriptCheckTest, GoToLinePutsTheCaretAtTheLineStart) {
    f.editor.SetScriptText(0, script({"a", "bb", "ccc"}));
    const struct {
        std::int32_t line, position;
    } cases[] = {{1, 0}, {2, 2}, {3, 5}, {4, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        f.form->GoToLine(c.line);
        EXPECT_EQ(f.form->rtxtScript()->textCursor().position(), c.position);
    }
}

} // namespace
