/*
 * Tests the empty-movie property dialog. Each test builds symbols that carry a name and a size,
 * then binds either one symbol with SymbolData or several with colEditSymbol, and checks the text
 * each box shows. It then drives OK inside RunModal and reads the properties back. With several
 * symbols, a box shows a value only when every symbol shares it. Otherwise the box is empty, and
 * OK keeps each symbol's own value unless something is typed. A width of 0 or 10000 is refused
 * with a range message and leaves the symbol as built.
 */
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPropertyEmpMovie.h"

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// The name, width and height of one empty-movie symbol, compared field by field by operator==
// below and printed by operator<< when an expectation fails.
struct Clip {
    QString name;
    std::int32_t width, height;
};

// Makes an empty-movie symbol with the given ID and writes the clip's three values into its
// clsPropertyMovieEmp property.
std::shared_ptr<clsSymbolData> clip(const Clip& c, std::int32_t id) {
    auto symbol = NewSymbol(SymbolType::MovieEmpty, id);
    auto& p = PropertyOf<clsPropertyMovieEmp>(symbol);
    p.MovieName(c.name);
    p.Width(c.width);
    p.height(c.height);
    return symbol;
}

// The reverse of clip: reads the three values back so a symbol can be compared with an expected
// Clip.
Clip clipOf(const std::shared_ptr<clsSymbolData>& symbol) {
    const auto& p = PropertyOf<clsPropertyMovieEmp>(symbol);
    return {p.MovieName(), p.Width(), p.height()};
}

bool operator==(const Clip& a, const Clip& b) {
    return a.name == b.name && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Clip& c) {
    return out << c.name.toStdString() << " " << c.width << "x" << c.height;
}

// WithApplication provides the application the dialog widgets need; prompt collects the messages
// the dialog raises, which the range test reads.
class EmpMovieTest : public ::testing::Test, protected WithApplication {
protected:
    ScriptedPrompt prompt;
};

} // namespace

// Each case binds its clips, checks the three shown texts, optionally types a name or a width,
// clicks OK, then checks every symbol's values and that its ID is still its position. For example,
// "one empty name" has two clips named a and one with no name: the names differ, so the box is
// empty, and with nothing typed all three keep their own names. In "same name, cleared" the typed
// name is e (set, not nullopt), so the shared a is cleared and every clip gets the empty name.
TEST_F(EmpMovieTest, SeveralClipsShowWhatTheyShareAndKeepTheRest) {
    struct Case {
        const char* name;
        std::vector<Clip> clips;
        QString shownName, shownWidth, shownHeight;
        // Typed before OK; nullopt leaves the box as shown.
        std::optional<QString> typeName, typeWidth;
        std::vector<Clip> after;
    };
    // e is an empty QString, used both as the expected text of an empty box and as a name typed to
    // clear the box.
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), e;
    const std::vector<Case> cases = {
        {"same name, cleared",
         {{a, 160, 120}, {a, 160, 120}},
         a,
         "160",
         "120",
         e,
         {},
         {{e, 160, 120}, {e, 160, 120}}},
        {"different names kept",
         {{a, 160, 120}, {b, 160, 120}},
         e,
         "160",
         "120",
         {},
         {},
         {{a, 160, 120}, {b, 160, 120}}},
        {"typed name given to all",
         {{a, 160, 120}, {b, 160, 120}},
         e,
         "160",
         "120",
         QStringLiteral("c"),
         {},
         {{QStringLiteral("c"), 160, 120}, {QStringLiteral("c"), 160, 120}}},
        {"one empty name",
         {{a, 160, 120}, {a, 160, 120}, {e, 160, 120}},
         e,
         "160",
         "120",
         {},
         {},
         {{a, 160, 120}, {a, 160, 120}, {e, 160, 120}}},
        {"differing widths kept",
         {{a, 160, 120}, {a, 200, 120}},
         a,
         "",
         "120",
         {},
         {},
         {{a, 160, 120}, {a, 200, 120}}},
        {"typed width given to all",
         {{a, 160, 120}, {a, 200, 120}},
         a,
         "",
         "120",
         {},
         QStringLiteral("300"),
         {{a, 300, 120}, {a, 300, 120}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IDs are given as position plus one, so Item(i + 1) is the clip built from c.clips[i] and
        // its ID must stay i + 1.
        SymbolPropertyDialog::SymbolCollection symbols;
        for (std::size_t i = 0; i < c.clips.size(); ++i)
            symbols.Add(clip(c.clips[i], std::int32_t(i) + 1));
        frmPropertyEmpMovie dialog;
        dialog.colEditSymbol(symbols);
        EXPECT_EQ(dialog.txtMovieName->text(), c.shownName);
        EXPECT_EQ(dialog.txtWidth->text(), c.shownWidth);
        EXPECT_EQ(dialog.txtHeight->text(), c.shownHeight);
        // The dialog is modal, so typing happens in the lambda that RunModal runs while it is
        // shown; each run ends with OK.
        RunModal(dialog, [&] {
            if (c.typeName)
                dialog.txtMovieName->setText(*c.typeName);
            if (c.typeWidth)
                TypeInto(dialog.txtWidth, *c.typeWidth);
            dialog.cmdOK->click();
        });
        // blCancel being false shows that the dialog was left through OK.
        EXPECT_FALSE(dialog.blCancel());
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(clipOf(symbols.Item(std::int32_t(i) + 1)), c.after[i]);
            EXPECT_EQ(symbols.Item(std::int32_t(i) + 1)->ID(), std::int32_t(i) + 1);
        }
    }
}

// With a single symbol, every box is written on OK, txtID included. Clearing the name stores an
// empty name, a height of 9999 (the top of the allowed range) is accepted, and the ID becomes 8.
TEST_F(EmpMovieTest, OneClipTakesEveryBoxAnEmptyNameIncluded) {
    auto symbol = clip({QStringLiteral("空動画1"), 160, 120}, 3);
    frmPropertyEmpMovie dialog;
    dialog.SymbolData(symbol);
    EXPECT_EQ(dialog.txtMovieName->text(), QStringLiteral("空動画1"));
    EXPECT_EQ(dialog.txtWidth->text(), QStringLiteral("160"));
    EXPECT_EQ(dialog.txtHeight->text(), QStringLiteral("120"));
    RunModal(dialog, [&] {
        dialog.txtMovieName->clear();
        TypeInto(dialog.txtHeight, QStringLiteral("9999"));
        TypeInto(dialog.txtID, QStringLiteral("8"));
        dialog.cmdOK->click();
    });
    EXPECT_EQ(clipOf(symbol), (Clip{QString(), 160, 9999}));
    EXPECT_EQ(symbol->ID(), 8);
}

TEST_F(EmpMovieTest, SizesOutsideTheRangeAreRefused) {
    // Both values lie just outside 1 to 9999. The refused OK leaves the symbol exactly as built,
    // and the last message names the range.
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("10000")}) {
        SCOPED_TRACE(typed.toStdString());
        auto symbol = clip({QStringLiteral("m"), 160, 120}, 3);
        frmPropertyEmpMovie dialog;
        dialog.SymbolData(symbol);
        RunModal(dialog, [&] {
            TypeInto(dialog.txtWidth, typed);
            dialog.cmdOK->click();
        });
        EXPECT_EQ(clipOf(symbol), (Clip{QStringLiteral("m"), 160, 120}));
        ASSERT_FALSE(prompt.messages.empty());
        EXPECT_EQ(prompt.messages.back().text,
                  QStringLiteral(
                      "設定値は有効範囲を超えています。\n[1～9999]の数値を入力してください。"));
    }
}
