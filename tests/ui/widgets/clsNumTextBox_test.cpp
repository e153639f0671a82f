#include "core/vb/VbError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QString kChangeText = S("半角数字以外の文字が入力されたか、\n異常な値が入力されました。");

class NumTextBox : public ::testing::Test, WithApplication {
protected:
    NumTextBox() { num.TextObject(&box); }
    // Types one character into the box as a key press.
    void type(QChar c) { QTest::keyClick(&box, c.toLatin1()); }

    ScriptedPrompt prompt;
    QLineEdit box;
    clsNumTextBox num;
};

struct TextCase {
    int mode;
    const char* text;
    bool valid;
};

TEST_F(NumTextBox, ChangeCheckFollowsTheMode) {
    const TextCase cases[] = {
        {0, "", true},      {0, "12", true},     {0, "1.5", true},   {0, "-1", false},
        {0, "-", false},    {0, "a", false},     {0, "1,000", true}, {0, "3000000000", false},
        {1, "-", true},     {1, "-12", true},    {1, "x", false},    {2, "1.25", true},
        {2, "-0.5", false}, {3, "-0.5", true},   {3, "-", true},     {3, "1e3", true},
        {4, "1W@;!", true}, {4, "12-34", false}, {4, "1.5", false},  {4, "+1", false},
        {4, "w", false},    {9, "abc", true},
    };
    for (const TextCase& c : cases) {
        num.mode(c.mode);
        num.DefaultString(QStringLiteral("7"));
        prompt.messages.clear();
        const QString result = num.Change(QString::fromLatin1(c.text));
        EXPECT_EQ(result, c.valid ? QString::fromLatin1(c.text) : QStringLiteral("7"))
            << c.mode << " " << c.text;
        EXPECT_EQ(prompt.messages.size(), c.valid ? 0u : 1u) << c.mode << " " << c.text;
    }
    num.mode(0);
    num.Change(QStringLiteral("x"));
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back().text, kChangeText);
    EXPECT_EQ(prompt.messages.back().title, S("値が不正です"));
    EXPECT_EQ(prompt.messages.back().icon, prompt::Icon::Exclamation);
}

struct KeyCase {
    int mode;
    char key;
    bool passes;
};

TEST_F(NumTextBox, KeyFilterPassesDigitsControlCodesAndTheModesCharacters) {
    const KeyCase cases[] = {
        {0, '5', true},  {0, '-', false}, {0, '.', false}, {0, 'a', false}, {0, 8, true},
        {0, 22, true},   {0, 1, false},   {1, '-', true},  {1, '.', false}, {2, '.', true},
        {2, '-', false}, {3, '-', true},  {3, '.', true},  {4, 'W', true},  {4, 'w', false},
        {4, '@', true},  {4, ';', true},  {4, '!', true},  {4, ',', true},  {4, '.', false},
        {7, '-', false},
    };
    for (const KeyCase& c : cases) {
        num.mode(c.mode);
        std::int32_t ascii = c.key;
        num.KeyPress(ascii);
        EXPECT_EQ(ascii, c.passes ? c.key : 0) << c.mode << " " << int(c.key);
    }
}

TEST_F(NumTextBox, RefusedKeysNeverReachTheBoxAndPastedLettersAreRestored) {
    num.mode(1);
    num.DefaultString(QStringLiteral("4"));
    type('a');
    type('-');
    type('2');
    EXPECT_EQ(box.text(), QStringLiteral("-2"));
    EXPECT_TRUE(prompt.messages.empty());
    box.setText(QStringLiteral("4"));
    box.insert(QStringLiteral("q"));
    EXPECT_EQ(box.text(), QStringLiteral("4"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, kChangeText);
}

struct StepCase {
    int mode;
    double min, max;
    const char* text;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expected;
    int messages;
};

TEST_F(NumTextBox, ArrowsStepTheValueAndClampOnlyInTheirDirection) {
    const StepCase cases[] = {
        {0, -1, -1, "0", Qt::Key_Down, {}, "", 1}, // -1 refused, back to the empty default
        {1, 1, 10, "10", Qt::Key_Up, {}, "10", 0},
        {1, 1, 10, "5", Qt::Key_Up, Qt::ControlModifier, "10", 0},
        {1, 1, 10, "50", Qt::Key_Down, Qt::AltModifier, "1", 0},
        {1, 1, 10, "-5", Qt::Key_Up, {}, "-4", 0},
        {1, -1, -1, "5", Qt::Key_Up, Qt::ShiftModifier, "6", 0},
        {1, -1, -1, "5", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, "6", 0},
        {3, -1, -1, "0.1", Qt::Key_Up, {}, "1.1", 0},
        {1, -1, -1, "", Qt::Key_Up, {}, "", 0},
        {9, -1, -1, "abc", Qt::Key_Up, {}, "abc", 0},
    };
    for (const StepCase& c : cases) {
        num.mode(c.mode);
        num.Min(c.min);
        num.Max(c.max);
        num.DefaultString(QString());
        box.setText(QString::fromLatin1(c.text));
        prompt.messages.clear();
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.expected)) << c.text;
        EXPECT_EQ(int(prompt.messages.size()), c.messages) << c.text;
    }
}

TEST_F(NumTextBox, RangeCheckAtValidation) {
    num.mode(1);
    num.Min(1);
    num.Max(9999);
    int raised = 0;
    QObject::connect(&num, &clsNumTextBox::Validate, [&](bool&) { ++raised; });

    num.DefaultString(QStringLiteral("5"));
    box.setText(QStringLiteral("10000"));
    EXPECT_TRUE(num.m_Object_Validate());
    EXPECT_EQ(box.text(), QStringLiteral("5"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              S("設定値は有効範囲を超えています。\n[1～9999]の数値を入力してください。"));
    EXPECT_EQ(prompt.messages[0].title, S("数値が異常です"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Information);
    EXPECT_EQ(raised, 0);

    // A value outside the range that is the default passes.
    num.DefaultString(QStringLiteral("20000"));
    box.setText(QStringLiteral("20000"));
    EXPECT_FALSE(num.m_Object_Validate());
    EXPECT_EQ(raised, 1);

    // An empty box takes the default back silently.
    prompt.messages.clear();
    box.setText(QString());
    EXPECT_FALSE(num.m_Object_Validate());
    EXPECT_EQ(box.text(), QStringLiteral("20000"));
    EXPECT_TRUE(prompt.messages.empty());

    // "-" becomes "0", tested against the range as 0.
    num.DefaultString(QStringLiteral("3"));
    box.setText(QStringLiteral("-"));
    EXPECT_TRUE(num.m_Object_Validate());
    EXPECT_EQ(box.text(), QStringLiteral("3"));
}

// The window asks the control that has its focus to validate: the number box attached to it
// answers as on losing the focus; a control without one, or another box's, passes untouched.
TEST_F(NumTextBox, AControlIsValidatedThroughItsNumberBox) {
    num.mode(0);
    num.Min(1);
    num.Max(12);
    num.DefaultString(QStringLiteral("8"));
    int raised = 0;
    QObject::connect(&num, &clsNumTextBox::Validate, [&](bool&) { ++raised; });
    QLineEdit other;
    other.setText(QStringLiteral("20"));
    EXPECT_FALSE(clsNumTextBox::ValidateControl(&other));
    EXPECT_FALSE(clsNumTextBox::ValidateControl(nullptr));
    EXPECT_EQ(other.text(), QStringLiteral("20"));

    box.setText(QStringLiteral("20"));
    EXPECT_TRUE(clsNumTextBox::ValidateControl(&box));
    EXPECT_EQ(box.text(), QStringLiteral("8"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              S("設定値は有効範囲を超えています。\n[1～12]の数値を入力してください。"));
    EXPECT_EQ(raised, 0);

    box.setText(QStringLiteral("11"));
    EXPECT_FALSE(clsNumTextBox::ValidateControl(&box));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(num.DefaultString(), QStringLiteral("11"));
}

TEST_F(NumTextBox, OnlyMinSetKeepsTheRangeInForce) {
    num.mode(0);
    num.Min(1);
    EXPECT_TRUE(num.RangeEnable());
    num.DefaultString(QStringLiteral("1"));
    box.setText(QStringLiteral("2"));
    EXPECT_TRUE(num.m_Object_Validate()); // 2 > Max of -1
    num.RangeEnable(false);
    EXPECT_FALSE(num.RangeEnable());
    EXPECT_EQ(num.Min(), -1);
    try {
        num.RangeEnable(true);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::vbObjectError);
        EXPECT_EQ(e.source(), QStringLiteral("clsNumTextBox[RangeEnable]"));
        EXPECT_EQ(e.description(), S("プロパティの使い方が不正です"));
    }
}

TEST_F(NumTextBox, OwnerCancelAndTheNewDefault) {
    num.mode(0);
    num.DefaultString(QStringLiteral("1"));
    bool refuse = true;
    QObject::connect(&num, &clsNumTextBox::Validate, [&](bool& Cancel) { Cancel = refuse; });
    box.setText(QStringLiteral("8"));
    EXPECT_TRUE(num.m_Object_Validate());
    EXPECT_EQ(num.DefaultString(), QStringLiteral("8")); // taken whatever the owner answered
    refuse = false;
    box.setText(QStringLiteral("9"));
    EXPECT_FALSE(num.m_Object_Validate());
    EXPECT_EQ(num.DefaultString(), QStringLiteral("9"));
}

TEST_F(NumTextBox, EnterValidatesAndRaisesPressEnterEscRestores) {
    num.mode(1);
    num.Min(1);
    num.Max(10);
    num.DefaultString(QStringLiteral("4"));
    std::vector<bool> pressed;
    QObject::connect(&num, &clsNumTextBox::PressEnter,
                     [&](bool Cancel) { pressed.push_back(Cancel); });
    box.setText(QStringLiteral("11"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(pressed, std::vector<bool>{true});
    EXPECT_EQ(prompt.messages.size(), 1u);
    box.setText(QStringLiteral("6"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(pressed, (std::vector<bool>{true, false}));
    EXPECT_EQ(num.DefaultString(), QStringLiteral("6"));
    box.setText(QStringLiteral("9"));
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.text(), QStringLiteral("6"));
}

// One key as the window system delivers it: X11 gives Delete the text "\x7f".
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
};

struct EditCase {
    const char* name;
    int mode;
    std::vector<Key> keys;
    const char* expected;
};

// An active window holding a box, so that the focus moves as it does for the user.
struct ShownWindow : QWidget {
    ShownWindow() : box(*new QLineEdit(this)) {
        show();
        activateWindow();
    }
    QLineEdit& box;
};

// The window with a box after the number box's and a Cancel button, which does not validate.
struct FormWindow : ShownWindow {
    FormWindow()
        : next(*new QLineEdit(this)), cancel(*new QPushButton(QStringLiteral("Cancel"), this)) {
        clsNumTextBox::CausesValidation(&cancel, false);
        next.show();
        cancel.show();
    }
    QLineEdit& next;
    QPushButton& cancel;
};

TEST_F(NumTextBox, EditingKeysWorkAsInAnyTextBoxAndOnlyTypedCharactersAreFiltered) {
    const Key home{Qt::Key_Home}, end{Qt::Key_End}, left{Qt::Key_Left};
    const Key del{Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f))};
    const Key back{Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8))};
    const Key selectAll{Qt::Key_A, Qt::ControlModifier, QString(QChar(1))};
    const Key copy{Qt::Key_C, Qt::ControlModifier, QString(QChar(3))};
    const Key cut{Qt::Key_X, Qt::ControlModifier, QString(QChar(24))};
    const Key paste{Qt::Key_V, Qt::ControlModifier, QString(QChar(22))};
    const Key undo{Qt::Key_Z, Qt::ControlModifier, QString(QChar(26))};
    const auto typed = [](char c) {
        return Key{Qt::Key(c >= 'a' ? c - 'a' + 'A' : c), Qt::NoModifier, QString(QChar(c))};
    };
    const EditCase cases[] = {
        {"select all, type", 0, {selectAll, typed('6'), typed('4')}, "64"},
        {"Delete at the start", 0, {home, del}, "28"},
        {"Delete inside", 0, {home, Key{Qt::Key_Right}, del}, "18"},
        {"Backspace at the end", 0, {end, back}, "12"},
        {"arrow then type", 0, {end, left, typed('5')}, "1258"},
        {"cut and paste back", 0, {selectAll, cut, typed('9'), paste}, "9128"},
        {"copy keeps the text", 0, {selectAll, copy, end, paste}, "128128"},
        {"undo the typed digit", 0, {end, typed('7'), undo}, "128"},
        {"refused letter", 0, {end, typed('a')}, "128"},
        {"refused minus in mode 0", 0, {home, typed('-')}, "128"},
        {"minus in mode 1", 1, {home, typed('-')}, "-128"},
    };
    ShownWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit& box = window.box;
    num.TextObject(&box);
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        num.mode(c.mode);
        box.setText(QStringLiteral("128"));
        box.setFocus();
        for (const Key& k : c.keys) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QApplication::sendEvent(&box, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QApplication::sendEvent(&box, &release);
        }
        EXPECT_EQ(box.text(), QString::fromLatin1(c.expected));
        EXPECT_TRUE(prompt.messages.empty());
    }
}

TEST_F(NumTextBox, TabLeavesTheBoxAndACancelButtonDoesNotValidateIt) {
    FormWindow window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit& box = window.box;
    QLineEdit& next = window.next;
    QPushButton& cancel = window.cancel;
    num.TextObject(&box);
    num.Min(1);
    num.Max(10);
    box.setFocus();
    box.setText(QStringLiteral("5"));
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_TRUE(next.hasFocus());
    EXPECT_TRUE(prompt.messages.empty());

    // Out of range: a Cancel button takes the focus without a word, any other control finds the
    // value refused and the focus kept in the box.
    box.setFocus();
    box.setText(QStringLiteral("50"));
    cancel.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(cancel.hasFocus());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(box.text(), QStringLiteral("50"));
    box.setFocus();
    box.setText(QStringLiteral("60"));
    next.setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(box.hasFocus());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, S("数値が異常です"));
}

// Text typed into the box (stepped with the arrows too) and left to a control that does not
// validate is still unchecked when the box gets the focus back: the box returns to the text the
// program gave it, and leaving it checks the typed text against that and the range.
TEST_F(NumTextBox, TypedTextLeftUncheckedStaysUncheckedWhenTheFocusComesBack) {
    struct Case {
        const char* typed;
        Qt::Key step; // pressed after typing; Qt::Key_unknown for none
        const char* left;
    };
    const Case cases[] = {{"50", Qt::Key_unknown, "50"}, {"0", Qt::Key_Up, "1"}};
    FormWindow form;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    num.TextObject(&form.box);
    num.Min(5);
    num.Max(10);
    int validated = 0;
    QObject::connect(&num, &clsNumTextBox::Validate, [&](bool&) { ++validated; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.next.setFocus(Qt::MouseFocusReason);
        form.box.setText(QStringLiteral("7"));
        form.box.setFocus(Qt::MouseFocusReason);
        form.box.selectAll();
        QTest::keyClicks(&form.box, QString::fromLatin1(c.typed));
        if (c.step != Qt::Key_unknown)
            QTest::keyClick(&form.box, c.step);
        ASSERT_EQ(form.box.text(), QString::fromLatin1(c.left));
        form.cancel.setFocus(Qt::MouseFocusReason);
        form.box.setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(num.DefaultString(), QStringLiteral("7"));
        prompt.messages.clear();
        validated = 0;
        form.next.setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(
            prompt.Texts(),
            QStringList{S("設定値は有効範囲を超えています。\n[5～10]の数値を入力してください。")});
        EXPECT_EQ(form.box.text(), QStringLiteral("7"));
        EXPECT_TRUE(form.box.hasFocus());
        EXPECT_EQ(validated, 0);
    }
}

// The form with an OK button (which checks, as every control but Cancel), every control at a
// place of its own so that a click lands on it.
struct OwedWindow : FormWindow {
    OwedWindow() : ok(*new QPushButton(QStringLiteral("OK"), this)) {
        box.setGeometry(10, 10, 80, 20);
        next.setGeometry(10, 40, 80, 20);
        cancel.setGeometry(10, 70, 80, 24);
        ok.setGeometry(10, 100, 80, 24);
        ok.show();
    }
    QPushButton& ok;
};

// A box left for a control that does not check it is still owed its check: the next control of
// its window that checks (a button, another box) checks it first, as if the box were left then. A
// value in range is taken; one out of range is refused once, the box goes back to its value and
// keeps the focus, and the button's press does not click it. A box of another window and the box
// itself do not check it.
TEST_F(NumTextBox, ABoxLeftUncheckedIsCheckedWhenTheFocusNextReachesAControlThatChecks) {
    enum class Then { Button, OtherBox, OtherWindowsBox, Itself };
    struct Case {
        const char* name;
        const char* typed;
        Then then;
        int validated; // Validate emissions
        bool refused;  // the range box came, the box went back and kept the focus
        int clicks;    // of the button
    };
    const Case cases[] = {
        {"in range, a button", "8", Then::Button, 1, false, 1},
        {"out of range, a button", "50", Then::Button, 0, true, 0},
        {"in range, another box", "8", Then::OtherBox, 1, false, 0},
        {"out of range, another box", "50", Then::OtherBox, 0, true, 0},
        {"a box of another window", "50", Then::OtherWindowsBox, 0, false, 0},
        {"back into the box", "50", Then::Itself, 0, false, 0},
    };
    OwedWindow form;
    ShownWindow otherWindow;
    otherWindow.move(form.x() + form.width() + 20, form.y());
    num.TextObject(&form.box);
    num.Min(5);
    num.Max(10);
    int validated = 0;
    QObject::connect(&num, &clsNumTextBox::Validate, [&](bool&) { ++validated; });
    int clicks = 0;
    QObject::connect(&form.ok, &QPushButton::clicked, [&] { ++clicks; });
    // The other box checks a value of its own: a refusal must not pass the focus through it.
    clsNumTextBox nextNumber;
    nextNumber.TextObject(&form.next);
    int nextValidated = 0;
    QObject::connect(&nextNumber, &clsNumTextBox::Validate, [&](bool&) { ++nextValidated; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The box's value set by the program, its check settled by leaving it.
        form.box.setText(QStringLiteral("7"));
        form.next.setFocus(Qt::MouseFocusReason);
        form.box.setFocus(Qt::MouseFocusReason);
        form.box.selectAll();
        QTest::keyClicks(&form.box, QString::fromLatin1(c.typed));
        prompt.messages.clear();
        validated = 0;
        clicks = 0;
        nextValidated = 0;
        form.cancel.setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(form.cancel.hasFocus());
        ASSERT_TRUE(prompt.messages.empty());

        QWidget* reached = nullptr;
        switch (c.then) {
        case Then::Button:
            QTest::mouseClick(&form.ok, Qt::LeftButton);
            reached = &form.ok;
            break;
        case Then::OtherBox:
            form.next.setFocus(Qt::MouseFocusReason);
            reached = &form.next;
            break;
        case Then::OtherWindowsBox:
            otherWindow.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
            otherWindow.box.setFocus(Qt::MouseFocusReason);
            reached = &otherWindow.box;
            break;
        case Then::Itself:
            form.box.setFocus(Qt::MouseFocusReason);
            reached = &form.box;
            break;
        }
        EXPECT_EQ(validated, c.validated);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(nextValidated, 0);
        if (c.refused) {
            EXPECT_EQ(prompt.Texts(), QStringList{S("設定値は有効範囲を超えています。\n"
                                                    "[5～10]の数値を入力してください。")});
            EXPECT_EQ(form.box.text(), QStringLiteral("7"));
            EXPECT_TRUE(form.box.hasFocus());
        } else {
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            EXPECT_EQ(form.box.text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(reached->hasFocus());
        }
    }
}

// A number box that follows the focus to two boxes: text typed into the first and left to a
// control that does not validate is checked when the focus goes on to the other box, before the
// number box follows it there; the box keeps the focus and the number box when it refuses. Coming
// back to the box checks nothing and keeps the text it returns to; a text the program set
// meanwhile holds nothing to check.
TEST_F(NumTextBox, FollowingTheFocusKeepsEachBoxsTextToReturnTo) {
    struct Case {
        const char* name;
        const char* typed;
        bool viaNext;          // the other box is clicked after the control that does not validate
        const char* setTo;     // the text the program set meanwhile; none: the typed text stays
        bool refused;          // the range box comes as the focus goes on
        const char* left;      // the box's text afterwards
        int validated;         // Validate raised for the box
        const char* returnsTo; // once the box has the focus again
    };
    const Case cases[] = {
        {"out of range, left for the other box", "50", true, nullptr, true, "7", 0, "7"},
        {"in range, left for the other box", "9", true, nullptr, false, "9", 1, "9"},
        {"never left", "50", false, nullptr, false, "50", 0, "7"},
        {"set by the program", "50", true, "8", false, "8", 0, "8"}};
    FormWindow form;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    num.FollowFocus(&form.box);
    num.FollowFocus(&form.next);
    num.Min(5);
    num.Max(10);
    int validated = 0;
    QObject::connect(&num, &clsNumTextBox::Validate, [&](bool&) {
        if (num.TextObject() == &form.box)
            ++validated;
    });
    const QStringList rangeBox{
        S("設定値は有効範囲を超えています。\n[5～10]の数値を入力してください。")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.next.setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(num.TextObject(), &form.next);
        form.box.setText(QStringLiteral("7"));
        form.box.setFocus(Qt::MouseFocusReason);
        form.box.selectAll();
        QTest::keyClicks(&form.box, QString::fromLatin1(c.typed));
        prompt.messages.clear();
        validated = 0;
        form.cancel.setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(form.cancel.hasFocus());
        if (c.setTo)
            form.box.setText(QString::fromLatin1(c.setTo));
        if (c.viaNext)
            form.next.setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(prompt.Texts(), c.refused ? rangeBox : QStringList{});
        EXPECT_EQ(validated, c.validated);
        EXPECT_EQ(form.box.text(), QString::fromLatin1(c.left));
        if (c.viaNext) {
            EXPECT_EQ(form.next.hasFocus(), !c.refused);
            EXPECT_EQ(num.TextObject(), c.refused ? &form.box : &form.next);
        }
        // Back in the box: what it returns to is what it had before the edit, or what was taken.
        form.box.setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(num.TextObject(), &form.box);
        EXPECT_EQ(num.DefaultString(), QString::fromLatin1(c.returnsTo));
        prompt.messages.clear();
        form.next.setFocus(Qt::MouseFocusReason);
        // Only the edit never checked is checked now.
        EXPECT_EQ(prompt.Texts(), !c.viaNext ? rangeBox : QStringList{});
    }
}

TEST_F(NumTextBox, ObjectNameIsTheAttachedBoxs) {
    num.ObjectName(QStringLiteral("kept"));
    box.setObjectName(QStringLiteral("txtID"));
    EXPECT_EQ(num.ObjectName(), QStringLiteral("txtID"));
    num.TextObject(nullptr);
    EXPECT_EQ(num.ObjectName(), QStringLiteral("kept"));
    box.setText(QStringLiteral("x")); // detached: no check
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
