// A box left for a control that does not check it (キャンセル pressed and dragged off before the
// release, a frame) or for another program is still owed its check: the next control of its
// window that checks (OK clicked or taken by its access key, another box) checks it first. A
// value in range is taken and the control acts; a value out of range gives the range box once,
// the box goes back to the value it had and keeps the focus, and OK does not run. Every dialog
// that has such a control, driven with and without a window manager; and a press on OK that
// reaches it before its window is activated.
#include "core/TwipsField.h"
#include "core/mdlMain.h"
#include "core/vb/convert.h"
#include "model/effects/clsEffectElement.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/project/ProjectImport.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsButtonMatrix.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "tests/app/RealBoxes.h"
#include "tests/support/QtPrinters.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "tests/window/NumberBoxWindow.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmEfPrmEdit.h"
#include "ui/dialogs/frmFilterEdit.h"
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
#include "ui/dialogs/frmPropertySound.h"
#include "ui/dialogs/frmPropertySprite.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/dialogs/frmPropertyVector.h"
#include "ui/dialogs/frmSymbolID.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace numberboxwindow;

// The effect dialog's side of the main window: no edited layer, no previews.
struct QuietEffectTarget : EfPrmEditTarget {
    SymbolCollection symbols;
    std::shared_ptr<clsLayer> EditLayer() const override { return nullptr; }
    const SymbolCollection& colSymbol() const override { return symbols; }
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override { return nullptr; }
    std::int32_t CanvasWidth() const override { return 320; }
    std::int32_t CanvasHeight() const override { return 240; }
    float ProjectFrameRate() const override { return 12; }
    std::int32_t BackgroundColor() const override { return 0xFFFFFF; }
    QString PreviewFolder() const override { return {}; }
    void ShowPreView(const QString&, std::int32_t, std::int32_t, QWidget*) override {}
    void blShowModal(bool) override {}
};

// The range box of a number box of that range, as the box words it.
QString rangeOf(double min, double max) {
    return rangeBox((vb::CStr(min) + QStringLiteral("～") + vb::CStr(max)).toUtf8().constData());
}

// The controls of a dialog a row drives.
struct Controls {
    QLineEdit* box;
    QWidget* other;     // another control of the window that checks the box
    QWidget* unchecked; // a control that does not check it; none: another program takes the keys
    QAbstractButton* ok;
};

// How the box is left after a value was typed.
enum class Leave {
    UncheckedThenOK,      // for what does not check, then OK
    UncheckedThenOtherOK, // for that, then the other control, then OK
    UncheckedThenOther,   // for that, then the other control
    UncheckedThenOKKey,   // for that, then OK by its access key
    OK,                   // straight for OK
    OKKey,                // OK by its access key, straight from the box
};

struct Case {
    const char* name;
    bool inRange;
    Leave leave;
};

const Case kCases[] = {
    {"in range, unchecked, OK", true, Leave::UncheckedThenOK},
    {"in range, unchecked, other, OK", true, Leave::UncheckedThenOtherOK},
    {"in range, unchecked, OK's access key", true, Leave::UncheckedThenOKKey},
    {"out of range, unchecked, OK", false, Leave::UncheckedThenOK},
    {"out of range, unchecked, other", false, Leave::UncheckedThenOther},
    {"out of range, unchecked, OK's access key", false, Leave::UncheckedThenOKKey},
    {"out of range, OK", false, Leave::OK},
    {"out of range, OK's access key", false, Leave::OKKey},
};

// The keys of a button's access key ("alt+o" for "&OK").
QString AccessKeys(const QAbstractButton* button) {
    const QString text = button->text();
    const qsizetype amp = text.indexOf(u'&');
    return amp < 0 || amp + 1 >= text.size()
               ? QString()
               : QStringLiteral("alt+") + text.at(amp + 1).toLower();
}

TEST_F(NumberBoxFocusWindowTest, InnerABoxLeftUncheckedIsCheckedByTheNextControlThatChecks) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by NumberBoxFocusWindow.OwedChecks";
    // The settings file the HTML editor reads and writes.
    OwnFolders folders;
    struct Row {
        const char* name;
        // Puts the edited value back to where it starts, shows the dialog modally over the main
        // window and runs `drive` on it; takes what the dialog keeps once it closed.
        std::function<void(const std::function<void(QWidget&)>& drive)> show;
        std::function<Controls(QWidget&)> controls;
        double start; // the value kept before, in the box's units
        const char* inRange;
        const char* outOfRange; // none where the box has no range
        QString refusal;
        // The value the dialog keeps, in the box's units.
        std::function<double()> kept;
    };
    const auto modal = [](const std::function<void()>& show) {
        return [show](const std::function<void(QWidget&)>& drive) { DriveModal(show, drive); };
    };

    QuietFilterTarget filterTarget;
    clsFilterData filters;
    QuietEffectTarget effectTarget;
    clsEffectElement effect;
    float x = 0;
    buttondialogs::FakeTarget symbolTarget;
    const frmButtonMatrix::SymbolCollection noSymbols;
    std::int32_t offsetX = 0;
    std::int32_t xMin = 0;
    std::int32_t depth = 0;
    std::int32_t stageWidth = 0;
    std::int32_t frame = 0;
    ProjectImport::DialogState import;
    std::uint32_t colour = 0;
    std::int32_t startID = 0;
    ProjectContent project;
    // A symbol of each kind whose dialog has a number box, each as OK takes it: a bitmap with its
    // transparent colour and edge set (their boxes enabled), a text with its text, a button
    // showing the bitmap, an empty movie of a size.
    const Symbol bitmap = NewSymbol(SymbolType::Bitmap, &project);
    PropertyOf<clsPropertyBmp>(bitmap).blToumei(true);
    PropertyOf<clsPropertyBmp>(bitmap).blShading(true);
    PropertyOf<clsPropertyBmp>(bitmap).ShadingType(1);
    const Symbol text = NewSymbol(SymbolType::Text, &project);
    PropertyOf<clsPropertyText>(text).InitialText(QStringLiteral("Ab"));
    PropertyOf<clsPropertyText>(text).FontName(QStringLiteral("ＭＳ ゴシック"));
    // The font list the text dialog offers.
    if (mdlMain::FontNameList.isEmpty())
        mdlMain::BuildFontList();
    const Symbol sprite = Sprite(project, QStringLiteral("s"));
    const Symbol button = Button(project, bitmap);
    const Symbol sound = NewSymbol(SymbolType::Sound, &project);
    const Symbol emptyMovie = NewSymbol(SymbolType::MovieEmpty, &project);
    PropertyOf<clsPropertyMovieEmp>(emptyMovie).Width(100);
    PropertyOf<clsPropertyMovieEmp>(emptyMovie).height(80);
    const Symbol animation = Koma(project, {bitmap}, 1);
    const Symbol link = Link(project, QStringLiteral("a.swf"), QStringLiteral("a"), 7);
    const Symbol vector = NewSymbol(SymbolType::Vector, &project);
    const frmJump::LayerCollection noLayers;
    // A symbol dialog's row: its ID box (1 to 9999, 3 to start with) left for another program
    // (its buttons take no focus: a press on キャンセル leaves the box where it is) and for the
    // box `other`.
    const auto symbolRow = [&](const char* name, const Symbol& symbol, auto make, auto other) {
        return Row{name,
                   modal([&symbol, make] {
                       symbol->ID(3);
                       auto dialog = make();
                       dialog->SymbolData(symbol);
                       dialog->exec();
                   }),
                   [other](QWidget& shown) {
                       using Dialog = typename decltype(make())::element_type;
                       auto& d = dynamic_cast<Dialog&>(shown);
                       return Controls{d.txtID, d.*other, nullptr, d.cmdOK};
                   },
                   3,
                   "12",
                   "10000",
                   rangeBox("1～9999"),
                   [&symbol] { return double(symbol->ID()); }};
    };

    const Row rows[] = {
        {"filter editor, colour page", modal([&] {
             filters = clsFilterData();
             filters.fltEditColor()->MultR(170);
             FilterEdit::Run(filters, filterTarget, &window);
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmFilterEdit&>(shown);
             return Controls{d.txtMult[0], d.txtMult[1], d.cmdCancel, d.cmdOK};
         },
         170, "160", "9999", rangeBox("-200～200"),
         [&] { return double(filters.fltEditColor()->MultR()); }},
        {"filter editor, drop shadow",
         modal([&] {
             filters = clsFilterData();
             filters.fltDropShadow()->Distance(5);
             FilterEdit::Run(filters, filterTarget, &window);
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmFilterEdit&>(shown);
             // The list in the order colour transform, colour matrix, convolution, bevel, drop
             // shadow, glow, blur.
             d.lstChkFilter->setCurrentRow(4);
             return Controls{d.txtDistance, d.txtAngle, d.cmdCancel, d.cmdOK};
         },
         5,
         "7",
         nullptr,
         {},
         [&] { return double(filters.fltDropShadow()->Distance()); }},
        {"effect editor", modal([&] {
             effect = clsEffectElement();
             effect.ApplyOneEnable(true);
             effect.blApplyOne(true);
             effect.EffectInterval(2);
             RunModalEditor<frmEfPrmEdit>(effectTarget, &window, QString(),
                                          [&](frmEfPrmEdit& d) { d.inObjText(effect); });
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmEfPrmEdit&>(shown);
             return Controls{d.txtEfInterval, d.txtWidth, d.cmdCancel, d.cmdOK};
         },
         2, "5", "5000", rangeBox("0～1000"), [&] { return double(effect.EffectInterval()); }},
        {"coordinate dialog", modal([&] {
             frmInputXY d(&window);
             d.X(5);
             d.Y(6);
             d.exec();
             x = d.X();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmInputXY&>(shown);
             return Controls{d.txtX, d.txtY, d.cmdCancel, d.cmdOK};
         },
         5, "7", "20000", rangeBox("-10000～10000"), [&] { return double(x); }},
        {"button state transform editor", modal([&] {
             frmButtonMatrix d(symbolTarget, noSymbols, nullptr, &window);
             clsButtonMatrix start;
             start.TranslatePosX(4);
             d.matrixData(start);
             d.exec();
             offsetX = d.blCancel() ? 4 : d.matrixData()->TranslatePosX();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmButtonMatrix&>(shown);
             return Controls{d.txtOffsetX, d.txtOffsetY, d.picFraOffset, d.cmdOK};
         },
         4, "9", "99999999", rangeOf(-TwipsField::MaxPixels, TwipsField::MaxPixels),
         [&] { return double(offsetX); }},
        {"9-slice editor", modal([&] {
             // 100 x 100 pixels, the guides at 25 and 75.
             frm9ScaleEdit d(&window);
             d.CanvasWidth(100);
             d.CanvasHeight(100);
             d.SetRect(0, 0, 0, 0, 0, 0);
             d.exec();
             xMin = d.blCancel() ? 500 : d.rct9Xmin();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frm9ScaleEdit&>(shown);
             return Controls{d.txtXMin, d.txtXMax, d.picFraInput, d.cmdOK};
         },
         // Below the other guide.
         25, "20", "90", rangeBox("0～74"), [&] { return xMin / 20.0; }},
        {"layer properties", modal([&] {
             frmLayerProperty d(&window);
             d.SetLayerType(*row(1), project.colSymbol);
             d.ClippingDepth(2);
             d.exec();
             depth = d.ClippingDepth();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmLayerProperty&>(shown);
             return Controls{d.txtClippingDepth, d.txtLayerName, d.cmdCancel, d.cmdOK};
         },
         2, "5", "1000", rangeBox("0～999"), [&] { return double(depth); }},
        {"project properties", modal([&] {
             frmPrjProperty d(&window);
             d.CanvasWidth(550);
             d.CanvasHeight(400);
             d.FrameRate(12);
             d.SWFVersion(8);
             d.exec();
             stageWidth = d.CanvasWidth();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmPrjProperty&>(shown);
             return Controls{d.txtCanvasWidth, d.txtCanvasHeight, d.cmdCancel, d.cmdOK};
         },
         550, "640", "9999", rangeBox("1～2000"), [&] { return double(stageWidth); }},
        {"jump", modal([&] {
             frmJump d(&window);
             d.FrameNum(10);
             d.SetLabelTbl(noLayers, 100);
             d.exec();
             frame = d.FrameNum();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmJump&>(shown);
             return Controls{d.txtFrameNum, d.cboLabel, d.cmdCancel, d.cmdOK};
         },
         10, "20", "20000", rangeBox("1～16000"), [&] { return double(frame); }},
        {"project import", modal([&] {
             // One bitmap of ID 5: the IDs added keep it within 1 to 9999.
             import = ProjectImport::DialogState();
             auto picture = std::make_shared<clsSymbolData>();
             picture->eType(SymbolType::Bitmap);
             picture->ID(5);
             import.colSymbol.Add(picture);
             picture->Index(1);
             frmJXVImport::Show(import, &window);
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmJXVImport&>(shown);
             d.optID[1]->setChecked(true);
             d.chkFolder->setChecked(true);
             return Controls{d.txtAddID, d.txtFolderName, d.cmdCancel, d.cmdOK};
         },
         0, "10", "9999", rangeBox("-4～9994"), [&] { return double(import.AddID); }},
        {"HTML editor", modal([&] {
             mdlMain::SaveHtmlSizeUnit(QStringLiteral("pixel"));
             mdlMain::SaveHtmlWidth(300);
             mdlMain::SaveHtmlHeight(200);
             HTMLEditor::Run(550, 400, &window);
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmHTMLEditor&>(shown);
             return Controls{d.txtW, d.txtH, d.cmdCancel, d.cmdOK};
         },
         300, "320", "40000", rangeBox("0～32000"), [] { return double(mdlMain::GetHtmlWidth()); }},
        {"colour picker", modal([&] {
             frmColorEdit d(&window);
             d.EditColor(0x302010);
             d.exec();
             colour = d.EditColor();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmColorEdit&>(shown);
             return Controls{d.txt[0], d.txt[1], d.cmdCancel, d.cmdOK};
         },
         0x10, "160", "300", rangeBox("0～255"), [&] { return double(colour & 0xFF); }},
        // The options' buttons take no focus: another program takes the keyboard.
        {"options", modal([&] {
             mdlMain::SaveGridWidth(10);
             frmOption d(&window);
             d.exec();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmOption&>(shown);
             return Controls{d.txtGridWidth, d.txtUndoRedoMaxCnt, nullptr, d.cmdOK};
         },
         10, "16", "2000", rangeBox("1～1000"), [] { return double(mdlMain::GetGridWidth()); }},
        // Ten symbols from ID 1 renumbered from a start ID: 1 to 9990. The buttons take no focus;
        // the option already chosen is the control that checks.
        {"symbol IDs", modal([&] {
             frmSymbolID d(&window);
             d.MinID(1);
             d.MaxID(10);
             d.IDCount(10);
             d.exec();
             startID = d.blCancel() ? 1 : d.IDNum();
         }),
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmSymbolID&>(shown);
             return Controls{d.txtStartID, d.optID[0], nullptr, d.cmdOK};
         },
         1, "12", "9999", rangeBox("1～9990"), [&] { return double(startID); }},
        symbolRow(
            "bitmap properties", bitmap, [&] { return std::make_unique<frmPropertyBmp>(&window); },
            &frmPropertyBmp::txtR),
        symbolRow(
            "text properties", text,
            [&] { return std::make_unique<frmPropertyText>(symbolTarget, &window); },
            &frmPropertyText::txtSize),
        symbolRow(
            "sprite properties", sprite,
            [&] {
                auto d = std::make_unique<frmPropertySprite>(&window);
                d->colSymbol(project.colSymbol);
                return d;
            },
            &frmPropertySprite::txtSpriteName),
        symbolRow(
            "button properties", button,
            [&] {
                auto d = std::make_unique<frmPropertyButton>(symbolTarget, &window);
                d->colSymbol(project.colSymbol);
                return d;
            },
            &frmPropertyButton::txtButtonName),
        symbolRow(
            "sound properties", sound, [&] { return std::make_unique<frmPropertySound>(&window); },
            &frmPropertySound::txtObjectName),
        symbolRow(
            "empty movie properties", emptyMovie,
            [&] { return std::make_unique<frmPropertyEmpMovie>(&window); },
            &frmPropertyEmpMovie::txtWidth),
        symbolRow(
            "animation properties", animation,
            [&] {
                auto d = std::make_unique<frmPropertyKoma>(&window);
                d->colSymbol(project.colSymbol);
                return d;
            },
            &frmPropertyKoma::txtFrames),
        symbolRow(
            "link symbol properties", link,
            [&] { return std::make_unique<frmPropertyLinkSymbol>(&window); },
            &frmPropertyLinkSymbol::txtWidth),
        symbolRow(
            "vector image properties", vector,
            [&] {
                auto d = std::make_unique<frmPropertyVector>(&window);
                d->colSymbol(project.colSymbol);
                return d;
            },
            &frmPropertyVector::txtObjectName),
    };

    for (const Row& r : rows) {
        for (const Case& c : kCases) {
            if (!c.inRange && !r.outOfRange)
                continue;
            SCOPED_TRACE(std::string(r.name) + ": " + c.name);
            prompt.messages.clear();
            const QString typed = QString::fromLatin1(c.inRange ? r.inRange : r.outOfRange);
            bool closedByOK = false;
            r.show([&](QWidget& shown) {
                const Controls p = r.controls(shown);
                ASSERT_NE(p.box, nullptr);
                ASSERT_NE(p.other, nullptr);
                ASSERT_NE(p.ok, nullptr);
                ASSERT_TRUE(!p.unchecked || !clsNumTextBox::CausesValidation(p.unchecked));
                const QString previous = p.box->text();
                typeInto(p.box, typed);
                QProcess program;
                const auto end = qScopeGuard([&] {
                    program.kill();
                    program.waitForFinished();
                });
                if (c.leave != Leave::OK && c.leave != Leave::OKKey) {
                    if (p.unchecked)
                        PressDraggedOff(p.unchecked);
                    else
                        ASSERT_NO_FATAL_FAILURE(AnotherProgramTakesTheKeyboard(program));
                    ASSERT_TRUE(shown.isVisible());
                    // A frame takes no focus: its box is not left.
                    if (!p.unchecked || (p.unchecked->focusPolicy() & Qt::ClickFocus)) {
                        EXPECT_FALSE(p.box->hasFocus()) << "the box is left";
                    }
                    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
                }
                const bool toOther =
                    c.leave == Leave::UncheckedThenOther || c.leave == Leave::UncheckedThenOtherOK;
                if (c.leave == Leave::UncheckedThenOKKey || c.leave == Leave::OKKey) {
                    const QString keys = AccessKeys(p.ok);
                    ASSERT_FALSE(keys.isEmpty()) << p.ok->text().toStdString();
                    // Back in the dialog (from the other program) by its frame, as a user does;
                    // with no window manager, the dialog takes the keyboard itself.
                    ASSERT_TRUE(Managed() ? Activate(Id(&shown)) : Focus(Id(&shown)));
                    ASSERT_TRUE(waitFor([&] { return shown.isActiveWindow(); }));
                    ASSERT_TRUE(Keys({keys}));
                } else {
                    ASSERT_TRUE(Click(toOther ? p.other : p.ok));
                }
                // Until the box was checked or the control clicked acted.
                ASSERT_TRUE(waitFor([&] {
                    return !prompt.messages.empty() || !shown.isVisible() ||
                           (toOther && (p.other->hasFocus() || QApplication::activePopupWidget()));
                }));
                settle();
                // A list the click opened (the jump dialog's labels; only a button's press is
                // dropped when the check refuses) is closed again.
                if (QApplication::activePopupWidget()) {
                    ASSERT_TRUE(Keys({QStringLiteral("Escape")}));
                    ASSERT_TRUE(waitFor([] { return !QApplication::activePopupWidget(); }));
                }
                if (c.inRange) {
                    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
                    if (toOther) {
                        EXPECT_TRUE(p.other->hasFocus());
                        ASSERT_TRUE(Click(p.ok));
                    }
                    EXPECT_TRUE(waitFor([&] { return !shown.isVisible(); })) << "OK closes it";
                    closedByOK = true;
                    return;
                }
                EXPECT_EQ(prompt.Texts(), QStringList{r.refusal});
                EXPECT_TRUE(shown.isVisible()) << "OK does not run";
                EXPECT_EQ(p.box->text(), previous);
                EXPECT_TRUE(p.box->hasFocus());
                if (toOther) {
                    EXPECT_FALSE(p.other->hasFocus());
                }
                if (c.leave == Leave::UncheckedThenOther || !shown.isVisible())
                    return;
                // The value the box went back to is taken by OK.
                prompt.messages.clear();
                ASSERT_TRUE(Click(p.ok));
                EXPECT_TRUE(waitFor([&] { return !shown.isVisible(); })) << "OK closes it";
                closedByOK = true;
            });
            EXPECT_EQ(r.kept(), c.inRange ? typed.toDouble() : r.start);
            if (closedByOK) {
                EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            }
        }
    }
}

// 幅 of the project properties holds a value out of range while another program has the
// keyboard; the user clicks OK. Without a window manager the press reaches OK before the program
// activates the dialog, and the check runs on the activation while the button is down; under
// one, the activation may come first. Either way the range box comes once, 幅 goes back to its
// value, OK neither runs nor stays drawn pressed, and one click on OK then closes the dialog
// with the value typed meanwhile.
TEST_F(NumberBoxFocusWindowTest, InnerOKPressedFromAnotherProgramIsOneClickAfterTheRangeBox) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by NumberBoxFocusWindow.OKFromAnotherProgram";
    std::int32_t width = 0;
    bool cancelled = true;
    DriveModal(
        [&] {
            frmPrjProperty d(&window);
            d.CanvasWidth(320);
            d.CanvasHeight(240);
            d.FrameRate(12);
            d.SWFVersion(8);
            d.exec();
            width = d.CanvasWidth();
            cancelled = d.blCancel();
        },
        [&](QWidget& shown) {
            auto& d = dynamic_cast<frmPrjProperty&>(shown);
            typeInto(d.txtCanvasWidth, QStringLiteral("9999"));
            QProcess other;
            ASSERT_NO_FATAL_FAILURE(AnotherProgramTakesTheKeyboard(other));
            {
                // The range box comes while the button is down; the user lets go over it and
                // answers it.
                RealBoxes boxes;
                BoxUser user;
                ASSERT_TRUE(MoveTo(d.cmdOK, d.cmdOK->rect().center()));
                ASSERT_TRUE(Press());
                ASSERT_TRUE(waitFor([&] {
                    return user.answers == 1 && QApplication::activeModalWidget() == &shown;
                }));
                ASSERT_TRUE(waitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
                settle();
                EXPECT_EQ(boxes.texts, QStringList{rangeBox("1～2000")});
            }
            other.kill();
            other.waitForFinished();
            ASSERT_TRUE(shown.isVisible()) << "OK does not run";
            EXPECT_EQ(d.txtCanvasWidth->text(), QStringLiteral("320"));
            EXPECT_EQ(shown.focusWidget(), d.txtCanvasWidth) << "the box keeps the focus";
            EXPECT_FALSE(d.cmdOK->isDown()) << "OK is not left drawn pressed";

            typeInto(d.txtCanvasWidth, QStringLiteral("640"));
            ASSERT_TRUE(Click(d.cmdOK));
            EXPECT_TRUE(waitFor([&] { return !shown.isVisible(); })) << "one click closes it";
        });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(width, 640);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST(NumberBoxFocusWindow, OKFromAnotherProgram) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInnerOnBothDesktops(
        QStringLiteral(
            "NumberBoxFocusWindowTest.InnerOKPressedFromAnotherProgramIsOneClickAfterTheRangeBox"));
}

TEST(NumberBoxFocusWindow, OwedChecks) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInnerOnBothDesktops(
        QStringLiteral(
            "NumberBoxFocusWindowTest.InnerABoxLeftUncheckedIsCheckedByTheNextControlThatChecks"));
}

} // namespace
