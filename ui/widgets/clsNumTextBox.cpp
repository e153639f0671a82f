#include "ui/widgets/clsNumTextBox.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/ControlWatch.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVariant>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// A number as the box's text reads: thousands separators are allowed.
std::optional<double> number(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return vb::ParseNumber(plain);
}

// A whole number of 32 bits, rounded halves to even.
std::optional<std::int32_t> toLong(const QString& text) {
    const auto value = number(text);
    if (!value)
        return std::nullopt;
    const double r = vb::RoundHalfEven(*value);
    if (!(r >= std::numeric_limits<std::int32_t>::min() &&
          r <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return std::int32_t(r);
}

std::optional<float> toSingle(const QString& text) {
    const auto value = number(text);
    if (!value || !(std::fabs(*value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

// Asks a control's number box to validate; the box answers whether it refused the value.
class ValidateRequest : public QEvent {
public:
    ValidateRequest() : QEvent(Type()) {}
    static QEvent::Type Type() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    bool refused = false;
};

// The dynamic property in which a box keeps its restore text while the number box is elsewhere.
constexpr char kLeftRestoreText[] = "numTextBoxRestoreText";

} // namespace

clsNumTextBox::clsNumTextBox(QObject* parent) : QObject(parent) {}

clsNumTextBox::~clsNumTextBox() {
    TextObject(nullptr);
}

void clsNumTextBox::TextObject(QLineEdit* box) {
    if (m_Object) {
        m_Object->removeEventFilter(this);
        disconnect(m_Object, nullptr, this, nullptr);
        if (m_Object != box)
            m_Object->setProperty(kLeftRestoreText, DefaultString_);
    }
    m_Object = box;
    if (!box)
        return;
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, &clsNumTextBox::textChanged);
}

void clsNumTextBox::Follow(QLineEdit* box) {
    if (!box)
        return;
    QString restore = box->text();
    if (box->isModified()) {
        if (box == m_Object)
            restore = DefaultString_;
        else if (const QVariant left = box->property(kLeftRestoreText); left.isValid())
            restore = left.toString();
    }
    if (box != m_Object)
        TextObject(box);
    DefaultString_ = restore;
}

void clsNumTextBox::FollowFocus(QLineEdit* box) {
    OnFocusIn(box, this, [this, box] { Follow(box); });
}

void clsNumTextBox::OnFocusIn(QLineEdit* box, QObject* owner, std::function<void()> attach) {
    auto options = ControlWatch::Defaults();
    options.owner = owner;
    options.keptFocusCounts = true;
    ControlWatch::On(box, QEvent::FocusIn, std::move(attach), std::move(options));
}

QString clsNumTextBox::ObjectName() const {
    return m_Object ? m_Object->objectName() : objectName_;
}

void clsNumTextBox::RangeEnable(bool value) {
    if (value)
        throw vb::VbError(vb::vbObjectError, QStringLiteral("clsNumTextBox[RangeEnable]"),
                          QStringLiteral("プロパティの使い方が不正です"));
    Min_ = -1;
    Max_ = -1;
}

void clsNumTextBox::KeyPress(std::int32_t& KeyAscii) {
    if (KeyAscii >= '0' && KeyAscii <= '9')
        return;
    switch (KeyAscii) {
    case 3:
    case 8:
    case 13:
    case 22:
    case 24:
    case 26:
        return;
    default:
        break;
    }
    bool extra = false;
    switch (mode_) {
    case 1:
        extra = KeyAscii == '-';
        break;
    case 2:
        extra = KeyAscii == '.';
        break;
    case 3:
        extra = KeyAscii == '.' || KeyAscii == '-';
        break;
    case 4:
        extra = KeyAscii == '@' || KeyAscii == '-' || KeyAscii == 'W' || KeyAscii == ',' ||
                KeyAscii == '!' || KeyAscii == ';';
        break;
    default:
        break;
    }
    if (extra)
        return;
    KeyAscii = 0;
    QApplication::beep();
}

bool clsNumTextBox::CheckText(const QString& text) const {
    if (text.isEmpty())
        return true;
    const bool dash = text == QLatin1String("-");
    switch (mode_) {
    case 0: {
        const auto v = toLong(text);
        return v && *v >= 0;
    }
    case 1:
        return dash || toLong(text).has_value();
    case 2: {
        const auto v = toSingle(text);
        return v && *v >= 0;
    }
    case 3:
        return dash || toSingle(text).has_value();
    case 4: {
        QString digits = text;
        for (const QChar c :
             {QLatin1Char('@'), QLatin1Char('W'), QLatin1Char('!'), QLatin1Char(';')})
            digits.replace(c, QLatin1Char('0'));
        return number(digits).has_value() && !digits.contains(QLatin1Char('+')) &&
               !digits.contains(QLatin1Char('.'));
    }
    default:
        return true;
    }
}

QString clsNumTextBox::Change(const QString& Text) {
    if (CheckText(Text))
        return Text;
    prompt::MsgBox(QStringLiteral("半角数字以外の文字が入力されたか、\n異常な値が入力されました。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation,
                   QStringLiteral("値が不正です"));
    return DefaultString_;
}

void clsNumTextBox::textChanged(const QString& text) {
    const QString checked = Change(text);
    // Writing back the same text gives no further notification; a restored text is checked in
    // its turn.
    if (m_Object && checked != m_Object->text())
        m_Object->setText(checked);
    // A value the program writes into a box the user is not in (a restored or rounded value, one
    // box's value copied into another) shows from its start as well; keys reaching the box
    // edit where its cursor stands.
    if (m_Object && !m_Object->hasFocus() && !m_Object->isModified())
        ShowFromStart(m_Object);
}

void clsNumTextBox::ShowFromStart(QLineEdit* box) {
    // A line edit keeps its cursor in view, at the end of what was typed: a text longer than the
    // box would show without its sign and first digits, and read as another value.
    box->setCursorPosition(0);
}

bool clsNumTextBox::CheckRange() {
    const QString text = m_Object->text();
    if (text.isEmpty()) {
        m_Object->setText(DefaultString_);
        return true;
    }
    if (text == DefaultString_ || InRange(text))
        return true;
    m_Object->setText(DefaultString_);
    showRangeMessage();
    return false;
}

bool clsNumTextBox::InRange(const QString& text) const {
    if (mode_ < 0 || mode_ > 3)
        return true;
    std::optional<double> value;
    double Max = Max_;
    double Min = Min_;
    if (mode_ <= 1) {
        if (const auto v = toLong(text))
            value = *v;
    } else if (const auto v = toSingle(text)) {
        value = *v;
        // A real is read as a Single: a bound such as 0.01 is compared as the Single it reads
        // as, or typing the bound itself would be refused.
        Max = static_cast<float>(Max_);
        Min = static_cast<float>(Min_);
    }
    return !RangeEnable() || (value && *value <= Max && *value >= Min);
}

bool clsNumTextBox::RefusesValue() {
    if (!m_Object || InRange(m_Object->text()))
        return false;
    showRangeMessage();
    return true;
}

void clsNumTextBox::showRangeMessage() const {
    prompt::MsgBox(
        QStringLiteral("設定値は有効範囲を超えています。\n[") + vb::CStr(Min_) +
            QStringLiteral("～") + vb::CStr(Max_) + QStringLiteral("]の数値を入力してください。"),
        prompt::Buttons::OKOnly, prompt::Icon::Information, QStringLiteral("数値が異常です"));
}

bool clsNumTextBox::CausesValidation(const QWidget* control) {
    return !control || control->property("CausesValidation").toBool() ||
           !control->property("CausesValidation").isValid();
}

void clsNumTextBox::CausesValidation(QWidget* control, bool value) {
    control->setProperty("CausesValidation", value);
}

bool clsNumTextBox::m_Object_Validate() {
    if (!m_Object)
        return false;
    ControlWatch::Checked(m_Object);
    bool Cancel = false;
    if (m_Object->text() == QLatin1String("-"))
        m_Object->setText(QStringLiteral("0"));
    if (!CheckRange()) {
        Cancel = true;
    } else {
        // Whatever the owner answers, and also when its handler raises an error (reported on the
        // way to the event loop): the checked text is a value the box may return to, no longer
        // a pending edit, and the box's next edits are checked and handed over as before.
        struct Taken {
            clsNumTextBox& number;
            ~Taken() {
                if (number.m_Object) {
                    number.DefaultString_ = number.m_Object->text();
                    number.m_Object->setModified(false);
                }
            }
        } taken{*this};
        emit Validate(Cancel);
    }
    return Cancel;
}

bool clsNumTextBox::ValidateControl(QWidget* control) {
    if (!control)
        return false;
    ValidateRequest request;
    QCoreApplication::sendEvent(control, &request);
    return request.refused;
}

void clsNumTextBox::keyDown(int keyCode, int shift) {
    if (keyCode != 38 && keyCode != 40)
        return;
    const float step = shift == 2 ? 10.0f : shift == 4 ? 100.0f : 1.0f;
    const auto current = toSingle(m_Object->text());
    if (!current)
        return;
    float value = keyCode == 38 ? *current + step : *current - step;
    if (RangeEnable()) {
        if (keyCode == 38 && value > Max_)
            value = float(Max_);
        if (keyCode == 40 && value < Min_)
            value = float(Min_);
    }
    m_Object->setText(vb::CStr(value));
    // A step is typing: it stays to be checked like a typed text.
    m_Object->setModified(true);
}

bool clsNumTextBox::eventFilter(QObject* watched, QEvent* event) {
    // A control being destroyed is no longer of its class: its last events are not ours.
    if (!qobject_cast<QLineEdit*>(watched) || watched != m_Object)
        return false;
    if (event->type() == ValidateRequest::Type()) {
        static_cast<ValidateRequest*>(event)->refused = m_Object_Validate();
        return true;
    }
    // A box that gets back the focus it kept (from a pop-up menu, another program or a dialog)
    // still holds its unchecked edit: the text it returns to stays the one it had before.
    const bool focusKept = ControlEvents::FocusKept(watched, *event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!focusKept)
            DefaultString_ = m_Object->text();
        break;
    case QEvent::FocusOut: {
        // The box validates when the focus goes to another control that causes validation (while
        // it leaves, the application's focus widget is already that control), or is taken away
        // by the program. A pop-up menu gives the focus back. Another window, or a control that
        // does not validate, leaves a typed edit owed its check: the focus going on to a control
        // of this window that validates checks it first.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || refocusing_)
            break;
        QWidget* taker = QApplication::focusWidget();
        if (reason == Qt::ActiveWindowFocusReason || !CausesValidation(taker)) {
            if (m_Object->isModified())
                ControlWatch::Owe(m_Object, this);
            // The window keeps the box focused while another one is active: not left.
            if (reason != Qt::ActiveWindowFocusReason)
                ShowFromStart(m_Object);
            break;
        }
        // A refused value keeps the focus in the box. An owner's handler may fail on the way to
        // the event loop: the box checks its next edits all the same.
        const QPointer<QLineEdit> box = m_Object;
        {
            const QScopedValueRollback refocusing(refocusing_, true);
            ControlWatch::CheckBeforeFocus(m_Object, taker,
                                           [this] { return m_Object_Validate(); });
        }
        // The box left shows the value it keeps from its first character.
        if (box && !box->hasFocus())
            ShowFromStart(box);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        keyDown(ControlEvents::KeyCode(*key), ControlEvents::Shift(key->modifiers()));
        if (!m_Object)
            return true;
        std::int32_t ascii = ControlEvents::KeyAscii(*key);
        if (ascii == 0)
            break;
        if (ascii == 13) {
            const bool Cancel = m_Object_Validate();
            emit PressEnter(Cancel);
            return true;
        }
        if (ascii == 27) {
            m_Object->setText(DefaultString_);
            break;
        }
        // Only typed characters are filtered. Control codes type nothing into the box: Ctrl+A,
        // Ctrl+C, Ctrl+V, Tab and Backspace are its own editing and focus keys.
        if (ascii < 0x20 || (key->modifiers() & Qt::ControlModifier))
            break;
        KeyPress(ascii);
        if (ascii == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}
