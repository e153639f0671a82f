/*
 * Runs the colour dialog. The three scroll bars hold the colour being edited, and every other
 * control either feeds them or mirrors them. A bar's valueChanged runs barChanged, which rewrites
 * that bar's number box and the code box and repaints the new-colour swatch. The number boxes, the
 * code box, the colour map and the old-colour swatch only set bar values. The start colour lives
 * in stored_ (red first): EditColor sets it, OK overwrites it from the bars, and Cancel leaves it
 * and sets blCancel_. swatchUpdate_ is cleared while several bars change at once, so the swatch is
 * painted once, with the final colour.
 */
#include "ui/widgets/frmColorEdit.h"

#include "core/mdlColor.h"
#include "core/prompt.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Hue from top to bottom (red, yellow, green, cyan, blue, magenta, towards red); from left to
// right black, the saturated hue in the middle column, white.
QImage colourMap() {
    // For the 45 by 96 map, middle is 22. Column 0 is black, column 22 is the pure hue and column
    // 44 is white. Row 16 has hue 16/96 = 1/6, which is yellow, and row 48 is cyan. The last row
    // stops at 95/96, just short of red again.
    QImage map(frmColorEdit::MapWidth, frmColorEdit::MapHeight, QImage::Format_RGB32);
    const int middle = frmColorEdit::MapWidth / 2;
    for (int y = 0; y < map.height(); ++y) {
        const QColor hue = QColor::fromHsvF(float(y) / map.height(), 1.0f, 1.0f);
        for (int x = 0; x < map.width(); ++x) {
            QColor c;
            if (x <= middle) {
                const double f = double(x) / middle;
                // The left half scales the hue towards black. At x = 11, f = 0.5, so red (255, 0,
                // 0) becomes (128, 0, 0) after lround.
                c = QColor(int(std::lround(hue.red() * f)), int(std::lround(hue.green() * f)),
                           int(std::lround(hue.blue() * f)));
            } else {
                // The right half blends each channel from the hue towards 255. The divisor is the
                // number of columns right of the middle (22 here), so f reaches 1 in the last
                // column.
                const double f = double(x - middle) / (map.width() - 1 - middle);
                c = QColor(int(std::lround(hue.red() + (255 - hue.red()) * f)),
                           int(std::lround(hue.green() + (255 - hue.green()) * f)),
                           int(std::lround(hue.blue() + (255 - hue.blue()) * f)));
            }
            map.setPixel(x, y, c.rgb());
        }
    }
    return map;
}

// The colour code: "#" and two upper-case hexadecimal digits each for red, green and blue.
QString code(std::uint32_t colour) {
    return mdlColor::ColorToHtml(std::int32_t(colour));
}

} // namespace

frmColorEdit::frmColorEdit(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("カラー選択"));
    auto* group = new PictureBox;
    group->setFocusPolicy(Qt::NoFocus);
    auto* grid = new QGridLayout;
    const char* names[] = {"赤：", "緑：", "青："};
    const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(names[i]));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        label->setPalette(palette);
        hsc[std::size_t(i)] = new QScrollBar(Qt::Horizontal);
        hsc[std::size_t(i)]->setRange(0, 255);
        hsc[std::size_t(i)]->setMinimumWidth(160);
        txt[std::size_t(i)] = new QLineEdit(QStringLiteral("0"));
        txt[std::size_t(i)]->setMaximumWidth(48);
        grid->addWidget(label, i, 0);
        grid->addWidget(hsc[std::size_t(i)], i, 1);
        grid->addWidget(txt[std::size_t(i)], i, 2);
    }
    picColorMap = new PictureBox;
    picColorMap->setFixedSize(MapWidth, MapHeight);
    picColorMap->ScaleMode(PictureBox::ScaleModes::Pixels);
    picColorMap->Picture(colourMap());
    picColorMap->Cls();
    picColorMap->setFocusPolicy(Qt::NoFocus);
    picColor = new PictureBox;
    picColor0 = new PictureBox;
    for (PictureBox* swatch : {picColor, picColor0}) {
        swatch->setFixedSize(40, 30);
        swatch->BorderStyle(1);
        swatch->setFocusPolicy(Qt::NoFocus);
    }
    txtCode = new QLineEdit;
    txtCode->setAlignment(Qt::AlignRight);
    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"));

    auto* swatches = new QHBoxLayout;
    swatches->addWidget(picColor);
    swatches->addWidget(new QLabel(QStringLiteral("←")));
    swatches->addWidget(picColor0);
    swatches->addWidget(txtCode);
    auto* inner = new QVBoxLayout;
    inner->addLayout(grid);
    inner->addLayout(swatches);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addLayout(inner);
    groupLayout->addWidget(picColorMap);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(group);
    all->addLayout(buttons);

    group->BackColor(SysColor::ButtonFace);
    frame_ = new clsFrame(this);
    frame_->Caption(QStringLiteral("カラー"));
    frame_->PictureBox(group);
    // The frame's top border, converted to pixels, is added to the 9-pixel margin so that the
    // group's contents start below it.
    const int top = group->ToPixels(frame_->BorderTop());
    groupLayout->setContentsMargins(9, top + 9, 9, 9);

    for (int i = 0; i < 3; ++i) {
        num_[std::size_t(i)] = new clsNumTextBox(this);
        num_[std::size_t(i)]->TextObject(txt[std::size_t(i)]);
        num_[std::size_t(i)]->mode(0);
        num_[std::size_t(i)]->Min(0);
        num_[std::size_t(i)]->Max(255);
        // Validation copies a number box back to its bar. The text is rounded half to even and
        // clamped, so 127.5 gives 128, 128.5 gives 128 and 300 gives 255. Text that is no number
        // leaves the bar unchanged.
        connect(num_[std::size_t(i)], &clsNumTextBox::Validate, this, [this, i](bool&) {
            const auto value = vb::ParseNumber(txt[std::size_t(i)]->text());
            if (value)
                hsc[std::size_t(i)]->setValue(
                    int(std::clamp(vb::RoundHalfEven(*value), 0.0, 255.0)));
        });
        // Every change of a bar, whether from the user or from setValue in this file, runs
        // barChanged.
        connect(hsc[std::size_t(i)], &QScrollBar::valueChanged, this, [this, i] { barChanged(i); });
    }
    // The map picks on press and drag, the old-colour swatch restores the start colour on release,
    // and the code box applies its text on Enter and when it loses focus.
    picColorMap->installEventFilter(this);
    picColor0->installEventFilter(this);
    txtCode->installEventFilter(this);
    // OK copies the bars into stored_ before accept, so EditColor() returns the edited colour only
    // after OK.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        for (std::size_t i = 0; i < 3; ++i)
            stored_[i] = std::uint8_t(hsc[i]->value());
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &frmColorEdit::reject);
    clsNumTextBox::CausesValidation(cmdCancel, false);
    // A black start colour makes the bars, boxes and both swatches agree before the caller sets
    // its own colour.
    EditColor(0);
}

frmColorEdit::~frmColorEdit() = default;

std::uint32_t frmColorEdit::EditColor() const {
    return SysColor::RGB(stored_[0], stored_[1], stored_[2]);
}

void frmColorEdit::EditColor(std::uint32_t colour) {
    // stored_ takes the resolved value with red in the low byte: 0x0080FF gives red 255, green
    // 128, blue 0. Once setBars has run, the bars hold that same colour, so picColor0 shows the
    // start colour.
    colour = SysColor::Resolve(colour);
    stored_ = {std::uint8_t(colour & 255), std::uint8_t(colour >> 8 & 255),
               std::uint8_t(colour >> 16 & 255)};
    setBars(colour);
    paintSwatch(picColor0, BarColor());
}

std::uint32_t frmColorEdit::BarColor() const {
    return SysColor::RGB(hsc[0]->value(), hsc[1]->value(), hsc[2]->value());
}

void frmColorEdit::setBars(std::uint32_t colour) {
    // With the flag cleared, each bar's barChanged skips the swatch; the swatch is painted once
    // below, after all three bars are set.
    swatchUpdate_ = false;
    hsc[0]->setValue(int(colour & 255));
    hsc[1]->setValue(int(colour >> 8 & 255));
    hsc[2]->setValue(int(colour >> 16 & 255));
    swatchUpdate_ = true;
    // Each bar rewrote its box and the code already; the code once more for unchanged bars.
    for (int i = 0; i < 3; ++i)
        txt[std::size_t(i)]->setText(QString::number(hsc[std::size_t(i)]->value()));
    txtCode->setText(code(BarColor()));
    paintSwatch(picColor, BarColor());
}

void frmColorEdit::paintSwatch(PictureBox* swatch, std::uint32_t colour) {
    swatch->BackColor(colour);
    swatch->Refresh();
}

// This runs only for a bar whose value actually changed. The number box and code are always
// rewritten; the swatch is repainted only when no batch update is in progress.
void frmColorEdit::barChanged(int index) {
    txt[std::size_t(index)]->setText(QString::number(hsc[std::size_t(index)]->value()));
    txtCode->setText(code(BarColor()));
    if (swatchUpdate_)
        paintSwatch(picColor, BarColor());
}

// Lower-casing lets "0X" and upper-case digits through. Text starting with "0x" or "#" is read as
// hexadecimal; anything else goes through ParseNumber and is rounded half to even. A double
// outside the int64 range is refused before the cast, and hexadecimal text with too many digits
// fails toLongLong, so both cases end in the message.
bool frmColorEdit::ApplyCode() {
    const QString text = txtCode->text().toLower();
    std::optional<std::int64_t> number;
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"))) {
        const qlonglong v = text.mid(2).toLongLong(&ok, 16);
        if (ok)
            number = v;
    } else if (text.startsWith(QLatin1Char('#'))) {
        const qlonglong v = text.mid(1).toLongLong(&ok, 16);
        if (ok)
            number = v;
    } else if (const auto v = vb::ParseNumber(text)) {
        const double r = vb::RoundHalfEven(*v);
        if (r >= double(std::numeric_limits<std::int64_t>::min()) &&
            r < double(std::numeric_limits<std::int64_t>::max()))
            number = std::int64_t(r);
    }
    // On failure the box is reset to the bars' code and takes focus back for retyping, and the
    // bars keep their colour.
    if (!number) {
        prompt::MsgBox(QStringLiteral("不正な値が入力されました。"), prompt::Buttons::OKOnly,
                       prompt::Icon::Exclamation);
        txtCode->setText(code(BarColor()));
        txtCode->setFocus();
        return false;
    }
    // The number is laid out as 0xRRGGBB, with blue in the low byte, the reverse of BarColor:
    // "#FF8000" sets red 255, green 128, blue 0, and decimal 255 sets blue 255. Bits above the low
    // 24 are dropped, and a negative number is masked in two's complement, so -1 gives white. Only
    // bars that change run barChanged, so a code equal to the shown colour stays as typed.
    const auto v = std::uint64_t(*number);
    hsc[2]->setValue(int(v & 255));
    hsc[1]->setValue(int(v >> 8 & 255));
    hsc[0]->setValue(int(v >> 16 & 255));
    return true;
}

void frmColorEdit::PickFromMap(float x, float y) {
    const QImage& map = picColorMap->Image();
    // Each axis is clamped on its own. A negative value gives 0 and a value of size or more gives
    // size - 1; anything else is rounded half to even and kept below size. So 44.6 on the 45-wide
    // map rounds to 45 and becomes 44.
    const auto clampTo = [](float v, int size) {
        if (v < 0)
            return 0;
        if (v >= size)
            return size - 1;
        return std::min(int(vb::RoundHalfEven(v)), size - 1);
    };
    const std::int64_t pixel =
        picColorMap->Point(clampTo(x, map.width()), clampTo(y, map.height()));
    // A negative Point result picks nothing and leaves the bars as they are.
    if (pixel < 0)
        return;
    swatchUpdate_ = false;
    // The pixel is read with red in the low byte, the same layout as stored_ and BarColor.
    hsc[0]->setValue(int(pixel & 255));
    hsc[1]->setValue(int(pixel >> 8 & 255));
    hsc[2]->setValue(int(pixel >> 16 & 255));
    swatchUpdate_ = true;
    paintSwatch(picColor, BarColor());
}

void frmColorEdit::reject() {
    // The flag is set before QDialog::reject, so it is already true when the modal dialog returns.
    blCancel_ = true;
    QDialog::reject();
}

bool frmColorEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picColorMap &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press counts its own button and a move counts the buttons held. Only the left button
        // alone picks, so a move with both left and right held does nothing, while dragging with
        // the left button keeps picking.
        const Qt::MouseButtons held = event->type() == QEvent::MouseButtonPress
                                          ? Qt::MouseButtons(mouse->button())
                                          : mouse->buttons();
        if (held == Qt::LeftButton)
            PickFromMap(float(mouse->position().x()), float(mouse->position().y()));
    } else if (watched == picColor0 && event->type() == QEvent::MouseButtonRelease) {
        // Releasing the mouse on the old-colour swatch puts the start colour back on the bars.
        setBars(EditColor());
    } else if (watched == txtCode) {
        if (event->type() == QEvent::KeyPress &&
            (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
            // ApplyCode's result is ignored: on bad input it has already warned and reset the box,
            // and the key is consumed either way.
            ApplyCode();
            return true; // the Enter key itself is dropped
        }
        // Losing focus applies the code too, and the event still goes on (false is returned), so
        // the focus change happens. A bad code pulls the focus back through ApplyCode.
        if (event->type() == QEvent::FocusOut)
            ApplyCode();
    }
    return false;
}
