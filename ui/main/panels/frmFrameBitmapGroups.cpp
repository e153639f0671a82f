// The element panel's optional groups: easing with its preview and custom curves, blend mode,
// filters, free transformation, effect and the sprite or button script.
#include "core/mdlMainGeometry.h"
#include "core/prompt.h"
#include "core/vb/convert.h"
#include "import/vector/clsPropertyVector.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjVector.h"
#include "model/filters/clsFilterData.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsScriptData.h"
#include "swf/mdlSWFTag.h"
#include "ui/main/MainSeams.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/main/panels/frmCustomEdging.h"
#include "ui/main/panels/frmFrameBitmap.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/PictureBoxCanvas.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

using ControlPlace::Placed;

QFont gothic() {
    return QFont(QStringLiteral("ＭＳ ゴシック"), 9);
}

// A group box of the panel: a frame drawn on a picture box at its place in the panel frame.
PictureBox* group(QWidget* form, clsFrame& frame, const char* name, const char* caption, int left,
                  int top, int width, int height) {
    // The picture box is placed in the panel frame and bound to `frame`, which draws the captioned
    // border; the box is returned so the caller parents the group's controls to it, while the
    // frame is kept so its caption can change later, as fillScript does for the script group.
    auto* box = Placed(new PictureBox(form), name, left, top, width, height);
    frame.Caption(QString::fromUtf8(caption));
    frame.PictureBox(box);
    return box;
}

// Every control placed this way gets the gothic font before it is positioned; the result keeps the
// control's own type so it can go straight into a typed QPointer member.
template <class Widget>
Widget* placed(Widget* control, const char* name, int left, int top, int width, int height) {
    control->setFont(gothic());
    return Placed(control, name, left, top, width, height);
}

// The SWF 8 blend modes, in list order: entry text and mode.
const std::pair<const char*, std::int32_t> BlendModes[] = {
    {"標準", 0},       {"レイヤー", 2}, {"乗算", 3},     {"スクリーン", 4}, {"比較（明）", 5},
    {"比較（暗）", 6}, {"差分", 7},     {"加算", 8},     {"減算", 9},       {"反転", 10},
    {"アルファ", 11},  {"消去", 12},    {"ｵｰﾊﾞｰﾚｲ", 13}, {"ﾊｰﾄﾞﾗｲﾄ", 14}};

// The button events, in list order: the clip-event flags are not ascending.
const std::pair<const char*, std::int32_t> ButtonEvents[] = {
    {"press", 0x400},     {"release", 0x800},   {"releaseOutside", 0x1000}, {"rollout", 0x4000},
    {"rollover", 0x2000}, {"dragout", 0x10000}, {"dragover", 0x8000}};

// Selects the entry of the value wherever it stands; none keeps the selection.
void selectValue(QComboBox* combo, std::int32_t value) {
    // findData matches the item data stored by addItem (a blend mode or an event flag), not the
    // row. For example, blend mode 1 has no entry in BlendModes, so index is -1 and the combo
    // keeps whatever entry it showed before.
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

// Builds the five groups once inside the panel frame; nothing is filled from an element here. The
// effect and free-transformation groups both start at 105, 3255 and so overlap.
void frmFrameBitmap::buildGroups() {
    QWidget* form = fraEdit();
    // Easing.
    picFraEdging_ = group(form, fraEdging_, "picFraEdging", "速度変化", 105, 2445, 4200, 765);
    QWidget* g = picFraEdging_;
    // Captures `g` by reference, so each label goes into whichever group `g` points at when the
    // label is made: labels 12, 13, 16 and 17 go into the easing group, 14 and 15 into the effect
    // group. The index also picks the lblBmp_ slot that chkCustomEdging_Click later shows or
    // hides.
    const auto label = [&](int index, const char* caption, int left, int top, bool right) {
        auto* l = Placed(new QLabel(QString::fromUtf8(caption), g),
                         QStringLiteral("lblBmp%1").arg(index), left, top, 720, 210);
        l->setFont(gothic());
        if (right)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblBmp_[std::size_t(index)] = l;
    };
    label(12, "徐々に", 0, 210, true);
    label(16, "加速", 0, 420, true);
    label(13, "徐々に", 2880, 210, false);
    label(17, "減速", 2880, 420, false);
    picEdging_ = Placed(new PictureBox(g), "picEdging", 1005, 240, 1560, 135);
    picEdging_->ScaleMode(PictureBox::ScaleModes::Pixels);
    hscEdging_ = Placed(new QScrollBar(Qt::Horizontal, g), "hscEdging", 780, 390, 2010, 240);
    // The range matches the bounds the shared number box gets on focus (-255 to 255).
    hscEdging_->setRange(-255, 255);
    hscEdging_->setPageStep(10);
    // With tracking off, valueChanged fires only on release or a step, so hscEdging_Change stores
    // and records once per drag, while sliderMoved drives the live preview through
    // hscEdging_Scroll.
    hscEdging_->setTracking(false);
    QObject::connect(hscEdging_, &QScrollBar::valueChanged, hscEdging_,
                     [this] { hscEdging_Change(); });
    QObject::connect(hscEdging_, &QScrollBar::sliderMoved, hscEdging_,
                     [this] { hscEdging_Scroll(); });
    txtEdging_ = placed(new QLineEdit(g), "txtEdging", 3540, 390, 510, 255);
    txtEdging_->setAlignment(Qt::AlignRight);
    // "-255" is the widest text the range can produce, so the box is sized for it.
    FitTexts::Widen({txtEdging_.data()}, QStringLiteral("-255"));
    clsNumTextBox::OnFocusIn(txtEdging_, this,
                             [this] { editor_.SetNumTextBox(txtEdging_, 1, -255, 255); });
    chkCustomEdging_ =
        placed(new QCheckBox(QStringLiteral("カスタム"), g), "chkCustomEdging", 3120, 0, 1005, 225);
    QObject::connect(chkCustomEdging_, &QCheckBox::toggled, chkCustomEdging_,
                     [this] { chkCustomEdging_Click(); });
    // The custom-curve picture and its edit button start hidden; chkCustomEdging_Click swaps them
    // with the preset easing controls.
    picCustomEdging_ = Placed(new PictureBox(g), "picCustomEdging", 165, 225, 2835, 450);
    picCustomEdging_->ScaleMode(PictureBox::ScaleModes::Pixels);
    picCustomEdging_->BackColor(SysColor::RGB(255, 255, 255));
    picCustomEdging_->hide();
    cmdCustomEdging_ =
        placed(new QPushButton(QStringLiteral("編集"), g), "cmdCustomEdging", 3120, 345, 960, 330);
    cmdCustomEdging_->hide();
    QObject::connect(cmdCustomEdging_, &QPushButton::clicked, cmdCustomEdging_,
                     [this] { cmdCustomEdging_Click(); });

    // Blend.
    picFraBlend_ = group(form, fraBlend_, "picFraBlend", "ブレンド", 4380, 2445, 1305, 765);
    cboBlend_ = placed(new QComboBox(picFraBlend_), "cboBlend", 90, 360, 1125, 300);
    // Each entry keeps its mode as item data; mode 1 has no entry, so rows and modes differ and
    // lookups go by data.
    for (const auto& [text, mode] : BlendModes)
        cboBlend_->addItem(QString::fromUtf8(text), mode);
    // currentIndexChanged also fires when a fill selects an entry; cboBlend_Click returns when the
    // value equals the stored one, so a fill records no step.
    QObject::connect(cboBlend_, &QComboBox::currentIndexChanged, cboBlend_,
                     [this] { cboBlend_Click(); });

    // Effect.
    picFraEffect_ = group(form, fraEffect_, "picFraEffect", "", 105, 3255, 5580, 645);
    g = picFraEffect_;
    label(14, "タイプ：", 0, 90, false);
    lblEfType_ = placed(new QLabel(g), "lblEfType", 810, 90, 3555, 210);
    label(15, "名称：", 0, 360, false);
    lblEfName_ = placed(new QLabel(g), "lblEfName", 810, 360, 3555, 210);
    chkEffect_ =
        placed(new QCheckBox(QStringLiteral("エフェクト"), g), "chkEffect", 4470, 30, 1005, 225);
    QObject::connect(chkEffect_, &QCheckBox::toggled, chkEffect_, [this] { chkEffect_Click(); });
    cmdEffectPrm_ =
        placed(new QPushButton(QStringLiteral("編集"), g), "cmdEffectPrm", 4470, 270, 1005, 330);
    QObject::connect(cmdEffectPrm_, &QPushButton::clicked, cmdEffectPrm_,
                     [this] { cmdEffectPrm_Click(); });

    // Free transformation.
    picFraFreeTrans_ =
        group(form, fraFreeTrans_, "picFraFreeTrans", "自由変形", 105, 3255, 5580, 975);
    g = picFraFreeTrans_;
    chkFreeTrans_ = placed(new QCheckBox(QStringLiteral("自由変形する"), g), "chkFreeTrans", 120,
                           240, 1695, 225);
    QObject::connect(chkFreeTrans_, &QCheckBox::toggled, chkFreeTrans_,
                     [this] { chkFreeTrans_Click(); });
    cmdFreeTrans_ =
        placed(new QPushButton(QStringLiteral("編集"), g), "cmdFreeTrans", 120, 540, 1335, 315);
    QObject::connect(cmdFreeTrans_, &QPushButton::clicked, cmdFreeTrans_,
                     [this] { cmdFreeTrans_Click(); });
    chkDivide_ = placed(new QCheckBox(QStringLiteral("線と塗りを正しく表示する"), g), "chkDivide",
                        1980, 390, 3495, 225);
    // Stays disabled until chkFreeTrans_Click finds free transformation checked.
    chkDivide_->setEnabled(false);
    QObject::connect(chkDivide_, &QCheckBox::toggled, chkDivide_, [this] { chkDivide_Click(); });
    placed(new QLabel(QStringLiteral("（swfファイルのサイズが大きくなります）"), g), "Label1", 2250,
           660, 3285, 210);

    // Script.
    picFraClipScript_ = group(form, fraClipScript_, "picFraClipScript",
                              "スクリプト（クリップアクション）", 105, 3945, 5580, 975);
    g = picFraClipScript_;
    // A backdrop label covering the whole script group; it is pushed to the bottom of the stacking
    // order at the end of the group so it stays behind the other controls.
    lblFraClipScriptBack_ = Placed(new QLabel(g), "lblFraClipScriptBack", 0, 0, 5580, 975);
    lblOnEvent_ =
        placed(new QLabel(QStringLiteral("onイベント："), g), "lblOnEvent", 0, 285, 1215, 210);
    lblOnEvent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboOnEvent_ = placed(new QComboBox(g), "cboOnEvent", 1215, 240, 1800, 300);
    // The event names are plain ASCII, hence fromLatin1; the item data is the event flag that
    // cboOnEvent_Click stores in the layer.
    for (const auto& [text, flag] : ButtonEvents)
        cboOnEvent_->addItem(QString::fromLatin1(text), flag);
    QObject::connect(cboOnEvent_, &QComboBox::currentIndexChanged, cboOnEvent_,
                     [this] { cboOnEvent_Click(); });
    chkSimple_ =
        placed(new QCheckBox(QStringLiteral("簡易モード"), g), "chkSimple", 4290, 120, 1185, 225);
    QObject::connect(chkSimple_, &QCheckBox::toggled, chkSimple_, [this] { chkSimple_Click(); });
    lblClipScript_ = placed(new QLabel(g), "lblClipScript", 120, 240, 5415, 465);
    lblClipScript_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblClipScript_->setTextFormat(Qt::PlainText);
    // Alt+E is the menu bar's 編集(E): the button takes S.
    cmdEditClipScript_ = placed(new QPushButton(QStringLiteral("スクリプトを編集(&S)"), g),
                                "cmdEditClipScript", 3480, 480, 1935, 375);
    QObject::connect(cmdEditClipScript_, &QPushButton::clicked, cmdEditClipScript_,
                     [this] { cmdEditClipScript_Click(); });
    lblFraClipScriptBack_->lower();

    // The grid is drawn once, after the custom-curve box exists, and kept as the box's picture;
    // DrawCustomEdging then only draws the curves.
    drawCustomEdgingBackground();
}

void frmFrameBitmap::fillGroups() {
    // Requires inObjElement_ to be set: it is dereferenced without a check.
    clsLayerObjElement& element = *inObjElement_;
    {
        // The blocker keeps setValue from firing hscEdging_Change; the handler is then called
        // directly so the text box and preview update, while storeBar sees a fill running and
        // stores nothing.
        const QSignalBlocker quiet(hscEdging_);
        hscEdging_->setValue(element.Edging());
    }
    hscEdging_Change();
    selectValue(cboBlend_, element.eBlend());
    // toggled fires only when the checked state changes; when it stays the same, the visible
    // easing controls already match it.
    chkCustomEdging_->setChecked(element.blCustomEdging());
    DrawCustomEdging();
    // Without an edited layer the script group keeps what it showed before.
    if (const auto layer = editLayer())
        fillScript(*layer);
    // Comes last because it reads chkSimple_, which fillScript has just set.
    enableSeamButtons();
}

void frmFrameBitmap::fillScript(clsLayer& layer) {
    // The symbol kind picks the script form: a sprite always shows its full script with simple
    // mode off and hidden; a button shows simple mode when its layer holds script data whose mode
    // is not -1; every other kind hides the group.
    const std::int32_t kind = inObjElement_->eType();
    bool full = false;
    if (kind == SymbolType::Sprite) {
        lblClipScript_->setText(displayScript(layer.Script()));
        fraClipScript_.Caption(QStringLiteral("スクリプト（クリップアクション）"));
        chkSimple_->setChecked(false);
        chkSimple_->hide();
        cboOnEvent_->hide();
        lblOnEvent_->hide();
        full = true;
    } else if (kind == SymbolType::Button) {
        // Mode -1 marks full script text, the mode Script() stores on commit. A button layer
        // without script data is therefore treated as full, not simple.
        const bool simple = layer.inScript() && layer.inScript()->eScriptMode() != -1;
        chkSimple_->setChecked(simple);
        chkSimple_->show();
        selectValue(cboOnEvent_, layer.eOnEvent());
        cboOnEvent_->setVisible(simple);
        lblOnEvent_->setVisible(simple);
        lblClipScript_->setText(displayScript(layer.Script()));
        fraClipScript_.Caption(QStringLiteral("スクリプト（ボタンアクション）"));
        full = !simple;
    }
    picFraClipScript_->setVisible(kind == SymbolType::Sprite || kind == SymbolType::Button);
    // The script editor is only synced when loaded; frmFrame(this) routes its commits to this
    // panel's Script. The kind codes are the ones chkSimple_Click uses: 2 for a sprite, 1 for a
    // button, 3 for simple mode, which gets empty text.
    ScriptEditing* editor = services_.ScriptEditor();
    if (!editor || !editor->IsLoaded())
        return;
    editor->frmFrame(this);
    if (full)
        editor->SetScriptText(kind == SymbolType::Sprite ? 2 : 1, layer.Script());
    else
        editor->SetScriptText(3, QString());
}

// Each button is enabled only when its dialog seam exists; the effect button also needs an effect
// editor. For a button in simple mode the script button also needs NewSimpleScriptEditor to return
// an editor, which is built here only to be tested and then dropped.
void frmFrameBitmap::enableSeamButtons() {
    const MainSeams* seams = host_.seams;
    const bool filters = seams && seams->filterDialogs;
    cmdFilter_->setEnabled(filters);
    cmdEffectPrm_->setEnabled(filters && seams->filterDialogs->HasEffectEditor());
    cmdFreeTrans_->setEnabled(seams && seams->propertyDialogs &&
                              seams->propertyDialogs->HasFreeTransformation());
    bool script = seams && seams->script;
    if (script && chkSimple_->isChecked() && inObjElement_ &&
        inObjElement_->eType() == SymbolType::Button)
        script = seams->script->NewSimpleScriptEditor() != nullptr;
    cmdEditClipScript_->setEnabled(script);
}

// For example "a\t&b" becomes "a    &&b"; the tab replacement adds no "&", so the two steps can
// run in either order.
QString frmFrameBitmap::displayScript(const QString& script) {
    QString text = script;
    text.replace(u'\t', QStringLiteral("    "));
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

// With a flag, the flag is set for the guard's lifetime and cleared in the destructor; without
// one, a prompt::ModalScope is held for the same span instead.
frmFrameBitmap::ShowModal::ShowModal(prompt::ModalFlag* flag) : flag_(flag) {
    if (flag_)
        *flag_ = true;
    else
        scope_.emplace();
}

frmFrameBitmap::ShowModal::~ShowModal() {
    if (flag_)
        *flag_ = false;
}

// ---- Easing

void frmFrameBitmap::hscEdging_Scroll() {
    // The preview reads the box's text, not the bar, so it always shows the number on display.
    showBarValue(*hscEdging_, *txtEdging_);
    DrawEdgingPreview(txtEdging_->text().toInt());
}

void frmFrameBitmap::hscEdging_Change() {
    hscEdging_Scroll();
    // Both members of the pair are the Edging getter and setter overloads. A step is recorded only
    // when storeBar actually stored, and the tag merges one drag run during one display into a
    // single step.
    if (storeBar(*hscEdging_, {&clsLayerObjElement::Edging, &clsLayerObjElement::Edging}))
        services_.AddUndoRedoData(1, tag("Bmp:hscEdging"));
}

// Seven vertical lines at t = 1/8 to 7/8 of the width, each shifted by k·sin(πt)·width, so the
// middle line moves most and the outer lines least. With e = 0 on a width of 100 the lines fall at
// trunc(12.5, 25, 37.5, …) = 12, 25, 37, 50, 62, 75, 87; a negative e shifts them the other way
// from a positive one.
void frmFrameBitmap::DrawEdgingPreview(std::int32_t e) {
    PictureBox& box = *picEdging_;
    box.Cls();
    const QImage& image = box.Image();
    const float k = float(e / 801.1061266653965);
    PictureBoxCanvas canvas(box);
    for (int i = 1; i <= 7; ++i) {
        const float t = float(i) / 8;
        const auto x = std::int32_t(
            std::trunc(double(image.width()) * (t + k * std::sin(t * 3.14159265358979))));
        canvas.MoveTo(POINT{x, 0});
        canvas.LineTo(POINT{x, image.height()});
    }
    box.Refresh();
}

void frmFrameBitmap::chkCustomEdging_Click() {
    const bool custom = chkCustomEdging_->isChecked();
    // The visibility swap runs even while the frame is hidden, so a fill leaves the right controls
    // showing; the flag is stored and a step recorded only when the frame is visible and holds an
    // element.
    for (QWidget* w : {static_cast<QWidget*>(lblBmp_[12]), static_cast<QWidget*>(lblBmp_[13]),
                       static_cast<QWidget*>(lblBmp_[16]), static_cast<QWidget*>(lblBmp_[17]),
                       static_cast<QWidget*>(picEdging_), static_cast<QWidget*>(hscEdging_),
                       static_cast<QWidget*>(txtEdging_)})
        w->setVisible(!custom);
    cmdCustomEdging_->setVisible(custom);
    picCustomEdging_->setVisible(custom);
    if (!frameVisible() || !inObjElement_)
        return;
    inObjElement_->blCustomEdging(custom);
    services_.AddUndoRedoData(1, tag("Bmp:chkCustomEdging"));
}

// Eleven vertical lines at w·i/12 and three horizontal lines at h·i/4, in the frame's back colour,
// then two hollow boxes split at w/2, one for each curve that DrawCustomEdging draws. With w = 120
// the vertical lines fall at 10, 20, … 110 and the boxes span 0–60 and 61–120.
void frmFrameBitmap::drawCustomEdgingBackground() {
    PictureBox& box = *picCustomEdging_;
    box.Cls();
    const int w = box.Image().width();
    const int h = box.Image().height();
    PictureBoxCanvas canvas(box);
    box.ForeColor(fraEdging_.BackColor());
    for (int i = 1; i <= 11; ++i) {
        const int x = w * i / 12;
        canvas.MoveTo(POINT{x, 0});
        canvas.LineTo(POINT{x, h});
    }
    for (int i = 1; i <= 3; ++i) {
        const int y = h * i / 4;
        canvas.MoveTo(POINT{1, y});
        canvas.LineTo(POINT{w, y});
    }
    box.ForeColor(fraEdging_.RectColor());
    canvas.Hollow(true);
    canvas.Rectangle(RECT{0, 0, w / 2, h});
    canvas.Rectangle(RECT{w / 2 + 1, 0, w, h});
    box.Picture(box.Image());
}

void frmFrameBitmap::DrawCustomEdging() {
    PictureBox& box = *picCustomEdging_;
    box.Cls();
    if (!inObjElement_)
        return;
    // Each curve gets half the width less a 2-pixel margin and the height less 2. With a width of
    // 200, curve 0 (green) starts at x 1 and curve 1 (red) at x 102, each 98 wide; a table that is
    // missing is skipped.
    const int half = box.Image().width() / 2;
    const int h = box.Image().height() - 2;
    PictureBoxCanvas canvas(box);
    // The background is drawn with a one-pixel pen, the curves and their dots with two.
    canvas.PenWidth(2);
    std::vector<POINT> controls;
    const std::pair<std::uint32_t, int> curves[] = {{SysColor::RGB(0, 192, 32), 1},
                                                    {SysColor::RGB(255, 0, 0), half + 2}};
    for (std::int32_t i = 0; i < 2; ++i) {
        const auto table = inObjElement_->EdgingTbl(i);
        if (!table)
            continue;
        box.ForeColor(curves[i].first);
        canvas.FillColor(curves[i].first);
        mdlMain::DrawBezierPath(canvas, curves[i].second, 1, half - 2, h, 1, table->EdgingArray(),
                                controls);
    }
    box.Refresh();
}

void frmFrameBitmap::cmdCustomEdging_Click() {
    const auto layer = editLayer();
    const auto key = layer ? layer->SelectObject() : nullptr;
    if (!key || !inObjElement_)
        return;
    bool previewed = false;
    {
        const ShowModal modal(host_.blShowModal);
        frmCustomEdging dialog(fraEdit()->window());
        // The dialog is told one frame more when the layer has a following key frame. For example,
        // DispCount 10 with a next key frame gives 11.
        const std::int32_t frames = key->DispCount() + (layer->blNext() ? 1 : 0);
        dialog.FrameCnt(frames);
        dialog.StartFrame(key->StartFrame());
        dialog.objElement(inObjElement_.get());
        dialog.Services(&services_);
        if (CustomEdgingShown)
            CustomEdgingShown(frames, key->StartFrame());
        dialog.exec();
        previewed = dialog.Previewed();
        // On acceptance the curves are redrawn and an untagged step is recorded, so it never
        // merges with a bar run; a cancel stores nothing.
        if (!dialog.blCancel()) {
            DrawCustomEdging();
            services_.AddUndoRedoData(1, QString());
        }
    }
    // A preview left the canvas's movie at its frame: patching that one would keep showing it.
    if (previewed)
        services_.ShowEditSWFBitmap(0);
    else
        fastRedraw();
}

// ---- Blend

void frmFrameBitmap::cboBlend_Click() {
    // A negative index means no entry is selected; nothing is stored then.
    if (!inObjElement_ || cboBlend_->currentIndex() < 0)
        return;
    const std::int32_t v = cboBlend_->currentData().toInt();
    if (v == inObjElement_->eBlend())
        return;
    inObjElement_->eBlend(v);
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    // Modes 0 and 1 are accepted on every SWF version, the others only from version 8. For
    // example, on version 7 mode 3 is stored and the project marked modified, but no redraw or
    // step follows, only the warning.
    if (v == 0 || v == 1 || version >= 8) {
        fastRedraw();
        services_.AddUndoRedoData(1, QString());
        return;
    }
    // Stored without a step, as the warning says; the project still holds it to save.
    if (host_.MarkProjectModified)
        host_.MarkProjectModified();
    warnSWFVersion(QStringLiteral("ブレンドモードはSWF8以降の機能です。"),
                   QStringLiteral("SWFファイル生成時に参照されません。"));
}

// ---- Filters

void frmFrameBitmap::cmdFilter_Click() {
    FilterEffectDialogs* dialogs = host_.seams ? host_.seams->filterDialogs.get() : nullptr;
    // The filter dialog needs the seam, an element and that element's filter data; any missing
    // piece does nothing.
    if (!dialogs || !inObjElement_ || !inObjElement_->inFilter())
        return;
    CanvasEditing* canvas = host_.seams->canvas.get();
    {
        const ShowModal modal(host_.blShowModal);
        // No edit handles on the canvas while the dialog is open.
        if (canvas)
            canvas->blEditBounds(false);
        // A false return means the dialog was accepted: only then is a step recorded and the name
        // list refreshed.
        if (!dialogs->frmFilterEdit(*inObjElement_->inFilter())) {
            services_.AddUndoRedoData(1, QString());
            DispFilterNames();
        }
    }
    // Edit handles return after the modal scope ends, whether the dialog was accepted or not, and
    // the canvas is redrawn either way.
    if (canvas)
        canvas->blEditBounds(true);
    fastRedraw();
}

void frmFrameBitmap::DispFilterNames() {
    QString text;
    if (const auto filter = inObjElement_ ? inObjElement_->inFilter() : nullptr) {
        // The flags must stay in FilterNames order; the static_assert checks only that the counts
        // match.
        const bool on[] = {filter->blEditColor(), filter->blColorMatrix(), filter->blConvolution(),
                           filter->blBevel(),     filter->blDropShadow(),  filter->blGlow(),
                           filter->blBlur()};
        static_assert(std::size(on) == FilterNames.size());
        for (std::size_t i = 0; i < FilterNames.size(); ++i)
            if (on[i])
                text += QString::fromUtf8(FilterNames[i]) + QStringLiteral("\r\n");
    }
    lblFilter_->setText(text);
    // Lines for the list to scroll through: one per name and the one after the last break.
    lblFilter_->setMinimumHeight(int(text.count(QStringLiteral("\r\n")) + 1) *
                                 lblFilter_->fontMetrics().height());
}

// ---- Free transformation

void frmFrameBitmap::storeVectorFlag(void (clsObjVector::*set)(bool), const QCheckBox& box,
                                     const char* key) {
    // Only vector elements carry these flags: for any other element the cast yields null and
    // nothing is stored. The visibility check keeps a fill's setChecked from storing.
    auto* vector = dynamic_cast<clsObjVector*>(inObjElement_.get());
    if (!frameVisible() || !vector)
        return;
    (vector->*set)(box.isChecked());
    services_.AddUndoRedoData(1, tag(key));
    // The shape itself changes: the edit movie is written anew.
    services_.ShowEditSWFBitmap(0);
}

void frmFrameBitmap::chkFreeTrans_Click() {
    // The divide box follows the free-transformation box even when nothing is stored.
    chkDivide_->setEnabled(chkFreeTrans_->isChecked());
    storeVectorFlag(&clsObjVector::blFreeTrans, *chkFreeTrans_, "Bmp:chkFreeTrans");
}

void frmFrameBitmap::chkDivide_Click() {
    storeVectorFlag(&clsObjVector::blDivide, *chkDivide_, "Bmp:chkDivide");
}

void frmFrameBitmap::cmdFreeTrans_Click() {
    SymbolPropertyDialogs* dialogs = host_.seams ? host_.seams->propertyDialogs.get() : nullptr;
    auto* vector = dynamic_cast<clsObjVector*>(inObjElement_.get());
    const auto layer = editLayer();
    const auto& symbol = layer ? layer->SymbolData() : nullptr;
    const auto* property =
        symbol ? dynamic_cast<const clsPropertyVector*>(symbol->PropertyData().get()) : nullptr;
    // The dialog needs the seam, a vector element and a vector property on the layer's symbol;
    // without any of them it does not open.
    if (!dialogs || !vector || !property)
        return;
    // A key frame that a tween from the previous one morphs into shows the morph target.
    const clsPropertyVector* shape = property;
    // The morph target is used only when a previous key frame exists and tweens and the symbol's
    // morph symbol has a vector property; otherwise the symbol's own shape is shown.
    const auto previous = layer->blPrevious() ? layer->PreviousObject() : nullptr;
    if (previous && previous->blTween() && property->MorphSymbol())
        if (const auto* target = dynamic_cast<const clsPropertyVector*>(
                property->MorphSymbol()->PropertyData().get()))
            shape = target;
    // The dialog edits a working copy: size from the symbol, line options and vector from the
    // chosen shape, and the element's four free-transformation points. Only the points are copied
    // back, and only when the dialog is accepted.
    clsPropertyVector working;
    working.Width(property->Width());
    working.height(property->height());
    shape->CopyToLineOption(working);
    working.inVector(shape->inVector());
    for (std::int32_t i = 0; i < 4; ++i)
        working.FreeTransPoint(i, vector->FreeTransPoint(i));
    bool cancelled = true;
    {
        // Counts as an open dialog: a project handed over meanwhile would orphan the element.
        const ShowModal modal(host_.blShowModal);
        // A true return means the dialog was cancelled.
        cancelled = dialogs->frmFreeTransformation(working);
    }
    if (cancelled)
        return;
    for (std::int32_t i = 0; i < 4; ++i)
        vector->FreeTransPoint(i, working.FreeTransPoint(i));
    services_.AddUndoRedoData(1, QString());
    services_.ShowEditSWFBitmap(0);
}

// ---- Effect

void frmFrameBitmap::DispEffectName() {
    // Without an effect element both labels keep their previous text.
    if (!inEffectElement_)
        return;
    const QString& name = inEffectElement_->EffectName();
    lblEfName_->setText(name);
    const std::int32_t type = inEffectElement_->EffectType();
    // The type label stays empty while the name is empty; otherwise type 0 and type 1 each have
    // their own word, and every other type shares a third.
    lblEfType_->setText(name.isEmpty() ? QString()
                        : type == 0    ? QStringLiteral("登場")
                        : type == 1    ? QStringLiteral("消失")
                                       : QStringLiteral("繰り返し"));
}

void frmFrameBitmap::chkEffect_Click() {
    if (!frameVisible() || !inEffectElement_)
        return;
    inEffectElement_->blEffect(chkEffect_->isChecked());
    services_.AddUndoRedoData(1, tag("Bmp:chkEffect"));
    services_.ShowEditSwf();
}

void frmFrameBitmap::cmdEffectPrm_Click() {
    FilterEffectDialogs* dialogs = host_.seams ? host_.seams->filterDialogs.get() : nullptr;
    if (!dialogs || !inEffectElement_)
        return;
    const ShowModal modal(host_.blShowModal);
    // A true return means the dialog was cancelled and nothing changes.
    if (dialogs->frmEfPrmEdit(*inEffectElement_))
        return;
    DispEffectName();
    services_.AddUndoRedoData(1, QString());
    services_.ShowEditSwf();
    // Checking the box fires toggled, so when the frame is visible chkEffect_Click also stores the
    // flag and records its own tagged step.
    if (!chkEffect_->isChecked())
        chkEffect_->setChecked(true);
}

// ---- Script

void frmFrameBitmap::Script(const QString& text) {
    const std::int32_t kind = inObjElement_ ? inObjElement_->eType() : 0;
    const auto layer = editLayer();
    // Only sprite and button elements with an edited layer take script text.
    if ((kind != SymbolType::Sprite && kind != SymbolType::Button) || !layer)
        return;
    // A layer without script data gets new data. Otherwise the commit is skipped only when the
    // text is unchanged and the script is already full. A button in simple mode whose text is
    // unchanged is still switched to full mode -1 here.
    if (!layer->inScript())
        layer->inScript(std::make_shared<clsScriptData>());
    else if (text == layer->Script() && layer->inScript()->eScriptMode() == -1)
        return;
    layer->inScript()->eScriptMode(-1);
    layer->inScript()->Script(text);
    lblClipScript_->setText(displayScript(layer->Script()));
    services_.AddUndoRedoData(1, QString());
}

void frmFrameBitmap::chkSimple_Click() {
    const bool simple = chkSimple_->isChecked();
    const bool button = inObjElement_ && inObjElement_->eType() == SymbolType::Button;
    // Tells a loaded editor the same kind codes that fillScript uses. Nothing is stored in the
    // layer; the mode changes only when a script is committed.
    if (ScriptEditing* editor = services_.ScriptEditor(); editor && editor->IsLoaded())
        editor->ScriptType(simple ? 3 : button ? 1 : 2);
    if (button) {
        cboOnEvent_->setVisible(simple);
        lblOnEvent_->setVisible(simple);
    }
    enableSeamButtons();
}

void frmFrameBitmap::cboOnEvent_Click() {
    const auto layer = editLayer();
    // Stores only while the frame is visible with an edited layer; the equality check below keeps
    // a fill's selectValue from recording a step.
    if (!frameVisible() || !layer || cboOnEvent_->currentIndex() < 0)
        return;
    const std::int32_t v = cboOnEvent_->currentData().toInt();
    if (v == layer->eOnEvent())
        return;
    layer->eOnEvent(v);
    // The label is refreshed from layer->Script() once the event flag has changed.
    lblClipScript_->setText(displayScript(layer->Script()));
    services_.AddUndoRedoData(1, tag("Bmp:cboOnEvent"));
}

void frmFrameBitmap::warnSWFVersion(const QString& feature, const QString& tail) const {
    // The message joins the feature line, the current SWF version line and the tail, with CRLF
    // breaks between them.
    prompt::MsgBox(feature + QStringLiteral("\r\nSWF") +
                       QString::number(mdlSWFTag::CurrentSWFVersion) +
                       QStringLiteral("では使用できません。\r\n") + tail,
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

void frmFrameBitmap::cmdEditClipScript_Click() {
    ScriptEditing* editing = host_.seams ? host_.seams->script.get() : nullptr;
    const auto layer = editLayer();
    if (!editing || !layer || !inObjElement_)
        return;
    // Below SWF 5 the warning shows, but the editor still opens.
    if (mdlSWFTag::CurrentSWFVersion < 5)
        warnSWFVersion(QStringLiteral("クリップアクションはSWF5以降の機能です。"),
                       QStringLiteral("編集した内容はSWFファイル生成時に参照されません。"));
    if (chkSimple_->isChecked()) {
        // A simple editor is created on each click; it edits a copy of the layer's script (or new
        // data), so a cancel leaves the layer untouched.
        std::unique_ptr<SimpleScriptEditor> simple = editing->NewSimpleScriptEditor();
        if (!simple)
            return;
        const ShowModal modal(host_.blShowModal);
        if (const auto layers = services_.ColEditLayer())
            simple->SetLabelTbl(*layers);
        simple->inScript(layer->inScript() ? layer->inScript()->Copy()
                                           : std::make_shared<clsScriptData>());
        // A true return means the simple editor was cancelled.
        if (simple->ShowModal())
            return;
        layer->inScript(simple->inScript());
        lblClipScript_->setText(displayScript(layer->Script()));
        services_.AddUndoRedoData(1, QString());
        return;
    }
    // An editor that is not yet loaded is first bound to this panel and shown after its text is
    // set; one already loaded only gets the new text.
    const bool loaded = editing->IsLoaded();
    if (!loaded)
        editing->frmFrame(this);
    editing->SetScriptText(inObjElement_->eType() == SymbolType::Sprite ? 2 : 1, layer->Script());
    if (!loaded)
        editing->Show();
}
