// Every number box of the symbol dialogs and of the editors they open takes no more than a movie
// can be written with. Typed through the dialogs as the user types: each end a box takes leaves
// a project whose movie is written whole, a step past either end is refused with the range
// message, and the box shows the ends it takes whole.
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/vector/clsPropertyVector.h"
#include "import/video/MoviePreviewWriter.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "tests/import/FlvWriter.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/MovieTags.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFits.h"
#include "tests/support/WhenShown.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "tests/ui/dialogs/DialogTarget.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/dialogs/frmPropertyBmp.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertyEmpMovie.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/dialogs/frmPropertyLinkSymbol.h"
#include "ui/dialogs/frmPropertyMovie.h"
#include "ui/dialogs/frmPropertySprite.h"
#include "ui/dialogs/frmPropertyText.h"
#include "ui/dialogs/frmPropertyVector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>

using namespace modelproject;
using symboldialogs::RunModal;
using symboldialogs::TypeInto;

namespace {

// The ends the boxes take, as a movie limits them (pixels): a 31-bit field of twips holds 53687091
// of them; a base point leaves room for a 9999-pixel grid beyond it; a corner is checked as a
// Single, the largest of which below the field's end is 53687088.
const QString kField = QStringLiteral("53687091");
// kField x 20 = 1073741820 twips fits the field's largest value, 1073741823, while one pixel more,
// 1073741840, does not. kBase is 9999 pixels short of it: 53687091 - 9999 = 53677092.
const QString kBase = QStringLiteral("53677092");
// 53687088 = 4 x 13421772 lands exactly on a Single, since Singles lie 4 apart at this size, while
// 53687091 does not.
const QString kCorner = QStringLiteral("53687088");

// Gives the lower ends and the refusals below them; for example, minus(kCorner) is "-53687088".
QString minus(const QString& text) {
    return u'-' + text;
}

// The shown dialog, or the editor it opened, and its box.
using Act = std::function<bool(NumberBoxDialog&, QLineEdit*)>;

// A number box: the symbol its dialog edits, how the dialog opens on it and reaches the box, the
// ends the box takes and the steps past them.
struct Box {
    // Shown through SCOPED_TRACE, so a failure names the box.
    std::string name;
    // Adds the symbol to the project, shown on the main timeline, and gives it.
    std::function<Symbol(ProjectContent&)> symbol;
    // Opens the dialog on the symbol and runs `act` on the box (inside the editor the dialog
    // opens, for an editor's box); a dialog left open is closed. True when the dialog took OK.
    std::function<bool(ProjectContent&, const Symbol&, const Act&)> open;
    // Typed in turn; each must be taken, kept and written into a movie.
    QString min, max;
    // A step past each end, refused by the range; null where the box's mode refuses it first,
    // or where the end itself is not reached from the symbol (a corner that would fold).
    QString below, above;
    // The value the symbol holds afterwards, as the box shows it; none where it is not kept as
    // typed.
    std::function<QString(const Symbol&)> stored;
    // The range's ends as the message names them, when they differ from min and max.
    QString rangeMin = {}, rangeMax = {};
};

// `count` 48 x 32 H.263 key frames 40 ms apart.
QByteArray flv(int count) {
    // Every pixel of frame i gets 30 + 20 i, at time 40 i ms. Three frames therefore give 30, 50
    // and 70 at 0, 40 and 80 ms.
    FlvWriter w;
    for (int i = 0; i < count; ++i) {
        const auto picture =
            FlvWriter::sorensonPicture(48, 32, true, [i](int, int) { return 30 + 20 * i; });
        w.video(FlvWriter::videoData(1, 2, picture), std::uint32_t(40 * i));
    }
    return w.bytes;
}

// Each test gets its own generation, prompt, temporary folder and targets. SetUp fills the shared
// font list only when it is still empty, points the symbol dialogs' previews at the vector
// previews' folder and routes movie previews into the temporary folder. TearDown installs null in
// the writer's place.
class BoxRangeTest : public ::testing::Test, protected WithApplication {
protected:
    void SetUp() override {
        if (mdlMain::FontNameList.isEmpty())
            mdlMain::BuildFontList();
        target.folder = clsPropertyVector::PreviewFolder();
        MoviePreview::Install(std::make_shared<MoviePreviewWriter>(dir.path()));
    }
    void TearDown() override { MoviePreview::Install(nullptr); }

    // A version-8 project with a 200 x 150 stage, made fresh for each value typed.
    static ProjectContent newProject() {
        ProjectContent project;
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        return project;
    }
    // Places the symbol on a new main-timeline layer through AddKey and hands it back, so callers
    // can return it directly.
    static Symbol shown(ProjectContent& project, const Symbol& symbol) {
        AddKey(AddLayer(*project.colMainLayer, symbol), 1, 2);
        return symbol;
    }
    // A failed open is reported, but the path is still returned.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.file(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // The symbols, each as its dialog's boxes need it.
    Symbol bitmap(ProjectContent& project) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30));
        const QString path = dir.file(QStringLiteral("picture.png"));
        EXPECT_TRUE(image.save(path, "PNG"));
        // The image file and the model bitmap share the colour 10, 20, 30. blToumei, blShading
        // with ShadingType 1 and blJpegComp are set; these are the settings the bitmap boxes below
        // belong to.
        auto symbol = Bitmap(project, Color(10, 20, 30), 8, 8);
        symbol->FilePathName(StoredPath::FromNative(path));
        auto& p = PropertyOf<clsPropertyBmp>(symbol);
        p.blToumei(true);
        p.blShading(true);
        p.ShadingType(1);
        p.blJpegComp(true);
        return shown(project, symbol);
    }
    Symbol movie(ProjectContent& project) {
        // The movie has three frames, so the start frame box takes 1 to 3 and refuses 0 and 4.
        const QString path = file(QStringLiteral("movie.flv"), flv(3));
        auto symbol = NewSymbol(SymbolType::Movie, &project);
        symbol->FilePathName(StoredPath::FromNative(path));
        auto loaded = std::make_shared<clsMovie>();
        EXPECT_TRUE(loaded->LoadFromFile(symbol->FilePathName()));
        PropertyOf<clsPropertyMovie>(symbol).inMovie(loaded);
        return shown(project, symbol);
    }
    static Symbol emptyMovie(ProjectContent& project) {
        auto symbol = NewSymbol(SymbolType::MovieEmpty, &project);
        PropertyOf<clsPropertyMovieEmp>(symbol).Width(100);
        PropertyOf<clsPropertyMovieEmp>(symbol).height(80);
        return shown(project, symbol);
    }
    // A dynamic text of fixed size with its anti-aliasing settings on, a static one, or one
    // fitted to a vector path.
    enum class TextKind { Dynamic, Static, Fitted };
    // A dynamic text keeps its fixed 100 x 40 size, with blAutoSize off, while static and fitted
    // texts have it on. The fitted one takes an unplaced vector symbol as FitShapeSymbol, with
    // both fit scales at 1.
    Symbol text(ProjectContent& project, TextKind kind) {
        auto symbol = NewSymbol(SymbolType::Text, &project);
        auto& p = PropertyOf<clsPropertyText>(symbol);
        p.InitialText(QStringLiteral("Ab\r\ncd"));
        p.FontName(QStringLiteral("ＭＳ ゴシック"));
        p.FontSize(20);
        p.blDynamic(kind == TextKind::Dynamic);
        p.blAutoSize(kind != TextKind::Dynamic);
        p.Width(100);
        p.height(40);
        p.blFlashType(true);
        p.FitShapeScaleX(1);
        p.FitShapeScaleY(1);
        if (kind == TextKind::Fitted)
            p.FitShapeSymbol(vector(project, false));
        return shown(project, symbol);
    }
    // A vector image of a stroked rectangle, from its file.
    Symbol vector(ProjectContent& project, bool placed = true) {
        // A 100 x 50 drawing of a red rectangle with a blue stroke 4 wide. With `placed` false the
        // symbol is not put on the main timeline.
        const QString path = file(
            QStringLiteral("drawing.svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect x=\"5\" "
            "y=\"5\" width=\"90\" height=\"40\" fill=\"#ff0000\" stroke=\"#0000ff\" "
            "stroke-width=\"4\"/></svg>");
        auto symbol = NewSymbol(SymbolType::Vector, &project);
        symbol->FilePathName(StoredPath::FromNative(path));
        EXPECT_TRUE(PropertyOf<clsPropertyVector>(symbol).LoadImage(symbol->FilePathName()));
        return placed ? shown(project, symbol) : symbol;
    }
    // A sprite of the largest size with its 9-slice grid over the whole of it, shown itself and
    // as a button's up state (whose hit area generation makes from it).
    static Symbol sprite(ProjectContent& project, std::int32_t base = 0) {
        // 9999 x 9999 pixels, holding one 10 x 10 bitmap, with its grid from 0 to 9999 x 20 =
        // 199980 twips, the whole sprite. The button built on it uses the automatic hit test and
        // is placed too, so the written movie also carries the sprite through the button.
        auto symbol = Sprite(project, QStringLiteral("s"), 9999, 9999);
        AddKey(AddLayer(LayersOf(symbol), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
        auto& p = PropertyOf<clsPropertySprite>(symbol);
        p.BasePoint(POINT{base, base});
        p.bl9Scale(true);
        p.ScaleGrid(ScaleGridRect{0, 0, 9999 * 20, 9999 * 20});
        auto button = Button(project, symbol);
        PropertyOf<clsPropertyButton>(button).blAutoHitTest(true);
        shown(project, button);
        return shown(project, symbol);
    }
    static Symbol button(ProjectContent& project) {
        return shown(project, Button(project, Bitmap(project, Color(255, 0, 0), 40, 20)));
    }
    static Symbol koma(ProjectContent& project) {
        return shown(project, Koma(project, {Bitmap(project, Color(0, 255, 0), 10, 10)}, 2));
    }
    static Symbol link(ProjectContent& project) {
        return shown(project, Link(project, QStringLiteral("lib.swf"), QStringLiteral("clip"), 7));
    }

    // Runs `act` on the box `pick` gives of `dialog`, shown modally after `prepare`.
    template <class D>
    static bool inDialog(D& dialog, const std::function<QLineEdit*(D&)>& pick, const Act& act,
                         const std::function<void(D&)>& prepare = {}) {
        // True only when `act` reported the value taken and the dialog is no longer visible
        // afterwards. `prepare` runs first inside the modal run, for example to pick the combo
        // entry or tab that decides the box's range.
        bool taken = false;
        RunModal(dialog, [&] {
            if (prepare)
                prepare(dialog);
            taken = act(dialog, pick(dialog));
        });
        return taken && !dialog.isVisible();
    }
    // The same in the editor of class E that `edit` opens from the dialog; the dialog then
    // takes OK when the editor did.
    template <class D, class E>
    static bool inEditor(D& dialog, const std::function<void(D&)>& edit,
                         const std::function<QLineEdit*(E&)>& pick, const Act& act) {
        bool taken = false;
        RunModal(dialog, [&] {
            // The callback is registered before `edit` opens the editor, so it is in place when
            // the editor is shown. OK on the dialog is clicked only when the editor took the
            // value.
            WhenShown<E>([&](E& editor) { taken = act(editor, pick(editor)); });
            edit(dialog);
            if (taken)
                dialog.cmdOK->click();
        });
        return taken && !dialog.isVisible();
    }

    // The dialogs, bound to one symbol as the symbol list binds them.
    std::unique_ptr<frmPropertySprite> spriteDialog(ProjectContent& project, const Symbol& s) {
        // The sprite and button dialogs take the fonts of the test's generation.
        auto d = std::make_unique<frmPropertySprite>();
        d->colSymbol(project.colSymbol);
        d->FontAdmin(generation.Fonts());
        d->SymbolData(s);
        return d;
    }
    std::unique_ptr<frmPropertyText> textDialog(ProjectContent& project, const Symbol& s) {
        auto d = std::make_unique<frmPropertyText>(target);
        d->colSymbol(project.colSymbol);
        d->SymbolData(s);
        return d;
    }
    std::unique_ptr<frmPropertyVector> vectorDialog(ProjectContent& project, const Symbol& s) {
        // The vector dialog gets the folder target, a morph rate of 12 and the symbol's own index
        // before its data.
        auto d = std::make_unique<frmPropertyVector>();
        d->Target(&target);
        d->MorphFPS(12);
        d->Index(s->Index());
        d->colSymbol(project.colSymbol);
        d->SymbolData(s);
        return d;
    }
    std::unique_ptr<frmPropertyButton> buttonDialog(ProjectContent& project, const Symbol& s) {
        auto d = std::make_unique<frmPropertyButton>(buttonTarget);
        d->colSymbol(project.colSymbol);
        d->FontAdmin(generation.Fonts());
        d->SymbolData(s);
        return d;
    }

    // A box of a dialog that needs nothing but its symbol.
    template <class D>
    Box plain(std::string name, std::function<Symbol(ProjectContent&)> symbol, QLineEdit* D::*box,
              QString min, QString max, QString below, QString above,
              std::function<QString(const Symbol&)> stored, std::function<void(D&)> prepare = {}) {
        return {std::move(name),
                std::move(symbol),
                [box, prepare](ProjectContent& project, const Symbol& s, const Act& act) {
                    // Each attempt builds a new dialog. Only the koma dialog is also given the
                    // project's symbol list, chosen at compile time.
                    auto d = std::make_unique<D>();
                    if constexpr (std::is_same_v<D, frmPropertyKoma>)
                        d->colSymbol(project.colSymbol);
                    d->SymbolData(s);
                    return inDialog<D>(
                        *d, [box](D& dialog) { return dialog.*box; }, act, prepare);
                },
                std::move(min),
                std::move(max),
                std::move(below),
                std::move(above),
                std::move(stored)};
    }

    std::vector<Box> boxes();

    void expectWritten(ProjectContent& project) {
        // Adopt comes before Generate. The old movie.swf is removed first, so a file from an
        // earlier attempt cannot stand in for this one.
        generation.Adopt(project);
        const QString path = dir.file(QStringLiteral("movie.swf"));
        QFile::remove(path);
        try {
            generation.Generate(project, path);
        } catch (const std::exception& e) {
            // A thrown error is reported with its number, source and description, and the movie is
            // then not read.
            const vb::VbError error = vb::AsVbError(e, QStringLiteral("test"));
            ADD_FAILURE() << "error " << error.number() << " in " << error.source().toStdString()
                          << ": " << error.description().toStdString();
            return;
        }
        const movietags::Movie movie = movietags::Read(path);
        EXPECT_TRUE(movie.ok);
        EXPECT_EQ(movietags::SpriteBodyFaults(movie), QStringList());
    }

    headless::Generation generation;
    ScriptedPrompt prompt;
    TempDir dir;
    symboldialogs::FolderTarget target;
    buttondialogs::FakeTarget buttonTarget;
};

// The kept value is formatted by vb::CStr for its own type, so it can be compared with the typed
// text, for example the stored 255 against "255".
QString number(double value) {
    return vb::CStr(value);
}
QString number(float value) {
    return vb::CStr(value);
}
QString number(std::int32_t value) {
    return vb::CStr(value);
}

std::vector<Box> BoxRangeTest::boxes() {
    using B = frmPropertyBmp;
    // Every bitmap box gets a fresh bitmap symbol in its own project.
    const auto bmp = [this](ProjectContent& p) { return bitmap(p); };
    const auto bmpOf = [](const Symbol& s) -> const clsPropertyBmp& {
        return PropertyOf<clsPropertyBmp>(s);
    };
    const auto id = [](const Symbol& s) { return QString::number(s->ID()); };
    // The same txtShadingNum box takes 1 to 500 when cboEdge shows entry 2, and 1 to 10 when it
    // shows entry 1. The colour and quality boxes give no step below 0.
    std::vector<Box> list = {
        plain<B>("bitmap 赤", bmp, &B::txtR, "0", "255", {}, "256",
                 [=](const Symbol& s) { return number(bmpOf(s).ToumeiColorRed()); }),
        plain<B>("bitmap 緑", bmp, &B::txtG, "0", "255", {}, "256",
                 [=](const Symbol& s) { return number(bmpOf(s).ToumeiColorGreen()); }),
        plain<B>("bitmap 青", bmp, &B::txtB, "0", "255", {}, "256",
                 [=](const Symbol& s) { return number(bmpOf(s).ToumeiColorBlue()); }),
        plain<B>(
            "bitmap 範囲", bmp, &B::txtShadingNum, "1", "500", "0", "501",
            [=](const Symbol& s) { return number(bmpOf(s).ShadingNum()); },
            [](B& d) { d.cboEdge->setCurrentIndex(2); }),
        plain<B>(
            "bitmap 強度", bmp, &B::txtShadingNum, "1", "10", "0", "11",
            [=](const Symbol& s) { return number(bmpOf(s).ShadingNum()); },
            [](B& d) { d.cboEdge->setCurrentIndex(1); }),
        plain<B>("bitmap 品質", bmp, &B::txtJpegQuality, "0", "100", {}, "101",
                 [=](const Symbol& s) { return number(bmpOf(s).JpegQuality()); }),
        {"movie 開始フレーム", [this](ProjectContent& p) { return movie(p); },
         [this](ProjectContent&, const Symbol& s, const Act& act) {
             // The movie dialog is built on the stack with the folder target, and its start frame
             // box is reached directly.
             frmPropertyMovie d(target);
             d.SymbolData(s);
             return inDialog<frmPropertyMovie>(
                 d, [](frmPropertyMovie& m) { return m.txtStartFrame; }, act);
         },
         "1", "3", "0", "4",
         [](const Symbol& s) { return number(PropertyOf<clsPropertyMovie>(s).StartFrame()); }},
    };
    using E = frmPropertyEmpMovie;
    const auto empOf = [](const Symbol& s) -> const clsPropertyMovieEmp& {
        return PropertyOf<clsPropertyMovieEmp>(s);
    };
    // Empty movie and link sizes take 1 to 9999; 0 and 10000 are refused.
    list.push_back(plain<E>("empty movie 幅", emptyMovie, &E::txtWidth, "1", "9999", "0", "10000",
                            [=](const Symbol& s) { return number(empOf(s).Width()); }));
    list.push_back(plain<E>("empty movie 高さ", emptyMovie, &E::txtHeight, "1", "9999", "0",
                            "10000", [=](const Symbol& s) { return number(empOf(s).height()); }));
    using L = frmPropertyLinkSymbol;
    const auto linkOf = [](const Symbol& s) -> const clsPropertyLinkSymbol& {
        return PropertyOf<clsPropertyLinkSymbol>(s);
    };
    list.push_back(plain<L>("link 幅", link, &L::txtWidth, "1", "9999", "0", "10000",
                            [=](const Symbol& s) { return number(linkOf(s).Width()); }));
    list.push_back(plain<L>("link 高さ", link, &L::txtHeight, "1", "9999", "0", "10000",
                            [=](const Symbol& s) { return number(linkOf(s).height()); }));
    using K = frmPropertyKoma;
    // Display frames take 1 to 32767, refusing 0 and 32768.
    list.push_back(plain<K>(
        "koma 表示フレーム", koma, &K::txtFrames, "1", "32767", "0", "32768",
        [](const Symbol& s) { return number(PropertyOf<clsPropertyKoma>(s).DispCount()); }));

    // The text dialog: a box on the page `tab` shows.
    const auto textBox = [this](std::string name, TextKind kind, QLineEdit* frmPropertyText::*box,
                                int tab, QString min, QString max, QString below, QString above,
                                std::function<QString(const Symbol&)> stored) {
        // Each text box gets its own text symbol of the given kind. `tab` is set on TabStrip1
        // before typing, so the box's page is the one shown.
        return Box{std::move(name),
                   [this, kind](ProjectContent& p) { return text(p, kind); },
                   [this, box, tab](ProjectContent& project, const Symbol& s, const Act& act) {
                       auto d = textDialog(project, s);
                       return inDialog<frmPropertyText>(
                           *d, [box](frmPropertyText& t) { return t.*box; }, act,
                           [tab](frmPropertyText& t) { t.TabStrip1->setCurrentIndex(tab); });
                   },
                   std::move(min),
                   std::move(max),
                   std::move(below),
                   std::move(above),
                   std::move(stored)};
    };
    const auto textOf = [](const Symbol& s) -> const clsPropertyText& {
        return PropertyOf<clsPropertyText>(s);
    };
    using T = frmPropertyText;
    const auto dynamic = TextKind::Dynamic;
    // Page 0 holds the size, spacing, width, height and scale boxes, page 1 the colour boxes, and
    // page 2 the thickness and sharpness boxes.
    list.push_back(textBox("text サイズ", dynamic, &T::txtSize, 0, "2", "32767", "1", "32768",
                           [=](const Symbol& s) { return number(textOf(s).FontSize()); }));
    list.push_back(textBox("text 行間隔", dynamic, &T::txtLeading, 0, "-99", "99", "-100", "100",
                           [=](const Symbol& s) { return number(textOf(s).FontLeading()); }));
    list.push_back(textBox("text 文字間隔", TextKind::Static, &T::txtCharSpace, 0, "-99", "99",
                           "-100", "100",
                           [=](const Symbol& s) { return number(textOf(s).FontCharSpace()); }));
    list.push_back(textBox("text 赤", dynamic, &T::txtR, 1, "0", "255", {}, "256",
                           [=](const Symbol& s) { return number(textOf(s).FontColorRed()); }));
    list.push_back(textBox("text 緑", dynamic, &T::txtG, 1, "0", "255", {}, "256",
                           [=](const Symbol& s) { return number(textOf(s).FontColorGreen()); }));
    list.push_back(textBox("text 青", dynamic, &T::txtB, 1, "0", "255", {}, "256",
                           [=](const Symbol& s) { return number(textOf(s).FontColorBlue()); }));
    list.push_back(textBox("text 太さ", dynamic, &T::txtThickness, 2, "-100", "100", "-101", "101",
                           [=](const Symbol& s) { return number(textOf(s).Thickness()); }));
    list.push_back(textBox("text シャープネス", dynamic, &T::txtSharpness, 2, "-100", "100", "-101",
                           "101", [=](const Symbol& s) { return number(textOf(s).Sharpness()); }));
    // Width and height take 0 to kField. Nothing below 0 is typed, and kField + 1 is refused.
    list.push_back(textBox("text 幅", dynamic, &T::txtWidth, 0, "0", kField, {}, "53687092",
                           [=](const Symbol& s) { return number(textOf(s).Width()); }));
    list.push_back(textBox("text 高さ", dynamic, &T::txtHeight, 0, "0", kField, {}, "53687092",
                           [=](const Symbol& s) { return number(textOf(s).height()); }));
    // The fit scales need a fitted text. 0.0009 and 1001 lie just past 0.001 and 1000.
    list.push_back(textBox("text 倍率(W)", TextKind::Fitted, &T::txtFitShapeScaleX, 0, "0.001",
                           "1000", "0.0009", "1001",
                           [=](const Symbol& s) { return number(textOf(s).FitShapeScaleX()); }));
    list.push_back(textBox("text 倍率(H)", TextKind::Fitted, &T::txtFitShapeScaleY, 0, "0.001",
                           "1000", "0.0009", "1001",
                           [=](const Symbol& s) { return number(textOf(s).FitShapeScaleY()); }));

    // The vector dialog and its free transformation editor.
    const auto vectorOf = [](const Symbol& s) -> const clsPropertyVector& {
        return PropertyOf<clsPropertyVector>(s);
    };
    using V = frmPropertyVector;
    list.push_back({"vector 制限値", [this](ProjectContent& p) { return vector(p); },
                    [this](ProjectContent& project, const Symbol& s, const Act& act) {
                        // `prepare` checks chkLineOption and sets cboJoin to entry 2 before
                        // typing. The limit is kept as 256 times the shown value, so 100 is held
                        // as 25600 and read back as 25600 / 256.0 = 100.
                        auto d = vectorDialog(project, s);
                        return inDialog<V>(
                            *d, [](V& v) { return v.txtMiterLimit; }, act,
                            [](V& v) {
                                v.chkLineOption->setCheckState(Qt::Checked);
                                v.cboJoin->setCurrentIndex(2);
                            });
                    },
                    "1", "100", "0.99", "101",
                    [=](const Symbol& s) { return number(vectorOf(s).MiterLimit() / 256.0); }});
    // A corner box: the end that keeps the quadrilateral convex from the full rectangle.
    using F = frmFreeTransformation;
    // Builds the box for corner k's X or Y. With `low` the lower end, minus(kCorner), is typed;
    // otherwise kCorner is. Only the end pointing away from the rectangle is given: left X and top
    // Y low, right X and bottom Y high. The other end stays null.
    const auto corner = [this, vectorOf](std::string name, int k, bool y, bool low) {
        const QString end = low ? minus(kCorner) : kCorner;
        return Box{std::move(name),
                   [this](ProjectContent& p) { return vector(p); },
                   [this, k, y](ProjectContent& project, const Symbol& s, const Act& act) {
                       auto d = vectorDialog(project, s);
                       return inEditor<V, F>(
                           *d,
                           [](V& v) {
                               // chkFreeTrans is checked first; then cmdFreeTrans opens the editor
                               // whose box is typed into.
                               v.chkFreeTrans->setCheckState(Qt::Checked);
                               v.cmdFreeTrans->click();
                           },
                           [k, y](F& f) { return y ? f.txtY[k] : f.txtX[k]; }, act);
                   },
                   low ? end : QString(),
                   low ? QString() : end,
                   QStringLiteral("-53687092"),
                   QStringLiteral("53687092"),
                   [vectorOf, k, y](const Symbol& s) {
                       // Corners are kept in twips, so kCorner is held as 53687088 x 20 =
                       // 1073741760 and shown as that / 20.
                       const POINT p = vectorOf(s).FreeTransPoint(k);
                       return number((y ? p.y : p.x) / 20.0);
                   },
                   minus(kCorner),
                   kCorner};
    };
    list.push_back(corner("左上 X", 0, false, true));
    list.push_back(corner("左上 Y", 0, true, true));
    list.push_back(corner("右上 X", 1, false, false));
    list.push_back(corner("右上 Y", 1, true, true));
    list.push_back(corner("右下 X", 2, false, false));
    list.push_back(corner("右下 Y", 2, true, false));
    list.push_back(corner("左下 X", 3, false, true));
    list.push_back(corner("左下 Y", 3, true, false));

    // The sprite dialog and its 9-slice editor.
    using S = frmPropertySprite;
    const auto spriteOf = [](const Symbol& s) -> const clsPropertySprite& {
        return PropertyOf<clsPropertySprite>(s);
    };
    // Every sprite box types into a new 9999 x 9999 sprite with its base point at 0.
    const auto spriteBox = [this](std::string name, QLineEdit* S::*box, QString min, QString max,
                                  QString below, QString above,
                                  std::function<QString(const Symbol&)> stored) {
        return Box{std::move(name),
                   [](ProjectContent& p) { return sprite(p); },
                   [this, box](ProjectContent& project, const Symbol& s, const Act& act) {
                       auto d = spriteDialog(project, s);
                       return inDialog<S>(
                           *d, [box](S& dialog) { return dialog.*box; }, act);
                   },
                   std::move(min),
                   std::move(max),
                   std::move(below),
                   std::move(above),
                   std::move(stored)};
    };
    list.push_back(spriteBox("sprite 幅", &S::txtWidth, "1", "9999", "0", "10000",
                             [=](const Symbol& s) { return number(spriteOf(s).Width()); }));
    list.push_back(spriteBox("sprite 高さ", &S::txtHeight, "1", "9999", "0", "10000",
                             [=](const Symbol& s) { return number(spriteOf(s).height()); }));
    // Base points take ±kBase; ±53677093 are refused.
    list.push_back(spriteBox("sprite 基準点 X", &S::txtBaseX, minus(kBase), kBase, "-53677093",
                             "53677093",
                             [=](const Symbol& s) { return number(spriteOf(s).baseX()); }));
    list.push_back(spriteBox("sprite 基準点 Y", &S::txtBaseY, minus(kBase), kBase, "-53677093",
                             "53677093",
                             [=](const Symbol& s) { return number(spriteOf(s).baseY()); }));
    // The ID box, made alike for every dialog.
    list.push_back(spriteBox("ID", &S::txtID, "1", "9999", "0", "10000", id));
    // The guides of a sprite whose base point stands at the end of its range: each box takes
    // from the sprite's edge to a pixel short of the other guide (the default rectangle's
    // guides stand at a quarter and three quarters).
    using G = frm9ScaleEdit;
    // Guide boxes work on a sprite whose base point stands at kBase, 53677092 x 20 = 1073541840
    // twips, with its grid reset to the default. XMin's lower end is (0 - 1073541840) / 20 =
    // -53677092, the sprite's edge. Its upper end is (149965 - 1073541840) / 20 = -53669593.75,
    // one pixel of 20 twips short of the other guide at 149985. A step past lies a Single's 4
    // away, for example -53677092 - 4 = -53677096.
    const auto guide = [this](std::string name, QLineEdit* G::*box, QString min, QString max,
                              QString below, QString above) {
        // No stored reader is given, so for guides only the taking, the refusal and the written
        // movie are checked.
        return Box{std::move(name),
                   [](ProjectContent& p) {
                       auto s = sprite(p, 53677092);
                       PropertyOf<clsPropertySprite>(s).ScaleGrid(ScaleGridRect{});
                       return s;
                   },
                   [this, box](ProjectContent& project, const Symbol& s, const Act& act) {
                       auto d = spriteDialog(project, s);
                       return inEditor<S, G>(
                           *d, [](S& dialog) { dialog.cmd9ScaleEdit->click(); },
                           [box](G& editor) { return editor.*box; }, act);
                   },
                   std::move(min),
                   std::move(max),
                   std::move(below),
                   std::move(above),
                   {}};
    };
    // The boxes show (guide - base) / 20 of guides at 49995 and 149985 twips from the base
    // 1073541840; they check Singles, which lie 4 apart out there.
    list.push_back(
        guide("9-slice XMin", &G::txtXMin, "-53677092", "-53669593.75", "-53677096", "-53669588"));
    // XMax runs from 49995 + 20 = 50015 twips, (50015 - 1073541840) / 20 = -53674591.25, to the
    // sprite edge at 199980, (199980 - 1073541840) / 20 = -53667093. The Y guides repeat the X
    // ones.
    list.push_back(
        guide("9-slice XMax", &G::txtXMax, "-53674591.25", "-53667093", "-53674596", "-53667088"));
    list.push_back(
        guide("9-slice YMin", &G::txtYMin, "-53677092", "-53669593.75", "-53677096", "-53669588"));
    list.push_back(
        guide("9-slice YMax", &G::txtYMax, "-53674591.25", "-53667093", "-53674596", "-53667088"));

    // The button dialog and the transform editor of its down state.
    using P = frmPropertyButton;
    using M = frmButtonMatrix;
    const auto downOf = [](const Symbol& s) -> const clsButtonMatrix& {
        // The down state's matrix of a button symbol, the one the editor opened by
        // cmdMatrixEditDown changes.
        return *PropertyOf<clsPropertyButton>(s).matrixDown();
    };
    const auto matrixBox = [this](std::string name, std::function<QLineEdit*(M&)> pick, QString min,
                                  QString max, QString below, QString above,
                                  std::function<QString(const Symbol&)> stored) {
        return Box{std::move(name),
                   [](ProjectContent& p) { return button(p); },
                   [this, pick](ProjectContent& project, const Symbol& s, const Act& act) {
                       // Every matrix box types into a new button over a 40 x 20 red bitmap,
                       // through the editor cmdMatrixEditDown opens.
                       auto d = buttonDialog(project, s);
                       return inEditor<P, M>(
                           *d, [](P& b) { b.cmdMatrixEditDown->click(); }, pick, act);
                   },
                   std::move(min),
                   std::move(max),
                   std::move(below),
                   std::move(above),
                   std::move(stored)};
    };
    // Offsets take ±kField, the same pixel limit as the text sizes; ±53687092 are refused.
    list.push_back(matrixBox(
        "button オフセットX", [](M& m) { return m.txtOffsetX; }, minus(kField), kField, "-53687092",
        "53687092", [=](const Symbol& s) { return number(downOf(s).TranslatePosX()); }));
    list.push_back(matrixBox(
        "button オフセットY", [](M& m) { return m.txtOffsetY; }, minus(kField), kField, "-53687092",
        "53687092", [=](const Symbol& s) { return number(downOf(s).TranslatePosY()); }));
    static const char* const channels[4] = {"R", "G", "B", "A"};
    // One pass per channel, R, G, B and A. Each pass adds a multiply box taking -200 to 200 and an
    // add box taking -16384 to 16383, eight boxes in all.
    for (int r = 0; r < 4; ++r) {
        const auto mult = [r](const Symbol& s) {
            // Reads the down matrix's inEditColor and picks channel r from its four multiply
            // values.
            const auto& c = *PropertyOf<clsPropertyButton>(s).matrixDown()->inEditColor;
            const std::int32_t values[4] = {c.MultR(), c.MultG(), c.MultB(), c.MultA()};
            return number(values[r]);
        };
        const auto add = [r](const Symbol& s) {
            const auto& c = *PropertyOf<clsPropertyButton>(s).matrixDown()->inEditColor;
            const std::int32_t values[4] = {c.AddR(), c.AddG(), c.AddB(), c.AddA()};
            return number(values[r]);
        };
        list.push_back(matrixBox(
            std::string("button 乗算 ") + channels[r],
            [r](M& m) { return m.txtMult[std::size_t(r)]; }, "-200", "200", "-201", "201", mult));
        list.push_back(matrixBox(
            std::string("button 加算 ") + channels[r],
            [r](M& m) { return m.txtAdd[std::size_t(r)]; }, "-16384", "16383", "-16385", "16384",
            add));
    }
    return list;
}

} // namespace

// Each end a box takes shows whole, is stored and is written into a movie; a step past it is
// refused with the range message, and the dialog stays open.
TEST_F(BoxRangeTest, EachEndABoxTakesIsWrittenAndAStepPastIsRefused) {
    for (const Box& b : boxes()) {
        SCOPED_TRACE(b.name);
        // The refusal text names the range by min and max unless the box gives rangeMin and
        // rangeMax. Only the corners give them, so for a corner the text names -kCorner to kCorner
        // even though one of its ends is null.
        const QString refusal = QStringLiteral("設定値は有効範囲を超えています。\n[") +
                                (b.rangeMin.isNull() ? b.min : b.rangeMin) + QStringLiteral("～") +
                                (b.rangeMax.isNull() ? b.max : b.rangeMax) +
                                QStringLiteral("]の数値を入力してください。");
        // Each box is tried with min and max, which must close the dialog, and with below and
        // above, which must leave it open. A null text, a missing step or end, is skipped.
        for (const auto& [text, taken] :
             {std::pair{b.min, true}, {b.max, true}, {b.below, false}, {b.above, false}}) {
            if (text.isNull())
                continue;
            SCOPED_TRACE(text.toStdString());
            prompt.messages.clear();
            // Every text gets a new project and symbol, so nothing typed before carries over. The
            // prompt's earlier messages are cleared too.
            ProjectContent project = newProject();
            const Symbol symbol = b.symbol(project);
            const bool closed =
                b.open(project, symbol, [&](NumberBoxDialog& dialog, QLineEdit* box) {
                    TypeInto(box, text);
                    // An empty result from textfits::LineEdit is what passes, with the box showing
                    // the typed text whole.
                    EXPECT_EQ(textfits::LineEdit(box).toStdString(), "");
                    dialog.cmdOK->click();
                    // Reports the value taken exactly when OK closed the dialog.
                    return !dialog.isVisible();
                });
            EXPECT_EQ(closed, taken);
            if (!taken) {
                // A refused value brings exactly one message, the refusal, and no movie is
                // generated for it.
                EXPECT_EQ(prompt.Texts(), QStringList{refusal});
                continue;
            }
            EXPECT_EQ(prompt.Texts(), QStringList());
            // A taken value brings no message and is kept as typed wherever the box has a stored
            // reader. The project must then generate a movie that reads back with no sprite body
            // faults.
            if (b.stored) {
                EXPECT_EQ(b.stored(symbol), text);
            }
            expectWritten(project);
        }
    }
}
