/*
 * Tests for the bitmap property dialog, built on real PNG files written into a temporary folder.
 * Settings gathers a bitmap's transparency, colour key, edge treatment and JPEG values so that a
 * whole symbol can be compared in one expectation. picture() writes a Settings into a new bitmap
 * symbol. settingsOf() reads the values back once the dialog has closed. Each test loads symbols
 * through SymbolData or colEditSymbol, drives the widgets, closes the dialog with OK, Cancel or
 * the close box, and checks what was written.
 */
#include "core/StoredPath.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyBmp.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPropertyBmp.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// One bitmap's editable values, compared as a whole by the defaulted equality. Each case copies
// the defaults and changes only the fields it cares about.
struct Settings {
    bool toumei = false;
    std::uint8_t r = 0, g = 0, b = 0;
    bool shading = false;
    std::int32_t kind = 1, amount = 100;
    bool jpeg = false;
    std::int32_t quality = 70;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Lets gtest print both sides when an expectation on Settings fails. The colour bytes are cast to
// int so that they print as numbers rather than as characters.
std::ostream& operator<<(std::ostream& out, const Settings& s) {
    return out << "toumei " << s.toumei << " rgb " << int(s.r) << "," << int(s.g) << "," << int(s.b)
               << " shading " << s.shading << " " << s.kind << "/" << s.amount << " jpeg " << s.jpeg
               << " " << s.quality;
}

// The values are read in the same order as the fields of Settings, because the braced initialiser
// fills the fields by position.
Settings settingsOf(const std::shared_ptr<clsSymbolData>& symbol) {
    const auto& p = PropertyOf<clsPropertyBmp>(symbol);
    return {p.blToumei(),        p.ToumeiColorRed(), p.ToumeiColorGreen(),
            p.ToumeiColorBlue(), p.blShading(),      p.ShadingType(),
            p.ShadingNum(),      p.blJpegComp(),     p.JpegQuality()};
}

class BmpTest : public ::testing::Test, protected WithApplication {
protected:
    // A PNG of w x h: the left half opaque (10, 20, 30), the right half transparent.
    QString png(const QString& name, int w, int h) {
        // ARGB32 keeps the alpha channel, so the right half stays transparent while keeping its
        // RGB values. The split uses integer division: a 16-wide image is opaque in columns 0 to
        // 7, and a 301-wide one in columns 0 to 149.
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelColor(x, y, x < w / 2 ? QColor(10, 20, 30) : QColor(200, 100, 50, 0));
        const QString path = dir.file(name);
        // EXPECT rather than ASSERT, because this helper returns a value. A failed save is
        // reported, and the test goes on without the file.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Points a new bitmap symbol at path and copies every value of s into it, so each case starts
    // from property values it knows.
    std::shared_ptr<clsSymbolData> picture(const QString& path, const Settings& s,
                                           std::int32_t id) {
        auto symbol = NewSymbol(SymbolType::Bitmap, id);
        symbol->FilePathName(StoredPath::FromNative(path));
        auto& p = PropertyOf<clsPropertyBmp>(symbol);
        p.blToumei(s.toumei);
        p.ToumeiColorRed(s.r);
        p.ToumeiColorGreen(s.g);
        p.ToumeiColorBlue(s.b);
        p.blShading(s.shading);
        p.ShadingType(s.kind);
        p.ShadingNum(s.amount);
        p.blJpegComp(s.jpeg);
        p.JpegQuality(s.quality);
        return symbol;
    }

    ScriptedPrompt prompt;
    TempDir dir;
};

// Joins the three colour boxes as "r,g,b". When several bitmaps have different colours, all three
// boxes are empty and the result is ",,".
QString boxes(const frmPropertyBmp& d) {
    return d.txtR->text() + "," + d.txtG->text() + "," + d.txtB->text();
}

} // namespace

TEST_F(BmpTest, PickingTakesThePixelUnderTheMouse) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint at;
        bool toumei;
        QString picked; // the boxes afterwards
    };
    // The 16 x 8 image sits at the box's corner. (2,2) is in the opaque half. (12,2) is in the
    // transparent half, yet it gives the stored RGB. (100,100) is past the image and gives the
    // grey background. A right click, a point below the box and transparency turned off all pick
    // nothing.
    const std::vector<Case> cases = {
        {"opaque pixel", Qt::LeftButton, {2, 2}, true, "10,20,30"},
        {"transparent pixel drawn unblended", Qt::LeftButton, {12, 2}, true, "200,100,50"},
        {"grey beside the image", Qt::LeftButton, {100, 100}, true, "192,192,192"},
        {"right button", Qt::RightButton, {2, 2}, true, "255,255,255"},
        {"outside the box", Qt::LeftButton, {2, 900}, true, "255,255,255"},
        {"transparency off", Qt::LeftButton, {2, 2}, false, "255,255,255"},
    };
    const QString path = png(QStringLiteral("a.png"), 16, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.toumei = c.toumei;
        // The boxes start white, so a click that picks nothing shows as 255,255,255.
        s.r = s.g = s.b = 255;
        auto symbol = picture(path, s, 1);
        frmPropertyBmp dialog;
        dialog.SymbolData(symbol);
        // The click depends on a loaded preview, so the case stops here if there is none.
        ASSERT_NE(dialog.PreviewImage(), nullptr);
        QTest::mousePress(dialog.picSymbol, c.button, {}, c.at);
        QTest::mouseRelease(dialog.picSymbol, c.button, {}, c.at);
        EXPECT_EQ(boxes(dialog), c.picked);
        const QStringList rgb = c.picked.split(',');
        // The background colour packs red into the low byte. For example, 10,20,30 gives 10 +
        // 20*256 + 30*65536 = 1971210.
        EXPECT_EQ(dialog.picBackColor->BackColor(),
                  std::uint32_t(rgb[0].toInt() | rgb[1].toInt() << 8 | rgb[2].toInt() << 16));
    }
}

TEST_F(BmpTest, EdgeKindsSetTheLabelTheRangeAndTheAmount) {
    Settings s;
    s.toumei = true;
    s.shading = true;
    s.kind = 1;
    s.amount = 300;
    auto symbol = picture(png(QStringLiteral("a.png"), 4, 4), s, 1);
    frmPropertyBmp dialog;
    dialog.SymbolData(symbol);
    // Kind 1 with amount 300 loads as the range entry, and the amount is shown unchanged.
    EXPECT_EQ(dialog.cboEdge->currentText(), QStringLiteral("色範囲"));
    EXPECT_EQ(dialog.lblEdge->text(), QStringLiteral("範囲："));
    EXPECT_EQ(dialog.txtShadingNum->text(), QStringLiteral("300"));
    struct Step {
        const char* item;
        const char* label;
        const char* amount;
        bool enabled;
        double max;
    };
    // Each switch resets the amount. Blur goes back to 1 with a maximum of 10. The range entry
    // goes back to 100 with a maximum of 500. The no-treatment entry disables the box and keeps 1
    // with a maximum of 10. The loaded 300 lasts only until the first switch.
    const std::vector<Step> steps = {
        {"ぼかし", "強度：", "1", true, 10},
        {"色範囲", "範囲：", "100", true, 500},
        {"ぼかし", "強度：", "1", true, 10},
        {"処理しない", "：", "1", false, 10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        dialog.cboEdge->setCurrentIndex(dialog.cboEdge->findText(QString::fromUtf8(step.item)));
        EXPECT_EQ(dialog.lblEdge->text(), QString::fromUtf8(step.label));
        EXPECT_EQ(dialog.txtShadingNum->text(), QString::fromUtf8(step.amount));
        EXPECT_EQ(dialog.txtShadingNum->isEnabled(), step.enabled);
        EXPECT_EQ(dialog.m_ntxtShadingNum->Max(), step.max);
    }
    // Blur accepts at most 10.
    RunModal(dialog, [&] {
        dialog.cboEdge->setCurrentIndex(dialog.cboEdge->findText(QStringLiteral("ぼかし")));
        TypeInto(dialog.txtShadingNum, QStringLiteral("11"));
        dialog.cmdOK->click();
        // 11 is above blur's maximum of 10, so OK is refused and the dialog stays open.
        EXPECT_TRUE(dialog.isVisible());
        TypeInto(dialog.txtShadingNum, QStringLiteral("7"));
        dialog.cmdOK->click();
    });
    EXPECT_FALSE(dialog.blCancel());
    Settings after = s;
    // Blur is stored as kind 2, with the amount 7 that was typed last.
    after.kind = 2;
    after.amount = 7;
    EXPECT_EQ(settingsOf(symbol), after);
}

TEST_F(BmpTest, SeveralBitmapsShowWhatTheyShareAndKeepTheRest) {
    const QString path = png(QStringLiteral("a.png"), 4, 4);
    Settings black;
    black.toumei = true;
    Settings white = black;
    white.r = white.g = white.b = 255;
    Settings shadedBlack = black;
    shadedBlack.shading = true;
    shadedBlack.kind = 2;
    shadedBlack.amount = 5;
    Settings plain;
    plain.quality = 40;
    struct Case {
        const char* name;
        std::vector<Settings> before;
        QString shownColour, shownEdge, shownQuality;
        Qt::CheckState toumei;
        std::function<void(frmPropertyBmp&)> edit;
        std::vector<Settings> after;
    };
    Settings redTyped = white;
    redTyped.r = 9;
    Settings redTypedBlack = black;
    redTypedBlack.r = 9;
    redTypedBlack.g = redTypedBlack.b = 255;
    Settings edgeOff = shadedBlack;
    edgeOff.shading = false;
    // A value that differs between the bitmaps is shown empty, and each bitmap keeps its own value
    // unless it is edited. Typing only red writes red and leaves each bitmap's green and blue.
    // Index 0 turns edge treatment off for the shaded bitmap only. When transparency differs, the
    // check box is partly checked and a typed colour is not written. A quality of 70 against 40
    // shows as empty.
    const std::vector<Case> cases = {
        {"shared black", {black, black}, "0,0,0", "", "70", Qt::Checked, nullptr, {black, black}},
        {"different colours kept",
         {black, white},
         ",,",
         "",
         "70",
         Qt::Checked,
         nullptr,
         {black, white}},
        {"only red typed",
         {black, white},
         ",,",
         "",
         "70",
         Qt::Checked,
         [](frmPropertyBmp& d) { TypeInto(d.txtR, QStringLiteral("9")); },
         {redTypedBlack, redTyped}},
        {"one without edge treatment kept",
         {shadedBlack, black},
         "0,0,0",
         "",
         "70",
         Qt::Checked,
         nullptr,
         {shadedBlack, black}},
        {"edge turned off for all",
         {shadedBlack, black},
         "0,0,0",
         "",
         "70",
         Qt::Checked,
         [](frmPropertyBmp& d) { d.cboEdge->setCurrentIndex(0); },
         {edgeOff, black}},
        {"shared edge",
         {shadedBlack, shadedBlack},
         "0,0,0",
         "ぼかし",
         "70",
         Qt::Checked,
         nullptr,
         {shadedBlack, shadedBlack}},
        {"grayed transparency writes neither flag nor colour",
         {black, plain},
         "0,0,0",
         "",
         "",
         Qt::PartiallyChecked,
         [](frmPropertyBmp& d) { TypeInto(d.txtR, QStringLiteral("9")); },
         {black, plain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolPropertyDialog::SymbolCollection symbols;
        for (std::size_t i = 0; i < c.before.size(); ++i)
            symbols.Add(picture(path, c.before[i], std::int32_t(i) + 1));
        frmPropertyBmp dialog;
        dialog.colEditSymbol(symbols);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画像のプロパティ-複数選択"));
        EXPECT_EQ(boxes(dialog), c.shownColour);
        EXPECT_EQ(dialog.cboEdge->currentText(), QString::fromUtf8(c.shownEdge.toUtf8()));
        EXPECT_EQ(dialog.txtJpegQuality->text(), c.shownQuality);
        EXPECT_EQ(dialog.chkToumei->checkState(), c.toumei);
        // The colour frame and the edge frame are visible only while transparency is fully
        // checked.
        EXPECT_EQ(dialog.picFraToumei->isHidden(), c.toumei != Qt::Checked);
        EXPECT_EQ(dialog.picFraEdge->isHidden(), c.toumei != Qt::Checked);
        RunModal(dialog, [&] {
            if (c.edit)
                c.edit(dialog);
            dialog.cmdOK->click();
        });
        // Item counts from 1 in the order of Add, which matches the ids 1, 2 given above.
        for (std::size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(settingsOf(symbols.Item(std::int32_t(i) + 1)), c.after[i]) << i;
    }
}

TEST_F(BmpTest, ViewBarsScrollByTheOverflow) {
    struct Case {
        const char* name;
        int w, h;
        bool hEnabled, vEnabled;
        int hMax, vMax;
    };
    // The preview box is 300 x 240 pixels.
    const std::vector<Case> cases = {
        {"fits", 100, 50, false, false, 0, 0},   {"exactly the box", 300, 240, false, false, 0, 0},
        {"wider", 400, 50, true, false, 100, 0}, {"taller", 100, 300, false, true, 0, 60},
        {"both", 301, 241, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbol = picture(png(QStringLiteral("v.png"), c.w, c.h), {}, 1);
        frmPropertyBmp dialog;
        dialog.SymbolData(symbol);
        EXPECT_EQ(dialog.hscView->isEnabled(), c.hEnabled);
        EXPECT_EQ(dialog.vscView->isEnabled(), c.vEnabled);
        EXPECT_EQ(dialog.hscView->maximum(), c.hMax);
        EXPECT_EQ(dialog.vscView->maximum(), c.vMax);
        // The page step is 16, whatever the image size.
        EXPECT_EQ(dialog.hscView->pageStep(), 16);
        if (c.hEnabled) {
            // The image moves left by the bar's value.
            const std::int64_t before = dialog.picSymbol->Point(0, 0);
            dialog.hscView->setValue(c.hMax);
            // After scrolling by 100 on the 400-wide image, box column 0 shows image column 100.
            // That column is still in the opaque half, so the colour is unchanged.
            EXPECT_EQ(dialog.picSymbol->Point(0, 0), before);
            // Box columns 100 and 99 now show image columns 200 and 199: the first transparent
            // column and the last opaque one. Their colours must differ.
            EXPECT_NE(dialog.picSymbol->Point(c.w / 2 - c.hMax, 0),
                      dialog.picSymbol->Point(c.w / 2 - c.hMax - 1, 0));
        }
    }
}

TEST_F(BmpTest, AnUnreadableFileLeavesThePreviewEmptyAndCanBeReplaced) {
    const QString broken = dir.file(QStringLiteral("broken.png"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an image");
    }
    const QString good = png(QStringLiteral("good.png"), 500, 20);
    auto symbol = picture(broken, {}, 1);
    frmPropertyBmp dialog;
    dialog.SymbolData(symbol);
    // A file that cannot be decoded gives no preview, and both bars stay disabled.
    EXPECT_EQ(dialog.PreviewImage(), nullptr);
    EXPECT_FALSE(dialog.hscView->isEnabled());
    EXPECT_FALSE(dialog.vscView->isEnabled());

    // An unreadable choice is ignored silently; a readable one replaces the file.
    prompt.QueueFiles({broken});
    prompt.QueueFiles({good});
    const QPoint place = dialog.pos();
    dialog.cmdBrowse_Click();
    // The unreadable choice leaves the path as it was, which is still the broken file, and shows
    // no message.
    EXPECT_EQ(dialog.FilePath(), StoredPath::FromNative(broken));
    EXPECT_TRUE(prompt.messages.empty());
    dialog.cmdBrowse_Click();
    // Browsing does not move the dialog.
    EXPECT_EQ(dialog.pos(), place);
    ASSERT_EQ(prompt.requests.size(), 2u);
    // The filter is given as a description and the patterns, separated by "|".
    EXPECT_EQ(prompt.requests[0].filter,
              QStringLiteral("ビットマップ画像ファイル (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|"
                             "*.bmp;*.jpg;*.jpeg;*.png;*.gif"));
    // The second file prompt opens on the current path, which is still the broken file.
    EXPECT_EQ(prompt.requests[1].fileName, broken);
    EXPECT_EQ(dialog.FilePath(), StoredPath::FromNative(good));
    EXPECT_EQ(dialog.lblFileName->text(), good);
    EXPECT_EQ(dialog.lblFileName->toolTip(), good);
    EXPECT_NE(dialog.PreviewImage(), nullptr);
    // 500 pixels is wider than the 300-pixel box, so the horizontal bar turns on.
    EXPECT_TRUE(dialog.hscView->isEnabled());
    RunModal(dialog, [&] { dialog.cmdOK->click(); });
    EXPECT_EQ(symbol->FilePathName(), StoredPath::FromNative(good));
}

TEST_F(BmpTest, OneBitmapShowsItsValuesAndTakesTheEdits) {
    Settings white;
    white.toumei = true;
    white.r = white.g = white.b = 255;
    auto symbol = picture(png(QStringLiteral("a.png"), 4, 4), white, 5);
    frmPropertyBmp dialog;
    dialog.SymbolData(symbol);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("画像のプロパティ"));
    EXPECT_EQ(boxes(dialog), QStringLiteral("255,255,255"));
    EXPECT_EQ(dialog.picBackColor->BackColor(), 0xFFFFFFu);
    EXPECT_EQ(dialog.cboEdge->currentText(), QStringLiteral("処理しない"));
    EXPECT_EQ(dialog.txtJpegQuality->text(), QStringLiteral("70"));
    // The id box shows the symbol's id, 5.
    EXPECT_EQ(dialog.txtID->text(), QStringLiteral("5"));
    RunModal(dialog, [&] {
        // Moving the green bar writes its value into the green box straight away.
        dialog.hscG->setValue(128);
        EXPECT_EQ(dialog.txtG->text(), QStringLiteral("128"));
        dialog.chkJpeg->click();
        TypeInto(dialog.txtJpegQuality, QStringLiteral("35"));
        // Index 2 stores shading as kind 1 with amount 100, as the expected values below show.
        dialog.cboEdge->setCurrentIndex(2);
        TypeInto(dialog.txtID, QStringLiteral("12"));
        dialog.cmdOK->click();
    });
    Settings after = white;
    after.g = 128;
    after.jpeg = true;
    after.quality = 35;
    after.shading = true;
    after.kind = 1;
    after.amount = 100;
    EXPECT_EQ(settingsOf(symbol), after);
    EXPECT_EQ(symbol->ID(), 12);
}

TEST_F(BmpTest, CancelAndTheCloseBoxChangeNothing) {
    const QString other = png(QStringLiteral("b.png"), 4, 4);
    // Both ways of leaving without OK are tried on a fresh symbol and a fresh dialog.
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        Settings s;
        auto symbol = picture(png(QStringLiteral("a.png"), 4, 4), s, 3);
        frmPropertyBmp dialog;
        dialog.SymbolData(symbol);
        prompt.QueueFiles({other});
        RunModal(dialog, [&] {
            dialog.cmdBrowse_Click();
            dialog.chkToumei->click();
            dialog.hscR->setValue(1);
            dialog.cboEdge->setCurrentIndex(1);
            dialog.chkJpeg->click();
            dialog.hscJpegQuality->setValue(3);
            TypeInto(dialog.txtID, QStringLiteral("44"));
            // Every edit above, including the browsed file, is made before the dialog is left
            // without OK.
            LeaveBy(dialog, how, dialog.cmdOK, dialog.cmdCancel);
        });
        EXPECT_TRUE(dialog.blCancel());
        EXPECT_EQ(settingsOf(symbol), s);
        EXPECT_EQ(symbol->ID(), 3);
        // The path is still a.png, although b.png was chosen by browsing.
        EXPECT_EQ(symbol->FilePathName(),
                  StoredPath::FromNative(dir.file(QStringLiteral("a.png"))));
    }
}
