// The symbol list's properties and renumbering commands with the property dialogs the window
// installs: the dialog is driven as a user would, and what the command does after its OK shows in
// the symbols, the canvas, the caption and the project's font administrator.
#include "app/ShellProjectServices.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/mdlZlib.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/clsFontAdmin.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/SymbolListFixture.h"
#include "tests/support/ModelProjects.h"
#include "ui/dialogs/frmPropertyBmp.h"
#include "ui/dialogs/frmPropertySprite.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/dialogs/frmSymbolID.h"
#include "ui/main/canvas/MainCanvas.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace symbollist_test;
using modelproject::PropertyOf;
using namespace Qt::StringLiterals;

namespace {

// The lossless image data of w x h pixels as stored: A, R, G, B per pixel, premultiplied.
QByteArray Pixels(const clsPropertyBmp& bitmap) {
    QByteArray bytes = bitmap.bufBmp();
    EXPECT_EQ(mdlZlib::UncompressBuffer(bytes, bitmap.Width() * bitmap.height() * 4), 0);
    return bytes.toHex(' ');
}

class SymbolPropertiesWindowTest : public SymbolListTest {
protected:
    // The test works in its own folder, so that nothing it writes lands in the build's.
    void SetUp() override {
        SymbolListTest::SetUp();
        working = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(files.path()));
    }
    void TearDown() override { QDir::setCurrent(working); }

    // The properties command on the selected rows, with the installed dialog of class D.
    template <class D>
    void Properties(std::int32_t row, std::int32_t rowSel, const std::function<void(D&)>& drive) {
        Select(row, rowSel);
        list->SetSymbolMenu();
        ChooseModal<D>(window, "mnuSymbolProperty", drive);
    }
    // A picture file of two pixels, red then blue; its stored path.
    QString RedBlue(const char* name) {
        QImage image(2, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 0, 0));
        image.setPixel(1, 0, qRgb(0, 0, 255));
        const QString path = files.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return StoredPath::FromNative(path);
    }
    // The names of the fonts the project's administrator holds.
    static QStringList Fonts() {
        const auto fonts = ShellProjectServices::Installed()->inFontAdmin();
        QStringList names;
        for (std::int32_t i = 1; i <= fonts->FontCount(); ++i)
            names << fonts->FontName(i);
        names.sort();
        return names;
    }

    QTemporaryDir files;
    QString working;
};

const QByteArray kRedBlue = "ff ff 00 00 ff 00 00 ff";
const QByteArray kRedOnly = "ff ff 00 00 00 00 00 00";

} // namespace

// OK rebuilds every edited bitmap's image data from its file with the settings just made; Cancel
// leaves the data and the project as they were.
TEST_F(SymbolPropertiesWindowTest, BitmapDataIsRebuiltWithTheNewSettings) {
    const auto symbols = Show({S("a", 1, SymbolType::Bitmap), S("b", 2, SymbolType::Bitmap)});
    for (const auto& s : symbols) {
        s->FilePathName(RedBlue(s->ObjectName() == u"a"_s ? "a.png" : "b.png"));
        ASSERT_TRUE(ProjectServices::Current().LoadSymbolBitmap(*s));
        ASSERT_EQ(Pixels(PropertyOf<clsPropertyBmp>(s)), kRedBlue);
    }
    const auto blueKey = [](frmPropertyBmp& d) {
        d.chkToumei->setChecked(true);
        d.hscR->setValue(0);
        d.hscG->setValue(0);
        d.hscB->setValue(255);
    };
    const auto jpeg = [](frmPropertyBmp& d) {
        d.chkJpeg->setChecked(true);
        d.hscJpegQuality->setValue(50);
    };

    // Cancel after the edits: the data stays, the project is not modified.
    Properties<frmPropertyBmp>(0, 1, [&](frmPropertyBmp& d) {
        blueKey(d);
        jpeg(d);
        d.cmdCancel->click();
    });
    for (const auto& s : symbols) {
        EXPECT_EQ(Pixels(PropertyOf<clsPropertyBmp>(s)), kRedBlue);
        EXPECT_FALSE(PropertyOf<clsPropertyBmp>(s).blToumei());
    }
    EXPECT_FALSE(window.Project().IsProjectModified());

    // A colour key on one bitmap: its blue pixel is transparent, the other bitmap is untouched.
    Properties<frmPropertyBmp>(0, 0, [&](frmPropertyBmp& d) {
        blueKey(d);
        d.cmdOK->click();
    });
    EXPECT_EQ(Pixels(PropertyOf<clsPropertyBmp>(symbols[0])), kRedOnly);
    EXPECT_EQ(Pixels(PropertyOf<clsPropertyBmp>(symbols[1])), kRedBlue);
    EXPECT_TRUE(window.Project().IsProjectModified());

    // JPEG compression on both: each becomes a JPEG stream; the key set before stays as the
    // alpha table of the first only.
    Properties<frmPropertyBmp>(0, 1, [&](frmPropertyBmp& d) {
        EXPECT_EQ(d.chkToumei->checkState(), Qt::PartiallyChecked);
        jpeg(d);
        d.cmdOK->click();
    });
    for (const auto& s : symbols) {
        const auto& bitmap = PropertyOf<clsPropertyBmp>(s);
        SCOPED_TRACE(s->ObjectName().toStdString());
        EXPECT_TRUE(bitmap.blJpeg());
        EXPECT_EQ(bitmap.JpegQuality(), 50);
        EXPECT_TRUE(bitmap.bufBmp().startsWith("\xff\xd8\xff"));
        EXPECT_EQ(bitmap.Width(), 2);
    }
    EXPECT_TRUE(PropertyOf<clsPropertyBmp>(symbols[0]).blToumei());
    EXPECT_FALSE(PropertyOf<clsPropertyBmp>(symbols[1]).blToumei());
    EXPECT_EQ(PropertyOf<clsPropertyBmp>(symbols[0]).bufAlpha().toHex(' '), QByteArray("ff 00"));
    EXPECT_TRUE(PropertyOf<clsPropertyBmp>(symbols[1]).bufAlpha().isEmpty());

    // Another file chosen with "...": the symbol is read from it with the settings it has.
    QImage other(3, 2, QImage::Format_RGB32);
    other.fill(Qt::green);
    const QString path = files.filePath(u"c.png"_s);
    ASSERT_TRUE(other.save(path));
    prompt.QueueFiles({path});
    Properties<frmPropertyBmp>(1, 1, [&](frmPropertyBmp& d) {
        d.cmdBrowse->click();
        d.cmdOK->click();
    });
    const auto& chosen = PropertyOf<clsPropertyBmp>(symbols[1]);
    EXPECT_EQ(symbols[1]->FilePathName(), StoredPath::FromNative(path));
    EXPECT_EQ(chosen.Width(), 3);
    EXPECT_EQ(chosen.height(), 2);
    EXPECT_TRUE(chosen.bufBmp().startsWith("\xff\xd8\xff"));
    EXPECT_TRUE(prompt.messages.empty());
}

// The sprite being edited takes its new size on the canvas and its name and ID in the caption,
// bound alone or with another sprite; an ID held by another symbol is replaced by a free one
// after the warning.
TEST_F(SymbolPropertiesWindowTest, TheEditedSpriteResizesTheCanvasAndRenamesTheCaption) {
    struct Case {
        const char* what;
        int row, rowSel;
        const char* id; // typed, or none
        const char* caption;
        const char* ids;
        int warnings;
    };
    const Case cases[] = {
        {"alone", 1, 1, "9", "run (ID：9)", "1 9 3", 0},
        {"alone, another's ID", 1, 1, "1", "run (ID：2)", "1 2 3", 1},
        {"with another sprite", 0, 1, nullptr, "walk (ID：2)", "1 2 3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto symbols = Show({S("a", 1), S("walk", 2), S("z", 3)});
        std::int32_t row = 1, key = 0;
        window.SetLayers(2, row, key);
        ASSERT_EQ(window.Canvas().CanvasWidth(), PropertyOf<clsPropertySprite>(symbols[1]).Width());
        prompt.messages.clear();
        Properties<frmPropertySprite>(c.row, c.rowSel, [&](frmPropertySprite& d) {
            d.txtWidth->setText(u"320"_s);
            d.txtHeight->setText(u"200"_s);
            if (c.id) {
                d.txtSpriteName->setText(u"run"_s);
                d.txtID->setText(QString::fromLatin1(c.id));
            }
            d.cmdOK->click();
        });
        EXPECT_EQ(window.Canvas().CanvasWidth(), 320);
        EXPECT_EQ(window.Canvas().CanvasHeight(), 200);
        EXPECT_EQ(window.lblEditName()->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(SymbolIds(col()), QString::fromLatin1(c.ids));
        EXPECT_EQ(int(prompt.messages.size()), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(prompt.messages[0].text,
                      u"IDが重複しています。\n空いているIDへ変更します。"_s);
        }
        // The grid shows what the dialog wrote.
        EXPECT_EQ(grid->TextMatrix(1, 6), PropertyOf<clsPropertySprite>(symbols[1]).SpriteName());
        EXPECT_EQ(grid->TextMatrix(1, 1), QString::number(symbols[1]->ID()));
        window.Project().ResetUndoHistoryCount();
    }
    // A sprite that is not edited leaves the canvas and caption alone.
    Properties<frmPropertySprite>(0, 0, [&](frmPropertySprite& d) {
        d.txtWidth->setText(u"640"_s);
        d.cmdOK->click();
    });
    EXPECT_EQ(PropertyOf<clsPropertySprite>(col().Item(1)).Width(), 640);
    EXPECT_EQ(window.Canvas().CanvasWidth(), 320);
    EXPECT_EQ(window.lblEditName()->text(), u"walk (ID：2)"_s);
}

// After the text dialog's OK the project's font administrator is made anew for the movie's
// version from every text symbol, and the edited text's size follows its new font.
TEST_F(SymbolPropertiesWindowTest, TextPropertiesRenewTheFontAdministratorAndTheSize) {
    const QString face = mdlMain::FallbackFont();
    const QString plain = clsFontAdmin::MkFontName(face, false, false);
    const QString bold = clsFontAdmin::MkFontName(face, true, false);
    struct Case {
        std::int32_t version;
        bool sjis;
    };
    for (const Case& c : {Case{4, true}, Case{6, false}}) {
        SCOPED_TRACE(c.version);
        const auto symbols = Show({S("t", 1, SymbolType::Text), S("u", 2, SymbolType::Text)});
        for (const auto& s : symbols) {
            auto& text = PropertyOf<clsPropertyText>(s);
            text.FontName(face);
            text.FontSize(20);
            text.blAutoSize(true);
            text.InitialText(u"text"_s);
            ProjectServices::Current().UpdateTextSymbolSize(*s);
        }
        window.Project().SWFVersion(c.version);
        const auto before = ShellProjectServices::Installed()->inFontAdmin();
        const std::int32_t width = PropertyOf<clsPropertyText>(symbols[0]).Width();
        ASSERT_GT(width, 0);
        Properties<frmPropertyText>(0, 0, [&](frmPropertyText& d) {
            d.chkFontBold->setChecked(true);
            d.txtSize->setText(u"40"_s);
            d.cmdOK->click();
        });
        const auto after = ShellProjectServices::Installed()->inFontAdmin();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
        EXPECT_EQ(after->blSJis(), c.sjis);
        // The edited text's bold face and the other text's plain one, nothing else.
        QStringList expected{plain, bold};
        expected.sort();
        EXPECT_EQ(Fonts(), expected);
        const auto& edited = PropertyOf<clsPropertyText>(symbols[0]);
        EXPECT_EQ(edited.FontSize(), 40);
        EXPECT_GT(edited.Width(), width * 3 / 2);
        EXPECT_EQ(PropertyOf<clsPropertyText>(symbols[1]).Width(), width);
        EXPECT_TRUE(window.Project().IsProjectModified());
        window.Project().ResetUndoHistoryCount();
    }
}

// Renumbering a range through the installed dialog: its limits refuse a number that would leave
// 1..9999, the range takes its new IDs and the symbols outside it that now clash move to free
// IDs after one warning.
TEST_F(SymbolPropertiesWindowTest, RenumberingRepairsClashesOutsideTheRange) {
    const QString clash = u"重複しているIDを、\n空いているIDへ変更します。"_s;
    struct Case {
        const char* what;
        int mode;
        const char* refused; // typed first and refused by the limits
        const char* range;   // the refusal's message
        const char* typed;
        const char* ids;
        int warnings;
    };
    const Case cases[] = {
        {"offset", 1, "-5",
         "設定値は有効範囲を超えています。\n[-4～9987]の数値を入力してください。", "-4",
         "1 5 8 3 2 9", 1},
        {"from a start", 0, "9998",
         "設定値は有効範囲を超えています。\n[1～9997]の数値を入力してください。", "9997",
         "9997 9998 9999 1 2 9", 0},
        {"from a start onto the outside", 0, "0",
         "設定値は有効範囲を超えています。\n[1～9997]の数値を入力してください。", "1",
         "1 2 3 4 5 9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show({S("a", 5), S("b", 9), S("c", 12), S("x", 1), S("y", 2), S("z", 9)});
        prompt.messages.clear();
        Select(0, 2);
        list->SetSymbolMenu();
        ChooseModal<frmSymbolID>(window, "mnuSymbolIDEdit", [&](frmSymbolID& d) {
            d.optID[c.mode]->click();
            QLineEdit* box = c.mode == 1 ? d.txtAddID : d.txtStartID;
            box->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus());
            box->setText(QString::fromLatin1(c.refused));
            d.cmdOK->click();
            EXPECT_TRUE(d.isVisible()) << "a refused number keeps the dialog open";
            box->setText(QString::fromLatin1(c.typed));
            d.cmdOK->click();
        });
        EXPECT_EQ(SymbolIds(col()), QString::fromLatin1(c.ids));
        ASSERT_EQ(int(prompt.messages.size()), 1 + c.warnings);
        EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(c.range));
        if (c.warnings) {
            EXPECT_EQ(prompt.messages[1].text, clash);
        }
        EXPECT_EQ(Column(1), SymbolIds(col()).replace(u' ', u'|'));
        EXPECT_TRUE(window.Project().IsProjectModified());
        window.Project().ResetUndoHistoryCount();
    }
}
