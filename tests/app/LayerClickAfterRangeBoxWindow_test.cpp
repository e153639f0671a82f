// A click on a layer row while a box of the key-frame pane holds a value out of its range, on a
// real desktop (a window manager on a virtual X server; the mouse and the keyboard worked through
// it, as a user works them). The range box comes while the button is down and takes the release;
// once it is answered, the value went back and the row clicked is the edited layer in the table,
// the key-frame panel and the canvas; the value typed next, the next click and Del act on it.
#include "model/elements/clsLayerObjElement.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjSound.h"
#include "tests/app/PaneWindow.h"
#include "tests/app/RealBoxes.h"
#include "tests/app/VirtualServer.h"
#include "ui/main/KeyFramePanels.h"
#include "ui/main/canvas/clsEditBounds.h"

#include <QGuiApplication>
#include <QLineEdit>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace desktopwindows;
using namespace modelproject;

// The rows of the fixture's timeline.
enum Row { Red = 1, Blue, Sound, Back };

struct Case {
    const char* name;
    Row source; // the edited layer, whose box gets the value
    // The box: a panel's, or the start-frame box of the pane (no panel).
    std::optional<FramePanel> panel;
    const char* box;
    const char* typed;                 // out of the box's range
    double (*stored)(const clsLayer&); // what the box shows of the source's key frame
    Row clicked;
    Row other; // clicked once the clicked row is gone
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const clsLayerObjElement& element(const clsLayer& layer) {
    return *layer.Object(1)->Element();
}
const clsObjSound& sound(const clsLayer& layer) {
    return dynamic_cast<const clsObjSound&>(*layer.Object(1)->Object());
}
const clsObjBackGround& background(const clsLayer& layer) {
    return dynamic_cast<const clsObjBackGround&>(*layer.Object(1)->Object());
}

const Case kCases[] = {
    {"element panel, X", Red, FramePanel::Bitmap, "txtX", "99999",
     [](const clsLayer& l) { return double(element(l).X()); }, Sound, Blue},
    {"sound panel, volume", Sound, FramePanel::Sound, "txtSoundVolumeL", "5000",
     [](const clsLayer& l) { return double(sound(l).VolumeL()); }, Red, Blue},
    {"background panel, red", Back, FramePanel::BackGround, "txtR", "999",
     [](const clsLayer& l) { return double(background(l).BackColorRed()); }, Blue, Sound},
    {"start frame", Red, std::nullopt, "txtSFrame", "99999",
     [](const clsLayer& l) { return double(l.Object(1)->StartFrame()); }, Blue, Red},
};

// Rows: red and blue squares (X 10 and 40), a sound, the background; the case's source edited.
class LayerClickAfterRangeBoxWindowTest : public PaneWindowTest,
                                          public ::testing::WithParamInterface<Case> {
protected:
    void buildRows(Row edited) {
        build(200, 100);
        ProjectContent spare;
        const Symbol tone = PcmSound(spare, folder.filePath(QStringLiteral("tone.wav")), 2205);
        ASSERT_NE(tone, nullptr);
        window->Project().colSymbol().Add(tone);
        tone->ID(window->Project().colSymbol().Count());
        tone->Index(tone->ID());
        soundLayer = std::make_shared<clsLayer>();
        soundLayer->SymbolData(tone);
        window->ColEditLayer()->AddBefore(soundLayer, Sound);
        AddKey(soundLayer, 1, 10);
        window->SymbolListPane()->RefreshSymbolGrid();
        select(-1, edited, 1);
    }
    Layer layer(Row r) {
        switch (r) {
        case Red:
            return redLayer;
        case Blue:
            return blueLayer;
        case Sound:
            return soundLayer;
        default:
            return backLayer;
        }
    }
    KeyFramePanels& panels() { return *window->Seams().panels; }
    QLineEdit* panelBox(FramePanel panel, const char* name) {
        QWidget* frame = panels().FramehWnd(panel);
        return frame ? frame->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
    }
    static FramePanel panelOf(const clsLayer& l) {
        const std::int32_t type = l.SymbolData()->eType();
        return type == SymbolType::Sound        ? FramePanel::Sound
               : type == SymbolType::Background ? FramePanel::BackGround
                                                : FramePanel::Bitmap;
    }
    // Clicks a box, selects its text and types `text` over it.
    void typeInto(QLineEdit* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Click(box));
        ASSERT_TRUE(waitFor([box] { return box->hasFocus(); }));
        ASSERT_TRUE(Keys({QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(Type(text));
        ASSERT_TRUE(waitFor([box, text] { return box->text() == text; }));
    }

    // The table's selected row, the edited layer, the panel shown with its values and the
    // canvas's handles all stand for `l`.
    void expectEdited(const Layer& l) {
        const std::int32_t r = window->ColEditLayer()->IndexOf(l);
        ASSERT_NE(r, 0);
        EXPECT_EQ(edit().nSelLayer, r);
        EXPECT_EQ(edit().nSelLayerEnd, r);
        EXPECT_EQ(editor().EditLayer(), l) << "the edited layer";
        const FramePanel shown = panelOf(*l);
        for (const FramePanel p : {FramePanel::Bitmap, FramePanel::Sound, FramePanel::BackGround}) {
            QWidget* frame = panels().FramehWnd(p);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->isVisible(), p == shown) << "panel " << int(p);
        }
        QString text;
        QLineEdit* box = nullptr;
        if (shown == FramePanel::Bitmap) {
            box = panelBox(shown, "txtX");
            text = QString::number(std::lround(element(*l).X()));
        } else if (shown == FramePanel::Sound) {
            box = panelBox(shown, "txtSoundVolumeL");
            text = QString::number(sound(*l).VolumeL());
        } else {
            box = panelBox(shown, "txtR");
            text = QString::number(background(*l).BackColorRed());
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), text) << "the panel shows the layer's values";
        // Handles show for a placed element only.
        const Layer handled = shown == FramePanel::Bitmap ? l : nullptr;
        EXPECT_TRUE(waitFor([&] { return canvas().inEditBounds().EditLayer() == handled; }))
            << "the canvas's handles";
    }

    Layer soundLayer;
};

TEST_P(LayerClickAfterRangeBoxWindowTest, InnerTheClickedRowIsEditedAfterTheRangeBox) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by LayerClickAfterRangeBoxWindow.Boxes";
    const Case& c = GetParam();
    buildRows(c.source);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(Activate(Id(window.get())));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const Layer source = layer(c.source);
    const Layer clicked = layer(c.clicked);
    expectEdited(source);
    const double before = c.stored(*source);
    QLineEdit* box = c.panel ? panelBox(*c.panel, c.box)
                             : window->findChild<QLineEdit*>(QString::fromLatin1(c.box));

    {
        // The press on the row: the range box comes while the button is down, the user lets go
        // of the button over it and answers it.
        RealBoxes boxes;
        typeInto(box, QString::fromLatin1(c.typed));
        BoxUser user;
        ASSERT_TRUE(toLayerName(c.clicked));
        ASSERT_TRUE(Press());
        ASSERT_TRUE(
            waitFor([&] { return user.answers == 1 && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(waitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("設定値は有効範囲を超えています。")))
            << boxes.texts[0].toStdString();
    }
    EXPECT_EQ(c.stored(*source), before) << "the value went back";
    expectEdited(clicked);

    // The value typed next is the clicked layer's.
    const std::int32_t steps = history().Count();
    if (panelOf(*clicked) == FramePanel::Sound) {
        typeInto(panelBox(FramePanel::Sound, "txtSoundLoop"), QStringLiteral("3"));
        ASSERT_TRUE(Keys({QStringLiteral("Return")}));
        EXPECT_TRUE(waitFor([&] { return sound(*clicked).Loops() == 3; })) << "the loop count";
    } else {
        typeInto(panelBox(FramePanel::Bitmap, "txtX"), QStringLiteral("33"));
        ASSERT_TRUE(Keys({QStringLiteral("Return")}));
        EXPECT_TRUE(waitFor([&] { return element(*clicked).X() == 33.0F; })) << "the X";
    }
    EXPECT_EQ(history().Count(), steps + 1);
    EXPECT_EQ(c.stored(*source), before);

    // A second click on the row keeps it; Del removes it and no other layer.
    std::vector<Layer> rest;
    for (const Row r : {Red, Blue, Sound, Back})
        if (r != c.clicked)
            rest.push_back(layer(r));
    ASSERT_TRUE(toLayerName(c.clicked));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(waitFor([&] { return editor().picDataTbl().hasFocus(); }));
    expectEdited(clicked);
    ASSERT_TRUE(Keys({QStringLiteral("Delete")}));
    EXPECT_TRUE(waitFor([&] { return window->ColEditLayer()->Count() == 3; })) << "Del";
    std::vector<Layer> left(window->ColEditLayer()->begin(), window->ColEditLayer()->end());
    EXPECT_EQ(left, rest) << "the clicked layer went, the others stay";

    // A click on another row edits that one.
    const Layer other = layer(c.other);
    ASSERT_TRUE(toLayerName(window->ColEditLayer()->IndexOf(other)));
    ASSERT_TRUE(Click());
    ASSERT_TRUE(waitFor([&] { return editor().EditLayer() == other; }));
    expectEdited(other);
}

INSTANTIATE_TEST_SUITE_P(Boxes, LayerClickAfterRangeBoxWindowTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::to_string(info.index);
                         });

// Each case on a desktop of its own.
TEST(LayerClickAfterRangeBoxWindow, Boxes) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        virtualserver::RunInner(QStringLiteral("Boxes/LayerClickAfterRangeBoxWindowTest."
                                               "InnerTheClickedRowIsEditedAfterTheRangeBox/%1")
                                    .arg(i),
                                virtualserver::Desktop::WindowManager);
    }
}

} // namespace
