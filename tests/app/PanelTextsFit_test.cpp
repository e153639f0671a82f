// The key-frame panels in the loaded window show their captions and values whole in this
// system's fonts, inside the key-frame pane, and their buttons' letters reach them.
#include "model/filters/clsFilterData.h"
#include "tests/app/PanelWindow.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TextFits.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <functional>

namespace {

using namespace modelproject;

class PanelTextsFitTest : public PanelWindowTest {
protected:
    void SetUp() override {
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        PanelWindowTest::SetUp();
    }
    template <class T = QWidget>
    T* control(const char* name) {
        T* w = pane()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// The largest values of the frame and scale boxes show whole; the scales' link box stands
// inside the pane.
TEST_F(PanelTextsFitTest, ElementPanelShowsItsValuesWholeInsideThePane) {
    show([](LayerCollection& l) { AddKey(AddLayer(l, NewSymbol(SymbolType::Bitmap)), 1, 3); });
    const struct {
        const char* box;
        const char* value;
    } values[] = {{"txtSFrame", "32767"}, {"txtFrameCnt", "16000"}, {"txtScaleX", "1.5083"},
                  {"txtScaleY", "1.5083"}, {"txtAngle", "1.5083"}};
    for (const auto& v : values) {
        auto* box = control<QLineEdit>(v.box);
        ASSERT_NE(box, nullptr);
        box->setText(QString::fromLatin1(v.value));
        EXPECT_EQ(textfits::LineEdit(box).toStdString(), "");
    }
    for (const char* name : {"chkFixedRatio", "lblName39", "lblName40", "txtScaleX", "TabStrip1"})
        EXPECT_EQ(textfits::Inside(control(name), pane()).toStdString(), "");
    // The link box stands between the bracket's corners.
    EXPECT_EQ(control("chkFixedRatio")->x(), control("lblName39")->x() + 1);
    for (const char* name : {"lblBmp6", "lblBmp7", "lblBmp8"})
        EXPECT_EQ(textfits::Whole(control(name)).toStdString(), "");
}

// With every filter of the element on, the colour page lists each name whole in the labels' font,
// and the list stands inside the pane.
TEST_F(PanelTextsFitTest, ElementPanelListsEveryFilterNameWhole) {
    show([](LayerCollection& l) {
        auto key = AddKey(AddLayer(l, NewSymbol(SymbolType::Bitmap)), 1, 3);
        clsFilterData& set = *ElementOf(key).inFilter();
        using On = void (clsFilterData::*)(bool);
        for (On on : {On(&clsFilterData::blEditColor), On(&clsFilterData::blColorMatrix),
                      On(&clsFilterData::blConvolution), On(&clsFilterData::blBevel),
                      On(&clsFilterData::blDropShadow), On(&clsFilterData::blGlow),
                      On(&clsFilterData::blBlur)})
            (set.*on)(true);
    });
    auto* tabs = control<QTabBar>("TabStrip1");
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    auto* list = control<QLabel>("lblFilter");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->text().count(QStringLiteral("\r\n")), 7);
    EXPECT_EQ(list->font().toString().toStdString(),
              control("lblBmp4")->font().toString().toStdString())
        << "the names follow the labels' font";
    EXPECT_EQ(textfits::Label(list).toStdString(), "");
    // The names stand whole across the list's view; it scrolls to those below.
    auto* view = list->parentWidget();
    auto* area = qobject_cast<QScrollArea*>(view->parentWidget());
    QWidget* shown = area ? static_cast<QWidget*>(area) : list;
    EXPECT_LE(list->width(), view->width());
    if (area) {
        EXPECT_EQ(area->verticalScrollBar()->maximum(),
                  std::max(0, list->height() - view->height()));
    } else {
        EXPECT_LE(list->height(), view->height());
    }
    EXPECT_EQ(textfits::Inside(shown, pane()).toStdString(), "");
}

// The volume captions show their letters underlined (no "&") and whole, the link box inside the
// pane; each caption's letter leads to its bar.
TEST_F(PanelTextsFitTest, SoundPanelCaptionsAndLinkBoxShowWhole) {
    show([](LayerCollection& l) { AddKey(AddLayer(l, SymbolType::Sound), 1, 3); });
    for (const char* name : {"lblSound0", "lblSound6"})
        EXPECT_EQ(textfits::Whole(control(name)).toStdString(), "");
    EXPECT_EQ(textfits::Inside(control("chkVolumeLink"), pane()).toStdString(), "");
    EXPECT_EQ(control<QLabel>("lblSound0")->buddy(), control("hscSoundVolumeL"));
    EXPECT_EQ(control<QLabel>("lblSound6")->buddy(), control("hscSoundVolumeR"));
}

// No control of the sound panel stands over the "%" after either volume box: not the ┐ ┘ marks
// and not the link box between them.
TEST_F(PanelTextsFitTest, SoundPanelPercentSignsAreUncovered) {
    show([](LayerCollection& l) { AddKey(AddLayer(l, SymbolType::Sound), 1, 3); });
    for (const char* name : {"lblSound10", "lblSound7"}) {
        const auto* percent = control<QLabel>(name);
        ASSERT_NE(percent, nullptr);
        ASSERT_EQ(percent->text(), QStringLiteral("%"));
        EXPECT_EQ(textfits::Uncovered(percent).toStdString(), "");
    }
}

// "スクリプトを編集" shows whole on the action and element panels, with a letter that no menu of
// the menu bar takes (編集(E) would) and no other shown control of the window has.
TEST_F(PanelTextsFitTest, EditScriptButtonsAnswerTheirLetter) {
    const struct {
        const char* what;
        std::function<void(LayerCollection&)> make;
        const char* button;
    } cases[] = {
        {"action", [](LayerCollection& l) { Action(AddLayer(l, SymbolType::FrameAction), 1, ""); },
         "cmdEditScript"},
        {"element",
         [](LayerCollection& l) { AddKey(AddLayer(l, NewSymbol(SymbolType::Sprite)), 1, 3); },
         "cmdEditClipScript"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show(c.make);
        auto* button = control<QPushButton>(c.button);
        ASSERT_NE(button, nullptr);
        if (!button->isVisible())
            continue;
        EXPECT_EQ(textfits::Whole(button).toStdString(), "");
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        ASSERT_FALSE(letter.isEmpty());
        for (const QAction* menu : window.menuBar()->actions())
            EXPECT_NE(QKeySequence::mnemonic(menu->text()), letter) << menu->text().toStdString();
        for (const QAbstractButton* other : window.findChildren<QAbstractButton*>()) {
            if (other != button && other->isVisible()) {
                EXPECT_NE(QKeySequence::mnemonic(other->text()), letter)
                    << other->objectName().toStdString();
            }
        }
    }
}

} // namespace
