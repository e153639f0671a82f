// The symbol list under the mouse: the tip of the row the mouse rests on, as the tooltip window
// shows it; and the bitmap preview drawn from the symbol's file (shrunk to fit, never enlarged,
// centred, blended over the box's colour).
#include "core/StoredPath.h"
#include "model/symbols/clsPropertyBmp.h"
#include "tests/app/SymbolListFixture.h"
#include "tests/support/ModelProjects.h"
#include "ui/widgets/mToolTips.h"

#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

using namespace symbollist_test;
using namespace Qt::StringLiterals;

class SymbolListTipsTest : public SymbolListTest {
protected:
    // The mouse moves to (x, y) and rests there: the text of the tip then shown, empty for none.
    QString restAt(int x, int y) {
        Mouse(QEvent::MouseMove, x, y, Qt::NoButton);
        QHelpEvent help(QEvent::ToolTip, QPoint(x, y), box->mapToGlobal(QPoint(x, y)));
        QApplication::sendEvent(box, &help);
        const QLabel* tip = window.hToolTip()->Tip();
        return tip && tip->isVisible() ? tip->text() : QString();
    }
};

TEST_F(SymbolListTipsTest, TipFollowsTheRowUnderTheMouse) {
    const auto symbols = Show({F("F", 2), S("pic", 1, SymbolType::Bitmap), S("sp", 2), S("top", 3),
                               F("closed", 1, false), S("hidden", 4)});
    symbols[1]->FilePathName(u"C:\\pic.png"_s);
    ASSERT_NE(window.hToolTip(), nullptr);
    struct Case {
        const char* name;
        int y;
        QString tip;
    };
    const QString folder = symbols[0]->TypeTextEx() + u"："_s;
    const Case cases[] = {
        {"folder row", RowY(0),
         folder + u"F\r\n ├"_s + symbols[1]->TypeTextEx() + u"：C:\\pic.png\r\n └"_s +
             symbols[2]->TypeTextEx() + u"：sp"_s},
        {"bitmap row: its file", RowY(1), symbols[1]->TypeTextEx() + u"：C:\\pic.png"_s},
        {"sprite row: its name", RowY(2), symbols[2]->TypeTextEx() + u"：sp"_s},
        {"back to the folder", RowY(0), SymbolList::ToolTipOf(col(), 1)},
        {"closed folder", RowY(4), SymbolList::ToolTipOf(col(), 5)},
        {"the header row: none", 8, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restAt(200, c.y), c.tip);
        window.hToolTip()->Pop();
    }

    // Kept up while the mouse rests: the keep-alive move at (0, 0) changes nothing.
    ASSERT_EQ(restAt(200, RowY(2)), symbols[2]->TypeTextEx() + u"：sp"_s);
    Mouse(QEvent::MouseMove, 0, 0, Qt::NoButton);
    ASSERT_NE(window.hToolTip()->Tip(), nullptr);
    EXPECT_EQ(window.hToolTip()->Tip()->text(), symbols[2]->TypeTextEx() + u"：sp"_s);
    // A press ends it.
    Mouse(QEvent::MouseButtonPress, 200, RowY(2), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 200, RowY(2), Qt::LeftButton);
    EXPECT_EQ(window.hToolTip()->Tip(), nullptr);
}

class SymbolBitmapPreviewTest : public SymbolListTest {
protected:
    // A bitmap symbol of the PNG `image`, written into the test's folder as `name`.
    modelproject::Symbol bitmapOf(const QImage& image, const QString& name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        auto symbol = modelproject::NewSymbol(SymbolType::Bitmap, &content);
        symbol->FilePathName(StoredPath::FromNative(path));
        auto& p = modelproject::PropertyOf<clsPropertyBmp>(symbol);
        p.Width(image.width());
        p.height(image.height());
        return symbol;
    }
    void showOnly(const modelproject::Symbol& symbol) {
        col().Clear();
        col().Add(symbol);
        list->RefreshSymbolGrid();
        Select(1, 1);
        list->m_fgrdSymbol_SelChange();
    }
    QImage preview() const {
        return window.findChild<PictureBox*>(u"picSymbol"_s)
            ->Image()
            .convertToFormat(QImage::Format_RGB32);
    }

    ProjectContent content;
    QTemporaryDir folder;
};

TEST_F(SymbolBitmapPreviewTest, BitmapIsFittedCentredNeverEnlargedAndBlended) {
    // Small: 20 x 10, red, its right half half-transparent blue.
    QImage small(20, 10, QImage::Format_ARGB32);
    small.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            small.setPixel(x, y, qRgba(0, 0, 255, 128));
    showOnly(bitmapOf(small, u"small.png"_s));
    QImage shown = preview();
    const QRgb back = shown.pixel(0, 0);
    const QPoint c(shown.width() / 2, shown.height() / 2);
    ASSERT_GT(shown.width(), 60);
    ASSERT_GT(shown.height(), 40);
    EXPECT_EQ(shown.pixel(c - QPoint(5, 0)), qRgb(255, 0, 0)) << "centred";
    // The half-transparent half lies over the box's colour.
    const QRgb blended = shown.pixel(c + QPoint(5, 0));
    EXPECT_NEAR(qBlue(blended), (255 + qBlue(back)) / 2, 3);
    EXPECT_NEAR(qRed(blended), qRed(back) / 2, 3);
    for (const QPoint& away : {QPoint(12, 0), QPoint(-12, 0), QPoint(0, 7), QPoint(0, -7)})
        EXPECT_EQ(shown.pixel(c + away), back) << "not enlarged: " << away.x() << ',' << away.y();

    // Wide: shrunk to the box's width, its height by the same ratio, centred vertically.
    QImage wide(4000, 400, QImage::Format_ARGB32);
    wide.fill(qRgb(0, 160, 0));
    showOnly(bitmapOf(wide, u"wide.png"_s));
    shown = preview();
    const int height = shown.width() * 400 / 4000;
    EXPECT_EQ(shown.pixel(2, shown.height() / 2), qRgb(0, 160, 0));
    EXPECT_EQ(shown.pixel(shown.width() - 3, shown.height() / 2), qRgb(0, 160, 0));
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2 - height / 2 - 3), back);
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2 + height / 2 + 3), back);

    // A file gone: no picture, the size from the property object.
    auto gone = bitmapOf(small, u"gone.png"_s);
    QFile::remove(folder.filePath(u"gone.png"_s));
    showOnly(gone);
    shown = preview();
    for (int y = 0; y < shown.height(); y += 5)
        for (int x = 0; x < shown.width(); x += 5)
            ASSERT_EQ(shown.pixel(x, y), back) << x << ',' << y;
    EXPECT_EQ(window.findChild<QLabel*>(u"lblSymbolComment"_s)->text(), u"幅：20 高さ：10"_s);
}

} // namespace
