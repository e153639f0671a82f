/*
 * Edits the properties of one text symbol or several. Font, colour and anti-alias settings sit on
 * tabbed pages, next to dynamic-text options or a path shape to fit the text along, the embedded
 * and initial texts, and export linkage. The constructor builds the controls, and connectRules
 * wires the slots that enable, hide and force controls. colSymbol fills the path list before
 * binding, and BindOne or BindSeveral fills the controls, with binding's own state changes running
 * those rules. PrepareApply checks the input, and ApplySymbolProperty writes it through
 * ApplyTextProperty for one symbol or ApplyTextPropertyMixed for several. MakeTextPreview builds a
 * small movie from the current controls into a scratch property and plays it in the right column,
 * which layoutPreview re-splits on each resize.
 */
#include "ui/dialogs/frmPropertyText.h"

#include "core/TwipsField.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/text.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "platform/playerwidget/MoviePlayerWidget.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/FontCombo.h"
#include "ui/widgets/MultiLineTextBox.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {

using SettingsDialogs::FramedBox;

// The dynamic_cast to a reference throws std::bad_cast when the symbol's property data is not a
// clsPropertyText.
clsPropertyText& textOf(clsSymbolData& symbol) {
    return dynamic_cast<clsPropertyText&>(*symbol.PropertyData());
}

bool isChecked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

// The partial state is the mixed state that BindSeveral sets when symbols disagree, and
// ApplyTextPropertyMixed writes nothing for such a box.
bool isGrayed(const QCheckBox* box) {
    return box->checkState() == Qt::PartiallyChecked;
}

void setChecked(QCheckBox* box, bool value) {
    box->setCheckState(value ? Qt::Checked : Qt::Unchecked);
}

// The model keeps line breaks as CR LF; the text boxes show plain line feeds.
QString shownText(const QString& stored) {
    // For example, "a\r\nb" is shown as "a\nb"; storedText turns each "\n" back into "\r\n".
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString storedText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

QLabel* label(const QString& caption, QWidget* parent, QRect place) {
    auto* l = new QLabel(caption, parent);
    l->setGeometry(place);
    return l;
}

// Each bar gets a page step of 10 over the range it is given.
QScrollBar* bar(QWidget* parent, QRect place, int min, int max, int value) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setGeometry(place);
    b->setRange(min, max);
    b->setValue(value);
    b->setPageStep(10);
    return b;
}

// Text areas never wrap and always show both scroll bars, so long lines scroll instead of
// breaking.
QPlainTextEdit* textArea(QWidget* parent) {
    auto* box = new MultiLineTextBox(parent);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

// Where the preview and the initial text stand in the right column (pixels).
constexpr int kRightLeft = 346;
// Together with kRightLeft, these constants place the preview frame and the player inside it;
// layoutPreview and the minimum size depend on them.
constexpr int kRightTop = 4;
constexpr int kPlayerLeft = 8;
constexpr int kPlayerTop = 20;
// This is the size of the preview's update button, which layoutPreview pins to the player's
// bottom-right corner.
constexpr QSize kPreviewButton(60, 22);

const QString kPasswordMessage =
    QStringLiteral("パスワード表示時は、'*'を埋め込む必要があります。\r\n'*'を埋め込みます。");

// Shows an OK-only exclamation box; an empty title leaves the title to prompt::MsgBox.
void warn(const QString& text, const QString& title = QString()) {
    prompt::MsgBox(text, prompt::Buttons::OKOnly, prompt::Icon::Exclamation, title);
}

} // namespace

frmPropertyText::frmPropertyText(SymbolDialogTarget& target, QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("テキストのプロパティ"), parent), target_(target) {
    // Only the help button is removed, so the dialog keeps its minimize and maximize buttons and
    // stays resizable.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Resized by its border: a size grip would stand over the text frame's corner.

    TabStrip1 = new QTabBar(this);
    TabStrip1->setGeometry(8, 8, 330, 24);
    TabStrip1->setExpanding(false);
    TabStrip1->addTab(QStringLiteral("フォント情報"));
    TabStrip1->addTab(QStringLiteral("文字色"));
    TabStrip1->addTab(QStringLiteral("アンチエイリアス"));
    // All three pages are stacked at the same place. TabStrip1_Click shows one at a time, and the
    // font page starts as the visible one.
    const auto page = [this] {
        auto* p = new PictureBox(this);
        p->setFocusPolicy(Qt::NoFocus);
        p->BackColor(SysColor::ButtonFace);
        p->setGeometry(8, 32, 330, 120);
        return p;
    };
    picFraFontPrm = page();
    picFraFontColor = page();
    picFraFlashType = page();
    createFontPage();
    createColorPage();
    createFlashTypePage();
    picFraFontColor->hide();
    picFraFlashType->hide();

    // The box size: a movie writes it in twips in 31-bit fields.
    label(QStringLiteral("幅："), this, QRect(8, 162, 28, 18));
    txtWidth = new QLineEdit(this);
    txtWidth->setGeometry(36, 160, 60, 20);
    // The size boxes accept whole pixels from 0 to TwipsField::MaxPixels.
    NumberBox(txtWidth, 0, 0, TwipsField::MaxPixels);
    label(QStringLiteral("高さ："), this, QRect(104, 162, 36, 18));
    txtHeight = new QLineEdit(this);
    txtHeight->setGeometry(140, 160, 60, 20);
    NumberBox(txtHeight, 0, 0, TwipsField::MaxPixels);
    chkAutoSize = CheckBox(QStringLiteral("自動サイズ"), this, QRect(214, 160, 120, 20));
    // The boxes show the widest size whole; the check box beside them gives way, down to what its
    // caption needs, so that it stays left of the preview.
    const QString widestSize = vb::CStr(TwipsField::MaxPixels);
    FitTexts::Widen({txtWidth}, widestSize);
    FitTexts::Widen({txtHeight}, widestSize);
    // At its given x of 214, the check box stretches to 346 - 8 - 214 = 124 pixels, unless its
    // size hint asks for more.
    chkAutoSize->resize(
        std::max(chkAutoSize->sizeHint().width(), kRightLeft - 8 - chkAutoSize->x()),
        chkAutoSize->height());
    chkAutoSize->setCheckState(Qt::Checked);
    // The size controls start disabled with auto size on, and chkAutoSize_Click enables them when
    // auto size is turned off.
    for (QWidget* control : std::initializer_list<QWidget*>{chkAutoSize, txtWidth, txtHeight})
        control->setEnabled(false);

    // The dynamic check box lies on the top line of the dynamic frame and serves as its title.
    const QRect dynamicFrame(8, 196, 330, 122);
    createDynamicFrame(dynamicFrame);
    chkDynamic = CheckBox(QStringLiteral("ダイナミックテキスト"), this, QRect(16, 188, 170, 18));
    // The path frame takes the dynamic frame's place, lowered below the check box (which stays
    // shown above it) so that its caption shows whole.
    const QRect pathFrame =
        dynamicFrame.translated(0, chkDynamic->geometry().bottom() + 3 - dynamicFrame.top());
    createPathFrame(pathFrame);
    chkDynamic->raise();
    // What follows stands below the path frame, the lower of the two.
    const int below = pathFrame.bottom() - dynamicFrame.bottom();

    picFraDefText = FramedBox(this, this, QStringLiteral("埋め込みテキスト"),
                              QRect(8, 324 + below, 330, 100), frames_[3]);
    txtDefText = textArea(picFraDefText);
    txtDefText->setGeometry(8, 20, 314, 72);

    CreateExportGroup(this, QRect(8, 430 + below, 330, 94), QString());
    CreateIDBox(this, QRect(8, 538 + below, 28, 18), QRect(40, 536 + below, 80, 20));
    CreateButtons(QRect(150, 532 + below, 88, 28), QRect(244, 532 + below, 88, 28));

    createPreview();
    picFraInitText = FramedBox(this, this, QStringLiteral("初期表示テキスト"),
                               QRect(kRightLeft, 290, 400, 270), frames_[1]);
    txtInitText = textArea(picFraInitText);

    // Binding shows the dynamic and embedded-text frames when needed, through cboFontName_Click
    // and chkDynamic_Click.
    picFraDynamic->hide();
    picFraDefText->hide();

    connectRules();
    // The floors of the layout: the ID box's row, and room for the preview's button.
    setMinimumSize(kRightLeft + 2 * kPlayerLeft + kPreviewButton.width() + 2,
                   txtID->geometry().bottom() + 1 + 5);
    // The right column is laid out at once, not only when a resize event arrives.
    resize(760, 575 + below);
    layoutPreview();
}

frmPropertyText::~frmPropertyText() = default;

void frmPropertyText::createFontPage() {
    QWidget* p = picFraFontPrm;
    label(QStringLiteral("フォント名："), p, QRect(8, 10, 84, 18));
    cboFontName = new QComboBox(p);
    cboFontName->setGeometry(92, 8, 230, 22);
    mdlMain::FillFontCombo(cboFontName);
    mdlMain::SetComboDropDownCount(cboFontName, 24);
    // Nothing is selected until binding: the first selection runs the font's rule.
    cboFontName->setCurrentIndex(-1);
    label(QStringLiteral("サイズ　　："), p, QRect(8, 38, 84, 18));
    txtSize = new QLineEdit(p);
    txtSize->setGeometry(92, 36, 60, 20);
    // Sizes range from 2 to 32767; BindOne shows DefaultFontSize for a stored size below 2.
    NumberBox(txtSize, 0, 2, 32767);
    chkFontBold = CheckBox(QStringLiteral("太字"), p, QRect(170, 36, 60, 20));
    chkFontItalic = CheckBox(QStringLiteral("斜体"), p, QRect(240, 36, 60, 20));
    label(QStringLiteral("行間隔　　："), p, QRect(8, 64, 84, 18));
    txtLeading = new QLineEdit(p);
    txtLeading->setGeometry(92, 62, 60, 20);
    m_ntxtLeading = NumberBox(txtLeading, 3, -99, 99);
    label(QStringLiteral("文字間隔　："), p, QRect(8, 90, 84, 18));
    txtCharSpace = new QLineEdit(p);
    txtCharSpace->setGeometry(92, 88, 60, 20);
    m_ntxtCharSpace = NumberBox(txtCharSpace, 3, -99, 99);
    label(QStringLiteral("配置 ："), p, QRect(170, 64, 40, 18));
    cboAlignment = new QComboBox(p);
    cboAlignment->setGeometry(212, 62, 110, 22);
    cboAlignment->addItems(
        {QStringLiteral("左寄せ"), QStringLiteral("右寄せ"), QStringLiteral("中央揃え")});
    // Indexes 0, 1 and 2 are the values written to Alignment, and -1 means none is chosen.
    cboAlignment->setCurrentIndex(-1);
}

void frmPropertyText::createColorPage() {
    QWidget* p = picFraFontColor;
    const std::array<QString, 3> captions = {QStringLiteral("赤："), QStringLiteral("緑："),
                                             QStringLiteral("青：")};
    // Each caption is drawn bold in the colour of its channel.
    const std::array<QColor, 3> colours = {Qt::red, Qt::darkGreen, Qt::blue};
    std::array<QScrollBar*, 3> bars{};
    std::array<QLineEdit*, 3> boxes{};
    std::array<clsNumTextBox*, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        const int top = 10 + 32 * i;
        QLabel* caption = label(captions[std::size_t(i)], p, QRect(8, top, 30, 18));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, colours[std::size_t(i)]);
        caption->setPalette(palette);
        // Each bar runs from 0 to 255 and starts at 255, so the page opens on white, matching the
        // swatch set below.
        bars[std::size_t(i)] = bar(p, QRect(40, top, 186, 18), 0, 255, 255);
        boxes[std::size_t(i)] = new QLineEdit(p);
        boxes[std::size_t(i)]->setGeometry(232, top - 1, 40, 20);
        numbers[std::size_t(i)] = NumberBox(boxes[std::size_t(i)], 0, 0, 255);
    }
    hscR = bars[0];
    hscG = bars[1];
    hscB = bars[2];
    txtR = boxes[0];
    txtG = boxes[1];
    txtB = boxes[2];
    m_ntxtR = numbers[0];
    m_ntxtG = numbers[1];
    m_ntxtB = numbers[2];
    picBackColor = new PictureBox(p);
    picBackColor->setGeometry(280, 10, 40, 82);
    picBackColor->setCursor(Qt::PointingHandCursor);
    // colorBarChanged packs colours with red in the low byte; white is 0xFFFFFF in either order.
    picBackColor->BackColor(0xFFFFFF);
}

void frmPropertyText::createFlashTypePage() {
    QWidget* p = picFraFlashType;
    chkFlashType = CheckBox(QStringLiteral("読みやすさ優先"), p, QRect(8, 8, 150, 20));
    lblSWF8 = label(QStringLiteral("(SWF8以降)"), p, QRect(164, 10, 100, 18));
    QFont bold = lblSWF8->font();
    bold.setBold(true);
    lblSWF8->setFont(bold);
    QPalette red = lblSWF8->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblSWF8->setPalette(red);
    lblThickness = label(QStringLiteral("太さ　　　　："), p, QRect(8, 42, 96, 18));
    // Thickness and sharpness range from -100 to 100 and start at 1.
    hscThickness = bar(p, QRect(106, 42, 150, 18), -100, 100, 1);
    txtThickness = new QLineEdit(p);
    txtThickness->setGeometry(262, 41, 50, 20);
    m_ntxtThickness = NumberBox(txtThickness, 1, -100, 100);
    lblSharpness = label(QStringLiteral("シャープネス："), p, QRect(8, 72, 96, 18));
    hscSharpness = bar(p, QRect(106, 72, 150, 18), -100, 100, 1);
    txtSharpness = new QLineEdit(p);
    txtSharpness->setGeometry(262, 71, 50, 20);
    m_ntxtSharpness = NumberBox(txtSharpness, 1, -100, 100);
    // These controls stay disabled and their captions grey until chkFlashType is checked.
    for (QWidget* control :
         std::initializer_list<QWidget*>{hscThickness, hscSharpness, txtThickness, txtSharpness})
        control->setEnabled(false);
    for (QLabel* l : {lblThickness, lblSharpness}) {
        QPalette grey = l->palette();
        grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
        l->setPalette(grey);
    }
}

void frmPropertyText::createDynamicFrame(QRect place) {
    // The caption is blank because chkDynamic lies on the frame's top line and serves as its
    // title.
    picFraDynamic = FramedBox(this, this, QStringLiteral(" "), place, frames_[2]);
    QWidget* p = picFraDynamic;
    label(QStringLiteral("変数名："), p, QRect(8, 22, 60, 18));
    txtVariable = new QLineEdit(p);
    txtVariable->setGeometry(70, 20, 250, 20);
    chkInput = CheckBox(QStringLiteral("テキスト入力"), p, QRect(8, 46, 110, 20));
    chkSelect = CheckBox(QStringLiteral("選択可"), p, QRect(120, 46, 100, 20));
    chkMultiLine = CheckBox(QStringLiteral("複数行入力可"), p, QRect(212, 46, 112, 20));
    chkBorder = CheckBox(QStringLiteral("枠線"), p, QRect(8, 70, 110, 20));
    chkWordWrap = CheckBox(QStringLiteral("折り返し"), p, QRect(120, 70, 90, 20));
    chkPassWord = CheckBox(QStringLiteral("パスワード"), p, QRect(212, 70, 110, 20));
    chkHtml = CheckBox(QStringLiteral("HTML"), p, QRect(8, 94, 110, 20));
    // Multi-line stays hidden until text input is checked. Word wrap stays disabled while auto
    // size is on.
    chkMultiLine->hide();
    chkWordWrap->setEnabled(false);
}

void frmPropertyText::createPathFrame(QRect place) {
    picFitShape = FramedBox(this, this, QStringLiteral("パス上に結合"), place, frames_[4]);
    QWidget* p = picFitShape;
    cboShapeID = new QComboBox(p);
    cboShapeID->setGeometry(8, 20, 314, 22);
    mdlMain::KeepDropDownOnScreen(cboShapeID);
    // Fixed pitch, so that the columns of the rows line up.
    cboShapeID->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    label(QStringLiteral("倍率(W)："), p, QRect(8, 50, 70, 18));
    txtFitShapeScaleX = new QLineEdit(p);
    txtFitShapeScaleX->setGeometry(78, 48, 60, 20);
    // The scales accept values from 0.001 to 1000.
    m_ntxtFitScaleX = NumberBox(txtFitShapeScaleX, 2, 0.001, 1000);
    label(QStringLiteral("倍率(H)："), p, QRect(8, 74, 70, 18));
    txtFitShapeScaleY = new QLineEdit(p);
    txtFitShapeScaleY->setGeometry(78, 72, 60, 20);
    m_ntxtFitScaleY = NumberBox(txtFitShapeScaleY, 2, 0.001, 1000);
    label(QStringLiteral("┐"), p, QRect(142, 50, 12, 18));
    label(QStringLiteral("┘"), p, QRect(142, 74, 12, 18));
    chkFitShapeScaleLink = CheckBox(QString(), p, QRect(154, 61, 18, 18));
    // The link starts checked; BindOne checks it only when the stored X and Y scales are equal.
    chkFitShapeScaleLink->setCheckState(Qt::Checked);
    // The scales show the widest value they keep whole (a Single's seven digits), the bracket
    // and the link moving along.
    FitTexts::Widen({txtFitShapeScaleX, txtFitShapeScaleY}, QStringLiteral("999.9999"));
    label(QStringLiteral("基準位置："), p, QRect(8, 98, 70, 18));
    choBasePos = new QComboBox(p);
    choBasePos->setGeometry(78, 96, 60, 22);
    for (int i = 0; i < 3; ++i)
        choBasePos->addItem(
            QStringList{QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")}[i], i);
    choBasePos->setCurrentIndex(-1);
    chkNotFitAngle = CheckBox(QStringLiteral("文字を回転しない"), p, QRect(186, 48, 140, 20));
    chkFitEven = CheckBox(QStringLiteral("均等に配置"), p, QRect(186, 72, 140, 20));
    chkFitOpposite = CheckBox(QStringLiteral("逆から配置"), p, QRect(186, 96, 140, 20));
}

void frmPropertyText::createPreview() {
    picFraPrev = FramedBox(this, this, QStringLiteral("プレビュー"),
                           QRect(kRightLeft, kRightTop, 400, 270), frames_[0]);
    ShockwaveFlash1 = new player::MoviePlayerWidget(picFraPrev);
    // The player is not fitted to the movie, runs at quality 1 and does not loop.
    ShockwaveFlash1->Fitted(false);
    ShockwaveFlash1->Player().Quality(1);
    ShockwaveFlash1->Player().Loop(false);
    picCmdPreview = new PictureBox(picFraPrev);
    picCmdPreview->resize(kPreviewButton);
    picCmdPreview->BackColor(SysColor::ButtonFace);
    // m_CmdPreview makes the picture box act as a button, and clicking it rebuilds the preview.
    m_CmdPreview = new clsCmdPictureBox(this);
    m_CmdPreview->PictureBox(picCmdPreview);
    m_CmdPreview->Caption(QStringLiteral("更新"));
    connect(m_CmdPreview, &clsCmdPictureBox::Click, this, [this] { MakeTextPreview(); });
}

void frmPropertyText::connectRules() {
    // The rules react to state changes, so the setChecked and setCurrentIndex calls made during
    // binding run them as well.
    connect(cboFontName, &QComboBox::currentIndexChanged, this, [this] { cboFontName_Click(); });
    connect(chkDynamic, &QCheckBox::stateChanged, this, [this] { chkDynamic_Click(); });
    connect(cboShapeID, &QComboBox::currentIndexChanged, this, [this] { cboShapeID_Click(); });
    connect(chkAutoSize, &QCheckBox::stateChanged, this, [this] { chkAutoSize_Click(); });
    connect(chkInput, &QCheckBox::stateChanged, this, [this] { chkInput_Click(); });
    connect(chkFlashType, &QCheckBox::stateChanged, this, [this] { chkFlashType_Click(); });
    // Any colour bar that moves rewrites all three boxes and repaints the swatch.
    for (QScrollBar* b : {hscR, hscG, hscB})
        connect(b, &QScrollBar::valueChanged, this, [this] { colorBarChanged(); });
    const auto mirror = [this](QScrollBar* b, QLineEdit* box) {
        connect(b, &QScrollBar::valueChanged, box,
                [box](int value) { box->setText(QString::number(value)); });
    };
    mirror(hscThickness, txtThickness);
    mirror(hscSharpness, txtSharpness);
    // A validated number moves its bar.
    const auto moveBar = [this](clsNumTextBox* number, QScrollBar* b) {
        connect(number, &clsNumTextBox::Validate, this, [number, b](bool&) {
            if (const auto value = vb::ParseNumber(number->TextObject()->text()))
                b->setValue(vb::CLng(*value));
        });
    };
    moveBar(m_ntxtR, hscR);
    moveBar(m_ntxtG, hscG);
    moveBar(m_ntxtB, hscB);
    moveBar(m_ntxtThickness, hscThickness);
    moveBar(m_ntxtSharpness, hscSharpness);
    // Leading and spacing keep one decimal.
    for (clsNumTextBox* number : {m_ntxtLeading, m_ntxtCharSpace})
        connect(number, &clsNumTextBox::Validate, this, [this, number](bool&) {
            QLineEdit* box = number->TextObject();
            if (const auto value = vb::ParseNumber(box->text()))
                showNumber(box, vb::ParseNumber(vb::FormatFixed(*value, 1)).value_or(0));
        });
    // Linked scales follow each other.
    connect(chkFitShapeScaleLink, &QCheckBox::stateChanged, this, [this] {
        if (isChecked(chkFitShapeScaleLink))
            txtFitShapeScaleY->setText(txtFitShapeScaleX->text());
    });
    const auto link = [this](clsNumTextBox* number, QLineEdit* other) {
        // Only text that vb::IsNumeric accepts is copied, so a scale being typed badly does not
        // overwrite the other.
        connect(number, &clsNumTextBox::Validate, this, [this, number, other](bool&) {
            const QString text = number->TextObject()->text();
            if (isChecked(chkFitShapeScaleLink) && vb::IsNumeric(text))
                other->setText(text);
        });
    };
    link(m_ntxtFitScaleX, txtFitShapeScaleY);
    link(m_ntxtFitScaleY, txtFitShapeScaleX);
    connect(TabStrip1, &QTabBar::currentChanged, this,
            [this](int index) { TabStrip1_Click(index); });
    connect(picBackColor, &PictureBox::Click, this, [this] { picBackColor_Click(); });
}

// The ID is zero-padded to four digits, so 7 becomes "0007 |", followed by the type column five
// wide and the symbol's value.
QString frmPropertyText::SymbolRow(const clsSymbolData& symbol) {
    return QString::number(symbol.ID()).rightJustified(4, u'0') + QStringLiteral(" |") +
           frmJXVImport::TypeColumn(symbol.TypeText(), 5) + QStringLiteral(" |") + symbol.Value();
}

// This is 12 points at the primary screen's logical DPI: 96 DPI gives 16 pixels and 120 DPI gives
// 20. Without a screen, 96 DPI is used.
std::int32_t frmPropertyText::DefaultFontSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return static_cast<std::int32_t>(std::lround(12.0 * dpi / 72.0));
}

void frmPropertyText::colSymbol(const SymbolCollection& symbols) {
    colSymbol_ = symbols;
    // Signals are blocked so that refilling the list does not run cboShapeID_Click.
    const QSignalBlocker quiet(cboShapeID);
    cboShapeID->clear();
    cboShapeID->addItem(QStringLiteral("結合しない"), 0);
    // The item data is the symbol's 1-based position among all of colSymbol_, not among the listed
    // rows. If only the third symbol has eTypeEx 6, its row carries 3, which pathSymbol passes to
    // Item. Row 0 carries 0 and means "not fitted".
    std::int32_t position = 0;
    for (const auto& symbol : colSymbol_) {
        ++position;
        if (symbol->eTypeEx() == 6)
            cboShapeID->addItem(SymbolRow(*symbol), position);
    }
    cboShapeID->setCurrentIndex(-1);
}

// ---- Rules of the controls ----

bool frmPropertyText::deviceFont() const {
    // A font name starting with an underscore counts as a device font.
    return cboFontName->currentText().startsWith(u'_');
}

// A device font forces dynamic text on, locks the check box and hides the embedded text. Otherwise
// the embedded text follows the dynamic check box.
void frmPropertyText::cboFontName_Click() {
    if (deviceFont()) {
        setChecked(chkDynamic, true);
        chkDynamic->setEnabled(false);
        picFraDefText->hide();
    } else {
        chkDynamic->setEnabled(true);
        picFraDefText->setVisible(isChecked(chkDynamic));
    }
}

// When dynamic is on and the movie version is below 5, auto size is turned off. Turning dynamic
// off forces auto size on and locks it, enables character spacing again and brings back the path
// frame. For several symbols the path frame always stays hidden.
void frmPropertyText::chkDynamic_Click() {
    if (isChecked(chkDynamic)) {
        if (mdlSWFTag::CurrentSWFVersion < 5)
            setChecked(chkAutoSize, false);
        picFraDynamic->show();
        chkAutoSize->setEnabled(true);
        txtCharSpace->setEnabled(false);
        picFraDefText->setVisible(!deviceFont());
        picFitShape->hide();
    } else {
        picFraDynamic->hide();
        chkAutoSize->setEnabled(false);
        setChecked(chkAutoSize, true);
        txtCharSpace->setEnabled(true);
        picFraDefText->hide();
        picFitShape->show();
    }
    if (Several())
        picFitShape->hide();
    else
        cboShapeID_Click();
}

void frmPropertyText::cboShapeID_Click() {
    // The export group shows for dynamic text, or when no path is chosen (index 0 or none). Static
    // text fitted to a path hides it.
    picFraExport->setVisible(isChecked(chkDynamic) || cboShapeID->currentIndex() < 1);
}

// Turning auto size on clears word wrap. Word wrap and the size boxes are enabled only while auto
// size is off.
void frmPropertyText::chkAutoSize_Click() {
    const bool on = isChecked(chkAutoSize);
    if (on) {
        if (mdlSWFTag::CurrentSWFVersion < 5 && isChecked(chkDynamic))
            warn(QStringLiteral("SWF4では、ダイナミックテキストの自動サイズは使用できません。"
                                "\r\n正しく表示されません。"));
        setChecked(chkWordWrap, false);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{chkWordWrap, txtWidth, txtHeight})
        control->setEnabled(!on);
}

// Text input forces selection on and locks it. Turning input off also clears and hides the
// multi-line option.
void frmPropertyText::chkInput_Click() {
    if (isChecked(chkInput)) {
        setChecked(chkSelect, true);
        chkSelect->setEnabled(false);
        chkMultiLine->show();
    } else {
        chkSelect->setEnabled(true);
        setChecked(chkMultiLine, false);
        chkMultiLine->hide();
    }
}

// The captions turn black when the option is on and grey when it is off.
void frmPropertyText::chkFlashType_Click() {
    const bool on = isChecked(chkFlashType);
    for (QWidget* control :
         std::initializer_list<QWidget*>{hscThickness, hscSharpness, txtThickness, txtSharpness})
        control->setEnabled(on);
    for (QLabel* l : {lblThickness, lblSharpness}) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, on ? QColor(Qt::black) : QColor(128, 128, 128));
        l->setPalette(palette);
    }
}

void frmPropertyText::colorBarChanged() {
    txtR->setText(QString::number(hscR->value()));
    txtG->setText(QString::number(hscG->value()));
    txtB->setText(QString::number(hscB->value()));
    // Red goes in the low byte, so R 255, G 128, B 0 gives 0x0080FF.
    picBackColor->BackColor(
        std::uint32_t(hscR->value() | (hscG->value() << 8) | (hscB->value() << 16)));
    picBackColor->Refresh();
}

void frmPropertyText::picBackColor_Click() {
    frmColorEdit editor(this);
    const std::uint32_t colour = picBackColor->BackColor();
    // The swatch of differing colours shows the window background, a system colour.
    editor.EditColor(colour & 0x80000000u ? SysColor::Resolve(colour) : colour);
    editor.exec();
    if (editor.blCancel())
        return;
    const std::uint32_t chosen = editor.EditColor();
    // The chosen colour is split into bars in the same byte order that colorBarChanged packs. The
    // explicit call below repaints even when no bar value changed.
    hscR->setValue(int(chosen & 0xFF));
    hscG->setValue(int((chosen >> 8) & 0xFF));
    hscB->setValue(int((chosen >> 16) & 0xFF));
    colorBarChanged();
}

void frmPropertyText::TabStrip1_Click(int index) {
    const std::array<PictureBox*, 3> pages = {picFraFontPrm, picFraFontColor, picFraFlashType};
    // shownTab_ remembers the visible page so that only it is hidden. An index outside 0 to 2
    // leaves no page shown.
    if (shownTab_ >= 0 && shownTab_ < 3)
        pages[std::size_t(shownTab_)]->hide();
    shownTab_ = index;
    if (index >= 0 && index < 3)
        pages[std::size_t(index)]->show();
}

// ---- Binding ----

void frmPropertyText::showNumber(QLineEdit* box, double value) {
    // The value goes through float, so the box shows it at a Single's precision.
    box->setText(vb::CStr(static_cast<float>(value)));
}

void frmPropertyText::BindOne(clsSymbolData& symbol) {
    const clsPropertyText& p = textOf(symbol);
    // The font is set first, so its rule runs before the dynamic check box is set.
    mdlMain::SetFontComboText(cboFontName, p.FontName(), true);
    cboAlignment->setCurrentIndex(p.Alignment() >= 0 && p.Alignment() <= 2 ? p.Alignment() : -1);
    hscR->setValue(p.FontColorRed());
    hscG->setValue(p.FontColorGreen());
    hscB->setValue(p.FontColorBlue());
    txtSize->setText(QString::number(p.FontSize() < 2 ? DefaultFontSize() : p.FontSize()));
    showNumber(txtLeading, p.FontLeading());
    showNumber(txtCharSpace, p.FontCharSpace());
    setChecked(chkFontBold, p.FontBold());
    setChecked(chkFontItalic, p.FontItalic());
    setChecked(chkWordWrap, p.blWordWrap());
    // Dynamic is set before auto size because turning dynamic off forces auto size on; the stored
    // auto size, set next, then has the last word.
    setChecked(chkDynamic, p.blDynamic());
    setChecked(chkAutoSize, p.blAutoSize());
    txtVariable->setText(p.VariableName());
    setChecked(chkSelect, p.blSelect());
    setChecked(chkMultiLine, p.blMultiLine());
    setChecked(chkInput, p.blInput());
    setChecked(chkBorder, p.blBorder());
    setChecked(chkPassWord, p.blPassword());
    setChecked(chkHtml, p.blHtml());
    setChecked(chkFlashType, p.blFlashType());
    hscThickness->setValue(p.Thickness());
    hscSharpness->setValue(p.Sharpness());
    txtWidth->setText(QString::number(p.Width()));
    txtHeight->setText(QString::number(p.height()));
    txtInitText->setPlainText(shownText(p.InitialText()));
    txtDefText->setPlainText(shownText(p.DefineText()));
    // A stored index of 0 selects "not fitted"; any other index is looked up by the position kept
    // in the item data.
    if (p.FitShapeIndex() == 0)
        cboShapeID->setCurrentIndex(0);
    else
        mdlMain::SelectComboItemData(cboShapeID, p.FitShapeIndex());
    showNumber(txtFitShapeScaleX, p.FitShapeScaleX());
    showNumber(txtFitShapeScaleY, p.FitShapeScaleY());
    setChecked(chkFitShapeScaleLink, p.FitShapeScaleX() == p.FitShapeScaleY());
    setChecked(chkNotFitAngle, !p.blFitAngle());
    setChecked(chkFitEven, p.blFitEven());
    setChecked(chkFitOpposite, p.blFitOpposite());
    // A stored base position outside 0 to 2 leaves the list with no choice.
    choBasePos->setCurrentIndex(p.eBasePos() >= 0 && p.eBasePos() <= 2 ? p.eBasePos() : -1);
    // The boxes show their bars also where a bar kept its place.
    colorBarChanged();
    txtThickness->setText(QString::number(hscThickness->value()));
    txtSharpness->setText(QString::number(hscSharpness->value()));
    // The restore texts are taken after every box holds its bound value; the preview is then built
    // from them.
    keepRestoreTexts();
    MakeTextPreview();
}

void frmPropertyText::keepRestoreTexts() {
    // A box that is emptied and never validated falls back to what binding showed.
    for (clsNumTextBox* number : findChildren<clsNumTextBox*>())
        if (number->TextObject())
            number->DefaultString(number->TextObject()->text());
}

// The shared texts are cleared as soon as any symbol differs, but an empty text shared by all
// stays empty. Other values are shown only when every symbol matches the first, and each flag is
// shown checked, unchecked or mixed from its count of set symbols.
void frmPropertyText::BindSeveral(const SymbolCollection& symbols) {
    const clsPropertyText& first = textOf(*symbols.Item(1));
    sharedInitText_ = first.InitialText();
    sharedVariable_ = first.VariableName();
    sharedDefText_ = first.DefineText();
    bool colour = true, font = true, size = true, leading = true, spacing = true, alignment = true,
         width = true, height = true, thickness = true, sharpness = true;
    enum Flag {
        Bold,
        Italic,
        Dynamic,
        AutoSize,
        Input,
        Select,
        MultiLine,
        Border,
        WordWrap,
        Password,
        Html,
        FlashType,
        FlagCount
    };
    std::array<std::int32_t, FlagCount> counts{};
    for (const auto& symbol : symbols) {
        const clsPropertyText& p = textOf(*symbol);
        if (p.InitialText() != sharedInitText_)
            sharedInitText_.clear();
        if (p.VariableName() != sharedVariable_)
            sharedVariable_.clear();
        if (p.DefineText() != sharedDefText_)
            sharedDefText_.clear();
        colour = colour && p.FontColor() == first.FontColor();
        font = font && p.FontName() == first.FontName();
        size = size && p.FontSize() == first.FontSize();
        leading = leading && p.FontLeading() == first.FontLeading();
        spacing = spacing && p.FontCharSpace() == first.FontCharSpace();
        alignment = alignment && p.Alignment() == first.Alignment();
        width = width && p.Width() == first.Width();
        height = height && p.height() == first.height();
        thickness = thickness && p.Thickness() == first.Thickness();
        sharpness = sharpness && p.Sharpness() == first.Sharpness();
        const std::array<bool, FlagCount> flags = {
            p.FontBold(),   p.FontItalic(), p.blDynamic(),   p.blAutoSize(),
            p.blInput(),    p.blSelect(),   p.blMultiLine(), p.blBorder(),
            p.blWordWrap(), p.blPassword(), p.blHtml(),      p.blFlashType()};
        for (int i = 0; i < FlagCount; ++i)
            counts[std::size_t(i)] += flags[std::size_t(i)] ? 1 : 0;
    }
    const std::int32_t total = symbols.Count();
    const auto byCount = [&](QCheckBox* box, Flag flag) {
        SetCheckValue(box, counts[std::size_t(flag)], total);
    };

    txtInitText->setPlainText(shownText(sharedInitText_));
    if (colour) {
        hscR->setValue(first.FontColorRed());
        hscG->setValue(first.FontColorGreen());
        hscB->setValue(first.FontColorBlue());
        colorBarChanged();
    } else {
        txtR->clear();
        txtG->clear();
        txtB->clear();
        picBackColor->BackColor(SysColor::WindowBackground);
        picBackColor->Refresh();
    }
    if (font)
        mdlMain::SetFontComboText(cboFontName, first.FontName(), true);
    else
        cboFontName->setCurrentIndex(-1);
    // A shared size of 0 is shown blank, so no size is written unless one is typed.
    txtSize->setText(size && first.FontSize() != 0 ? QString::number(first.FontSize()) : QString());
    if (leading)
        showNumber(txtLeading, first.FontLeading());
    else
        txtLeading->clear();
    if (spacing)
        showNumber(txtCharSpace, first.FontCharSpace());
    else
        txtCharSpace->clear();
    byCount(chkFontBold, Bold);
    byCount(chkFontItalic, Italic);
    cboAlignment->setCurrentIndex(
        alignment && first.Alignment() >= 0 && first.Alignment() <= 2 ? first.Alignment() : -1);
    byCount(chkDynamic, Dynamic);
    byCount(chkAutoSize, AutoSize);
    txtWidth->setText(width ? QString::number(first.Width()) : QString());
    txtHeight->setText(height ? QString::number(first.height()) : QString());
    txtVariable->setText(sharedVariable_);
    byCount(chkInput, Input);
    byCount(chkSelect, Select);
    byCount(chkMultiLine, MultiLine);
    byCount(chkBorder, Border);
    byCount(chkWordWrap, WordWrap);
    byCount(chkPassWord, Password);
    byCount(chkHtml, Html);
    txtDefText->setPlainText(shownText(sharedDefText_));
    byCount(chkFlashType, FlashType);
    if (thickness) {
        hscThickness->setValue(first.Thickness());
        txtThickness->setText(QString::number(first.Thickness()));
    } else {
        txtThickness->clear();
    }
    if (sharpness) {
        hscSharpness->setValue(first.Sharpness());
        txtSharpness->setText(QString::number(first.Sharpness()));
    } else {
        txtSharpness->clear();
    }
    // With several symbols, the preview button is disabled, the path frame is hidden and no shape
    // is chosen; ApplyTextPropertyMixed writes no path.
    m_CmdPreview->Enabled(false);
    keepRestoreTexts();
    picFitShape->hide();
    cboShapeID->setCurrentIndex(-1);
}

// ---- Applying ----

std::optional<double> frmPropertyText::boxValue(const QLineEdit* box) const {
    // A box that holds no number falls back to the last text its number box accepted. For example,
    // a size box emptied after binding 16 returns 16. A box without a number box returns none.
    if (const auto value = vb::ParseNumber(box->text()))
        return value;
    // A box emptied and left for a control that does not validate: what it last accepted.
    for (clsNumTextBox* number : findChildren<clsNumTextBox*>())
        if (number->TextObject() == box)
            return vb::ParseNumber(number->DefaultString());
    return std::nullopt;
}

std::shared_ptr<clsSymbolData> frmPropertyText::pathSymbol() const {
    // Index 0 means "not fitted" and -1 means nothing is chosen; neither has a path. A position
    // outside the collection also gives none.
    if (cboShapeID->currentIndex() < 1)
        return nullptr;
    const std::int32_t position = cboShapeID->currentData().toInt();
    if (position < 1 || position > colSymbol_.Count())
        return nullptr;
    return colSymbol_.Item(position);
}

// Every field is written from the controls, and a box that yields no number writes 0. With auto
// size off, width and height come from their boxes, and an empty box gives 0. With auto size on, a
// device font zeroes them; any other font keeps the stored size.
void frmPropertyText::ApplyTextProperty(clsPropertyText& text,
                                        const std::shared_ptr<clsSymbolData>& path) {
    const auto whole = [this](const QLineEdit* box) { return vb::CLng(boxValue(box).value_or(0)); };
    const auto single = [this](const QLineEdit* box) {
        return vb::CSng(boxValue(box).value_or(0));
    };
    text.InitialText(storedText(txtInitText));
    text.DefineText(storedText(txtDefText));
    text.FontName(cboFontName->currentText());
    text.FontColorRed(std::uint8_t(hscR->value()));
    text.FontColorGreen(std::uint8_t(hscG->value()));
    text.FontColorBlue(std::uint8_t(hscB->value()));
    text.FontSize(whole(txtSize));
    text.FontLeading(single(txtLeading));
    text.FontCharSpace(single(txtCharSpace));
    text.FontBold(isChecked(chkFontBold));
    text.FontItalic(isChecked(chkFontItalic));
    text.Alignment(cboAlignment->currentIndex());
    text.blWordWrap(isChecked(chkWordWrap));
    text.blAutoSize(isChecked(chkAutoSize));
    text.blDynamic(isChecked(chkDynamic));
    text.VariableName(txtVariable->text());
    text.blSelect(isChecked(chkSelect));
    text.blMultiLine(isChecked(chkMultiLine));
    text.blInput(isChecked(chkInput));
    text.blBorder(isChecked(chkBorder));
    text.blPassword(isChecked(chkPassWord));
    text.blHtml(isChecked(chkHtml));
    text.blFlashType(isChecked(chkFlashType));
    text.Thickness(hscThickness->value());
    text.Sharpness(hscSharpness->value());
    if (!isChecked(chkAutoSize)) {
        text.Width(txtWidth->text().isEmpty() ? 0 : whole(txtWidth));
        text.height(txtHeight->text().isEmpty() ? 0 : whole(txtHeight));
    } else if (deviceFont()) {
        text.Width(0);
        text.height(0);
    }
    text.FitShapeSymbol(path);
    text.FitShapeScaleX(single(txtFitShapeScaleX));
    text.FitShapeScaleY(single(txtFitShapeScaleY));
    text.blFitAngle(!isChecked(chkNotFitAngle));
    text.blFitEven(isChecked(chkFitEven));
    text.blFitOpposite(isChecked(chkFitOpposite));
    text.eBasePos(choBasePos->currentIndex());
}

void frmPropertyText::ApplyTextPropertyMixed(clsPropertyText& text) {
    // A mixed check box writes nothing; a checked or unchecked one writes its state.
    const auto set = [](const QCheckBox* box, const auto& write) {
        if (!isGrayed(box))
            write(isChecked(box));
    };
    // A box that is empty writes nothing; one that holds no number writes what it last took.
    const auto number = [this](const QLineEdit* box) -> std::optional<double> {
        if (box->text().isEmpty())
            return std::nullopt;
        return boxValue(box);
    };
    // The texts and the variable name are written only when the symbols shared a non-empty value
    // or something was typed, so blanks shown for differing values keep each symbol's own.
    if (!sharedInitText_.isEmpty() || !txtInitText->toPlainText().isEmpty())
        text.InitialText(storedText(txtInitText));
    if (cboFontName->currentIndex() >= 0)
        text.FontName(cboFontName->currentText());
    // The colour is written when any of the three boxes holds text.
    if (!txtR->text().isEmpty() || !txtG->text().isEmpty() || !txtB->text().isEmpty()) {
        text.FontColorRed(std::uint8_t(hscR->value()));
        text.FontColorGreen(std::uint8_t(hscG->value()));
        text.FontColorBlue(std::uint8_t(hscB->value()));
    }
    if (const auto v = number(txtSize))
        text.FontSize(vb::CLng(*v));
    if (const auto v = number(txtLeading))
        text.FontLeading(vb::CSng(*v));
    if (const auto v = number(txtCharSpace))
        text.FontCharSpace(vb::CSng(*v));
    set(chkFontBold, [&](bool v) { text.FontBold(v); });
    set(chkFontItalic, [&](bool v) { text.FontItalic(v); });
    if (cboAlignment->currentIndex() >= 0)
        text.Alignment(cboAlignment->currentIndex());
    set(chkWordWrap, [&](bool v) { text.blWordWrap(v); });
    set(chkAutoSize, [&](bool v) { text.blAutoSize(v); });
    set(chkDynamic, [&](bool v) { text.blDynamic(v); });
    if (!sharedVariable_.isEmpty() || !txtVariable->text().isEmpty())
        text.VariableName(txtVariable->text());
    set(chkSelect, [&](bool v) { text.blSelect(v); });
    set(chkMultiLine, [&](bool v) { text.blMultiLine(v); });
    set(chkInput, [&](bool v) { text.blInput(v); });
    set(chkBorder, [&](bool v) { text.blBorder(v); });
    set(chkPassWord, [&](bool v) { text.blPassword(v); });
    set(chkHtml, [&](bool v) { text.blHtml(v); });
    if (!isGrayed(chkFlashType)) {
        text.blFlashType(isChecked(chkFlashType));
        if (!txtThickness->text().isEmpty())
            text.Thickness(hscThickness->value());
        if (!txtSharpness->text().isEmpty())
            text.Sharpness(hscSharpness->value());
    }
    if (!sharedDefText_.isEmpty() || !txtDefText->toPlainText().isEmpty())
        text.DefineText(storedText(txtDefText));
    // The size is written only when auto size is plainly off and at least one box holds a number;
    // the other dimension then becomes 0.
    if (chkAutoSize->checkState() == Qt::Unchecked) {
        const auto w = number(txtWidth);
        const auto h = number(txtHeight);
        if (w || h) {
            text.Width(w ? vb::CLng(*w) : 0);
            text.height(h ? vb::CLng(*h) : 0);
        }
    } else if (text.FontName().startsWith(u'_')) {
        text.Width(0);
        text.height(0);
    }
}

// With several symbols, a password field and an empty embedded text, a '*' is appended directly to
// each symbol's DefineText that lacks one. The warning is shown once, and the method returns true
// at once, skipping the later checks.
bool frmPropertyText::PrepareApply() {
    const bool password = isChecked(chkDynamic) && isChecked(chkPassWord);
    if (Several()) {
        if (password && txtDefText->toPlainText().isEmpty()) {
            bool told = false;
            for (const auto& symbol : colEditSymbol()) {
                clsPropertyText& p = textOf(*symbol);
                if (p.DefineText().contains(u'*'))
                    continue;
                if (!told) {
                    warn(kPasswordMessage, QStringLiteral("'*'埋め込み"));
                    told = true;
                }
                p.DefineText(p.DefineText() + u'*');
            }
            return true;
        }
    } else if (!isChecked(chkDynamic) && txtInitText->toPlainText().isEmpty()) {
        warn(QStringLiteral("テキストが入力されていません。"), QStringLiteral("テキスト未入力"));
        return false;
    }
    // A password field's embedded text gets a '*' appended in the box, and the box is then written
    // at apply.
    if (password && !txtDefText->toPlainText().contains(u'*')) {
        warn(kPasswordMessage, QStringLiteral("'*'埋め込み"));
        txtDefText->setPlainText(txtDefText->toPlainText() + u'*');
    }
    // For a single symbol, exporting without an identifier is refused, and focus moves to the
    // identifier box.
    if (!Several() && isChecked(chkExport) && txtObjectName->text().isEmpty()) {
        warn(QStringLiteral("シンボル書き出し用の識別子を設定して下さい。"));
        txtObjectName->setFocus();
        return false;
    }
    return true;
}

void frmPropertyText::ApplySymbolProperty(clsSymbolData& symbol) {
    if (Several())
        ApplyTextPropertyMixed(textOf(symbol));
    else
        ApplyTextProperty(textOf(symbol), pathSymbol());
}

// ---- Preview ----

QString frmPropertyText::PreviewPath() const {
    // Every preview uses the same file name in the target's preview folder, so each build replaces
    // the last.
    return QDir(target_.PreviewFolder()).filePath(QStringLiteral("textEdit.swf"));
}

void frmPropertyText::MakeTextPreview() {
    const QString path = PreviewPath();
    // An earlier preview is never shown as this one: without a new movie nothing is.
    QFile::remove(path);
    try {
        const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
        clsSWFAdmin swf;
        // The stage is the player widget's size in twips: a 384 by 246 widget gives 7680 by 4920.
        swf.SetDimension(0, ShockwaveFlash1->width() * 20, 0, ShockwaveFlash1->height() * 20, 0);
        swf.FrameRate(24);
        swf.Ver(version);
        clsPropertyText text;
        // Applying to a scratch clsPropertyText with no path takes the current controls without
        // touching the model.
        ApplyTextProperty(text, nullptr);
        // The preview's own font cache: the project's is not touched, and the text's one font
        // takes character ID 1.
        auto fonts = std::make_shared<clsFontAdmin>();
        fonts->SetOutLine(text);
        swf.FontAdmin(fonts);
        swf.InitSWF();
        const std::shared_ptr<clsSymbolData> path_ = pathSymbol();
        // Dynamic text, or static text without a path, gets an edit-text or a text definition.
        // From version 8 it also gets CSM text settings for the same definition.
        if (text.blDynamic() || !path_) {
            const auto definition = text.blDynamic()
                                        ? std::static_pointer_cast<SWFTag>(swf.GetNewEditText(text))
                                        : std::static_pointer_cast<SWFTag>(swf.GetNewText(2, text));
            swf.AddTag(1, definition, true);
            if (version >= 8)
                swf.AddTag(1, swf.GetNewCSMTextSettings(swf.DefineID(), text), true);
        } else {
            // The path shape is drawn at depth 256 with alpha 64 and scaled by the fit scales,
            // defaulting to 1. The fitted text is then built on it with the path set on the
            // scratch property.
            const auto& vector = dynamic_cast<const clsPropertyVector&>(*path_->PropertyData());
            const auto outline = vector.inVector2(false);
            swf.AddTag(1, swf.GetNewShape(2, outline.get()), true);
            auto shape = std::make_shared<clsSWFTagPlaceObject>();
            shape->PlaceID(swf.DefineID());
            shape->Depth(256);
            shape->SetColorAlpha(64);
            shape->SetMatrix(vb::CSng(boxValue(txtFitShapeScaleX).value_or(1)),
                             vb::CSng(boxValue(txtFitShapeScaleY).value_or(1)), 0, 0, 0, 0, 0, 0,
                             0);
            swf.AddPlaceObj(1, shape);
            text.FitShapeSymbol(path_);
            swf.AddTag(1, swf.GetNewFitText(1, 2, text), true);
        }
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        place->PlaceID(swf.DefineID());
        // The text is placed at depth 257, above the path shape at 256.
        place->Depth(257);
        swf.AddPlaceObj(1, place);
        swf.Save(path);
    } catch (const std::exception&) {
        // A failed build removes any partial file, so the player below shows nothing.
        QFile::remove(path);
    }
    player::SwfPlayer& player = ShockwaveFlash1->Player();
    // The player is emptied first and loads a movie only when the file exists, so a failed build
    // leaves it blank.
    player.Movie(QString());
    if (QFile::exists(path)) {
        player.BackgroundColor(target_.CanvasBackgroundColor());
        player.Movie(path);
        player.Stop();
        player.Quality(1);
    }
    ShockwaveFlash1->update();
}

// ---- Layout ----

void frmPropertyText::layoutPreview() {
    // The right column is split into two equal frames. At 760 by 587 each is (587 - 4) / 2 - 4 =
    // 287 high and 760 - 346 - 3 = 411 wide, and the initial-text frame starts at 293.
    const int height = (this->height() - kRightTop) / 2 - 4;
    const int width = this->width() - kRightLeft - 3;
    picFraPrev->setGeometry(kRightLeft, kRightTop, width, height);
    picFraInitText->setGeometry(kRightLeft, height + 6, width, height);
    // The frame keeps its caption's half height in the box's own scale.
    const int lineOffset = picFraPrev->ToPixels(frames_[0]->BorderTop());
    // The player fills its frame inside the margins, gaining height by the frame's top border in
    // pixels.
    const QSize player(width - 2 * kPlayerLeft + 1, height - 2 * kPlayerTop + lineOffset + 1);
    ShockwaveFlash1->setGeometry(QRect(QPoint(kPlayerLeft, kPlayerTop), player));
    // This aligns the update button's bottom-right corner with the player's. It is raised so it
    // stays above the player.
    picCmdPreview->move(ShockwaveFlash1->geometry().bottomRight() -
                        QPoint(kPreviewButton.width() - 1, kPreviewButton.height() - 1));
    picCmdPreview->raise();
    // The initial-text area takes the same rectangle inside its frame as the player does in the
    // preview frame.
    txtInitText->setGeometry(QRect(QPoint(kPlayerLeft, kPlayerTop), player));
    for (std::size_t i : {std::size_t(0), std::size_t(1)})
        frames_[i]->Disp();
}

void frmPropertyText::resizeEvent(QResizeEvent* event) {
    SymbolPropertyDialog::resizeEvent(event);
    // A minimized window skips layout, so the frames keep their last sizes.
    if (isMinimized())
        return;
    layoutPreview();
}
