// The element panel's docking, layout and placement fields in the real window: the groups each
// element kind shows, the script group's place and layout, typed values through the shared
// number box, the colour bars and their merged steps, the fixed ratio and the label toggles.
#include "import/vector/clsPropertyVector.h"
#include "model/elements/clsObjText.h"
#include "tests/app/ElementPanelFixture.h"
#include "tests/support/TextFits.h"
#include "ui/main/panels/frmFrameBitmap.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/clsNumTextBox.h"

namespace {

using namespace elementpanel;

// Each kind shows its groups and docks behind the pane's controls; a fill stores and records
// nothing, redraws the canvas once and keeps the selected tab.
TEST_F(ElementPanelTest, EachKindShowsItsGroups) {
    struct Case {
        const char* name;
        std::function<Symbol()> symbol;
        bool effect, freeTrans, script;
        float scriptTop; // twips; 0 leaves it unchecked
    };
    const Case cases[] = {
        {"bitmap", [] { return NewSymbol(SymbolType::Bitmap); }, false, false, false, 0},
        {"text",
         [] {
             auto s = NewSymbol(SymbolType::Text);
             PropertyOf<clsPropertyText>(s).FontName(QStringLiteral("ＭＳ ゴシック"));
             return s;
         },
         true, false, false, 0},
        {"device-font text",
         [] {
             auto s = NewSymbol(SymbolType::Text);
             PropertyOf<clsPropertyText>(s).FontName(QStringLiteral("_sans"));
             return s;
         },
         false, false, false, 0},
        {"vector", [] { return VectorSymbol(); }, false, true, false, 0},
        {"sprite", [] { return NewSymbol(SymbolType::Sprite); }, true, false, true, 3945},
        {"button", [] { return NewSymbol(SymbolType::Button); }, false, false, true, 3255},
        {"link sprite",
         [] {
             auto s = NewSymbol(SymbolType::LinkSymbol);
             PropertyOf<clsPropertyLinkSymbol>(s).eSymbolType(SymbolType::Sprite);
             return s;
         },
         false, false, true, 0},
    };
    bool firstFill = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layers().Clear();
        AddKey(AddLayer(layers(), c.symbol(), QStringLiteral("L")), 1, 3);
        const int before = canvas->full;
        select(1);
        ASSERT_EQ(frame()->parentWidget(), pane());
        EXPECT_TRUE(frame()->isVisible());
        EXPECT_EQ(pane()->children().front(), frame()) << "behind the pane's controls";
        EXPECT_EQ(canvas->full, before + 1);
        EXPECT_EQ(steps(), 1);
        EXPECT_FALSE(window.Project().IsProjectModified());
        EXPECT_EQ(control("picFraEffect")->isVisibleTo(frame()), c.effect);
        EXPECT_EQ(control("picFraFreeTrans")->isVisibleTo(frame()), c.freeTrans);
        EXPECT_EQ(control("picFraClipScript")->isVisibleTo(frame()), c.script);
        EXPECT_TRUE(control("picFraBlend")->isVisibleTo(frame()));
        if (c.scriptTop > 0) {
            EXPECT_EQ(ControlPlace::Top(control("picFraClipScript")), c.scriptTop);
        }
        // The tab the user left selected stays for the next key frame.
        EXPECT_EQ(control("picFraInfo1")->isVisibleTo(frame()), !firstFill);
        EXPECT_NE(control("picFraInfo0")->isVisibleTo(frame()), !firstFill);
        if (firstFill) {
            control<QTabBar>("TabStrip1")->setCurrentIndex(1);
            EXPECT_TRUE(control("picFraInfo1")->isVisibleTo(frame()));
            EXPECT_FALSE(control("picFraInfo0")->isVisibleTo(frame()));
            firstFill = false;
        }
    }
}

// Resize lays the panel out for at least 4560 twips: the script button ends up in the same place.
TEST_F(ElementPanelTest, ResizeLaysOutForAtLeast4560Twips) {
    element(SymbolType::Sprite);
    auto* button = control<QPushButton>("cmdEditClipScript");
    window.Seams().panels->Resize(FramePanel::Bitmap, 4560);
    const QRect at4560 = button->geometry();
    const QRect script4560 = control("picFraClipScript")->geometry();
    window.Seams().panels->Resize(FramePanel::Bitmap, 3000);
    EXPECT_EQ(ControlPlace::Height(frame()), 4560);
    EXPECT_EQ(button->geometry(), at4560);
    EXPECT_EQ(control("picFraClipScript")->geometry(), script4560);
    // A taller pane gives the script frame the room; the button stays inside it.
    window.Seams().panels->Resize(FramePanel::Bitmap, 7000);
    const QWidget* script = control("picFraClipScript");
    EXPECT_GT(script->height(), script4560.height());
    EXPECT_LE(button->geometry().bottom(), script->height());
    EXPECT_GT(button->height(), 0);
}

// Values typed into the boxes go through the shared number box: the box shows the element's
// rounding, the canvas patches the placement and one step is recorded only when the text
// changed; values out of a box's range are refused.
TEST_F(ElementPanelTest, TypedValuesThroughTheNumberBox) {
    auto key = element(SymbolType::Bitmap);
    clsLayerObjElement& e = ElementOf(key);
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
        std::function<float()> stored;
        float expected;
        int steps; // steps and fast redraws added
        bool refused;
    };
    const Case cases[] = {
        {"txtX", "12.34", "12.3", [&] { return e.X(); }, 12.3f, 1, false},
        {"txtX", "12.3", "12.3", [&] { return e.X(); }, 12.3f, 0, false},
        {"txtY", "-7.24", "-7.2", [&] { return e.Y(); }, -7.2f, 1, false},
        {"txtSkewX", "95", "0", [&] { return e.SkewX(); }, 0, 0, true},
        {"txtSkewY", "-30.5", "-30.5", [&] { return e.SkewY(); }, -30.5f, 1, false},
        {"txtAngle", "400", "400", [&] { return e.Angle(); }, 400, 1, false},
        {"txtAngle", "40000", "32767.99", [&] { return e.Angle(); }, 32767.99f, 1, false},
        {"txtOffsetX", "3.16", "3.2", [&] { return e.OffsetX(); }, 3.2f, 1, false},
        {"txtX", "20000", "12.3", [&] { return e.X(); }, 12.3f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        const std::int32_t before = steps();
        const int fast = canvas->fast;
        const std::size_t messages = prompt.messages.size();
        type(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(control<QLineEdit>(c.box)->text(), QString::fromUtf8(c.shown));
        EXPECT_FLOAT_EQ(c.stored(), c.expected);
        EXPECT_EQ(steps(), before + c.steps);
        EXPECT_EQ(canvas->fast, fast + c.steps);
        EXPECT_EQ(prompt.messages.size() > messages, c.refused) << "the range message";
    }
}

// Each box shows the widest value it holds whole: typed values as the element keeps them, the
// ends of the ranges it clamps to, and the longest texts of its decimals.
TEST_F(ElementPanelTest, EachBoxShowsTheWidestValueItHoldsWhole) {
    element(SymbolType::Bitmap);
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"txtX", "-9999.94", "-9999.9"},
        {"txtY", "-9999.94", "-9999.9"},
        {"txtOffsetX", "-12345678", "-1.234568E+07"},
        {"txtOffsetY", "-1234567.8", "-1234568"},
        {"txtScaleX", "-1234.5678", "-1234.568"},
        {"txtScaleY", "-1234.5678", "-1234.568"},
        {"txtAngle", "99999999", "32767.99"},
        {"txtAngle", "-99999999", "-32768"},
        {"txtAngle", "-12345.6789", "-12345.68"},
        {"txtSkewX", "-88.9999", "-88.9999"},
        {"txtSkewY", "-88.9999", "-88.9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        type(c.box, QString::fromLatin1(c.typed));
        auto* box = control<QLineEdit>(c.box);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(textfits::LineEdit(box).toStdString(), "");
    }
}

// With the fixed ratio a typed scale sets both scales; without it only its own.
TEST_F(ElementPanelTest, FixedRatioScales) {
    auto key = element(SymbolType::Bitmap);
    clsLayerObjElement& e = ElementOf(key);
    auto* fixed = control<QCheckBox>("chkFixedRatio");
    fixed->setChecked(true);
    type("txtScaleX", QStringLiteral("2"));
    EXPECT_FLOAT_EQ(e.ScaleX(), 2);
    EXPECT_FLOAT_EQ(e.ScaleY(), 2);
    EXPECT_EQ(control<QLineEdit>("txtScaleY")->text(), QStringLiteral("2"));
    type("txtScaleY", QStringLiteral("0.5"));
    EXPECT_FLOAT_EQ(e.ScaleX(), 0.5f);
    fixed->setChecked(false);
    type("txtScaleX", QStringLiteral("3"));
    EXPECT_FLOAT_EQ(e.ScaleX(), 3);
    EXPECT_FLOAT_EQ(e.ScaleY(), 0.5f);
}

// Checking the fixed ratio copies the width scale to the height scale and patches the canvas
// without an undo step; the project counts as modified all the same, so closing asks to save.
TEST_F(ElementPanelTest, FixedRatioMarksTheProjectModifiedWithoutAStep) {
    auto key = element(SymbolType::Bitmap);
    clsLayerObjElement& e = ElementOf(key);
    e.chkFixedRatio(false);
    e.ScaleX(1.5f);
    window.ShowEditFrame();
    window.Project().ResetUndoHistoryCount();
    ASSERT_FALSE(window.Project().IsProjectModified());
    const std::int32_t before = steps();
    const int fast = canvas->fast;
    control<QCheckBox>("chkFixedRatio")->setChecked(true);
    EXPECT_FLOAT_EQ(e.ScaleY(), 1.5f);
    EXPECT_TRUE(e.chkFixedRatio());
    EXPECT_EQ(control<QLineEdit>("txtScaleY")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(canvas->fast, fast + 1);
    EXPECT_EQ(steps(), before);
    EXPECT_TRUE(window.Project().IsProjectModified());
}

// A run of changes through one bar merges into one step tagged with the display counter; another
// bar in between starts a new one. A value typed into the bar's box moves the bar.
TEST_F(ElementPanelTest, BarsMergeTheirSteps) {
    auto key = element(SymbolType::Bitmap);
    clsLayerObjElement& e = ElementOf(key);
    auto* bright = control<QScrollBar>("hscBright");
    auto* toumei = control<QScrollBar>("hscToumei");
    const std::int32_t before = steps();
    const int fast = canvas->fast;
    bright->setValue(10);
    bright->setValue(50);
    EXPECT_EQ(e.Bright(), 50);
    EXPECT_EQ(control<QLineEdit>("txtBright")->text(), QStringLiteral("50"));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(canvas->fast, fast + 2);
    const auto* panel =
        dynamic_cast<frmFrameBitmap*>(window.Seams().panels->PanelScript(FramePanel::Bitmap));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(tag(), QString::number(panel->nInitCount()) + QStringLiteral("Bmp:hscBright"));
    toumei->setValue(40);
    EXPECT_EQ(e.Toumei(), 40);
    bright->setValue(60);
    EXPECT_EQ(steps(), before + 3);

    control<QTabBar>("TabStrip1")->setCurrentIndex(1);
    type("txtBright", QStringLiteral("150"), "txtToumei");
    EXPECT_EQ(e.Bright(), 60) << "refused";
    type("txtBright", QStringLiteral("-20"), "txtToumei");
    EXPECT_EQ(bright->value(), -20);
    EXPECT_EQ(e.Bright(), -20);
    EXPECT_EQ(steps(), before + 3) << "merged into the bar's step";
}

// Stored values outside the bars' ranges (files hold them unchecked) show clamped; the fill
// stores nothing, records nothing and ends with the panel shown and the canvas redrawn.
TEST_F(ElementPanelTest, OutOfRangeValuesShowClampedAndStayStored) {
    auto key = AddKey(AddLayer(layers(), NewSymbol(SymbolType::Bitmap)), 1, 3, true);
    clsLayerObjElement& e = ElementOf(key);
    // The setters take what files hold.
    e.Bright(150);
    e.Toumei(-5);
    e.Edging(300);
    const int before = canvas->full;
    select(1);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(canvas->full, before + 1);
    EXPECT_EQ(control<QScrollBar>("hscBright")->value(), 100);
    EXPECT_EQ(control<QLineEdit>("txtBright")->text(), QStringLiteral("100"));
    EXPECT_EQ(control<QLineEdit>("txtToumei")->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLineEdit>("txtEdging")->text(), QStringLiteral("255"));
    EXPECT_EQ(e.Bright(), 150);
    EXPECT_EQ(e.Toumei(), -5);
    EXPECT_EQ(e.Edging(), 300);
    EXPECT_EQ(steps(), 1);
    EXPECT_FALSE(window.Project().IsProjectModified());
}

// The labels "X：" .. "制御点(Y)：" toggle their value between 0 and the middle of the stage or of
// the symbol, each change one step; a button measures by its up-state symbol, and one without
// it leaves the value alone.
TEST_F(ElementPanelTest, LabelTogglesCentreAndZero) {
    window.Project().MainWidth(550);
    window.Project().MainHeight(400);
    auto up = NewSymbol(SymbolType::Sprite);
    PropertyOf<clsPropertySprite>(up).Width(81);
    PropertyOf<clsPropertySprite>(up).height(40);
    auto button = NewSymbol(SymbolType::Button);
    PropertyOf<clsPropertyButton>(button).UpSymbol(up);
    auto key = AddKey(AddLayer(layers(), button), 1, 3);
    auto orphan = AddKey(AddLayer(layers(), NewSymbol(SymbolType::Button)), 1, 3);
    select(1);
    clsLayerObjElement& e = ElementOf(key);
    const auto click = [&](const char* label) {
        QTest::mouseClick(control(label), Qt::LeftButton);
    };
    const std::int32_t before = steps();
    click("lblBmp0");
    EXPECT_FLOAT_EQ(e.X(), 275);
    EXPECT_EQ(control<QLineEdit>("txtX")->text(), QStringLiteral("275"));
    click("lblBmp0");
    EXPECT_FLOAT_EQ(e.X(), 0);
    click("lblBmp1");
    EXPECT_FLOAT_EQ(e.Y(), 200);
    click("lblBmp2");
    EXPECT_FLOAT_EQ(e.OffsetX(), 40.5f);
    click("lblBmp3");
    EXPECT_FLOAT_EQ(e.OffsetY(), 20);
    EXPECT_EQ(steps(), before + 5);

    select(2);
    clsLayerObjElement& o = ElementOf(orphan);
    const std::int32_t now = steps();
    click("lblBmp2");
    click("lblBmp3");
    EXPECT_FLOAT_EQ(o.OffsetX(), 0);
    EXPECT_FLOAT_EQ(o.OffsetY(), 0);
    EXPECT_EQ(steps(), now);
    EXPECT_TRUE(prompt.messages.empty());
}

// A canvas drag ends by showing the element's placement in the boxes, nothing stored.
TEST_F(ElementPanelTest, CanvasDragShowsThePlacement) {
    auto key = element(SymbolType::Bitmap);
    auto moved = ElementOf(key).Copy(false);
    moved->X(33.5f);
    moved->Angle(12);
    window.Seams().panels->ShowElementPlacement(*moved);
    EXPECT_EQ(control<QLineEdit>("txtX")->text(), QStringLiteral("33.5"));
    EXPECT_EQ(control<QLineEdit>("txtAngle")->text(), QStringLiteral("12"));
    EXPECT_FLOAT_EQ(ElementOf(key).X(), 0);
}

} // namespace
