/*
 * Tests the text view that lists a layer collection's key frames as seven-column grid rows,
 * ordered by start frame. Only the first row of each frame carries the frame number, and label
 * rows come first within a frame. Rows for the background layer, hidden layers and layers in
 * hidden folders are left out. A combo box filters the rows by symbol ID; filtered rows each carry
 * their own frame number. The fixture fills layers and the project, then show() hands both to the
 * view, which fills the grid and the combo box. ElementText formats one element key into
 * fixed-width fields.
 */
#include "model/timeline/clsObjSound.h"
#include "tests/support/ModelProjects.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmTextView.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace modelproject;

class frmTextViewTest : public ::testing::Test, protected WithApplication {
protected:
    // The grid's lines, cells joined by "|".
    QStringList lines() {
        QStringList out;
        clsFlexGrid& grid = *view.m_fgrdTextView;
        for (std::int32_t r = 0; r < grid.Rows(); ++r) {
            QStringList cells;
            for (std::int32_t c = 0; c < 7; ++c)
                cells << grid.TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    // The layers are set before the symbols; the grid is only read after both.
    void show() {
        view.colLayer(layers);
        view.colSymbol(project.colSymbol);
    }
    // An element key frame placed at (x, y), scaled and turned.
    static Key place(const Layer& layer, std::int32_t start, std::int32_t count, float x, float y,
                     float sx = 1, float sy = 1, float angle = 0, bool tween = false) {
        Key key = AddKey(layer, start, count, tween);
        auto& element = ElementOf(key);
        element.X(x);
        element.Y(y);
        element.ScaleX(sx);
        element.ScaleY(sy);
        element.Angle(angle);
        return key;
    }
    static void sound(const Layer& layer, std::int32_t start, std::int32_t count,
                      std::int32_t event) {
        // The cast assumes the layer holds a sound symbol, so the key's object is a sound object.
        dynamic_cast<clsObjSound&>(*AddKey(layer, start, count)->Object()).eEvent(event);
    }

    ProjectContent project;
    std::shared_ptr<LayerCollection> layers = std::make_shared<LayerCollection>();
    frmTextView view;
};

TEST_F(frmTextViewTest, ListsEveryKindFrameByFrameWithLabelsFirst) {
    const Symbol a = Bitmap(project, Color(1, 2, 3), 2, 2);  // ID 1
    const Symbol b = Bitmap(project, Color(3, 2, 1), 2, 2);  // ID 2
    const Symbol s = NewSymbol(SymbolType::Sound, &project); // ID 3
    const Layer top = AddLayer(*layers, SymbolType::FrameLabel);
    Label(top, 1, "start");
    Label(top, 10, "loop");
    const Layer actions = AddLayer(*layers, SymbolType::FrameAction);
    dynamic_cast<clsObjFrameAction&>(*AddKey(actions, 10, 1)->Object()).Comment("stop here");
    const Layer la = AddLayer(*layers, a);
    place(la, 1, 9, 10, 20.5f, 1.5f, 1.5f, 0, true);
    place(la, 10, 5, -100, 3, 2, 1, 45);
    const Layer ls = AddLayer(*layers, s);
    sound(ls, 1, 9, clsObjSound::EventStart);
    sound(ls, 10, 1, clsObjSound::EventStop);
    const Layer lb = AddLayer(*layers, b);
    lb->ClippingDepth(1);
    place(lb, 1, 14, 0, 0);
    Label(AddLayer(*layers, SymbolType::FrameLabel), 10, "second");
    AddKey(AddLayer(*layers, SymbolType::Background), 1, 1);
    show();
    // The tweened key of layer la ends with ⇒, and its next key starts with ⇒ instead of ◇. Equal
    // scales print once (x1.5) and unequal ones as x:y (x2:1). The background layer gives no row.
    EXPECT_EQ(lines(), QStringList({
                           "1|1|ﾗﾍﾞﾙ||||■ [start]",
                           "|9|画像|2||1|◇ [ (     10,  20.5 )        x1.5      0ﾟ ] ⇒",
                           "|9|ｻｳﾝﾄﾞ|||3|＞ [再生]",
                           "|14|画像|1|1|2|◇ [ (      0,     0 )          x1      0ﾟ ]",
                           "10|1|ﾗﾍﾞﾙ||||■ [second]",
                           "|1|ﾗﾍﾞﾙ||||■ [loop]",
                           "|1|ｱｸｼｮﾝ||||※「stop here」",
                           "|5|画像|2||1|⇒ [ (   -100,     3 )        x2:1     45ﾟ ]",
                           "|1|ｻｳﾝﾄﾞ|||3|□ [停止]",
                       }));
    // The filter offers every ID; choosing one lists its rows, each frame numbered.
    ASSERT_EQ(view.cboID->count(), 4);
    // The first entry shows everything, and the others are the IDs in order, so index 3 is ID 3.
    EXPECT_EQ(view.cboID->itemText(0), "全て表示");
    EXPECT_EQ(view.cboID->itemText(3), "3");
    view.cboID->setCurrentIndex(1);
    EXPECT_EQ(lines(), QStringList({
                           "1|9|画像|2||1|◇ [ (     10,  20.5 )        x1.5      0ﾟ ] ⇒",
                           "10|5|画像|2||1|⇒ [ (   -100,     3 )        x2:1     45ﾟ ]",
                       }));
    view.cboID->setCurrentIndex(3);
    EXPECT_EQ(lines(), QStringList({"1|9|ｻｳﾝﾄﾞ|||3|＞ [再生]", "10|1|ｻｳﾝﾄﾞ|||3|□ [停止]"}));
    view.cboID->setCurrentIndex(0);
    EXPECT_EQ(lines().size(), 9);
}

TEST_F(frmTextViewTest, SoundEventsHaveTheirOwnTexts) {
    const Layer ls = AddLayer(*layers, NewSymbol(SymbolType::Sound, &project));
    const std::int32_t events[] = {0, 1, 2, 3, 7};
    // Event 7 is not one of the named events and gets the same text as event 3.
    for (std::int32_t i = 0; i < 5; ++i)
        sound(ls, 1 + i, 1, events[i]);
    show();
    EXPECT_EQ(lines(),
              QStringList({"1|1|ｻｳﾝﾄﾞ|||1|＞ [再生]", "2|1|ｻｳﾝﾄﾞ|||1|□ [停止]",
                           "3|1|ｻｳﾝﾄﾞ|||1|＞ [ｽﾄﾘｰﾐﾝｸﾞ再生]", "4|1|ｻｳﾝﾄﾞ|||1|□ [ｽﾄﾘｰﾐﾝｸﾞ停止]",
                           "5|1|ｻｳﾝﾄﾞ|||1|□ [ｽﾄﾘｰﾐﾝｸﾞ停止]"}));
}

TEST_F(frmTextViewTest, ElementFieldsAreRightAlignedAndKeepTheirLastCharacters) {
    struct Case {
        float x, y, sx, sy, angle;
        const char* expected;
    };
    // Each field is right-aligned to its width and, when too long, keeps only its last characters.
    // For example, -1234.5 becomes "1234.5" in a six-wide field, and "x1234.5:0.125" loses its
    // leading x to fit twelve.
    const Case cases[] = {
        {1.5f, -2, 1.5f, 1.5f, 90, "◇ [ (    1.5,    -2 )        x1.5     90ﾟ ]"},
        {-1234.5f, 99999.9f, 2, 1, -180.5f, "◇ [ ( 1234.5,9999.9 )        x2:1 -180.5ﾟ ]"},
        {0, 0, 1234.5f, 0.125f, 0, "◇ [ (      0,     0 )1234.5:0.125      0ﾟ ]"},
    };
    const Layer layer = AddLayer(*layers, Bitmap(project, Color(1, 2, 3), 2, 2));
    for (std::int32_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        place(layer, 1 + i, 1, c.x, c.y, c.sx, c.sy, c.angle);
        EXPECT_EQ(frmTextView::ElementText(*layer, 1 + i), QString::fromUtf8(c.expected)) << i;
    }
}

TEST_F(frmTextViewTest, HiddenLayersAndEverythingInHiddenFoldersGiveNoRows) {
    const Symbol shown = Bitmap(project, Color(1, 2, 3), 2, 2); // ID 1
    const Symbol other = Bitmap(project, Color(3, 2, 1), 2, 2); // ID 2
    // The hidden folder covers the next three layers, so the visible folders and the layer inside
    // it add nothing either.
    const Layer closed = Folder(*layers, 3, false);             // hidden: holds the next three
    place(AddLayer(*layers, other), 1, 1, 0, 0);
    Folder(*layers, 1, true);
    place(AddLayer(*layers, other), 2, 1, 0, 0);
    Folder(*layers, 1, true);                      // visible folder
    const Layer hidden = AddLayer(*layers, other); // own flag cleared
    place(hidden, 3, 1, 0, 0);
    hidden->Visible(true, false);
    place(AddLayer(*layers, shown), 4, 2, 5, 6);
    show();
    EXPECT_EQ(lines(), QStringList({"4|2|画像|1||1|◇ [ (      5,     6 )          x1      0ﾟ ]"}));

    // All hidden: nothing listed, every ID still offered.
    layers->Item(layers->Count())->Visible(true, false);
    frmTextView empty;
    empty.colLayer(layers);
    empty.colSymbol(project.colSymbol);
    EXPECT_EQ(empty.m_fgrdTextView->Rows(), 0);
    EXPECT_EQ(empty.cboID->count(), 3);
}

TEST_F(frmTextViewTest, KeyFrameFarOutTakesOneEntry) {
    const Layer labels = AddLayer(*layers, SymbolType::FrameLabel);
    Label(labels, 1, "a");
    Label(labels, 100000000, "far");
    show();
    // One entry per key, not one per frame, so a key at frame 100000000 adds a single row.
    EXPECT_EQ(view.FrameRows().size(), 2u);
    EXPECT_EQ(lines(), QStringList({"1|1|ﾗﾍﾞﾙ||||■ [a]", "100000000|1|ﾗﾍﾞﾙ||||■ [far]"}));
}

} // namespace
