/*
 * Exercises include expansion and initclip extraction against real files in a temporary project
 * folder and program folder, written in code page 932 so reading must decode them. ExpandIncludes
 * rewrites the text in place and returns 0 on success. On the first failure it returns that
 * directive's top-level line: negative when a file cannot be read, positive for a circle, a failed
 * compile or an expansion over budget. The chain goes in the second argument. ExtractInitClip cuts
 * out one #initclip block, or returns false with a message and position.
 */
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/vb/cp932.h"
#include "generate/mdlSWFAuthoringInclude.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/swf/SWFTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using mdlSWFAuthoring::ExpandIncludes;
using mdlSWFAuthoring::ExtractInitClip;
using mdlSWFAuthoring::InitClipBlock;

using Files = std::vector<std::pair<const char*, const char*>>;

// A project folder and a program folder in a temporary folder; files are written in code page
// 932 as an editor on the other system leaves them.
class IncludeFolders : public ::testing::Test {
protected:
    IncludeFolders() {
        QDir(tmp.path()).mkpath(QStringLiteral("project"));
        QDir(tmp.path()).mkpath(QStringLiteral("program"));
        // Relative include paths fall back to this folder when the project folder passed in is
        // empty.
        mdlMain::SetProgramFolder(tmp.file(QStringLiteral("program")));
    }
    // The program folder is process-wide, so it is cleared again before the next fixture sets its
    // own.
    ~IncludeFolders() override { mdlMain::SetProgramFolder(QString()); }

    // The stored form of a folder below the temporary folder, with its trailing "\".
    QString stored(const char* folder) const {
        // Stored paths use backslashes. The project folder in this form is where includes resolve,
        // and chain entries are reported with it as prefix.
        return StoredPath::FromNative(tmp.file(QString::fromLatin1(folder))) + u'\\';
    }
    QString ProjectFolder() const { return stored("project"); }

    // Writes `text` as a file below `folder` (native path parts separated by "/").
    void write(const char* folder, const QString& name, const QString& text) const {
        // Missing sub-folders are created first, so names such as sub/s.as can be written.
        const QString path = tmp.file(QString::fromLatin1(folder) + u'/' + name);
        QDir().mkpath(QFileInfo(path).path());
        // Inside a void helper, a failed ASSERT returns only from this helper; the calling check
        // goes on.
        ASSERT_TRUE(WriteFileBytes(path, vb::cp932::Encode(text)));
    }
    void write(const char* folder, const Files& files) const {
        for (const auto& [name, text] : files)
            write(folder, QString::fromUtf8(name), QString::fromUtf8(text));
    }

    // {P} stands for the stored project folder, {T} for the temporary folder.
    QString expand(const char* pattern) const {
        QString s = QString::fromUtf8(pattern);
        // For example, "{P}a.as" becomes the stored project folder with its backslash, followed by
        // a.as, the form chain entries take.
        s.replace(QStringLiteral("{P}"), ProjectFolder());
        s.replace(QStringLiteral("{T}"), StoredPath::FromNative(tmp.path()) + u'\\');
        return s;
    }

    TempDir tmp;
    // Collects any message box raised during a check; the inline expansion check requires none.
    ScriptedPrompt prompt;
};

TEST_F(IncludeFolders, ExpandsDirectivesInline) {
    write("project", {
                         {"a.as", "A();"},
                         {"b.as", "B1();\r\n#include 'c.as'\r\nB2();"},
                         {"c.as", "C();"},
                         {"d.as", "#file \"c.as\" #file \"c.as\""},
                         {"sub/s.as", "S();"},
                         {"lib/l.as", "#include \"a.as\""},
                         {"lib/a.as", "NotThisOne();"},
                         {"sjis.as", "trace(\"表示ソ\");"},
                         {"empty.as", ""},
                     });
    // A directive is replaced by the file's text with no added line breaks. #include and #file
    // match in any letter case, with either quote, and are followed through nested files. A file
    // reached twice, as in diamond, is no circle. Nested paths still resolve from the project, so
    // lib/l.as gets the project's a.as, not lib/a.as. An unclosed quote reads to the end of the
    // text. Directives with no quotes, an empty path, in comments or strings, or glued to a word
    // stay as text.
    struct {
        const char* name;
        const char* script;
        const char* expanded;
    } const cases[] = {
        {"no directive", "a();\r\n// #inc\r\n", "a();\r\n// #inc\r\n"},
        {"single quotes", "x();#include 'a.as'y();", "x();A();y();"},
        {"double quotes, letter case", "#INCLUDE \"a.as\"\r\n#File\"a.as\"", "A();\r\nA();"},
        {"nested", "#include 'b.as'", "B1();\r\nC();\r\nB2();"},
        {"diamond", "#include 'd.as'\n#include 'b.as'", "C(); C();\nB1();\r\nC();\r\nB2();"},
        {"sub-folder with slash", "#include \"sub/s.as\"", "S();"},
        {"sub-folder with backslash", "#include \"sub\\s.as\"", "S();"},
        {"nested paths also from the project", "#include 'lib/l.as'", "A();"},
        {"comment before the path", "#include /* which */ 'a.as'", "A();"},
        {"code page 932", "#include 'sjis.as'", "trace(\"表示ソ\");"},
        {"empty file", "a();#include 'empty.as'b();", "a();b();"},
        {"path to the end of the text", "#include 'a.as", "A();"},
        {"no quotes", "#include a.as", "#include a.as"},
        {"empty path", "#include ''\r\n#file \"\"", "#include ''\r\n#file \"\""},
        {"line comment", "// #include 'a.as'\r\n#include 'c.as'", "// #include 'a.as'\r\nC();"},
        {"block comment", "/* #include 'a.as'\r\n */", "/* #include 'a.as'\r\n */"},
        {"string literal", "trace(\"#include 'a.as'\");", "trace(\"#include 'a.as'\");"},
        {"escaped quote in a string", "t(\"\\\" #include 'a.as'\");",
         "t(\"\\\" #include 'a.as'\");"},
        {"part of a longer word", "x#include 'a.as'", "x#include 'a.as'"},
    };
    // On success the chain comes back empty.
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.script);
        QString chain;
        EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), 0) << c.name;
        EXPECT_EQ(text, QString::fromUtf8(c.expanded)) << c.name;
        EXPECT_EQ(chain, QString()) << c.name;
    }
    // an empty file is not read through the whole-file reader, which would show a box
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(IncludeFolders, FailuresGiveTheTopLevelLineAndTheChain) {
    write("project", {
                         {"self.as", "x();\r\n#include 'self.as'"},
                         {"a.as", "\r\n\r\n#include 'b.as'"},
                         {"b.as", "#include 'a.as'"},
                         {"deep1.as", "#include 'deep2.as'"},
                         {"deep2.as", "\n\n#include 'gone.as'"},
                     });
    QDir(tmp.path()).mkpath(QStringLiteral("project/folder.as"));
    struct {
        const char* name;
        const char* script;
        std::int32_t result;
        const char* chain;
    } const cases[] = {
        {"self", "a();\r\n#include 'self.as'", 2, "{P}self.as,{P}self.as"},
        {"circle of two", "\n\r\r\n#include 'a.as'", 4, "{P}a.as,{P}b.as,{P}a.as"},
        {"missing", "a();\r#include 'none.as'", -2, "{P}none.as"},
        {"missing two levels down", "\r\n\r\n#include 'deep1.as'", -3, "{P}gone.as"},
        {"a folder is no file", "#include 'folder.as'", -1, "{P}folder.as"},
        {"slashes become backslashes", "#include 'x/y.as'", -1, "{P}x\\y.as"},
        {"parent steps resolved", "#include 'x/../../y.as'", -1, "{T}y.as"},
        {"lines in comments and strings count", "/*\n*/ '\r' // \r\n#file 'none.as'", -4,
         "{P}none.as"},
        {"the first failure ends it", "#include 'none.as'\r\n#include 'self.as'", -1, "{P}none.as"},
    };
    for (const auto& c : cases) {
        const QString script = QString::fromUtf8(c.script);
        QString text = script;
        QString chain;
        EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), c.result) << c.name;
        EXPECT_EQ(chain, expand(c.chain)) << c.name;
        EXPECT_EQ(text, script) << c.name;
    }
}

// The same relative name exists in the project and in the program folder, so the result text shows
// which folder was used.
TEST_F(IncludeFolders, RelativePathsFollowTheProjectOrTheProgram) {
    write("project", {{"a.as", "project();"}});
    write("program", {{"a.as", "program();"}});
    write("elsewhere", {{"abs.as", "absolute();"}});
    QString text = QStringLiteral("#include 'a.as'");
    QString chain;
    EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), 0);
    EXPECT_EQ(text, QStringLiteral("project();"));

    // an unsaved project reads beside the program
    text = QStringLiteral("#include 'a.as'");
    EXPECT_EQ(ExpandIncludes(text, chain, false, QString()), 0);
    EXPECT_EQ(text, QStringLiteral("program();"));

    // a path from the root of this system, in either separator, is not put behind a folder
    const QString native = tmp.file(QStringLiteral("elsewhere/abs.as"));
    for (const QString& path : {native, StoredPath::FromNative(native)}) {
        text = QStringLiteral("#include \"") + path + u'"';
        EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), 0) << path.toStdString();
        EXPECT_EQ(text, QStringLiteral("absolute();"));
    }
    // a drive letter names no file here
    text = QStringLiteral("#include 'C:/a.as'");
    EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), -1);
    EXPECT_EQ(chain, QStringLiteral("C:\\a.as"));
}

// The chain is compared entry by entry: a file whose full path ends with the path of another
// file in the chain is a different file, not a circle.
TEST_F(IncludeFolders, AChainEntryEndingWithThePathIsNoCircle) {
    // outer is another folder's path followed by inner's full path, so outer's path ends with
    // inner's. Opening outer and then inner must not be taken as opening inner twice.
    const QString inner = tmp.file(QStringLiteral("project/a.as"));
    const QString outer = tmp.file(QStringLiteral("x")) + inner;
    write("project", QStringLiteral("a.as"), QStringLiteral("A();"));
    QDir().mkpath(QFileInfo(outer).path());
    // outer holds one directive naming inner by its absolute path.
    ASSERT_TRUE(WriteFileBytes(outer, "#include \"" + inner.toUtf8() + "\""));
    QString text = QStringLiteral("#include \"") + outer + u'"';
    QString chain;
    EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), 0) << chain.toStdString();
    EXPECT_EQ(text, QStringLiteral("A();"));
}

TEST_F(IncludeFolders, CheckModeCompilesEachFileAlone) {
    SWFVersionScope version(6);
    write("project", {
                         {"ok.as", "var x = 1;\r\n#include 'part.as'"},
                         {"part.as", "x++;"},
                         {"bad.as", "trace(;"},
                         {"nested-bad.as", "#include 'bad.as'"},
                         {"open.as", "function f() {"},
                     });
    // With check set, each included file is expanded and compiled on its own, and the directive is
    // removed from the text on success. ok.as pulls in part.as, leaving "\r\ntrace(1);". A compile
    // failure, also one nested, returns the positive top-level line and leaves the text unchanged.
    // open.as fails even though the "}" after it would close its brace.
    struct {
        const char* name;
        const char* script;
        std::int32_t result;
        const char* checked;
    } const cases[] = {
        {"compiles", "#include 'ok.as'\r\ntrace(1);", 0, "\r\ntrace(1);"},
        {"fails", "a();\r\n#include 'bad.as'", 2, nullptr},
        {"fails inside", "\n#include 'nested-bad.as'", 2, nullptr},
        // the directive's file is compiled on its own, not with the text around it
        {"alone", "#include 'open.as'\r\n}", 1, nullptr},
        {"missing", "#include 'none.as'", -1, nullptr},
    };
    for (const auto& c : cases) {
        const QString script = QString::fromUtf8(c.script);
        QString text = script;
        QString chain;
        EXPECT_EQ(ExpandIncludes(text, chain, true, ProjectFolder()), c.result) << c.name;
        EXPECT_EQ(text, c.checked ? QString::fromUtf8(c.checked) : script) << c.name;
        // Only compile failures are checked for an empty chain; a missing file reports its path
        // there.
        if (c.result > 0) {
            EXPECT_EQ(chain, QString()) << c.name;
        }
    }
}

// Thirty files that each include the next twice would make about a billion copies of the last;
// the expansion stops at its budget and reports the top-level directive, like a failing one.
TEST_F(IncludeFolders, ADiamondAtEveryLevelStopsAtTheBudget) {
    // The budget must be reached both when the last file is empty and when it holds 200 short
    // lines, so exhaustion does not rest on the text growing.
    for (const char* last : {"", "x();\r\n"}) {
        // f1 to f29 each include the next twice, so reaching f30 doubles at every level.
        for (int k = 1; k < 30; ++k)
            write("project", QStringLiteral("f%1.as").arg(k),
                  QStringLiteral("#include 'f%1.as'\r\n#include 'f%1.as'\r\n").arg(k + 1));
        write("project", QStringLiteral("f30.as"), QString::fromLatin1(last).repeated(200));
        const QString script = QStringLiteral("a();\r\n#include 'f1.as'");
        QString text = script;
        QString chain;
        EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), 2);
        EXPECT_EQ(chain, QString());
        EXPECT_EQ(text, script);
    }
    // a few levels of the same stay far below it
    write("project", QStringLiteral("f27.as"), QStringLiteral("y();"));
    QString text = QStringLiteral("#include 'f25.as'");
    QString chain;
    EXPECT_EQ(ExpandIncludes(text, chain, false, ProjectFolder()), 0);
    EXPECT_EQ(text.count(QStringLiteral("y();")), 4);
}

TEST(ExtractInitClip, CutsTheBlockOut) {
    // The order is the number on the directive's own line, after a comment if any. Its sign is
    // dropped, then it is rounded half to even (2.5 gives 2, 3.6 gives 4). A word, a trailing ';',
    // a value too large or a number on the next line leave -1. The block runs from after the
    // directive's line break to just before #endinitclip. The rest joins the text before and
    // after, which keeps the line break following #endinitclip. #initclip matches in any case.
    struct {
        const char* name;
        const char* script;
        std::int32_t order;
        const char* block;
        const char* rest;
    } const cases[] = {
        {"no block", "a();\r\n", -1, "", "a();\r\n"},
        {"order", "#initclip 3\r\nbody();\r\n#endinitclip\r\nrest();", 3, "body();\r\n",
         "\r\nrest();"},
        {"no order", "a();\r\n#initclip\r\nb();\r\n#endinitclip\r\nc();", -1, "b();\r\n",
         "a();\r\n\r\nc();"},
        {"minus sign", "#initclip -3\r\nb();\r\n#endinitclip", 3, "b();\r\n", ""},
        {"plus sign", "#initclip +7\r\nb();\r\n#endinitclip", 7, "b();\r\n", ""},
        {"half to even", "#initclip 2.5\r\n#endinitclip", 2, "", ""},
        {"rounded", "#initclip 3.6\r\n#endinitclip", 4, "", ""},
        {"word", "#initclip first\r\nb();\r\n#endinitclip", -1, "b();\r\n", ""},
        {"number and semicolon", "#initclip 3;\r\nb();\r\n#endinitclip", -1, "b();\r\n", ""},
        {"too large", "#initclip 99999999999\r\n#endinitclip", -1, "", ""},
        {"order on the next line", "#initclip\r\n5\r\n#endinitclip", -1, "5\r\n", ""},
        {"order after a comment", "#initclip /* o */ 4\r\n#endinitclip", 4, "", ""},
        {"capitals", "#INITCLIP 1\r\nb();\r\n#endinitclip x", 1, "b();\r\n", " x"},
        {"end in a comment", "#initclip\r\n// #endinitclip\r\n#endinitclip", -1,
         "// #endinitclip\r\n", ""},
        {"directive in a comment", "// #initclip\r\na();", -1, "", "// #initclip\r\na();"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.script);
        InitClipBlock block;
        // On success Text holds the block; on failure it holds the message, so printing it
        // explains a failed row.
        ASSERT_TRUE(ExtractInitClip(text, block)) << c.name << ": " << block.Text.toStdString();
        EXPECT_EQ(block.Order, c.order) << c.name;
        EXPECT_EQ(block.Text, QString::fromUtf8(c.block)) << c.name;
        EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.name;
    }
}

TEST(ExtractInitClip, Positions) {
    const QString script = QStringLiteral("a();\r\n#initclip 2\r\nb();\r\n#endinitclip\r\n");
    QString text = script;
    InitClipBlock block;
    ASSERT_TRUE(ExtractInitClip(text, block));
    // Positions are 1-based: the directive starts at index 6, so StartPos is 7 and mid(StartPos -
    // 1) lands on its "#".
    EXPECT_EQ(block.StartPos, 7);
    EXPECT_EQ(script.mid(block.StartPos - 1, 9), QStringLiteral("#initclip"));
    EXPECT_EQ(script.mid(block.EndPos - 12, 12), QStringLiteral("#endinitclip"));
    // EndPos is the 1-based position of the last character of #endinitclip, here just before the
    // final CR LF, so size - 2.
    EXPECT_EQ(block.EndPos, script.size() - 2);
}

// A failure leaves the text as it was, puts a message in Text and puts the offending directive's
// 1-based position in StartPos. The directive line needs a CR LF, and a lone LF counts as none.
// #endinitclip must be lowercase. A second #initclip is refused at its own position: 13 + 6 + 14
// characters come before it, so 34.
TEST(ExtractInitClip, Errors) {
    struct {
        const char* name;
        const char* script;
        const char* error;
        std::int32_t startPos;
    } const cases[] = {
        {"last line", "a();\r\n#initclip 1", "改行 が必要です。", 7},
        {"line feed alone", "#initclip\nb();\n#endinitclip\n", "改行 が必要です。", 1},
        {"no end", "#initclip\r\nb();\r\n", "#endinitclip が必要です。", 1},
        {"end in capitals", "#initclip\r\nb();\r\n#ENDINITCLIP\r\n", "#endinitclip が必要です。",
         1},
        {"second block",
         "#initclip 1\r\na();\r\n#endinitclip\r\n#initclip 2\r\nb();\r\n#endinitclip\r\n",
         "#initclip は 1 つだけ使用できます。", 34},
    };
    for (const auto& c : cases) {
        const QString script = QString::fromUtf8(c.script);
        QString text = script;
        InitClipBlock block;
        EXPECT_FALSE(ExtractInitClip(text, block)) << c.name;
        EXPECT_EQ(block.Text, QString::fromUtf8(c.error)) << c.name;
        EXPECT_EQ(block.StartPos, c.startPos) << c.name;
        EXPECT_EQ(text, script) << c.name;
    }
}

} // namespace
