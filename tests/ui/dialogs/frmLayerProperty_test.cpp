// The layer properties dialog: its lists and frames per layer kind, the circular reference
// refusal, and what each way of applying it redraws and records.
#include "ui/dialogs/frmLayerProperty.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TextFits.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/clsFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Symbols = frmLayerProperty::SymbolCollection;
using Layers = frmLayerProperty::LayerCollection;

// Adds the symbol to the list and then sets its Index to the list's new count, so indexes count
// from 1 in order of creation. In Library each symbol's Index equals its ID: the bitmap is 1 and
// bitmap2 is 7.
std::shared_ptr<clsSymbolData> symbol(Symbols& list, std::int32_t type, std::int32_t id) {
    auto s = std::make_shared<clsSymbolData>();
    s->eType(type);
    s->ID(id);
    list.Add(s);
    s->Index(list.Count());
    return s;
}

// Builds a layer that points at the given symbol. The Add call gives it one entry besides the
// symbol, with a null second argument.
std::shared_ptr<clsLayer> layerShowing(const std::shared_ptr<clsSymbolData>& s) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(s);
    layer->Add(1, nullptr);
    return layer;
}

// This is a reference dynamic_cast, so it throws std::bad_cast unless the symbol's property data
// is sprite data. Only call it on sprite symbols.
clsPropertySprite& sprite(const clsSymbolData& s) {
    return dynamic_cast<clsPropertySprite&>(*s.PropertyData());
}

// A library: 1 bitmap, 2 sound (MP3), 3 sound (uncompressed), 4 sprite "Outer" showing 5,
// 5 sprite "Inner", 6 symbol folder, 7 second bitmap.
struct Library : WithApplication {
    // The fields below are initialised in declaration order, so this list must come first. Each
    // symbol() call then appends in ID order and keeps Index equal to ID.
    Symbols symbols;
    std::shared_ptr<clsSymbolData> bitmap = symbol(symbols, SymbolType::Bitmap, 1);
    std::shared_ptr<clsSymbolData> mp3 = symbol(symbols, SymbolType::Sound, 2);
    std::shared_ptr<clsSymbolData> wav = symbol(symbols, SymbolType::Sound, 3);
    std::shared_ptr<clsSymbolData> outer = symbol(symbols, SymbolType::Sprite, 4);
    std::shared_ptr<clsSymbolData> inner = symbol(symbols, SymbolType::Sprite, 5);
    std::shared_ptr<clsSymbolData> folder = symbol(symbols, SymbolType::SymbolFolder, 6);
    std::shared_ptr<clsSymbolData> bitmap2 = symbol(symbols, SymbolType::Bitmap, 7);
    // A layer collection that no sprite owns. It stands for the top-level timeline: it is the
    // edited timeline in one circular-reference case, and FakeTarget::ColEditLayer returns it.
    std::shared_ptr<Layers> mainLayers = std::make_shared<Layers>();

    // Gives the two sounds different format numbers, which the "a sound of another format" case
    // relies on. Names the sprites, which the item texts and the circular-reference path show.
    // Puts a layer showing Inner into Outer's timeline, which is the nesting the refusal test
    // walks.
    Library() {
        dynamic_cast<clsPropertySound&>(*mp3->PropertyData()).eFormat(2);
        dynamic_cast<clsPropertySound&>(*wav->PropertyData()).eFormat(3);
        sprite(*outer).SpriteName(QStringLiteral("Outer"));
        sprite(*inner).SpriteName(QStringLiteral("Inner"));
        sprite(*outer).colLayer()->Add(layerShowing(inner));
    }
};

// Reads the integer data of every combo entry in order. In Library these values match both the IDs
// and the indexes, so the cases can list them as plain numbers.
std::vector<std::int32_t> itemData(const frmLayerProperty& dialog) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < dialog.cboSymbolID->count(); ++i)
        out.push_back(dialog.cboSymbolID->itemData(i).toInt());
    return out;
}

// Checks that a bitmap or sprite layer lists the bitmaps and sprites (1, 4, 5, 7) and leaves out
// the sounds and the folder. A sound layer lists only the sounds (2, 3). Two built-in symbols get
// an empty, disabled list.
TEST(frmLayerProperty, ListsAndFramesFollowTheLayerKind) {
    Library lib;
    struct Case {
        std::shared_ptr<clsSymbolData> shown;
        std::vector<std::int32_t> items;
        bool mask, instance, list;
    };
    // The flags are, in order: the clipping-depth box is enabled, the instance-name box is enabled
    // (with a label), and the symbol list is enabled. Only the sprite enables the instance name.
    const Case cases[] = {
        {lib.bitmap, {1, 4, 5, 7}, true, false, true},
        {lib.outer, {1, 4, 5, 7}, true, true, true},
        {lib.mp3, {2, 3}, false, false, true},
        {NewBuiltInSymbol(-2), {}, false, false, false},
        {NewBuiltInSymbol(-4), {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown->TypeText().toStdString());
        frmLayerProperty dialog;
        // The layer is a temporary that only has to outlive this call. The whole library is passed
        // so that the dialog can filter it by the shown symbol's kind.
        dialog.SetLayerType(*layerShowing(c.shown), lib.symbols);
        EXPECT_EQ(itemData(dialog), c.items);
        EXPECT_EQ(dialog.txtClippingDepth->isEnabled(), c.mask);
        EXPECT_EQ(dialog.txtInstanceName->isEnabled(), c.instance);
        // The instance-name label is empty exactly when its box is disabled.
        EXPECT_EQ(dialog.lblInstanceName->text().isEmpty(), !c.instance);
        EXPECT_EQ(dialog.cboSymbolID->isEnabled(), c.list);
        // The frame caption switches to the folder wording only for a layer-folder symbol. Neither
        // built-in case above is expected to be one, so every row here expects the layer wording.
        EXPECT_EQ(dialog.fraLayerName->Caption(),
                  c.shown->eType() == SymbolType::LayerFolder ? QStringLiteral("フォルダ名")
                                                               : QStringLiteral("レイヤー名"));
    }
}

// A bitmap of a 200-character file name: the symbol list's drop-down stays on the screen, the
// name shortened; the entry's text stays whole.
TEST(frmLayerProperty, SymbolDropDownStaysOnTheScreen) {
    Library lib;
    // 196 wide characters plus ".png" make a 200-character name.
    const QString name = QString(196, u'長') + QStringLiteral(".png");
    lib.bitmap->FilePathName(QStringLiteral(".\\") + name);
    frmLayerProperty dialog;
    dialog.SetLayerType(*layerShowing(lib.bitmap), lib.symbols);
    // The drop-down geometry is checked on a window that is shown and exposed. Without the wait,
    // the measurement could run before layout.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The entry is shortened only on screen: its stored text still ends with the full name.
    EXPECT_TRUE(dialog.cboSymbolID->itemText(0).endsWith(name));
    // An empty report from DropDown means that the list fits the screen.
    EXPECT_EQ(textfits::DropDown(dialog.cboSymbolID).toStdString(), "");
}

TEST(frmLayerProperty, ItemTextsAndTheSelectedSymbol) {
    Library lib;
    frmLayerProperty dialog;
    dialog.SetLayerType(*layerShowing(lib.bitmap), lib.symbols);
    // An item text is the four-digit ID, the type text padded to a fixed width, and then the
    // symbol's value. A sprite shows its sprite name in place of a value.
    EXPECT_EQ(dialog.cboSymbolID->itemText(0),
              QStringLiteral("0001 |画像    |") + lib.bitmap->Value());
    EXPECT_EQ(dialog.cboSymbolID->itemText(1), QStringLiteral("0004 |ｽﾌﾟﾗｲﾄ  |Outer"));
    // Index 5 is the third entry of {1, 4, 5, 7}, so the current index is 2.
    dialog.SymbolIndex(5);
    EXPECT_EQ(dialog.cboSymbolID->currentIndex(), 2);
    // A symbol without an item (the search stops at the first larger one) selects none.
    dialog.SymbolIndex(2);
    // Index 2 is a sound, which has no entry in a bitmap layer's list. The search passes 1, stops
    // at 4 because it is larger than 2, and leaves the combo with no selection.
    EXPECT_EQ(dialog.cboSymbolID->currentIndex(), -1);
    // The getter still returns the index that was set, even though nothing is selected.
    EXPECT_EQ(dialog.SymbolIndex(), 2);
}

// OK on a sprite that contains the edited timeline, or is it, keeps the dialog open; the box
// names the edited timeline and the path from the symbol chosen.
TEST(frmLayerProperty, ASpriteContainingTheEditedTimelineIsRefused) {
    Library lib;
    ScriptedPrompt prompt;
    struct Case {
        std::shared_ptr<Layers> edited;
        std::shared_ptr<clsSymbolData> chosen;
        bool refused;
        QString path;
    };
    // Editing Inner's timeline and choosing Outer is refused because Outer contains Inner.
    // Choosing Inner itself is also refused. Editing Outer while choosing Inner passes, and the
    // top-level timeline accepts anything.
    const Case cases[] = {
        {sprite(*lib.inner).colLayer(), lib.outer, true, QStringLiteral("　└「Outer」")},
        {sprite(*lib.inner).colLayer(), lib.inner, true, QStringLiteral("　└「Inner」")},
        {sprite(*lib.outer).colLayer(), lib.inner, false, {}},
        {lib.mainLayers, lib.outer, false, {}},
    };
    for (const Case& c : cases) {
        // The prompt is shared by all cases, so earlier messages are cleared first.
        prompt.messages.clear();
        frmLayerProperty dialog;
        auto layer = layerShowing(lib.bitmap);
        dialog.SetLayerType(*layer, lib.symbols);
        // colCkLayer sets the timeline being edited, and EditName sets the name that the refusal
        // text quotes.
        dialog.colCkLayer(c.edited);
        dialog.EditName(QStringLiteral("Inner (ID：5)"));
        // Selects index 1 first, so each case then moves the selection to its own symbol.
        dialog.SymbolIndex(1);
        dialog.SymbolIndex(c.chosen->Index());
        dialog.cmdOK->click();
        // OK accepts exactly when the choice is not refused. A refusal leaves the dialog open with
        // no result.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.refused);
        // The layer is never given the symbol for the test.
        EXPECT_EQ(layer->SymbolData(), lib.bitmap);
        if (c.refused) {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].title, QStringLiteral("循環参照"));
            EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
            // The message is fixed text, the edited timeline's name in brackets, and then the path
            // line for the chosen symbol.
            EXPECT_EQ(prompt.messages[0].text,
                      QStringLiteral("循環参照になります。\n設定できません。\n\n「Inner (ID：5)」\n") +
                          c.path);
        } else {
            EXPECT_TRUE(prompt.messages.empty());
        }
    }
}

// Stands in for the window that owns the edited layer. Every callback appends one string to calls
// in call order, and the getters return Library data and the layer under test.
class FakeTarget : public LayerPropertyTarget {
public:
    Library& lib;
    std::shared_ptr<clsLayer> layer;
    explicit FakeTarget(Library& l, std::shared_ptr<clsLayer> edited)
        : lib(l), layer(std::move(edited)) {}
    std::vector<QString> calls;
    std::shared_ptr<clsLayer> EditLayer() const override { return layer; }
    const Symbols& colSymbol() const override { return lib.symbols; }
    std::shared_ptr<Layers> ColEditLayer() const override { return lib.mainLayers; }
    QString EditName() const override { return QStringLiteral("メイン"); }
    void blShowModal(bool value) override { calls.push_back(value ? "modal" : "modeless"); }
    void ReselectEditLayer() override { calls.push_back("reselect"); }
    void DispEditData() override { calls.push_back("row"); }
    void ShowEditSWFBitmap(std::int32_t frame) override {
        calls.push_back("full " + QString::number(frame));
    }
    void ShowEditSWFBitmap2() override { calls.push_back("fast"); }
    void AddUndoRedoData(std::int32_t stage, const QString& tag) override {
        calls.push_back("undo " + QString::number(stage) + tag);
    }
    void FrameCaption(std::int32_t type, const QString& text) override {
        calls.push_back("caption " + QString::number(type) + " " + text);
    }
};

TEST(LayerProperty, EachWayOfApplyingRedrawsAndRecordsItsOwnSteps) {
    Library lib;
    struct Case {
        const char* name;
        std::shared_ptr<clsSymbolData> from;
        std::int32_t depth;
        std::shared_ptr<clsSymbolData> to;
        std::int32_t newDepth;
        QString newName;
        std::vector<QString> calls;
    };
    // Expected caption line: frame type 3, the bitmap's extended type text, ": ", and then the
    // layer name.
    const QString caption = QStringLiteral("caption 3 ") + lib.bitmap->TypeTextEx() +
                            QStringLiteral(": ");
    // A depth change from 2 to 3 takes the fast redraw. Setting a mask from 0, or swapping to
    // another bitmap, redraws frame 0 in full. Changing the symbol's kind, or a sound's format,
    // reselects the edited layer. No change makes no calls, and a name-only change updates the row
    // and the caption. Each change records one undo step with stage 1.
    const Case cases[] = {
        {"depth between two masks", lib.bitmap, 2, lib.bitmap, 3, "L", {"fast", "row",
                                                                        caption + "L", "undo 1"}},
        {"mask set", lib.bitmap, 0, lib.bitmap, 2, "L", {"full 0", "row", caption + "L",
                                                         "undo 1"}},
        {"another bitmap", lib.bitmap, 0, lib.bitmap2, 0, "L", {"full 0", "row", caption + "L",
                                                                "undo 1"}},
        {"a sprite for a bitmap", lib.bitmap, 0, lib.outer, 0, "L", {"reselect", "undo 1"}},
        {"a sound of another format", lib.wav, 0, lib.mp3, 0, "L", {"reselect", "undo 1"}},
        {"nothing changed", lib.bitmap, 0, lib.bitmap, 0, "L", {}},
        {"the name only", lib.bitmap, 0, lib.bitmap, 0, "M", {"row", caption + "M", "undo 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = layerShowing(c.from);
        layer->LayerName(QStringLiteral("L"));
        layer->ClippingDepth(c.depth);
        FakeTarget target(lib, layer);
        frmLayerProperty dialog;
        // Load fills the dialog from target.EditLayer(). The lines after it change the controls as
        // a user would.
        LayerProperty::Load(dialog, target);
        dialog.txtLayerName->setText(c.newName);
        dialog.txtClippingDepth->setText(QString::number(c.newDepth));
        dialog.SymbolIndex(c.to->Index());
        // OK sets the accepted result that Apply acts on. Apply runs after OK, as it would once
        // the modal dialog returns.
        dialog.cmdOK->click();
        LayerProperty::Apply(dialog, target);
        EXPECT_EQ(target.calls, c.calls);
        // Apply writes the symbol, depth and name back to the same layer object, whichever path it
        // took.
        EXPECT_EQ(layer->SymbolData(), c.to);
        EXPECT_EQ(layer->ClippingDepth(), c.newDepth);
        EXPECT_EQ(layer->LayerName(), c.newName);
    }
}

TEST(LayerProperty, CancelChangesNothing) {
    Library lib;
    auto layer = layerShowing(lib.bitmap);
    FakeTarget target(lib, layer);
    // A zero-delay timer fires only once Run's modal loop is spinning. At that point the dialog is
    // the active modal widget, so the test can reach it.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<frmLayerProperty*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->txtLayerName->setText(QStringLiteral("changed"));
        dialog->cmdCancel->click();
    });
    LayerProperty::Run(target, nullptr);
    // Run marks the target modal before showing the dialog and modeless after it closes, even on
    // Cancel.
    EXPECT_EQ(target.calls, (std::vector<QString>{"modal", "modeless"}));
    // layerShowing never set a name, so an empty name shows that the typed "changed" was not
    // applied.
    EXPECT_EQ(layer->LayerName(), QString());
}

} // namespace
