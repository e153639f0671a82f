/*
 * Parses ActionScript sources and checks the results: expression trees through a compact prefix
 * printout, statement counts and kinds, line-break handling, type annotations and SWF 4 syntax,
 * the line, token and message of each error, and the nesting limits. parse keeps every source and
 * its Parser in a static deque so the returned nodes and the text they view outlive the call. tree
 * and chain turn a node into text, folding the flat operand lists of binary, logical and comma
 * nodes from the left.
 */
#include "platform/actionscript/CompileError.h"
#include "platform/actionscript/Lexer.h"
#include "platform/actionscript/Parser.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace aclib;

namespace {

// Declared ahead because chain and tree call each other.
QString tree(const Node& n);

// Operands of one precedence read left to right: (- (- a b) c).
QString chain(const Node& n, std::size_t last) {
    // n.ops[i] is the operator between kid(i) and kid(i+1); for a - b - c, chain(n, 2) gives (-
    // chain(n, 1) c), and chain(n, 1) gives (- a b).
    if (last == 0)
        return tree(*n.kid(0));
    return QStringLiteral("(%1 %2 %3)")
        .arg(opText(n.ops[last - 1].op), chain(n, last - 1), tree(*n.kid(last)));
}

// A compact form of an expression tree: operators in prefix form, in parentheses.
QString tree(const Node& n) {
    // A null kid, such as an array hole, prints as '_'.
    auto kids = [&](QString head) {
        for (const Node* k : n.kids())
            head += u' ' + (k ? tree(*k) : QStringLiteral("_"));
        return u'(' + head + u')';
    };
    switch (n.kind) {
    case NodeKind::Number:
        // A negated literal reaches here as one number, which is why -5 prints with no unary node.
        return QString::number(n.num);
    case NodeKind::String:
        return u'"' + n.str.toString() + u'"';
    case NodeKind::Name:
        return n.str.toString();
    case NodeKind::This:
        return QStringLiteral("this");
    case NodeKind::Undefined:
        return QStringLiteral("undefined");
    case NodeKind::Member:
        return kids(u'.' + n.str.toString());
    case NodeKind::Index:
        return kids(QStringLiteral("[]"));
    case NodeKind::Call:
        return kids(QStringLiteral("call"));
    case NodeKind::New:
        return kids(QStringLiteral("new"));
    case NodeKind::ArrayLit:
        return kids(QStringLiteral("array"));
    case NodeKind::ObjectLit:
        return kids(QStringLiteral("object"));
    case NodeKind::Unary:
        return kids(opText(n.op).toString());
    case NodeKind::Assign:
        // Op::None marks a plain '='; a compound assignment keeps its operator and prints as, for
        // example, '+='.
        return kids(n.op == Op::None ? QStringLiteral("=") : opText(n.op).toString() + u'=');
    case NodeKind::Binary:
    case NodeKind::Logical:
        // One node holds all operands of a same-precedence run, count of them, so printing starts
        // from the last operator.
        return chain(n, n.count - 1);
    case NodeKind::Update:
        return kids(opText(n.op).toString() +
                    (n.prefix ? QStringLiteral("pre") : QStringLiteral("post")));
    case NodeKind::Conditional:
        return kids(QStringLiteral("?"));
    // Comma nodes are flat too and print folded to the left, so a, b, c shows as (, (, a b) c).
    case NodeKind::Comma: {
        QString s = tree(*n.kid(0));
        for (std::size_t i = 1; i < n.count; ++i)
            s = QStringLiteral("(, %1 %2)").arg(s, tree(*n.kid(i)));
        return s;
    }
    case NodeKind::ExprStmt:
        // An expression statement prints as its expression, so a one-line script compares as a
        // bare expression.
        return tree(*n.kid(0));
    case NodeKind::Function: {
        QStringList params;
        for (const QStringView p : n.fn->params)
            params << p.toString();
        // Only parameter names appear; the body is not printed.
        return QStringLiteral("(function %1)").arg(params.join(u','));
    }
    default:
        // Other statements print as a placeholder; tests that need them check their kinds instead.
        return QStringLiteral("<stmt>");
    }
}

// The statements of a script; the source and the trees stay alive for the test.
std::vector<Node*> parse(const QString& s) {
    // Each entry pairs a source with the parser that reads it; deque elements do not move on
    // emplace_back, so the parser's view of first stays valid.
    static std::deque<std::pair<QString, std::unique_ptr<Parser>>> kept;
    kept.emplace_back(s, nullptr);
    // The parser is made once the string sits in the deque, so it views the stored copy, not the
    // argument.
    kept.back().second = std::make_unique<Parser>(kept.back().first);
    return kept.back().second->parseProgram();
}

QString expression(const QString& s) {
    const auto program = parse(s);
    // Anything but exactly one statement prints as a count, which lets tests see where a line
    // break ended a statement.
    return program.size() == 1 ? tree(*program[0])
                               : QStringLiteral("<%1 statements>").arg(program.size());
}

} // namespace

TEST(Parser, HonoursPrecedenceAndAssociativity) {
    struct Case {
        const char16_t* source;
        const char16_t* tree;
    };
    // The SWF 4 forms map onto the same nodes: and, or, not and <> read as &&, ||, ! and !=, and
    // slash paths such as /mc/sub:v or ../:y are single names; not alone on either side of '=' is
    // a plain name, and in new new X()() the inner new takes the first argument list.
    const Case cases[] = {
        {u"a + b * c", u"(+ a (* b c))"},
        {u"a - b - c", u"(- (- a b) c)"},
        {u"a = b = c", u"(= a (= b c))"},
        {u"a += b || c && d", u"(+= a (|| b (&& c d)))"},
        {u"a | b ^ c & d", u"(| a (^ b (& c d)))"},
        {u"a == b < c << d + e", u"(== a (< b (<< c (+ d e))))"},
        {u"a ? b : c ? d : e", u"(? a b (? c d e))"},
        {u"!a.b[c](d)", u"(! (call ([] (.b a) c) d))"},
        {u"-x++", u"(- (++post x))"},
        {u"--a.b", u"(--pre (.b a))"},
        {u"typeof a instanceof b", u"(instanceof (typeof a) b)"},
        {u"new a.B(1).c", u"(.c (new (.B a) 1))"},
        {u"new new X()()", u"(new (new X))"},
        {u"-5", u"-5"},
        {u"a, b = 1", u"(, a (= b 1))"},
        {u"[1, , 2,]", u"(array 1 _ 2)"},
        {u"({a: 1, 'b c': 2, 3: x})", u"(object \"a\" 1 \"b c\" 2 \"3\" x)"},
        {u"f(function (a, b) { return a; })", u"(call f (function a,b))"},
        {u"a >>>= b >>> c", u"(>>>= a (>>> b c))"},
        {u"eval('x') = 3", u"(= (call eval \"x\") 3)"},
        {u"x = undefined", u"(= x undefined)"},
        // the syntax of SWF 4 scripts
        {u"a and b or not c", u"(|| (&& a b) (! c))"},
        {u"a <> b", u"(!= a b)"},
        {u"not(a) and not b.c", u"(&& (! a) (! (.c b)))"},
        {u"not = 1", u"(= not 1)"},
        {u"x = not", u"(= x not)"},
        {u"/:x = /mc/sub:v + ../:y * ..:z", u"(= /:x (+ /mc/sub:v (* ../:y ..:z)))"},
        {u"++/clip:n", u"(++pre /clip:n)"},
        {u"a / b /c", u"(/ (/ a b) c)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expression(QString::fromUtf16(c.source)), QString::fromUtf16(c.tree))
            << QString::fromUtf16(c.source).toStdString();
}

TEST(Parser, InsertsStatementEndsAtLineBreaks) {
    // Three lines without semicolons give three statements.
    EXPECT_EQ(parse(QStringLiteral("a = 1\nb = 2\nc()")).size(), 3u);
    // a line that begins with a slash-syntax variable begins a statement; a division goes on
    EXPECT_EQ(parse(QStringLiteral("a = b\n/:c = 2\nd = e\n../:f = 3")).size(), 4u);
    // A line starting with '/ ' continues the previous expression as a division.
    EXPECT_EQ(expression(QStringLiteral("a = b\n/ c")), QStringLiteral("(= a (/ b c))"));
    // so do the word operators
    EXPECT_EQ(parse(QStringLiteral("a = b\nand = 1\nor = 2")).size(), 3u);
    // a postfix operator on the next line belongs to the next statement
    EXPECT_EQ(expression(QStringLiteral("a\n++b")), QStringLiteral("<2 statements>"));
    // return followed by a line break returns nothing
    const auto program = parse(QStringLiteral("function f() { return\n1 }"));
    // The bare return and the expression 1 are separate statements in the body.
    EXPECT_EQ(program[0]->fn->body.size(), 2u);
}

TEST(Parser, AcceptsTypeAnnotations) {
    const auto program = parse(
        QStringLiteral("var x:Number = 1; function f(a:String, b:mx.Thing):Void { var y:Array; }\n"
                       "for (var k:String in o) {} try {} catch (e:Error) {}"));
    // Four statements: var, function, for-in and try; the annotations leave no trace in the
    // parameter names.
    ASSERT_EQ(program.size(), 4u);
    ASSERT_EQ(program[1]->fn->params.size(), 2u);
    EXPECT_EQ(program[1]->fn->params[0].toString(), QStringLiteral("a"));
    EXPECT_EQ(program[1]->fn->params[1].toString(), QStringLiteral("b"));
    EXPECT_EQ(program[2]->kind, NodeKind::ForIn);
}

TEST(Parser, ReadsEveryStatementForm) {
    const auto program = parse(QStringLiteral(R"(
        var a = 1, b;
        if (a) b = 1; else { b = 2 }
        while (a < 3) a++;
        do { a-- } while (a > 0);
        for (var i = 0, j = 1; i < 2; i++, j++) ;
        for (;;) break;
        for (k in o) continue;
        switch (a) { case 1: case 2: b = 3; break; default: }
        with (o) { x = 1 }
        function f() { return a; }
        tellTarget ("/mc") { play(); }
        ifFrameLoaded (5) { play(); }
        ifFrameLoaded ("Scene 1", 5) stop();
        try { throw 1 } catch (e) { } finally { }
    )"));
    // Both ifFrameLoaded forms, a frame alone or a scene with a frame, give the same kind.
    const NodeKind kinds[] = {
        NodeKind::Var,           NodeKind::If,         NodeKind::While,
        NodeKind::DoWhile,       NodeKind::For,        NodeKind::For,
        NodeKind::ForIn,         NodeKind::Switch,     NodeKind::With,
        NodeKind::FunctionDecl,  NodeKind::TellTarget, NodeKind::IfFrameLoaded,
        NodeKind::IfFrameLoaded, NodeKind::Try};
    ASSERT_EQ(program.size(), std::size(kinds));
    for (std::size_t i = 0; i < program.size(); ++i)
        EXPECT_EQ(program[i]->kind, kinds[i]) << i;
    EXPECT_EQ(program[7]->count, 4u); // discriminant and three cases
}

TEST(Parser, ReportsErrorsWithLineAndToken) {
    struct Case {
        const char16_t* source;
        int line;
        const char16_t* token;
        const char16_t* message;
    };
    // An empty token means the error was found at the end of the script and is reported on its
    // last line; an empty message leaves the message unchecked. The assignment error names the
    // first token of the left side, as a in a + b++ = 1.
    const Case cases[] = {
        {u"a = (1 + 2;", 1, u";", u"')' が必要です"},
        {u"x = 1\ny = 2 3", 2, u"3", u"';' が必要です"},
        {u"if (a) {\n b();\n", 3, u"", u"'}' が必要です"},
        {u"\n\nfoo(", 3, u"", u"スクリプトが途中で終わっています"},
        {u"1 = 2", 1, u"1", u"この式には代入できません"},
        {u"a + b++ = 1", 1, u"a", u"この式には代入できません"},
        {u"on (press) { play(); }", 1, u"on", u""},
        {u"onClipEvent (load) {}", 1, u"onClipEvent", u""},
        {u"\nclass Foo {}", 2, u"class", u""},
        {u"interface I {}", 1, u"interface", u""},
        {u"switch (a) { default: default: }", 1, u"default", u""},
        {u"try { }", 1, u"", u"'catch' か 'finally' が必要です"},
        {u"function f(a {}", 1, u"{", u"')' が必要です"},
        {u"var 1", 1, u"1", u"名前 が必要です"},
        {u"a.)", 1, u")", u"名前 が必要です"},
        {u"x = {a 1}", 1, u"1", u"':' が必要です"},
    };
    for (const Case& c : cases) {
        const QString source = QString::fromUtf16(c.source);
        try {
            parse(source);
            ADD_FAILURE() << "no error for " << source.toStdString();
        } catch (const CompileError& e) {
            EXPECT_EQ(e.line, c.line) << source.toStdString();
            EXPECT_EQ(e.token, QString::fromUtf16(c.token)) << source.toStdString();
            if (*c.message) {
                EXPECT_EQ(e.message, QString::fromUtf16(c.message)) << source.toStdString();
            }
        }
    }
}

TEST(Parser, RefusesNestingBeyondTheLimit) {
    // Each unit is repeated 20000 times after its head, far past any limit; statement units and
    // expression units can meet different limits, so either message passes.
    const std::pair<const char*, const char*> cases[] = {{"x = ", "("},
                                                         {"x = ", "["},
                                                         {"", "{"},
                                                         {"x = ", "!"},
                                                         {"", "x = "},
                                                         {"", "if (1)"},
                                                         {"x = ", "function () {"},
                                                         {"x = ", "new "},
                                                         {"x = ", "-"},
                                                         {"", "while (1) "}};
    for (const auto& [head, unit] : cases) {
        const QString open = QString::fromLatin1(unit);
        const QString source = QString::fromLatin1(head) + open.repeated(20000);
        try {
            parse(source);
            ADD_FAILURE() << open.toStdString();
        } catch (const CompileError& e) {
            EXPECT_TRUE(e.message == QStringLiteral("入れ子が深すぎます") ||
                        e.message == QStringLiteral("式が複雑すぎます"))
                << open.toStdString() << ": " << e.message.toStdString();
        }
    }
    // a modest depth is fine
    EXPECT_NO_THROW(parse(QStringLiteral("x = ") + QStringLiteral("(").repeated(40) + u'1' +
                          QStringLiteral(")").repeated(40)));
}

// Operators of one precedence make one node however many operands they join; the operands
// keep their own precedence below it.
TEST(Parser, ReadsFlatChainsIntoOneNode) {
    struct Case {
        const char* separator;
        NodeKind kind;
    };
    const Case cases[] = {{" + ", NodeKind::Binary},   {" - ", NodeKind::Binary},
                          {" * ", NodeKind::Binary},   {" == ", NodeKind::Binary},
                          {" | ", NodeKind::Binary},   {" << ", NodeKind::Binary},
                          {" add ", NodeKind::Binary}, {" && ", NodeKind::Logical},
                          {" || ", NodeKind::Logical}, {", ", NodeKind::Comma}};
    for (const Case& c : cases) {
        // 20000 operands nested one per level would pass the nesting limit, so parsing them at all
        // shows the chain stays flat.
        for (const int operands : {2, 1000, 20000}) {
            QStringList parts;
            for (int i = 0; i < operands; ++i)
                parts << QStringLiteral("v%1").arg(i % 7);
            const auto program = parse(parts.join(QString::fromLatin1(c.separator)));
            ASSERT_EQ(program.size(), 1u) << c.separator;
            // kid(0) of the statement is its expression.
            const Node& e = *program[0]->kid(0);
            EXPECT_EQ(e.kind, c.kind) << c.separator;
            EXPECT_EQ(e.count, std::uint32_t(operands)) << c.separator;
            // Depth stays 2, the chain above its leaf operands, for any operand count.
            EXPECT_EQ(e.depth, 2) << c.separator;
        }
    }
    // a + b * c - d: one chain of three operands, the middle one a chain of its own
    EXPECT_EQ(expression(QStringLiteral("a + b * c - d * e / f")),
              QStringLiteral("(- (+ a (* b c)) (/ (* d e) f))"));
    // The operands are a, b * c and d, so the outer chain counts 3.
    const auto mixed = parse(QStringLiteral("a + b * c - d"));
    EXPECT_EQ(mixed[0]->kid(0)->count, 3u);
}

// Real nesting is refused where it goes too deep: the error names that line and token.
TEST(Parser, ReportsTooDeepNestingWhereItIsReached) {
    struct Case {
        QString source;
        int line;
        const char* token;
        const char* message;
    };
    const Case cases[] = {
        {QStringLiteral("a = 1;\n\nx = a") + QStringLiteral(".b").repeated(2000) + u';', 3, ".",
         "式が複雑すぎます"},
        {QStringLiteral("a = 1;\nx = f") + QStringLiteral("()").repeated(2000), 2, "(",
         "式が複雑すぎます"},
        {QStringLiteral("\n\n\nx = ") + QStringLiteral("(").repeated(300) + u'1', 4, "(",
         "入れ子が深すぎます"},
        {QStringLiteral("\nx = 1 +\n") + QStringLiteral("- ").repeated(300) + u'1', 3, "-",
         "入れ子が深すぎます"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.source);
            ADD_FAILURE() << c.message;
        } catch (const CompileError& e) {
            EXPECT_EQ(e.message, QString::fromUtf8(c.message));
            EXPECT_EQ(e.line, c.line) << c.message;
            EXPECT_EQ(e.token, QString::fromLatin1(c.token)) << c.message;
        }
    }
}
