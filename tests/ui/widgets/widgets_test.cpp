/*
 * Tests the combo box helpers in mdlMain and key synthesis in mdlKeyFunc against real Qt widgets.
 * The Widgets fixture makes sure the test application exists and holds a ScriptedPrompt, whose
 * recorded messages are the warnings SetFontComboText gives. The key tests install KeyRecorder on
 * a focused line edit to see each press and release that SendKey posts.
 */
#include "core/mdlMain.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/FontCombo.h"
#include "ui/widgets/SendKey.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

// Qt's font database loads fontconfig's global configuration, which fontconfig never frees.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QApplication& application() {
    return testApplication();
}

class Widgets : public ::testing::Test {
protected:
    Widgets() { application(); }
    ScriptedPrompt prompt;
};

QStringList items(const QComboBox& combo) {
    QStringList all;
    for (int i = 0; i < combo.count(); ++i)
        all.append(combo.itemText(i));
    return all;
}

TEST_F(Widgets, FontCombosListDeviceAndInstalledFonts) {
    // BuildFontList runs first. FillFontCombo must then list six fixed names followed by exactly
    // FontNameList.
    mdlMain::BuildFontList();
    QComboBox all;
    mdlMain::FillFontCombo(&all);
    const QStringList listed = items(all);
    ASSERT_GT(listed.size(), 6);
    EXPECT_EQ(listed.mid(0, 6), (QStringList{S("_sans"), S("_serif"), S("_typewriter"),
                                             S("_ゴシック"), S("_等幅"), S("_明朝")}));
    EXPECT_EQ(listed.mid(6), mdlMain::FontNameList);

    QComboBox japanese;
    // The Japanese list must hold Japanese faces, leave out Latin ones and be sorted.
    mdlMain::FillJapaneseFontCombo(&japanese);
    const QStringList names = items(japanese);
    EXPECT_TRUE(names.contains(S("ＭＳ ゴシック")));
    EXPECT_TRUE(names.contains(S("IPAPMincho")));
    EXPECT_FALSE(names.contains(S("Arial")));
    EXPECT_FALSE(names.contains(S("Liberation Sans")));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
}

TEST_F(Widgets, SetFontComboTextFallsBackWithWarnings) {
    const QString gothic = S("ＭＳ ゴシック");
    // Each case gives the entries, the name asked for, whether the default is tried, what the
    // default source returns, the text that must show and the warnings in order. For example, with
    // entries B and gothic, name A and default C: A is missing, so a warning names C. C is missing
    // too, so a second warning names gothic, which shows.
    const struct {
        QStringList entries;
        const char* name;
        bool useDefault;
        const char* defaultFont;
        const char* shown;
        QStringList warnings;
    } cases[] = {
        {{S("A"), gothic}, "A", true, "ＭＳ ゴシック", "A", {}},
        {{S("B"), gothic},
         "A",
         true,
         "B",
         "B",
         {S("「A」が見つかりません。\n「B」へ変更します。")}},
        {{S("B"), gothic},
         "A",
         true,
         "C",
         "ＭＳ ゴシック",
         {S("「A」が見つかりません。\n「C」へ変更します。"),
          S("「C」が見つかりません。\n「ＭＳ ゴシック」へ変更します。")}},
        {{S("B"), gothic},
         "A",
         false,
         "B",
         "ＭＳ ゴシック",
         {S("「A」が見つかりません。\n「ＭＳ ゴシック」へ変更します。")}},
        // The default is the missing name itself.
        {{S("B"), gothic},
         "A",
         true,
         "A",
         "ＭＳ ゴシック",
         {S("「A」が見つかりません。\n「ＭＳ ゴシック」へ変更します。")}},
        // Even "ＭＳ ゴシック" is missing: one warning, nothing better to show.
        {{S("B")}, "ＭＳ ゴシック", true, "ＭＳ ゴシック", "B", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default font comes from the source set here. It is reset to empty after the loop, so
        // no later test sees it.
        mdlMain::SetDefaultFontSource([&] { return S(c.defaultFont); });
        prompt.messages.clear();
        QComboBox combo;
        combo.addItems(c.entries);
        mdlMain::SetFontComboText(&combo, S(c.name), c.useDefault);
        EXPECT_EQ(combo.currentText(), S(c.shown));
        EXPECT_EQ(prompt.Texts(), c.warnings);
        // Every warning must use the exclamation icon.
        for (const auto& m : prompt.messages)
            EXPECT_EQ(m.icon, prompt::Icon::Exclamation);
    }
    mdlMain::SetDefaultFontSource({});

    QComboBox editable;
    editable.setEditable(true);
    editable.addItem(S("B"));
    prompt.messages.clear();
    // An editable combo takes any text as given, with no fallback and no warning.
    mdlMain::SetFontComboText(&editable, S("どれでも"), true);
    EXPECT_EQ(editable.currentText(), S("どれでも"));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(Widgets, SelectComboItemData) {
    QComboBox combo;
    for (int data : {0, 2, 4})
        combo.addItem(QString::number(data), data);
    combo.setCurrentIndex(0);
    // The walk stops at the first entry whose data is greater. So 3 stops at 4 with no match and
    // keeps index 0, while 9 runs past the end and keeps index 1.
    mdlMain::SelectComboItemData(&combo, 3);
    EXPECT_EQ(combo.currentIndex(), 0);
    mdlMain::SelectComboItemData(&combo, 4);
    EXPECT_EQ(combo.currentIndex(), 2);
    mdlMain::SelectComboItemData(&combo, 2);
    EXPECT_EQ(combo.currentIndex(), 1);
    mdlMain::SelectComboItemData(&combo, 9);
    EXPECT_EQ(combo.currentIndex(), 1);

    // The walk stops at the first greater entry, even when a match follows.
    QComboBox unordered;
    for (int data : {5, 1})
        unordered.addItem(QString::number(data), data);
    unordered.setCurrentIndex(0);
    mdlMain::SelectComboItemData(&unordered, 1);
    EXPECT_EQ(unordered.currentIndex(), 0);
}

TEST_F(Widgets, DropDownCountAndControlsVersion) {
    QComboBox combo;
    mdlMain::SetComboDropDownCount(&combo, 20);
    EXPECT_EQ(combo.maxVisibleItems(), 20);
    std::int32_t major = 0, minor = -1;
    // The values start at 0 and -1 so the checks prove both were written; the version reported
    // here must be 6.0.
    mdlMain::GetComctlVersion(major, minor);
    EXPECT_EQ(major, 6);
    EXPECT_EQ(minor, 0);
}

// Records the key events that reach a widget.
class KeyRecorder : public QObject {
public:
    // Returns false so the edit still handles each key. Only presses and releases are kept, with
    // their key, modifiers and text.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            events.push_back({event->type(), key->key(), key->modifiers(), key->text()});
        }
        return false;
    }
    struct Seen {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    std::vector<Seen> events;
};

TEST_F(Widgets, SendKeyPostsKeyEventsToTheFocusedWidget) {
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::processEvents();
    // SendKey posts to the focused widget, so focus must be on edit before any key is sent.
    ASSERT_EQ(QGuiApplication::focusObject(), &edit);
    KeyRecorder recorder;
    edit.installEventFilter(&recorder);

    // Shift+A gives four events: Shift press, A press, A release, Shift release. Plain A adds two,
    // Ctrl alone none and keypad 1 two, so there are eight in all, with the keypad press at index
    // 6.
    mdlKeyFunc::SendKey(65, 1, true); // Shift+A
    mdlKeyFunc::SendKey(65, 0, true);
    mdlKeyFunc::SendKey(17, 0, true); // a modifier alone: nothing
    mdlKeyFunc::SendKey(97, 0, true); // Num 1
    QApplication::processEvents();
    EXPECT_EQ(edit.text(), S("Aa1"));

    ASSERT_EQ(recorder.events.size(), 8u);
    const auto& e = recorder.events;
    EXPECT_EQ(e[0].type, QEvent::KeyPress);
    EXPECT_EQ(e[0].key, Qt::Key_Shift);
    EXPECT_EQ(e[1].key, Qt::Key_A);
    EXPECT_EQ(e[1].modifiers, Qt::ShiftModifier);
    EXPECT_EQ(e[2].type, QEvent::KeyRelease);
    EXPECT_EQ(e[2].key, Qt::Key_A);
    EXPECT_EQ(e[3].type, QEvent::KeyRelease);
    EXPECT_EQ(e[3].key, Qt::Key_Shift);
    EXPECT_EQ(e[6].key, Qt::Key_1);
    EXPECT_EQ(e[6].modifiers, Qt::KeypadModifier);

    // Without release only the presses are sent; Ctrl+Alt+Left in order.
    recorder.events.clear();
    // Flags 6 give Ctrl and Alt. With release false, only the three presses come, in the order
    // Ctrl, Alt, Left.
    mdlKeyFunc::SendKey(37, 6, false);
    QApplication::processEvents();
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].key, Qt::Key_Control);
    EXPECT_EQ(recorder.events[1].key, Qt::Key_Alt);
    EXPECT_EQ(recorder.events[2].key, Qt::Key_Left);
    EXPECT_EQ(recorder.events[2].modifiers, Qt::ControlModifier | Qt::AltModifier);
    for (const auto& seen : recorder.events)
        EXPECT_EQ(seen.type, QEvent::KeyPress);
}

} // namespace
