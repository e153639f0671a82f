#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

// Turns a single-line text box into a numeric field: filters typed keys by mode, checks every
// change of the text, steps the value with Up and Down, and checks the range when the box is
// validated (it loses the focus, or Enter is pressed). One number box may be attached to one
// text box after another.
//
// Modes: 0 unsigned integer, 1 signed integer, 2 unsigned real, 3 signed real, 4 digit pattern
// ("@", "-", "W", ",", "!", ";" besides the digits); any other mode accepts every text.
// The range is in force as soon as Min or Max differs from -1.
class clsNumTextBox : public QObject {
    Q_OBJECT
public:
    explicit clsNumTextBox(QObject* parent = nullptr);
    ~clsNumTextBox() override;

    QLineEdit* TextObject() const { return m_Object; }
    // Binds the box's focus, key, change and validate notifications; none detaches. The box left
    // keeps its restore text for Follow.
    void TextObject(QLineEdit* box);

    // Moves the number box to `box`, which takes the focus, whatever control had the focus in
    // between (a box left unchecked for a control that does not validate has been checked as the
    // focus went on, see ControlWatch). The restore text becomes the box's text, unless the box
    // still holds text typed since the program set it or a value was accepted: then it stays the
    // one the box had when the number box left it (or has now, when it never left).
    void Follow(QLineEdit* box);
    // The number box follows the focus to `box` (Follow) every time the box takes it.
    void FollowFocus(QLineEdit* box);
    // Runs `attach` every time `box` takes the focus while `owner` lives, the focus it kept
    // coming back (from a pop-up menu, another program or a dialog) included: for an owner that
    // moves a shared number box to its boxes with Follow.
    static void OnFocusIn(QLineEdit* box, QObject* owner, std::function<void()> attach);

    // The attached box's object name when one is attached, else the stored name.
    QString ObjectName() const;
    void ObjectName(const QString& name) { objectName_ = name; }

    const QString& DefaultString() const { return DefaultString_; }
    void DefaultString(const QString& text) { DefaultString_ = text; }

    double Max() const { return Max_; }
    void Max(double value) { Max_ = value; }
    double Min() const { return Min_; }
    void Min(double value) { Min_ = value; }

    std::int32_t mode() const { return mode_; }
    void mode(std::int32_t value) { mode_ = value; }

    bool RangeEnable() const { return Min_ != -1 || Max_ != -1; }
    // False sets both bounds to -1; true is refused with error &H80040000.
    void RangeEnable(bool value);

    // The key filter: sets KeyAscii to 0 (with a beep) when the mode refuses the character.
    void KeyPress(std::int32_t& KeyAscii);
    // `Text` when the mode accepts it; otherwise the refusal message is shown and DefaultString
    // is returned.
    QString Change(const QString& Text);

    // The range check of the attached box's text as it stands, for a dialog's OK: a text the
    // program wrote or restored (which the validation on leaving the box lets pass) is checked
    // too, and an empty one is refused. True when refused; the refusal message is shown and the
    // text is left as it is.
    bool RefusesValue();

    // The validation the box runs when it loses the focus: true when the value is refused.
    bool m_Object_Validate();
    // The validation of the number box attached to `control`, as when the control loses the
    // focus to another one (its window asks when it is deactivated): true when the value was
    // refused. A control without a number box passes.
    static bool ValidateControl(QWidget* control);

    // Whether a control taking the focus validates the box that loses it; true unless set
    // false. A Cancel button sets it false: the text it throws away is not checked.
    static bool CausesValidation(const QWidget* control);
    static void CausesValidation(QWidget* control, bool value);

signals:
    // Raised when the range check passed; the owner sets Cancel to refuse the value.
    void Validate(bool& Cancel);
    // Raised after the validation that Enter runs, with its outcome.
    void PressEnter(bool Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scrolls `box` back to its first character.
    static void ShowFromStart(QLineEdit* box);
    bool CheckText(const QString& text) const;
    bool CheckRange();
    // The text's value lies within the range (any text in a mode without numbers).
    bool InRange(const QString& text) const;
    void showRangeMessage() const;
    void keyDown(int keyCode, int shift);
    void textChanged(const QString& text);

    QPointer<QLineEdit> m_Object;
    QString objectName_;
    QString DefaultString_;
    double Max_ = -1;
    double Min_ = -1;
    std::int32_t mode_ = 0;
    // True while the box's text is written back, so a refused text restores only once.
    bool writing_ = false;
    // True while a validation refused on losing the focus gives the focus back.
    bool refocusing_ = false;
};
