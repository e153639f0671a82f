// Every window of the program in this system's fonts: each number box shows the widest value it
// takes whole, each caption, group caption and button its text, and no control stands over
// another. The controls are found by walking each window's children.
#include "app/FilterEffectDialogsImpl.h"
#include "app/MainTimeline.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "import/sound/SoundInfo.h"
#include "import/vector/clsPropertyVector.h"
#include "import/video/clsMovie.h"
#include "model/effects/clsEffectElement.h"
#include "model/filters/clsFilterData.h"
#include "model/project/ProjectImport.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/timeline/clsScriptData.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/PanelWindow.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/InsideWindow.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TextFits.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmFilterEdit.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/dialogs/frmHTMLEditor.h"
#include "ui/dialogs/frmInputXY.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/dialogs/frmJump.h"
#include "ui/dialogs/frmLayerProperty.h"
#include "ui/dialogs/frmOption.h"
#include "ui/dialogs/frmPrjProperty.h"
#include "ui/dialogs/frmPropertyBmp.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertyEmpMovie.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/dialogs/frmPropertyLinkSymbol.h"
#include "ui/dialogs/frmPropertyMovie.h"
#include "ui/dialogs/frmPropertySound.h"
#include "ui/dialogs/frmPropertySprite.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmPropertyVector.h"
#include "ui/dialogs/frmSoundPlay.h"
#include "ui/dialogs/frmShortCutEdit.h"
#include "ui/dialogs/frmSymbolID.h"
#include "ui/dialogs/frmTVSprite.h"
#include "ui/dialogs/frmTextView.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/dialogs/frmVersionInfo.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/panels/frmCustomEdging.h"
#include "ui/widgets/frmColorEdit.h"

#include <QFile>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <iostream>
#include <memory>
#include <span>

namespace {

using namespace modelproject;

// Previews go to the test's own folder.
struct PreviewTarget : SymbolDialogTarget {
    QString folder;
    QString PreviewFolder() const override { return folder; }
    std::int32_t CanvasBackgroundColor() const override { return 0xFFFFFF; }
    void blShowModal(bool) override {}
};

// Scripts as users write them, where the panels show scripts: a sprite's clip event, a button's
// press, and a frame action of many lines.
const QString kClipScript = QStringLiteral("onClipEvent (enterFrame) {\r\n\t_rotation += 5;\r\n}");
const QString kButtonScript = QStringLiteral("on (release) {\r\n\tgotoAndPlay(\"start\");\r\n}");
QString longScript() {
    QStringList lines{QStringLiteral("// 敵の動き：端で折り返す")};
    for (int i = 1; i <= 4; ++i)
        lines << QStringLiteral("enemy%1._x += speed * dir%1;").arg(i);
    lines << QStringLiteral("if (score > 100) {") << QStringLiteral("\tgotoAndPlay(\"clear\");")
          << QStringLiteral("}");
    return lines.join(QStringLiteral("\r\n"));
}
// The layer's event script in free text.
void Scripted(const Layer& layer, const QString& text) {
    auto script = std::make_shared<clsScriptData>();
    script->eScriptMode(clsScriptData::ModeFreeText);
    script->Script(text);
    layer->inScript(script);
}

class WholeTextsTest : public PanelWindowTest {
protected:
    void SetUp() override {
        InstallServicesOnce();
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        PanelWindowTest::SetUp();
        // The size a first start opens at, as a user first meets the panes.
        window.resize(window.WholeSize());
        if (mdlMain::FontNameList.isEmpty())
            mdlMain::BuildFontList();
    }

    // The faults of `w` as it shows now, each under the window's name; the shared number box of
    // the key-frame pane reads its boxes as they take the focus; the boxes of no range are typed
    // into.
    void check(QWidget* w, const std::string& name) {
        SCOPED_TRACE(name);
        ++windows;
        QApplication::processEvents();
        std::vector<clsNumTextBox*> shared{&window.Timeline().Editor().m_inNumTextBox()};
        QStringList cut = textfits::FrameCaptions(w);
        std::vector<std::pair<QLineEdit*, bool>> unranged; // and whether it takes reals
        std::vector<QLineEdit*> ranged;
        cut << textfits::Overlaps(w);
        cut << insidewindow::Cut(w);
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->window() != w || !c->isVisibleTo(w))
                continue;
            const auto* label = qobject_cast<const QLabel*>(c);
            const auto* button = qobject_cast<const QAbstractButton*>(c);
            if ((label && !label->wordWrap() && !label->text().isEmpty()) ||
                (button && !button->text().isEmpty())) {
                ++controls;
                if (const QString fault = textfits::Whole(c); !fault.isEmpty())
                    cut << fault;
            }
            if (label && label->wordWrap() && !label->text().isEmpty()) {
                ++controls;
                if (const QString fault = textfits::Wrapped(label); !fault.isEmpty())
                    cut << fault;
            }
            auto* box = qobject_cast<QLineEdit*>(c);
            clsNumTextBox* number = box ? textfits::NumberBoxOf(box, w, shared) : nullptr;
            if (!number)
                continue;
            ++controls;
            const QString widest = textfits::WidestEnd(*number);
            if (!widest.isNull()) {
                if (const QString fault = textfits::LineEdit(box, widest); !fault.isEmpty())
                    cut << fault;
                ranged.push_back(box);
            } else if (number->mode() >= 0 && number->mode() <= 3) {
                unranged.emplace_back(box, number->mode() >= 2);
            }
        }
        // A box of no range shows what the value typed became: the widest of a Single, of a
        // Long, or of a real with many decimals.
        for (const auto& [box, real] : unranged) {
            const char* const reals[] = {"-12345678", "-1234567.8", "-12345.6789"};
            const char* const longs[] = {"-2147483648", "2147483647"};
            for (const char* value :
                 real ? std::span<const char* const>(reals) : std::span<const char* const>(longs)) {
                w->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, QString::fromLatin1(value));
                // Leaving the box checks and takes the value, which the box shows as kept.
                box->clearFocus();
                QApplication::processEvents();
                if (const QString fault = textfits::LineEdit(box); !fault.isEmpty())
                    cut << fault + QStringLiteral(" (typed ") + QString::fromLatin1(value) + u')';
            }
        }
        cut << keptWidest(w, ranged, shared);
        if (!cut.isEmpty())
            ADD_FAILURE() << cut.join(u'\n').toStdString();
    }

    // The widest text of as many digits as `bound` (a whole number's digits) whose value is at
    // most the bound, in `metrics`: the bound itself, or its first digits, then a digit below its
    // next one, then any digits, each the widest the font has there.
    static QString WidestDigits(const QString& bound, const QFontMetrics& metrics) {
        const auto widestOf = [&](char16_t from, char16_t below) {
            QChar best;
            for (char16_t d = from; d < below; ++d)
                if (best.isNull() ||
                    metrics.horizontalAdvance(QChar(d)) >= metrics.horizontalAdvance(best))
                    best = QChar(d);
            return best;
        };
        const QChar any = widestOf(u'0', u'9' + 1);
        QString widest = bound;
        for (qsizetype k = 0; k < bound.size(); ++k) {
            const QChar digit = widestOf(k == 0 && bound.size() > 1 ? u'1' : u'0',
                                         bound.at(k).unicode());
            if (digit.isNull())
                continue;
            const QString text = bound.left(k) + digit + QString(bound.size() - k - 1, any);
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
        return widest;
    }

    // The texts a ranged box keeps at their widest: the sign where the range and the mode take
    // one, the widest digits the bound allows, and for reals decimals up to the seven significant
    // digits of a Single ("-9999.888" for -10000 to 10000, "999.8888" for 0.001 to 1000). The
    // decimals are 8s, which no rounding of the owner carries into the next digit.
    static QStringList WidestKept(const clsNumTextBox& number) {
        const QFontMetrics metrics = number.TextObject()->fontMetrics();
        const bool real = number.mode() == 2 || number.mode() == 3;
        const auto widest = [&](double bound) {
            const double whole = real ? (bound > 1 ? std::ceil(bound) - 1 : 0) : std::floor(bound);
            const QString digits = WidestDigits(QString::number(whole, 'f', 0), metrics);
            if (!real)
                return digits;
            const qsizetype places = digits == QLatin1String("0") ? 7 : 7 - digits.size();
            return digits + u'.' + QString(std::max<qsizetype>(places, 1), u'8');
        };
        QStringList out;
        if (number.Max() > 0)
            out << widest(number.Max());
        if ((number.mode() == 1 || number.mode() == 3) && number.Min() < 0)
            out << u'-' + widest(-number.Min());
        return out;
    }

    // Where an unnamed box stands in its window, for the lines that name it.
    static QString place(const QWidget* box) {
        if (!box->objectName().isEmpty())
            return {};
        const QPoint at = box->mapTo(box->window(), QPoint(0, 0));
        return QStringLiteral("box at %1,%2 of %3: ").arg(at.x()).arg(at.y()).arg(
                   box->parentWidget()->objectName());
    }

    // Makes `w` the active window, where the keys go. A window the platform holds as focused may
    // be left inactive to the application (a floating window docked into it took the activation
    // with it): it is made active again, as a window manager does.
    static bool activate(QWidget* w) {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return false;
        if (QApplication::activeWindow() != w)
            QApplication::setActiveWindow(w);
        return w->isActiveWindow();
    }

    // Each ranged box typed into with the widest texts it keeps (a box of reals also with more
    // decimals than it shows) and left: what it then keeps shows whole, and any text it keeps
    // reads from its first character, never without its sign or first digits.
    QStringList keptWidest(QWidget* w, const std::vector<QLineEdit*>& boxes,
                           const std::vector<clsNumTextBox*>& shared) {
        QStringList cut;
        for (QLineEdit* box : boxes) {
            // The box's number box as it is when the box has the focus.
            if (!activate(w)) {
                cut << box->objectName() + QStringLiteral(": its window never became active");
                continue;
            }
            box->setFocus();
            QApplication::processEvents();
            const clsNumTextBox* number = textfits::NumberBoxOf(box, w, shared);
            if (!number || !number->RangeEnable() || !box->isEnabled() || box->isReadOnly())
                continue;
            std::vector<std::pair<QString, bool>> typed; // and whether it must show whole
            for (const QString& widest : WidestKept(*number)) {
                typed.emplace_back(widest, true);
                if (number->mode() >= 2)
                    typed.emplace_back(widest + QStringLiteral("8888"), false);
            }
            for (const auto& [value, whole] : typed) {
                prompt.messages.clear();
                box->setFocus();
                if (!activate(w) || !box->hasFocus()) {
                    cut << place(box) + box->objectName() + QStringLiteral(" never took the focus");
                    break;
                }
                box->selectAll();
                QTest::keyClicks(box, value);
                // Leaving the box checks and takes the value, which the box shows as kept.
                box->clearFocus();
                QApplication::processEvents();
                // A value the owner refuses by rules of its own (a shape's corners) is not kept.
                if (!prompt.messages.empty() || box->hasFocus())
                    continue;
                const QString at = QStringLiteral(" (typed ") + value + u')';
                if (const QString fault = textfits::LineEdit(box); !fault.isEmpty() && whole)
                    cut << place(box) + fault + at;
                if (const QString fault = textfits::ShownFromStart(box); !fault.isEmpty())
                    cut << place(box) + fault + at;
            }
        }
        return cut;
    }

    // Runs `open`, which shows a modal dialog, and `drive` on the dialog once it shows; closes it.
    static void modal(const std::function<void()>& open,
                      const std::function<void(QWidget&)>& drive) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            seen = true;
            drive(*dialog);
            if (auto* d = qobject_cast<QDialog*>(dialog); d && d->isVisible())
                d->reject();
            else if (dialog->isVisible())
                dialog->close();
        });
        open();
        EXPECT_TRUE(seen);
    }
    // A dialog shown modally and checked.
    void dialog(QDialog& d, const std::string& name,
                const std::function<void(QDialog&)>& turn = {}) {
        modal([&] { d.exec(); },
              [&](QWidget&) {
                  check(&d, name);
                  if (turn)
                      turn(d);
              });
    }
    // A dialog shown as a window of its own and checked.
    void shown(QWidget& d, const std::string& name) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        check(&d, name);
        d.hide();
    }

    template <class T = QWidget>
    T* control(const char* name) {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    int windows = 0;
    int controls = 0;
};

TEST_F(WholeTextsTest, EveryNumberBoxAndCaptionOfEveryWindowShowsWhole) {
    // The main window with each kind of key frame in its pane, each page of the element panel.
    Key element;
    show([&](LayerCollection& l) {
        const Layer layer = AddLayer(l, NewSymbol(SymbolType::Bitmap));
        element = AddKey(layer, 1, 3, true);
        AddKey(layer, 4, 3);
    });
    check(&window, "element panel: position");
    auto* tabs = control<QTabBar>("TabStrip1");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    check(&window, "element panel: colour");
    tabs->setCurrentIndex(0);
    control<QCheckBox>("chkCustomEdging")->setChecked(true);
    check(&window, "element panel: custom easing");
    show([](LayerCollection& l) {
        const Layer layer = AddLayer(l, NewSymbol(SymbolType::Sprite));
        Scripted(layer, kClipScript);
        AddKey(layer, 1, 3);
    });
    check(&window, "element panel: sprite");
    show([](LayerCollection& l) {
        const Layer layer = AddLayer(l, NewSymbol(SymbolType::Button));
        Scripted(layer, kButtonScript);
        AddKey(layer, 1, 3);
    });
    check(&window, "element panel: button");
    show([](LayerCollection& l) { AddKey(AddLayer(l, NewSymbol(SymbolType::Text)), 1, 3); });
    check(&window, "element panel: text");
    show([](LayerCollection& l) { AddKey(AddLayer(l, NewSymbol(SymbolType::Vector)), 1, 3); });
    check(&window, "element panel: vector");
    show([](LayerCollection& l) { AddKey(AddLayer(l, SymbolType::Sound), 1, 3); });
    check(&window, "sound panel");
    show([](LayerCollection& l) { Action(AddLayer(l, SymbolType::FrameAction), 1, longScript()); });
    check(&window, "frame-action panel");
    // Ticked, the simple controls stand over the free text, which a simple action has none of.
    show([](LayerCollection& l) { Action(AddLayer(l, SymbolType::FrameAction), 1, ""); });
    if (auto* simple = in<QCheckBox>(FramePanel::Action, "chkSimple")) {
        simple->setChecked(true);
        check(&window, "frame-action panel: simple");
    }
    show([](LayerCollection& l) { Label(AddLayer(l, SymbolType::FrameLabel), 1, "a"); });
    check(&window, "frame-label panel");
    show([](LayerCollection& l) { AddKey(AddLayer(l, SymbolType::Background), 1, 3); });
    check(&window, "background panel");

    // The editors the element panel opens.
    show([&](LayerCollection& l) {
        element = AddKey(AddLayer(l, NewSymbol(SymbolType::Sprite)), 1, 3);
    });
    FilterEffectDialogsImpl editors(window);
    clsFilterData filters;
    modal([&] { editors.frmFilterEdit(filters); },
          [&](QWidget& d) {
              QListWidget* list = dynamic_cast<frmFilterEdit&>(d).lstChkFilter;
              for (int row = 0; row < list->count(); ++row) {
                  list->setCurrentRow(row);
                  check(&d, "filters: " + list->item(row)->text().toStdString());
              }
          });
    clsEffectElement effect;
    modal([&] { editors.frmEfPrmEdit(effect); }, [&](QWidget& d) { check(&d, "effect"); });
    {
        frmCustomEdging d(&window);
        d.FrameCnt(3);
        d.StartFrame(1);
        d.objElement(&ElementOf(element));
        d.Services(&window.Timeline());
        dialog(d, "custom easing");
    }
    {
        frmFreeTransformation d;
        dialog(d, "free transformation");
    }
    {
        frm9ScaleEdit d;
        dialog(d, "9-slice");
    }

    // The symbol dialogs.
    ProjectContent project;
    QTemporaryDir folder;
    PreviewTarget target;
    target.folder = folder.path();
    buttondialogs::FakeTarget buttons;
    const auto symbolDialog = [&](auto& d, const Symbol& s, const std::string& name,
                                  const std::function<void(QDialog&)>& turn = {}) {
        if constexpr (requires { d.colSymbol(project.colSymbol); })
            d.colSymbol(project.colSymbol);
        d.SymbolData(s);
        dialog(d, name, turn);
    };
    {
        frmPropertyBmp d;
        symbolDialog(d, Bitmap(project, Color(1, 2, 3), 8, 8), "picture");
    }
    for (const bool dynamic : {false, true}) {
        frmPropertyText d(target);
        auto s = NewSymbol(SymbolType::Text, &project);
        PropertyOf<clsPropertyText>(s).blDynamic(dynamic);
        PropertyOf<clsPropertyText>(s).FontName(QStringLiteral("ＭＳ ゴシック"));
        symbolDialog(d, s, dynamic ? "dynamic text" : "static text", [&](QDialog&) {
            for (int tab = 1; tab < d.TabStrip1->count(); ++tab) {
                d.TabStrip1->setCurrentIndex(tab);
                check(&d, "text page " + d.TabStrip1->tabText(tab).toStdString());
            }
        });
    }
    {
        const QString path = folder.filePath(QStringLiteral("drawing.svg"));
        QFile svg(path);
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                  "<rect width=\"90\" height=\"40\" fill=\"#ff0000\"/></svg>");
        svg.close();
        auto s = NewSymbol(SymbolType::Vector, &project);
        s->FilePathName(StoredPath::FromNative(path));
        ASSERT_TRUE(PropertyOf<clsPropertyVector>(s).LoadImage(s->FilePathName()));
        frmPropertyVector d;
        d.Target(&target);
        symbolDialog(d, s, "vector");
    }
    {
        // A movie with sound, whose information runs to the audio's lines.
        const QString path = folder.filePath(QStringLiteral("movie.flv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(FlvWriter::MovieWithSound(12, 48, 32, 40));
        file.close();
        auto s = NewSymbol(SymbolType::Movie, &project);
        s->FilePathName(StoredPath::FromNative(path));
        auto movie = std::make_shared<clsMovie>();
        ASSERT_TRUE(movie->LoadFromFile(s->FilePathName()));
        PropertyOf<clsPropertyMovie>(s).inMovie(movie);
        frmPropertyMovie d(target);
        symbolDialog(d, s, "video");
    }
    {
        // A sound read from its file, whose information the dialog shows.
        const QString path = folder.filePath(QStringLiteral("sound.wav"));
        ASSERT_TRUE(fixtures::WriteFile(path, fixtures::PcmWave(44100, 2, 16, 4410)));
        auto s = NewSymbol(SymbolType::Sound, &project);
        s->FilePathName(StoredPath::FromNative(path));
        ASSERT_TRUE(mdlMain::ReadWaveInfo(PropertyOf<clsPropertySound>(s), path));
        frmPropertySound d;
        symbolDialog(d, s, "sound");
    }
    {
        frmPropertySprite d;
        symbolDialog(d, Sprite(project, QStringLiteral("s")), "sprite");
    }
    {
        frmPropertyButton d(buttons);
        symbolDialog(d, Button(project, Bitmap(project, Color(1, 2, 3), 8, 8)), "button");
    }
    {
        frmButtonMatrix d(buttons, project.colSymbol, nullptr);
        dialog(d, "button state");
    }
    {
        frmPropertyKoma d;
        symbolDialog(d, Koma(project, {Bitmap(project, Color(1, 2, 3), 8, 8)}, 2), "koma");
    }
    {
        frmPropertyLinkSymbol d;
        symbolDialog(d, Link(project, QStringLiteral("lib.swf"), QStringLiteral("clip"), 7),
                     "link");
    }
    {
        frmPropertyEmpMovie d;
        symbolDialog(d, NewSymbol(SymbolType::MovieEmpty, &project), "empty video");
    }
    {
        frmSymbolID d;
        dialog(d, "symbol IDs");
    }

    // The window's other dialogs.
    {
        frmOption d;
        dialog(d, "options", [&](QDialog&) {
            for (int tab = 1; tab < d.TabStrip1->count(); ++tab) {
                d.TabStrip1->setCurrentIndex(tab);
                check(&d, "options page " + d.TabStrip1->tabText(tab).toStdString());
            }
        });
    }
    {
        frmPrjProperty d;
        dialog(d, "project properties");
    }
    {
        frmLayerProperty d;
        dialog(d, "layer properties");
    }
    {
        frmJump d;
        dialog(d, "jump");
    }
    {
        frmInputXY d;
        dialog(d, "coordinates");
    }
    {
        frmHTMLEditor d;
        dialog(d, "HTML settings");
    }
    {
        ProjectImport::DialogState state;
        frmJXVImport d(state);
        dialog(d, "import");
    }
    {
        frmSoundPlay d(12.0F);
        shown(d, "sound play");
    }
    {
        frmColorEdit d;
        shown(d, "colour");
    }

    // The number of window states and of controls measured.
    std::cout << "windows " << windows << ", controls " << controls << std::endl;
}

// The windows that hold no number box, each with text where it shows text, and the script
// editor docked into the main window at its first size and at the size it was designed at, where
// the canvas pane is narrower than the editor's strip on two rows.
TEST_F(WholeTextsTest, EveryWindowOfTextAndTheDockedEditorShowWhole) {
    ProjectContent project;
    const Symbol hero = Sprite(project, QStringLiteral("主人公の歩き（左右の足を交互に）"));
    const Symbol enemy = Sprite(project, QStringLiteral("敵キャラクター"));
    AddLayer(LayersOf(hero), enemy);
    const Layer heroLayer = AddLayer(*project.colMainLayer, hero);
    Scripted(heroLayer, kClipScript);
    AddKey(heroLayer, 1, 12);
    Action(AddLayer(*project.colMainLayer, SymbolType::FrameAction), 1, longScript());
    Label(AddLayer(*project.colMainLayer, SymbolType::FrameLabel), 1, QStringLiteral("start"));

    // The script editor with a frame action, floating and docked.
    show([](LayerCollection& l) { Action(AddLayer(l, SymbolType::FrameAction), 1, longScript()); });
    ScriptEditing& script = *window.Seams().script;
    script.Show();
    ASSERT_TRUE(script.IsLoaded());
    script.SetScriptText(0, longScript());
    if (QWidget* floating = script.FloatingWindow()) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
        check(floating, "script editor");
        script.cmdDocking_Click();
    }
    ASSERT_EQ(script.FloatingWindow(), nullptr);
    check(&window, "docked script editor");
    // At the size the window was designed at, the background panel in the key-frame pane (the
    // action panel reaches below that window by the pane's rule).
    show([](LayerCollection& l) { AddKey(AddLayer(l, SymbolType::Background), 1, 3); });
    window.resize(frmMain::DesignedWidth, frmMain::DesignedHeight);
    check(&window, "docked script editor, designed size");
    window.resize(window.WholeSize());
    script.cmdDocking_Click();
    script.Unload();

    {
        auto simple = script.NewSimpleScriptEditor();
        auto* d = dynamic_cast<QDialog*>(simple.get());
        ASSERT_NE(d, nullptr);
        simple->SetLabelTbl(*project.colMainLayer);
        auto data = std::make_shared<clsScriptData>();
        data->eScriptMode(clsScriptData::ModeGoto);
        data->strPrm1(QStringLiteral("start"));
        simple->inScript(data);
        dialog(*d, "simple script");
    }
    modal([&] { script.ShowKeywordEdit(); }, [&](QWidget& d) { check(&d, "keywords"); });
    {
        frmShortCutEdit d(window.ShortCutTable, [](bool) {}, &window);
        dialog(d, "short-cuts");
    }
    {
        frmVersionInfo d(&window);
        dialog(d, "version");
    }
    {
        frmTrace d(&window);
        d.AppendText(QStringLiteral("x = 120, y = 45: 敵キャラクターに当たりました"));
        shown(d, "trace");
    }
    {
        frmTextView d(&window);
        d.colLayer(project.colMainLayer);
        d.colSymbol(project.colSymbol);
        dialog(d, "timeline list");
    }
    {
        frmPreView d(&window);
        d.CanvasWidth(550);
        d.CanvasHeight(400);
        shown(d, "preview");
    }
    {
        // The effect editor's preview of a small element.
        frmPreView d(&window);
        d.CanvasWidth(40);
        d.CanvasHeight(30);
        shown(d, "effect preview");
    }
    {
        auto* tree = new frmTVSprite([](std::int32_t) {});
        tree->blUnload(false);
        tree->SetTV(project.colMainLayer, project.colSymbol, -1);
        tree->tvSprite->expandAll();
        shown(*tree, "sprite tree");
        delete tree;
    }
}

} // namespace
