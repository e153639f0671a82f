// The element panel's optional groups in the real window: the easing preview and bar, the
// custom easing box and dialog, blend modes by SWF version, the filter list, free
// transformation, effects and the sprite and button scripts, with the dialogs and the script
// editor answered by fakes that edit what they are given.
#include "app/FilterEffectDialogsImpl.h"
#include "app/PropertyDialogsWindow.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsObjVector.h"
#include "model/filters/clsFilterData.h"
#include "model/timeline/clsScriptData.h"
#include "swf/mdlSWFTag.h"
#include "tests/app/ElementPanelFixture.h"
#include "tests/support/QuietPropertyDialogs.h"
#include "tests/support/QuietScriptEditing.h"
#include "ui/main/panels/frmCustomEdging.h"
#include "ui/main/panels/frmFrameBitmap.h"

#include <QApplication>
#include <QTimer>

#include <cmath>

namespace {

using namespace elementpanel;

struct FakeFilterDialogs : FilterEffectDialogs {
    std::function<bool(clsFilterData&)> filter;
    std::function<bool(clsEffectElement&)> effect;
    bool frmEfPrmEdit(clsEffectElement& e) override { return effect(e); }
    bool frmFilterEdit(clsFilterData& f) override { return filter(f); }
};

struct FakePropertyDialogs : QuietPropertyDialogs {
    std::function<bool(clsPropertyVector&)> freeTrans;
    bool frmFreeTransformation(clsPropertyVector& p) override { return freeTrans(p); }
};

struct FakeSimpleEditor : SimpleScriptEditor {
    std::function<bool(clsScriptData&)> answer;
    std::shared_ptr<clsScriptData> script;
    int* labelTables = nullptr;
    void SetLabelTbl(const vb::List<std::shared_ptr<clsLayer>>&) override { ++*labelTables; }
    void inScript(const std::shared_ptr<clsScriptData>& s) override { script = s; }
    std::shared_ptr<clsScriptData> inScript() const override { return script; }
    bool ShowModal() override { return answer(*script); }
    QWidget* picFraSimpleScript() override { return nullptr; }
    std::int32_t ModeIndex() const override { return 0; }
};

struct FakeScriptEditing : QuietScriptEditing {
    bool loaded = false;
    int shows = 0;
    ScriptTarget* target = nullptr;
    std::int32_t kind = -1;
    QString text;
    std::function<std::unique_ptr<SimpleScriptEditor>()> simple;
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        loaded = true;
        ++shows;
    }
    void ScriptType(std::int32_t value) override { kind = value; }
    void frmFrame(ScriptTarget* t) override { target = t; }
    void SetScriptText(std::int32_t k, const QString& t) override {
        kind = k;
        text = t;
    }
    std::unique_ptr<SimpleScriptEditor> NewSimpleScriptEditor() override {
        return simple ? simple() : nullptr;
    }
};

class ElementGroupsTest : public ElementPanelTest {
protected:
    void TearDown() override { mdlSWFTag::CurrentSWFVersion = 8; }
    frmFrameBitmap& panel() {
        return dynamic_cast<frmFrameBitmap&>(
            *window.Seams().panels->PanelScript(FramePanel::Bitmap));
    }
    // Presses the dialog's OK (or closes it) as soon as it shows, checking that it counts as
    // the window's open dialog.
    void answerCustomEasing(bool ok) {
        QTimer::singleShot(0, [this, ok] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(window.blShowModal);
            if (ok) {
                for (auto* button : dialog->findChildren<QPushButton*>())
                    if (button->text().contains(QStringLiteral("OK"), Qt::CaseInsensitive)) {
                        button->click();
                        return;
                    }
                ADD_FAILURE() << "no OK button";
            }
            dialog->reject();
        });
    }
};

// The preview shows the easing as seven lines: evenly spaced at 0, crowding to the right end for
// deceleration and to the left for acceleration. The bar records one merged step and does not
// redraw the canvas.
TEST_F(ElementGroupsTest, EasingPreviewAndBar) {
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
    auto key = AddKey(layer, 1, 5, true);
    AddKey(layer, 6, 2);
    select(1);
    ASSERT_TRUE(control("picFraEdging")->isVisibleTo(frame()));
    auto* bar = control<QScrollBar>("hscEdging");
    auto* preview = control<PictureBox>("picEdging");
    const int width = preview->Image().width();
    const int y = preview->Image().height() / 2;
    for (const int e : {0, 255, -255, 100}) {
        SCOPED_TRACE(e);
        bar->setValue(e);
        const float k = float(e / 801.1061266653965);
        for (int i = 1; i <= 7; ++i) {
            const float t = float(i) / 8;
            const int x = int(std::trunc(double(width) * (t + k * std::sin(t * 3.14159265358979))));
            EXPECT_EQ(preview->Point(x, y), 0) << "line " << i << " at " << x;
            // Evenly spaced at 0, right of that when decelerating, left when accelerating.
            const int even = width * i / 8;
            EXPECT_TRUE(e == 0 ? x == even : e > 0 ? x >= even : x <= even) << x;
        }
    }
    // Between the lines at 0 the picture shows its background.
    bar->setValue(0);
    EXPECT_NE(preview->Point(width / 8 + 3, y), 0);
    EXPECT_EQ(ElementOf(key).Edging(), 0);
    EXPECT_EQ(steps(), 2) << "one step for the run through the bar";
    EXPECT_EQ(tag(), QString::number(panel().nInitCount()) + QStringLiteral("Bmp:hscEdging"));
    EXPECT_EQ(canvas->fast, 0);
    // Not tweened: no easing group; the tween box shows it again.
    window.findChild<QCheckBox*>(QStringLiteral("chkTween"))->setChecked(false);
    EXPECT_FALSE(control("picFraEdging")->isVisibleTo(frame()));
}

// "カスタム" swaps the bar for the curves and the edit button, one tagged step; the dialog opens
// with the key frame's count (one more when a key frame follows) and start, counts as the
// window's open dialog, records a step on OK only and patches the canvas either way.
TEST_F(ElementGroupsTest, CustomEasing) {
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Bitmap));
    auto first = AddKey(layer, 3, 5, true);
    AddKey(layer, 8, 4, true);
    select(1);
    auto* custom = control<QCheckBox>("chkCustomEdging");
    custom->setChecked(true);
    EXPECT_TRUE(ElementOf(first).blCustomEdging());
    EXPECT_TRUE(control("picCustomEdging")->isVisibleTo(frame()));
    EXPECT_TRUE(control("cmdCustomEdging")->isVisibleTo(frame()));
    EXPECT_FALSE(control("hscEdging")->isVisibleTo(frame()));
    EXPECT_FALSE(control("txtEdging")->isVisibleTo(frame()));
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(tag(),
              QString::number(panel().nInitCount()) + QStringLiteral("Bmp:chkCustomEdging"));

    std::vector<std::pair<int, int>> shown;
    panel().CustomEdgingShown = [&](std::int32_t count, std::int32_t start) {
        shown.emplace_back(count, start);
    };
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        const std::int32_t before = steps();
        const int fast = canvas->fast;
        answerCustomEasing(ok);
        control<QPushButton>("cmdCustomEdging")->click();
        EXPECT_EQ(steps(), before + (ok ? 1 : 0));
        EXPECT_EQ(canvas->fast, fast + 1);
        EXPECT_FALSE(prompt::ModalOpen());
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{6, 3}, {6, 3}}));

    // The last key frame passes its own count.
    select(1, 2);
    control<QCheckBox>("chkCustomEdging")->setChecked(true);
    answerCustomEasing(false);
    control<QPushButton>("cmdCustomEdging")->click();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), (std::pair<int, int>{1, 8})) << "a tweened last key frame lasts one";
    // Cleared, the bar comes back; a fill does not record.
    control<QCheckBox>("chkCustomEdging")->setChecked(false);
    EXPECT_TRUE(control("hscEdging")->isVisibleTo(frame()));
    const std::int32_t before = steps();
    window.ShowEditFrame();
    EXPECT_EQ(steps(), before);
}

// Below SWF 8 a blend mode other than normal is stored with a warning and no step, and the
// project counts as modified; choosing normal again redraws and records. At SWF 8 every mode
// records.
TEST_F(ElementGroupsTest, BlendModesBySwfVersion) {
    auto key = element(SymbolType::Bitmap);
    auto* blend = control<QComboBox>("cboBlend");
    mdlSWFTag::CurrentSWFVersion = 7;
    const std::int32_t before = steps();
    blend->setCurrentIndex(blend->findText(QStringLiteral("乗算")));
    EXPECT_EQ(ElementOf(key).eBlend(), 3);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(canvas->fast, 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages.back().text,
              QStringLiteral("ブレンドモードはSWF8以降の機能です。\r\nSWF7では使用できません。\r\n"
                             "SWFファイル生成時に参照されません。"));
    EXPECT_TRUE(window.Project().IsProjectModified());
    blend->setCurrentIndex(0);
    EXPECT_EQ(ElementOf(key).eBlend(), 0);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(canvas->fast, 1);

    mdlSWFTag::CurrentSWFVersion = 8;
    blend->setCurrentIndex(blend->findText(QStringLiteral("ﾊｰﾄﾞﾗｲﾄ")));
    EXPECT_EQ(ElementOf(key).eBlend(), 14);
    EXPECT_EQ(steps(), before + 2);
    EXPECT_EQ(prompt.messages.size(), 1u);
    // A fill selects the stored mode.
    ElementOf(key).eBlend(5);
    window.ShowEditFrame();
    EXPECT_EQ(blend->currentText(), QStringLiteral("比較（明）"));
    EXPECT_EQ(steps(), before + 2);
}

// The filter dialog edits the element's filters with the edit handles off and counts as an open
// dialog; confirmed with changes it records a step and lists the filters, cancelled it records
// nothing; the canvas is patched with the handles back either way. Without the seam the button
// is disabled.
TEST_F(ElementGroupsTest, FilterDialog) {
    auto key = element(SymbolType::Bitmap);
    EXPECT_FALSE(control<QPushButton>("cmdFilter")->isEnabled());
    auto dialogs = std::make_shared<FakeFilterDialogs>();
    window.Seams().filterDialogs = dialogs;
    window.ShowEditFrame();
    auto* button = control<QPushButton>("cmdFilter");
    ASSERT_TRUE(button->isEnabled());
    dialogs->filter = [&](clsFilterData& f) {
        EXPECT_EQ(&f, ElementOf(key).inFilter().get());
        EXPECT_TRUE(window.blShowModal);
        EXPECT_EQ(canvas->editBounds, std::vector<bool>{false});
        f.blEditColor(true);
        f.blBlur(true);
        return false;
    };
    const std::int32_t before = steps();
    button->click();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(control<QLabel>("lblFilter")->text(), QStringLiteral("カラー\r\nブラー\r\n"));
    EXPECT_EQ(canvas->editBounds, (std::vector<bool>{false, true}));
    EXPECT_EQ(canvas->fast, 1);
    EXPECT_FALSE(prompt::ModalOpen());
    dialogs->filter = [](clsFilterData&) { return true; };
    button->click();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(canvas->fast, 2);
}

// Free transformation: the boxes store with tagged steps and a full redraw, divide follows the
// transform box; the dialog gets the symbol's shape, or the morph target's for a key frame a
// tween morphs into, with the element's corners, counts as an open dialog, and its OK writes the
// corners back with a step.
TEST_F(ElementGroupsTest, FreeTransformation) {
    auto vectorSymbol = [] {
        auto s = VectorSymbol(40, 30);
        PropertyOf<clsPropertyVector>(s).inVector(std::make_shared<clsVectorData>());
        return s;
    };
    auto symbol = vectorSymbol();
    auto target = vectorSymbol();
    auto& property = dynamic_cast<clsPropertyVector&>(*symbol->PropertyData());
    property.MorphSymbol(target);
    auto layer = AddLayer(layers(), symbol);
    AddKey(layer, 1, 5, true);
    auto second = AddKey(layer, 6, 5);
    auto dialogs = std::make_shared<FakePropertyDialogs>();
    window.Seams().propertyDialogs = dialogs;
    select(1, 1);
    auto& first = dynamic_cast<clsObjVector&>(*layer->Object(1)->Element());
    auto* freeTrans = control<QCheckBox>("chkFreeTrans");
    auto* divide = control<QCheckBox>("chkDivide");
    EXPECT_FALSE(divide->isEnabled());
    const int full = canvas->full;
    freeTrans->setChecked(true);
    EXPECT_TRUE(first.blFreeTrans());
    EXPECT_TRUE(divide->isEnabled());
    divide->setChecked(true);
    EXPECT_TRUE(first.blDivide());
    EXPECT_EQ(steps(), 3);
    EXPECT_EQ(canvas->full, full + 2);
    freeTrans->setChecked(false);
    EXPECT_FALSE(divide->isEnabled());
    EXPECT_TRUE(first.blDivide()) << "kept";

    first.FreeTransPoint(2, POINT{7, 9});
    const clsVectorData* shown = nullptr;
    dialogs->freeTrans = [&](clsPropertyVector& working) {
        EXPECT_TRUE(window.blShowModal) << "a second start must not replace the project now";
        shown = working.inVector().get();
        EXPECT_EQ(working.Width(), 40);
        EXPECT_EQ(working.FreeTransPoint(2).x, 7);
        working.FreeTransPoint(0, POINT{100, 200});
        return false;
    };
    const std::int32_t before = steps();
    control<QPushButton>("cmdFreeTrans")->click();
    EXPECT_EQ(shown, property.inVector().get()) << "the symbol's own shape";
    EXPECT_EQ(first.FreeTransPoint(0).y, 200);
    EXPECT_EQ(steps(), before + 1);

    auto& next = dynamic_cast<clsObjVector&>(*second->Element());
    next.FreeTransPoint(2, POINT{7, 0});
    select(1, 2);
    control<QPushButton>("cmdFreeTrans")->click();
    EXPECT_EQ(shown, dynamic_cast<clsPropertyVector&>(*target->PropertyData()).inVector().get())
        << "the morph target's shape";
    EXPECT_EQ(next.FreeTransPoint(0).x, 100);
    dialogs->freeTrans = [](clsPropertyVector&) { return true; };
    const std::int32_t now = steps();
    control<QPushButton>("cmdFreeTrans")->click();
    EXPECT_EQ(steps(), now);
}

// A confirmed effect dialog shows the effect's kind and name and records a step, and switches an
// effect that was off on with a step of its own; cancelled it records nothing. An effect without
// a name shows empty labels.
TEST_F(ElementGroupsTest, EffectDialog) {
    auto key = element(SymbolType::Sprite);
    auto dialogs = std::make_shared<FakeFilterDialogs>();
    window.Seams().filterDialogs = dialogs;
    window.ShowEditFrame();
    EXPECT_EQ(control<QLabel>("lblEfType")->text(), QString());
    EXPECT_EQ(control<QLabel>("lblEfName")->text(), QString());
    auto& effect = *dynamic_cast<clsObjSprite&>(*key->Element()).inEfElement();
    dialogs->effect = [this](clsEffectElement& e) {
        EXPECT_TRUE(window.blShowModal);
        e.EffectType(2);
        e.EffectName(QStringLiteral("ゆれる"));
        return false;
    };
    const std::int32_t before = steps();
    control<QPushButton>("cmdEffectPrm")->click();
    EXPECT_EQ(steps(), before + 2);
    EXPECT_TRUE(effect.blEffect());
    EXPECT_TRUE(control<QCheckBox>("chkEffect")->isChecked());
    EXPECT_EQ(control<QLabel>("lblEfType")->text(), QStringLiteral("繰り返し"));
    EXPECT_EQ(control<QLabel>("lblEfName")->text(), QStringLiteral("ゆれる"));
    EXPECT_EQ(tag(), QString::number(panel().nInitCount()) + QStringLiteral("Bmp:chkEffect"));
    dialogs->effect = [](clsEffectElement&) { return true; };
    control<QPushButton>("cmdEffectPrm")->click();
    EXPECT_EQ(steps(), before + 2);
}

// A sprite's clip script: shown as the label shows it, bound to a loaded editor on the fill, the
// editor's commit stored in free mode with a step, the SWF 4 warning before the editor opens.
TEST_F(ElementGroupsTest, SpriteScriptAndEditor) {
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Sprite));
    AddKey(layer, 1, 3);
    layer->inScript()->eScriptMode(-1);
    layer->inScript()->Script(QStringLiteral("onClipEvent (load) {\r\n\ta = b & c;\r\n}"));
    auto editor = std::make_shared<FakeScriptEditing>();
    editor->loaded = true;
    window.Seams().script = editor;
    select(1);
    EXPECT_EQ(control<QLabel>("lblClipScript")->text(),
              QStringLiteral("onClipEvent (load) {\r\n    a = b && c;\r\n}"));
    EXPECT_EQ(editor->target, &panel());
    EXPECT_EQ(editor->kind, 2);
    EXPECT_EQ(editor->text, layer->Script());
    EXPECT_FALSE(control("chkSimple")->isVisibleTo(frame()));
    EXPECT_FALSE(control("cboOnEvent")->isVisibleTo(frame()));

    const std::int32_t before = steps();
    panel().Script(QStringLiteral("trace(1);"));
    EXPECT_EQ(layer->Script(), QStringLiteral("trace(1);"));
    EXPECT_EQ(steps(), before + 1);
    panel().Script(QStringLiteral("trace(1);"));
    EXPECT_EQ(steps(), before + 1) << "unchanged";

    mdlSWFTag::CurrentSWFVersion = 4;
    editor->loaded = false;
    control<QPushButton>("cmdEditClipScript")->click();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(
        prompt.messages.back().text,
        QStringLiteral("クリップアクションはSWF5以降の機能です。\r\nSWF4では使用できません。\r\n"
                       "編集した内容はSWFファイル生成時に参照されません。"));
    EXPECT_EQ(editor->shows, 1);
    EXPECT_EQ(editor->target, &panel());
    EXPECT_EQ(editor->kind, 2);
}

// A button's event script: the event list selects the layer's event wherever it stands, a change
// names the new event in the shown script with a tagged step; the simple dialog edits a copy and
// its OK always records; without a simple editor the button is disabled.
TEST_F(ElementGroupsTest, ButtonScriptEventAndSimpleDialog) {
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Button));
    AddKey(layer, 1, 3);
    layer->inScript()->eScriptMode(0);
    layer->eOnEvent(0x2000);
    auto editor = std::make_shared<FakeScriptEditing>();
    window.Seams().script = editor;
    select(1);
    auto* events = control<QComboBox>("cboOnEvent");
    EXPECT_TRUE(control<QCheckBox>("chkSimple")->isChecked());
    EXPECT_TRUE(events->isVisibleTo(frame()));
    EXPECT_EQ(events->currentText(), QStringLiteral("rollover"));
    EXPECT_FALSE(control<QPushButton>("cmdEditClipScript")->isEnabled()) << "no simple editor";

    const std::int32_t before = steps();
    events->setCurrentIndex(0);
    EXPECT_EQ(layer->eOnEvent(), 0x400);
    EXPECT_TRUE(control<QLabel>("lblClipScript")->text().startsWith(QStringLiteral("on (press)")));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(tag(), QString::number(panel().nInitCount()) + QStringLiteral("Bmp:cboOnEvent"));

    int labelTables = 0;
    int shown = 0;
    editor->simple = [&]() -> std::unique_ptr<SimpleScriptEditor> {
        auto simple = std::make_unique<FakeSimpleEditor>();
        simple->labelTables = &labelTables;
        simple->answer = [this, &shown](clsScriptData&) {
            EXPECT_TRUE(window.blShowModal);
            ++shown;
            return false;
        };
        return simple;
    };
    window.ShowEditFrame();
    ASSERT_TRUE(control<QPushButton>("cmdEditClipScript")->isEnabled());
    const auto own = layer->inScript();
    const std::int32_t now = steps();
    control<QPushButton>("cmdEditClipScript")->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(labelTables, 1);
    EXPECT_NE(layer->inScript(), own) << "the edited copy replaces the script";
    EXPECT_EQ(steps(), now + 1) << "also without a change";

    // Free mode hides the event list and hands the script to the editor.
    control<QCheckBox>("chkSimple")->setChecked(false);
    EXPECT_FALSE(events->isVisibleTo(frame()));
    control<QPushButton>("cmdEditClipScript")->click();
    EXPECT_EQ(editor->kind, 1);
    EXPECT_EQ(editor->shows, 1);
}

// A dialog button stays disabled while the seam that opens its dialog is empty.
TEST_F(ElementGroupsTest, ButtonsOfEmptySeamsAreDisabled) {
    const char* buttons[] = {"cmdFilter", "cmdEffectPrm", "cmdFreeTrans", "cmdEditClipScript"};
    AddKey(AddLayer(layers(), NewSymbol(SymbolType::Sprite)), 1, 3);
    AddKey(AddLayer(layers(), VectorSymbol()), 1, 3);
    for (const bool installed : {false, true}) {
        if (installed) {
            window.Seams().filterDialogs = std::make_shared<FakeFilterDialogs>();
            window.Seams().propertyDialogs = std::make_shared<FakePropertyDialogs>();
            window.Seams().script = std::make_shared<FakeScriptEditing>();
        }
        for (const std::int32_t row : {1, 2}) {
            select(row);
            for (const char* name : buttons)
                EXPECT_EQ(control(name)->isEnabled(), installed) << name << " row " << row;
        }
    }
}

// The window's own dialogs offer the filter, effect and free transformation editors.
TEST_F(ElementGroupsTest, TheWindowsOwnDialogsEnableTheirButtons) {
    AddKey(AddLayer(layers(), VectorSymbol()), 1, 3);
    window.Seams().filterDialogs = std::make_shared<FilterEffectDialogsImpl>(window);
    window.Seams().propertyDialogs = MakePropertyDialogs(window);
    select(1);
    EXPECT_TRUE(control("cmdFilter")->isEnabled());
    EXPECT_TRUE(control("cmdEffectPrm")->isEnabled());
    EXPECT_TRUE(control("cmdFreeTrans")->isEnabled());
}

} // namespace
