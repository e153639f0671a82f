// The element panel: its layout, the fill, the placement and colour fields of its two tab pages
// and the layout of its script group. The optional groups' handlers are in
// frmFrameBitmapGroups.cpp.
#include "ui/main/panels/frmFrameBitmap.h"

#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/PropertyObject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/MainSeams.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/ControlWatch.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/mToolTips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <optional>

namespace {

constexpr int Twips = PictureBox::TwipsPerPixel;
// The least height the panel is laid out for, twips.
constexpr float MinHeight = 4560;
// Height of the frame-action panel's edit button, which the script button matches, twips.
constexpr float EditScriptButtonHeight = 495;
using ControlPlace::Placed;

QFont labelFont() {
    return QFont(QStringLiteral("ＭＳ ゴシック"), 9);
}

// The text a box reads as a 32-bit float; none for a text that is no number.
std::optional<float> single(const QString& text) {
    try {
        return vb::CSng(QStringView(text));
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

} // namespace

frmFrameBitmap::frmFrameBitmap(TimelineEditor& editor, TimelineServices& services,
                               ElementPanelHost host)
    : DockedPanel("frmFrameBitmap", MinHeight), editor_(editor), services_(services),
      host_(std::move(host)) {
    buildPlacement();
    buildGroups();
    FitTexts::Fit(fraEdit());
    // The pages share one place: the fit passes over the hidden colour page, which the filter
    // list may have widened past the shown one.
    if (picFraInfo_[0]->width() < picFraInfo_[1]->width()) {
        picFraInfo_[0]->resize(picFraInfo_[1]->width(), picFraInfo_[0]->height());
        FitTexts::Fit(fraEdit());
    }
    // The fixed-ratio box stays between the bracket's corners, however far the rows moved them.
    if (const auto* corner = fraEdit()->findChild<QLabel*>(QStringLiteral("lblName39")))
        chkFixedRatio_->move(corner->x() + 1, chkFixedRatio_->y());
    Resize(5025);
}

frmFrameBitmap::~frmFrameBitmap() = default;

void frmFrameBitmap::buildPlacement() {
    QWidget* form = fraEdit();
    TabStrip1_ = Placed(new QTabBar(form), "TabStrip1", 90, 960, 5610, 315);
    TabStrip1_->addTab(QStringLiteral("位置・変形"));
    TabStrip1_->addTab(QStringLiteral("カラー"));
    for (int i = 0; i < 2; ++i)
        picFraInfo_[std::size_t(i)] = Placed(
            new PictureBox(form), QStringLiteral("picFraInfo%1").arg(i), 105, 1275, 5565, 1080);
    picFraInfo_[1]->hide();
    QObject::connect(TabStrip1_, &QTabBar::currentChanged, TabStrip1_,
                     [this](int index) { TabStrip1_Click(index); });

    QFont boxFont = labelFont();
    boxFont.setPointSizeF(9.75);
    const auto label = [&](int index, const char* caption, QWidget* page, int left, int top,
                           int width, bool right = true) {
        auto* l = Placed(new QLabel(QString::fromUtf8(caption), page),
                         QStringLiteral("lblBmp%1").arg(index), left, top, width, 255);
        l->setFont(labelFont());
        if (right)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblBmp_[std::size_t(index)] = l;
        return l;
    };
    const auto box = [&](const char* name, QWidget* page, int left, int top, int width) {
        auto* line = Placed(new QLineEdit(page), name, left, top, width, 255);
        line->setAlignment(Qt::AlignRight);
        line->setFont(boxFont);
        return line;
    };

    // Page 1: three rows of three boxes.
    QWidget* page = picFraInfo_[0];
    const int rows[] = {60, 390, 720};
    // Columns: label left and width, box left and width, then the degree sign's left.
    struct Column {
        int label, labelWidth, box, boxWidth, degree;
    };
    const Column columns[] = {
        {0, 810, 825, 855, 1695}, {1875, 1020, 2910, 840, 3765}, {3930, 810, 4755, 540, 5310}};
    struct Field {
        int column, row, label;
        const char* caption;
        const char* name;
        QPointer<QLineEdit>& box;
        int degree; // index of the degree sign's label, 0 for none
    };
    const Field fields[] = {
        {0, 0, 0, "X：", "txtX", txtX_, 0},
        {0, 1, 1, "Y：", "txtY", txtY_, 0},
        {0, 2, 19, "傾斜(X)：", "txtSkewX", txtSkewX_, 18},
        {1, 0, 2, "制御点(X)：", "txtOffsetX", txtOffsetX_, 0},
        {1, 1, 3, "制御点(Y)：", "txtOffsetY", txtOffsetY_, 0},
        {1, 2, 20, "傾斜(Y)：", "txtSkewY", txtSkewY_, 21},
        {2, 0, 6, "倍率(W)：", "txtScaleX", txtScaleX_, 0},
        {2, 1, 7, "倍率(H)：", "txtScaleY", txtScaleY_, 0},
        {2, 2, 8, "角度：", "txtAngle", txtAngle_, 11},
    };
    for (const Field& f : fields) {
        const Column& c = columns[f.column];
        const int top = rows[f.row];
        label(f.label, f.caption, page, c.label, top, c.labelWidth);
        f.box = box(f.name, page, c.box, top, c.boxWidth);
        if (f.degree)
            label(f.degree, "°", page, c.degree, top, 165, false);
    }
    // The bracket joining the two scales, the fixed-ratio box between its corners.
    for (const auto& [name, caption, top] :
         {std::tuple{"lblName39", "┐", rows[0]}, std::tuple{"lblName40", "┘", rows[1]}}) {
        auto* corner =
            Placed(new QLabel(QString::fromUtf8(caption), page), name, 5310, top, 240, 255);
        corner->setFont(labelFont());
    }
    chkFixedRatio_ = Placed(new QCheckBox(page), "chkFixedRatio", 5325, 240, 225, 195);
    chkFixedRatio_->setChecked(true);
    // Each column shows the longest value its boxes hold whole, the columns, the degree signs,
    // the bracket and the box beside them moving along: a skew of four decimals beside the
    // positions' one; any Single an offset holds; an angle at the end the element keeps it to,
    // as long as a scale of four decimals.
    FitTexts::Widen({txtX_, txtY_, txtSkewX_}, QStringLiteral("-88.9999"));
    FitTexts::Widen({txtOffsetX_, txtOffsetY_, txtSkewY_}, QStringLiteral("-1.234568E+07"));
    FitTexts::Widen({txtScaleX_, txtScaleY_, txtAngle_}, QStringLiteral("-32767.99"));
    QObject::connect(chkFixedRatio_, &QCheckBox::toggled, chkFixedRatio_,
                     [this] { chkFixedRatio_Click(); });
    for (int i = 0; i < 4; ++i) {
        QLabel* toggle = lblBmp_[std::size_t(i)];
        toggle->setCursor(Qt::PointingHandCursor);
        ControlWatch::On(toggle, QEvent::MouseButtonRelease, [this, i] { lblBmp_Click(i); });
    }

    // Page 2: brightness, opacity and the filter button.
    page = picFraInfo_[1];
    const auto bar = [&](const char* name, int top, int min, QPointer<QLineEdit>& text,
                         const char* textName, void (frmFrameBitmap::*scroll)(),
                         void (frmFrameBitmap::*change)()) {
        auto* b = Placed(new QScrollBar(Qt::Horizontal, page), name, 1035, top, 2325, 255);
        b->setRange(min, 100);
        b->setSingleStep(1);
        b->setPageStep(10);
        // Change comes once a drag ends; Scroll follows the drag.
        b->setTracking(false);
        QObject::connect(b, &QScrollBar::valueChanged, b, [this, change] { (this->*change)(); });
        QObject::connect(b, &QScrollBar::sliderMoved, b, [this, scroll] { (this->*scroll)(); });
        text = box(textName, page, 3435, top, 510);
        return b;
    };
    label(4, "輝度：", page, 0, 150, 1020);
    hscBright_ = bar("hscBright", 150, -100, txtBright_, "txtBright",
                     &frmFrameBitmap::hscBright_Scroll, &frmFrameBitmap::hscBright_Change);
    label(9, "%", page, 3960, 150, 240, false);
    label(5, "不透明度：", page, 0, 570, 1020);
    hscToumei_ = bar("hscToumei", 570, 0, txtToumei_, "txtToumei",
                     &frmFrameBitmap::hscToumei_Scroll, &frmFrameBitmap::hscToumei_Change);
    label(10, "%", page, 3960, 570, 240, false);
    // The brightness and opacity boxes show their ends whole, the signs moving along.
    FitTexts::Widen({txtBright_.data(), txtToumei_.data()}, QStringLiteral("-100"));
    cmdFilter_ = Placed(new QPushButton(QStringLiteral("フィルター"), page), "cmdFilter", 4290, 60,
                        1215, 330);
    cmdFilter_->setFont(labelFont());
    QObject::connect(cmdFilter_, &QPushButton::clicked, cmdFilter_, [this] { cmdFilter_Click(); });
    buildFilterList(page);

    // The boxes bind the shared number box when they get the focus: mode, minimum, maximum
    // (-1 for both: no range).
    struct Binding {
        QLineEdit* box;
        std::int32_t mode;
        double min;
        double max;
    };
    for (const Binding& b : {Binding{txtX_, 3, -10000, 10000}, Binding{txtY_, 3, -10000, 10000},
                             Binding{txtOffsetX_, 3, -1, -1}, Binding{txtOffsetY_, 3, -1, -1},
                             Binding{txtScaleX_, 3, -10000, 10000},
                             Binding{txtScaleY_, 3, -10000, 10000}, Binding{txtAngle_, 3, -1, -1},
                             Binding{txtSkewX_, 3, -89, 89}, Binding{txtSkewY_, 3, -89, 89},
                             Binding{txtBright_, 1, -100, 100}, Binding{txtToumei_, 0, 0, 100}}) {
        QLineEdit* line = b.box;
        clsNumTextBox::OnFocusIn(line, this, [this, line, b] {
            editor_.SetNumTextBox(line, b.mode, b.min, b.max);
        });
    }
}

void frmFrameBitmap::buildFilterList(QWidget* page) {
    // The names of the filters that are on, in the labels' font, under the button: as wide as
    // the longest name beside the scroll bar, so that each shows whole; more names than its
    // height holds scroll line by line.
    auto* list = Placed(new QScrollArea(page), "scrFilter", 4290, 420, 1275, 645);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWidgetResizable(true);
    lblFilter_ = new QLabel;
    lblFilter_->setObjectName(QStringLiteral("lblFilter"));
    lblFilter_->setFont(labelFont());
    lblFilter_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette grey = lblFilter_->palette();
    grey.setColor(QPalette::WindowText, SysColor::ToQColor(SysColor::GrayText));
    lblFilter_->setPalette(grey);
    list->setWidget(lblFilter_);
    list->viewport()->setAutoFillBackground(false);
    const QFontMetrics metrics = lblFilter_->fontMetrics();
    int widest = 0;
    for (const char* name : FilterNames)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(name)));
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->resize(std::max(list->width(), widest + 2 * lblFilter_->margin() + bar), list->height());
    list->verticalScrollBar()->setSingleStep(metrics.height());
    // A hidden page's controls get their resize events when shown; the list lays out its view
    // and bar now, so that the fit measures them where they will stand.
    QResizeEvent resized(list->size(), list->size());
    QCoreApplication::sendEvent(list, &resized);
}

void frmFrameBitmap::InitFraBitmap(QWidget* pane, std::shared_ptr<clsLayerObjElement> element,
                                   const std::shared_ptr<clsSymbolData>& symbol, bool tweened) {
    nInitCount_ = (nInitCount_ + 1) & 511;
    dock(pane);
    const auto layer = editLayer();
    FrameCaption((symbol ? symbol->TypeTextEx() : QString()) + QStringLiteral(": ") +
                 (layer ? layer->LayerNameView() : QString()));
    inObjElement_ = std::move(element);
    nSymbolType_ = symbol ? symbol->eType() : 0;
    picFraEffect_->hide();
    picFraFreeTrans_->hide();

    // The effect settings are part of the element: held through it.
    const auto effectOf = [this]() -> std::shared_ptr<clsEffectElement> {
        clsEffectElement* effect = nullptr;
        if (auto* text = dynamic_cast<clsObjText*>(inObjElement_.get()))
            effect = text->inEfElement().get();
        else if (auto* sprite = dynamic_cast<clsObjSprite*>(inObjElement_.get()))
            effect = sprite->inEfElement().get();
        return effect ? std::shared_ptr<clsEffectElement>(inObjElement_, effect) : nullptr;
    };
    const auto showEffect = [&] {
        if (auto effect = effectOf()) {
            inEffectElement_ = std::move(effect);
            picFraEffect_->show();
            chkEffect_->setChecked(inEffectElement_->blEffect());
            DispEffectName();
        }
    };
    switch (nSymbolType_) {
    case SymbolType::Text:
        if (layer && layer->blEffect())
            showEffect();
        break;
    case SymbolType::Vector:
        if (auto* vector = dynamic_cast<clsObjVector*>(inObjElement_.get())) {
            picFraFreeTrans_->show();
            chkFreeTrans_->setChecked(vector->blFreeTrans());
            // Its state follows the box also when the box keeps its state.
            chkDivide_->setEnabled(chkFreeTrans_->isChecked());
            chkDivide_->setChecked(vector->blDivide());
        }
        break;
    case SymbolType::Sprite:
        showEffect();
        fraClipScript_.Top(fraEffect_.Top() + fraEffect_.height() + 3 * Twips);
        ControlPlace::Top(lblClipScript_, ControlPlace::Top(cboOnEvent_));
        Resize(std::int32_t(vb::RoundHalfEven(frame().height())));
        break;
    case SymbolType::Button:
        fraClipScript_.Top(fraEffect_.Top());
        ControlPlace::Top(lblClipScript_, ControlPlace::Top(cboOnEvent_) +
                                              ControlPlace::Height(cboOnEvent_) + 6 * Twips);
        Resize(std::int32_t(vb::RoundHalfEven(frame().height())));
        break;
    default:
        break;
    }

    placementBoxes(*inObjElement_);
    chkFixedRatio_->setChecked(inObjElement_->chkFixedRatio());
    txtAngle_->setText(vb::CStr(inObjElement_->Angle()));
    txtSkewX_->setText(vb::CStr(inObjElement_->SkewX()));
    txtSkewY_->setText(vb::CStr(inObjElement_->SkewY()));
    // A stored value outside a bar's range shows clamped; the hidden frame keeps the Change
    // handlers from storing it.
    for (const auto& [bar, value] : {std::pair{hscBright_.data(), inObjElement_->Bright()},
                                     std::pair{hscToumei_.data(), inObjElement_->Toumei()}}) {
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    }
    hscBright_Change();
    hscToumei_Change();
    DispFilterNames();
    picFraEdging_->setVisible(tweened);
    fillGroups();
    services_.ShowEditSWFBitmap(0);
    showFrame();
}

void frmFrameBitmap::placementBoxes(const clsLayerObjElement& element) {
    txtX_->setText(vb::CStr(element.X()));
    txtY_->setText(vb::CStr(element.Y()));
    txtOffsetX_->setText(vb::CStr(element.OffsetX()));
    txtOffsetY_->setText(vb::CStr(element.OffsetY()));
    txtScaleX_->setText(vb::CStr(element.ScaleX()));
    txtScaleY_->setText(vb::CStr(element.ScaleY()));
}

void frmFrameBitmap::ShowElementPlacement(const clsLayerObjElement& element) {
    placementBoxes(element);
    txtAngle_->setText(vb::CStr(element.Angle()));
}

void frmFrameBitmap::Resize(std::int32_t height) {
    const float h = std::max(float(height), MinHeight);
    DockedPanel::Resize(std::int32_t(h));
    const float frameHeight = h - fraClipScript_.Top() - 7 * Twips;
    fraClipScript_.height(frameHeight);
    ControlPlace::Height(lblFraClipScriptBack_, frameHeight);
    ControlPlace::Height(lblClipScript_,
                         frameHeight - ControlPlace::Top(lblClipScript_) - 3 * Twips);
    const float simpleTop = ControlPlace::Top(chkSimple_);
    const float a = float(vb::RoundHalfEven(nSymbolType_ == SymbolType::Button
                                                ? simpleTop + ControlPlace::Height(chkSimple_)
                                                : simpleTop + 2 * Twips));
    QPushButton* button = cmdEditClipScript_;
    ControlPlace::Height(button, EditScriptButtonHeight);
    float top = frameHeight - EditScriptButtonHeight - 13 * Twips;
    if (a + Twips > top) {
        top = a + Twips;
        ControlPlace::Height(button, frameHeight - top - 4 * Twips);
    } else if (frameHeight - top - EditScriptButtonHeight > top - a) {
        top = a +
              float(std::int64_t(vb::RoundHalfEven(frameHeight - a - EditScriptButtonHeight)) / 2);
    }
    ControlPlace::Top(button, top);
}

float frmFrameBitmap::WholeHeight() const {
    // A sprite's script group stands below the effect group; a button's, higher, shows its
    // event list above the script. Either holds its script's first lines and the edit button at
    // its full height below the mode box, as designed.
    constexpr float DesignedScriptHeight = 975;
    const float top = fraEffect_.Top() + fraEffect_.height() + 3 * Twips;
    const float button = ControlPlace::Top(chkSimple_) + ControlPlace::Height(chkSimple_) + Twips +
                         EditScriptButtonHeight + 13 * Twips;
    return std::max(MinHeight, top + std::max(DesignedScriptHeight, button) + 7 * Twips);
}

QString frmFrameBitmap::tag(const char* key) const {
    return QString::number(nInitCount_) + QString::fromLatin1(key);
}

void frmFrameBitmap::fastRedraw() {
    if (host_.seams && host_.seams->canvas)
        host_.seams->canvas->ShowEditSWFBitmap2();
}

std::shared_ptr<clsLayer> frmFrameBitmap::editLayer() const {
    return host_.editLayer ? host_.editLayer() : nullptr;
}

std::shared_ptr<clsLayerObjElement> frmFrameBitmap::selectedElement() const {
    const auto layer = editLayer();
    const auto key = layer ? layer->SelectObject() : nullptr;
    return key ? key->Element() : nullptr;
}

bool frmFrameBitmap::NumTextBox_Validate(clsNumTextBox& box) {
    QLineEdit* text = box.TextObject();
    if (!text || !inObjElement_)
        return false;
    for (const auto& [line, bar] : {std::pair{txtBright_.data(), hscBright_.data()},
                                    std::pair{txtToumei_.data(), hscToumei_.data()},
                                    std::pair{txtEdging_.data(), hscEdging_.data()}}) {
        if (text != line)
            continue;
        try {
            bar->setValue(vb::CLng(QStringView(text->text())));
        } catch (const vb::VbError&) {
            // The number box lets no such text through.
        }
        return false;
    }
    const std::optional<float> value = single(text->text());
    if (!value)
        return false;
    clsLayerObjElement& e = *inObjElement_;
    using Member =
        std::pair<float (clsLayerObjElement::*)() const, void (clsLayerObjElement::*)(float)>;
    const std::pair<QLineEdit*, Member> members[] = {
        {txtX_, {&clsLayerObjElement::X, &clsLayerObjElement::X}},
        {txtY_, {&clsLayerObjElement::Y, &clsLayerObjElement::Y}},
        {txtOffsetX_, {&clsLayerObjElement::OffsetX, &clsLayerObjElement::OffsetX}},
        {txtOffsetY_, {&clsLayerObjElement::OffsetY, &clsLayerObjElement::OffsetY}},
        {txtAngle_, {&clsLayerObjElement::Angle, &clsLayerObjElement::Angle}},
        {txtSkewX_, {&clsLayerObjElement::SkewX, &clsLayerObjElement::SkewX}},
        {txtSkewY_, {&clsLayerObjElement::SkewY, &clsLayerObjElement::SkewY}},
        {txtScaleX_, {&clsLayerObjElement::ScaleX, &clsLayerObjElement::ScaleX}},
        {txtScaleY_, {&clsLayerObjElement::ScaleY, &clsLayerObjElement::ScaleY}},
    };
    const auto found = std::find_if(std::begin(members), std::end(members),
                                    [text](const auto& m) { return m.first == text; });
    if (found == std::end(members))
        return false;
    const auto [get, set] = found->second;
    (e.*set)(*value);
    text->setText(vb::CStr((e.*get)()));
    // A fixed ratio carries one scale over to the other.
    if (chkFixedRatio_->isChecked() && (text == txtScaleX_ || text == txtScaleY_)) {
        QLineEdit* other = text == txtScaleX_ ? txtScaleY_ : txtScaleX_;
        if (text == txtScaleX_)
            e.ScaleY(e.ScaleX());
        else
            e.ScaleX(e.ScaleY());
        other->setText(text->text());
    }
    if (text->text() == box.DefaultString())
        return false;
    fastRedraw();
    return true;
}

void frmFrameBitmap::showBarValue(const QScrollBar& bar, QLineEdit& box) {
    // While dragging the bar's value stays put; the slider has the position.
    box.setText(QString::number(bar.isSliderDown() ? bar.sliderPosition() : bar.value()));
}

bool frmFrameBitmap::storeBar(const QScrollBar& bar, IntMember member) {
    const auto [get, set] = member;
    // A fill only shows: a stored value the bar cannot show stays as it is.
    if (!frameVisible() || !inObjElement_ || (*inObjElement_.*get)() == bar.value())
        return false;
    (*inObjElement_.*set)(bar.value());
    return true;
}

void frmFrameBitmap::hscBright_Scroll() {
    showBarValue(*hscBright_, *txtBright_);
}

void frmFrameBitmap::hscBright_Change() {
    hscBright_Scroll();
    if (!storeBar(*hscBright_, {&clsLayerObjElement::Bright, &clsLayerObjElement::Bright}))
        return;
    fastRedraw();
    services_.AddUndoRedoData(1, tag("Bmp:hscBright"));
}

void frmFrameBitmap::hscToumei_Scroll() {
    showBarValue(*hscToumei_, *txtToumei_);
}

void frmFrameBitmap::hscToumei_Change() {
    hscToumei_Scroll();
    if (!storeBar(*hscToumei_, {&clsLayerObjElement::Toumei, &clsLayerObjElement::Toumei}))
        return;
    fastRedraw();
    services_.AddUndoRedoData(1, tag("Bmp:hscToumei"));
}

void frmFrameBitmap::chkFixedRatio_Click() {
    if (!frameVisible() || !inObjElement_)
        return;
    if (chkFixedRatio_->isChecked()) {
        if (const std::optional<float> scale = single(txtScaleX_->text()))
            inObjElement_->ScaleY(*scale);
        inObjElement_->chkFixedRatio(true);
        txtScaleY_->setText(txtScaleX_->text());
        fastRedraw();
    } else {
        inObjElement_->chkFixedRatio(false);
    }
    // No undo step for the box, but the project holds a change to save.
    if (host_.MarkProjectModified)
        host_.MarkProjectModified();
}

void frmFrameBitmap::lblBmp_Click(int index) {
    if (index < 0 || index > 3)
        return;
    const auto element = selectedElement();
    const auto layer = editLayer();
    if (!element || !layer)
        return;
    using Member =
        std::pair<float (clsLayerObjElement::*)() const, void (clsLayerObjElement::*)(float)>;
    const Member members[] = {{&clsLayerObjElement::X, &clsLayerObjElement::X},
                              {&clsLayerObjElement::Y, &clsLayerObjElement::Y},
                              {&clsLayerObjElement::OffsetX, &clsLayerObjElement::OffsetX},
                              {&clsLayerObjElement::OffsetY, &clsLayerObjElement::OffsetY}};
    QLineEdit* const boxes[] = {txtX_, txtY_, txtOffsetX_, txtOffsetY_};
    const auto [get, set] = members[index];
    float value = 0;
    if ((*element.*get)() == 0) {
        QSize size;
        if (index < 2) {
            size = host_.stageSize ? host_.stageSize() : QSize();
        } else {
            // A button measures by its up-state symbol; one without (files hold such buttons)
            // has no size to halve.
            std::shared_ptr<clsSymbolData> symbol = layer->SymbolData();
            if (symbol && symbol->eType() == SymbolType::Button) {
                const auto* button =
                    dynamic_cast<const clsPropertyButton*>(symbol->PropertyData().get());
                symbol = button ? button->UpSymbol() : nullptr;
            }
            const auto pixels = symbol && symbol->PropertyData()
                                    ? symbol->PropertyData()->PixelSize()
                                    : std::nullopt;
            if (!pixels)
                return;
            size = *pixels;
        }
        value = float((index % 2 == 0 ? size.width() : size.height()) / 2.0);
    }
    QLineEdit* box = boxes[index];
    const std::optional<float> before = single(box->text());
    (*element.*set)(value);
    const float stored = (*element.*get)();
    box->setText(vb::CStr(stored));
    if (before && *before == stored)
        return;
    fastRedraw();
    services_.AddUndoRedoData(1, QString());
}

void frmFrameBitmap::TabStrip1_Click(int index) {
    if (index < 0 || index > 1)
        return;
    picFraInfo_[std::size_t(shownTab_)]->hide();
    picFraInfo_[std::size_t(index)]->show();
    shownTab_ = index;
}

void frmFrameBitmap::ChangeblTween(bool tween) {
    picFraEdging_->setVisible(tween);
}

void frmFrameBitmap::AddFrameToolTips(ToolTipWindow& hToolTip) {
    const QString crlf = QStringLiteral("\r\n");
    const std::pair<QWidget*, QString> tips[] = {
        {txtX_, QStringLiteral("表示位置のX座標")},
        {txtY_, QStringLiteral("表示位置のY座標")},
        {txtOffsetX_,
         QStringLiteral("制御点のX座標") + crlf + QStringLiteral("(描画シンボルの左端からの位置)")},
        {txtOffsetY_,
         QStringLiteral("制御点のY座標") + crlf + QStringLiteral("(描画シンボルの上端からの位置)")},
        {txtScaleX_, QStringLiteral("描画シンボルの倍率 (幅)")},
        {txtScaleY_, QStringLiteral("描画シンボルの倍率 (高さ)")},
        {txtAngle_, QStringLiteral("描画シンボルの角度")},
        {chkFixedRatio_, QStringLiteral("倍率の縦横比を固定")},
        {hscBright_, QStringLiteral("描画シンボルの輝度") + crlf + QStringLiteral("-100% ～ 100%")},
        {hscToumei_, QStringLiteral("描画シンボルの不透明度") + crlf +
                         QStringLiteral("[透明] 0% ～ 100% [不透明]")},
        {hscEdging_, QStringLiteral("速度変化値") + crlf +
                         QStringLiteral("[徐々に加速] -255 ～ 255 [徐々に減速]")},
    };
    for (const auto& [tool, text] : tips)
        hToolTip.AddTool(tool, text, reinterpret_cast<std::intptr_t>(tool));
}
