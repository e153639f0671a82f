/*
 * Tests the shortcut key files that mdlShortCutMenu reads and writes, its caption and key text
 * helpers, hot key registration through mdlHotKey and modSubClass, and the key table in
 * mdlKeyFunc. The file tests run in folders of their own, with a default copy under the program
 * folder and a user copy under the user folder. SetShortCutIniPath chooses which copy
 * ReadShortCutKey reads, so the tests call it again after each change to the files. The hot key
 * tests need a shown, active window and watch WM_HOTKEY through HotKeyRecorder.
 */
#include "core/mdlKeyFunc.h"
#include "core/vb/cp932.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OwnFolders.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/SendKey.h"
#include "ui/widgets/clsSubClass.h"
#include "ui/widgets/mdlHotKey.h"
#include "ui/widgets/mdlShortCutMenu.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The WM_HOTKEY messages a window receives: their wParam and lParam.
struct HotKeyRecorder : QObject {
    std::vector<std::pair<std::intptr_t, std::intptr_t>> arrived;
    // Returns false for every event, so recording never stops a message from reaching the window.
    // Only WM_HOTKEY is kept, as its wParam and lParam.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == modSubClass::WindowMessageEvent::type()) {
            const auto* m = static_cast<modSubClass::WindowMessageEvent*>(e);
            if (m->uMsg == modSubClass::WM_HOTKEY)
                arrived.emplace_back(m->wParam, m->lParam);
        }
        return false;
    }
};

// A program folder and a user folder of the test's own.
class ShortCutFiles : public ::testing::Test, WithApplication {
protected:
    // Writes a copy as another program would: code page 932, CR LF.
    static void write(const QString& path, const QString& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The text is encoded to code page 932 first and only then has each LF turned into CR LF,
        // which matches the bytes the writer itself produces.
        QByteArray bytes = vb::cp932::Encode(text);
        bytes.replace("\n", "\r\n");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
    }
    struct Keys {
        bool shift, ctrl, alt;
        std::int32_t vkey;
        bool operator==(const Keys&) const = default;
    };
    static Keys read(const QString& section) {
        // Keys starts zeroed, so a missing section or value compares as false and 0.
        Keys k{};
        mdlShortCutMenu::ReadShortCutKey(section, k.shift, k.ctrl, k.alt, k.vkey);
        return k;
    }
    OwnFolders folders;
};

TEST_F(ShortCutFiles, TheUserCopyWinsWholeOverTheDefaultCopy) {
    const QString defaults = mdlShortCutMenu::DefaultShortCutPath();
    const QString mine = mdlShortCutMenu::UserShortCutPath();
    EXPECT_EQ(defaults, folders.program.path() + "/shortcut/default/shortCutKey.ini");
    EXPECT_EQ(mine, folders.user.path() + "/shortcut/shortCutKey.ini");
    write(defaults, "[上書き保存(&S)]\nShift=0\nCtrl=1\nAlt=0\nVKey=83\n"
                    "[プロパティ(&P)_L]\nCtrl=1\nVKey=80\n");

    // No user copy: the default copy is read.
    mdlShortCutMenu::SetShortCutIniPath();
    EXPECT_EQ(mdlShortCutMenu::ShortCutIniPath(), defaults);
    EXPECT_EQ(read("上書き保存(&S)"), (Keys{false, true, false, 83}));
    // Suffixes keep equal captions apart; a section without some keys reads them as 0.
    EXPECT_EQ(read("プロパティ(&P)_L"), (Keys{false, true, false, 80}));
    EXPECT_EQ(read("プロパティ(&P)_S"), (Keys{false, false, false, 0}));

    // A user copy, even one without the section, replaces the defaults whole. Any non-zero flag
    // counts.
    write(mine, "[名前を付けて保存(&A)]\nShift=-1\nCtrl=2\nAlt=0\nVKey=83\n");
    mdlShortCutMenu::SetShortCutIniPath();
    EXPECT_EQ(mdlShortCutMenu::ShortCutIniPath(), mine);
    EXPECT_EQ(read("上書き保存(&S)"), (Keys{false, false, false, 0}));
    EXPECT_EQ(read("名前を付けて保存(&A)"), (Keys{true, true, false, 83}));

    // A folder of that name is no copy; neither copy present reads nothing at all.
    ASSERT_TRUE(QFile::remove(mine));
    ASSERT_TRUE(QDir().mkpath(mine));
    ASSERT_TRUE(QFile::remove(defaults));
    mdlShortCutMenu::SetShortCutIniPath();
    // The default path is still the one chosen when no file exists at either path, and reading
    // from it gives all zeros.
    EXPECT_EQ(mdlShortCutMenu::ShortCutIniPath(), defaults);
    EXPECT_EQ(read("上書き保存(&S)"), (Keys{false, false, false, 0}));
}

TEST_F(ShortCutFiles, WritingMakesTheFolderAndRemovesSectionsWithoutAKey) {
    const QString mine = mdlShortCutMenu::UserShortCutPath();
    // reason receives the failure text, which the assertion prints if the first write fails.
    QString reason;
    // The folder "shortcut" is missing at first.
    ASSERT_TRUE(
        mdlShortCutMenu::WriteShortCutKey("切り取り(&T)_T", false, true, false, 88, &reason))
        << reason.toStdString();
    ASSERT_TRUE(mdlShortCutMenu::WriteShortCutKey("コピー(&C)_L", true, true, true, 67));
    // Sections are appended in write order, each with all four values, with flags written as 1 and
    // 0, encoded in code page 932 with CR LF.
    EXPECT_EQ(ReadFileBytes(mine),
              vb::cp932::Encode(u"[切り取り(&T)_T]\r\nShift=0\r\nCtrl=1\r\nAlt=0\r\nVKey=88\r\n"
                                u"[コピー(&C)_L]\r\nShift=1\r\nCtrl=1\r\nAlt=1\r\nVKey=67\r\n"));
    // Writing the same section again with no key drops it completely, leaving only the other
    // section in the file.
    ASSERT_TRUE(mdlShortCutMenu::WriteShortCutKey("切り取り(&T)_T", false, false, false, 0));
    EXPECT_EQ(ReadFileBytes(mine),
              vb::cp932::Encode(u"[コピー(&C)_L]\r\nShift=1\r\nCtrl=1\r\nAlt=1\r\nVKey=67\r\n"));

    // Removing a key from a missing copy still leaves a copy, which then holds the assignment.
    ASSERT_TRUE(QFile::remove(mine));
    ASSERT_TRUE(mdlShortCutMenu::WriteShortCutKey("ヘルプ(&H)", false, false, false, 0));
    EXPECT_TRUE(QFileInfo(mine).isFile());
    mdlShortCutMenu::SetShortCutIniPath();
    EXPECT_EQ(mdlShortCutMenu::ShortCutIniPath(), mine);
}

TEST_F(ShortCutFiles, AFailedWriteSaysWhy) {
    // "shortcut" is a file: no folder can be made.
    ASSERT_TRUE(WriteFileBytes(folders.user.file("shortcut"), "x"));
    QString reason;
    EXPECT_FALSE(
        mdlShortCutMenu::WriteShortCutKey("ヘルプ(&H)", false, false, false, 112, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The copy's name is a folder: the file cannot be written.
    ASSERT_TRUE(QFile::remove(folders.user.file("shortcut")));
    ASSERT_TRUE(QDir().mkpath(mdlShortCutMenu::UserShortCutPath()));
    // reason is cleared between the two failures, so the second check cannot pass on the first
    // message.
    reason.clear();
    EXPECT_FALSE(
        mdlShortCutMenu::WriteShortCutKey("ヘルプ(&H)", false, false, false, 112, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(ShortCutFiles, TheFirstWriteCarriesTheDefaultsOver) {
    write(mdlShortCutMenu::DefaultShortCutPath(),
          "[上書き保存(&S)]\nShift=0\nCtrl=1\nAlt=0\nVKey=83\n[ヘルプ(&H)]\nVKey=112\n");
    // With no user copy yet, the first write starts from the default copy's sections. Without
    // that, the new user copy would replace the defaults whole and both default sections would be
    // lost.
    ASSERT_TRUE(mdlShortCutMenu::WriteShortCutKey("コピー(&C)_L", false, true, false, 67));
    mdlShortCutMenu::SetShortCutIniPath();
    EXPECT_EQ(mdlShortCutMenu::ShortCutIniPath(), mdlShortCutMenu::UserShortCutPath());
    EXPECT_EQ(read("上書き保存(&S)"), (Keys{false, true, false, 83}));
    // A carried-over section that held only VKey still reads its missing flags as 0.
    EXPECT_EQ(read("ヘルプ(&H)"), (Keys{false, false, false, 112}));
    EXPECT_EQ(read("コピー(&C)_L"), (Keys{false, true, false, 67}));
}

// A disk that takes no more bytes: the keys in force stay, whether they come from the default
// copy or from the user's own.
TEST_F(ShortCutFiles, AWriteThatFailsLeavesTheKeysInForce) {
    const QString defaults = mdlShortCutMenu::DefaultShortCutPath();
    const QString mine = mdlShortCutMenu::UserShortCutPath();
    write(defaults, "[上書き保存(&S)]\nShift=0\nCtrl=1\nAlt=0\nVKey=83\n[ヘルプ(&H)]\nVKey=112\n");
    const char16_t* own =
        u"[上書き保存(&S)]\nShift=1\nCtrl=1\nAlt=0\nVKey=83\n[ヘルプ(&H)]\nVKey=113\n";
    // Two starting states, no user copy or the user's own copy, are crossed with a set and a
    // removal. Every case writes the same section with Alt, and every write must fail under the
    // size limit.
    const struct {
        const char* name;
        const char16_t* userCopy; // nullptr: none
        std::int32_t vkey;        // 0 removes the section
    } cases[] = {
        {"defaults in force, a key set", nullptr, 112},
        {"defaults in force, a key removed", nullptr, 0},
        {"own copy, a key set", own, 112},
        {"own copy, a key removed", own, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing first clears any copy left by the previous case, so the cases without a copy
        // start from the defaults alone.
        QFile::remove(mine);
        if (c.userCopy)
            write(mine, QString::fromUtf16(c.userCopy));
        const QByteArray before = ReadFileBytes(mine);
        mdlShortCutMenu::SetShortCutIniPath();
        const Keys inForce = read("上書き保存(&S)");
        const Keys otherInForce = read("ヘルプ(&H)");

        QString reason;
        // WithFileSizeLimit runs the write under a file size limit of 8. The write must report
        // failure and give a reason.
        const bool written = WithFileSizeLimit(8, [&] {
            return mdlShortCutMenu::WriteShortCutKey("上書き保存(&S)", false, false, true, c.vkey,
                                                     &reason);
        });
        EXPECT_FALSE(written);
        EXPECT_FALSE(reason.isEmpty());
        // A failed write must not create a user copy where none was, must leave an existing copy
        // byte for byte, and must leave no other file, such as a partial one, in the folder.
        EXPECT_EQ(QFileInfo::exists(mine), c.userCopy != nullptr);
        EXPECT_EQ(ReadFileBytes(mine), before);
        EXPECT_EQ(QDir(QFileInfo(mine).absolutePath()).entryList(QDir::Files),
                  c.userCopy ? QStringList{QStringLiteral("shortCutKey.ini")} : QStringList{});
        // Choosing the path again must give the keys read before the write, both for the written
        // section and for the untouched one.
        mdlShortCutMenu::SetShortCutIniPath();
        EXPECT_EQ(read("上書き保存(&S)"), inForce);
        EXPECT_EQ(read("ヘルプ(&H)"), otherInForce);
    }
}

TEST(ShortCutText, CaptionHeadAndKeyText) {
    // CaptionHead keeps the text before the tab, and a caption without a tab comes back whole.
    EXPECT_EQ(mdlShortCutMenu::CaptionHead("上書き保存(&S)\tCtrl+S"), "上書き保存(&S)");
    EXPECT_EQ(mdlShortCutMenu::CaptionHead("上書き保存(&S)"), "上書き保存(&S)");
    // Menus put Ctrl first, the editor Shift.
    EXPECT_EQ(mdlShortCutMenu::KeyText(true, true, true, 83, false), "Ctrl+Shift+Alt+S");
    // The last argument picks the modifier order. Code 116 has a name of its own, F5, and a code
    // of 0 leaves only the modifiers with a trailing plus.
    EXPECT_EQ(mdlShortCutMenu::KeyText(true, true, true, 83, true), "Shift+Ctrl+Alt+S");
    EXPECT_EQ(mdlShortCutMenu::KeyText(false, false, false, 116, true), "F5");
    EXPECT_EQ(mdlShortCutMenu::KeyText(false, true, false, 0, true), "Ctrl+");
}

// One identifier per command name, counted like atoms; a combination taken already stays with
// its first owner.
TEST(HotKeys, IdentifiersAreCountedPerNameAndCombinationsAreNotShared) {
    testApplication();
    QWidget window;
    QLineEdit edit(&window);
    window.show();
    window.activateWindow();
    edit.setFocus();
    // The key clicks below go to edit, so the window must be active with focus on edit first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    HotKeyRecorder recorder;
    window.installEventFilter(&recorder);

    const std::int32_t save =
        mdlHotKey::RegisterMenuHotKey(&window, "mnuTestSave", false, true, false, 83);
    // A second registration under the same name returns the same identifier, and its reference
    // count rises to 2.
    const std::int32_t again =
        mdlHotKey::RegisterMenuHotKey(&window, "mnuTestSave", false, true, false, 83);
    EXPECT_EQ(again, save);
    EXPECT_EQ(mdlHotKey::AtomReferences(save), 2);
    // A new name gets a new identifier even for the same Ctrl+S. The combination stays with save,
    // as the single arrival below shows.
    const std::int32_t other =
        mdlHotKey::RegisterMenuHotKey(&window, "mnuTestOther", false, true, false, 83);
    EXPECT_NE(other, save);
    EXPECT_GE(save, 0xC000);

    QTest::keyClick(&edit, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Exactly one WM_HOTKEY arrives, carrying save in wParam. The edit stays empty, so the key was
    // taken by the hot key and not typed.
    ASSERT_EQ(recorder.arrived.size(), 1u);
    EXPECT_EQ(recorder.arrived[0].first, save);
    EXPECT_TRUE(edit.text().isEmpty());

    // Two unregisters for save match its two registrations and bring its count to 0.
    mdlHotKey::UnregisterMenuHotKey(&window, save);
    mdlHotKey::UnregisterMenuHotKey(&window, save);
    mdlHotKey::UnregisterMenuHotKey(&window, other);
    EXPECT_EQ(mdlHotKey::AtomReferences(save), 0);
    EXPECT_EQ(mdlHotKey::AtomReferences(other), 0);
    // The name keeps its identifier for the run.
    EXPECT_EQ(mdlHotKey::RegisterMenuHotKey(&window, "mnuTestSave", false, false, false, 120),
              save);
    // Undoing this last registration leaves nothing registered, so the next Ctrl+S must produce no
    // WM_HOTKEY.
    mdlHotKey::UnregisterMenuHotKey(&window, save);
    // Nothing registered: the key reaches the box.
    recorder.arrived.clear();
    QTest::keyClick(&edit, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.arrived.empty());
}

// Qt names a key pressed with Shift after what it types; the key table leads it back to the key.
TEST(KeyTable, ShiftedCharactersLeadBackToTheirKeys) {
    // Each case pairs a Qt key and its keypad flag with the code VirtualKeyOf must return. Plus
    // gives a different code on the keypad, and shifted characters such as Exclam map to the code
    // of their unshifted key.
    const struct {
        int qtKey;
        bool keypad;
        std::int32_t code;
    } cases[] = {
        {Qt::Key_Exclam, false, 49},    {Qt::Key_ParenRight, false, 57},
        {Qt::Key_Plus, false, 187},     {Qt::Key_Plus, true, 107},
        {Qt::Key_Asterisk, false, 186}, {Qt::Key_Underscore, false, 226},
        {Qt::Key_Bar, false, 220},      {Qt::Key_A, false, 65},
        {Qt::Key_Minus, false, 189},    {Qt::Key_Control, false, 17},
        {Qt::Key_F5, false, 116},       {Qt::Key_Delete, false, 46},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlKeyFunc::VirtualKeyOf(c.qtKey, c.keypad), c.code) << c.qtKey;
    // KeyOf gives a key's shifted character, and a key with no shifted character gives an empty
    // string.
    EXPECT_EQ(mdlKeyFunc::KeyOf(49).shifted, "!");
    EXPECT_EQ(mdlKeyFunc::KeyOf(48).shifted, "");
}

TEST(KeyTable, AShiftedHotKeyArrivesAndASynthesisedKeyTypesTheShiftedCharacter) {
    testApplication();
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    HotKeyRecorder recorder;
    edit.installEventFilter(&recorder);
    // Registered directly with modSubClass, id 7 catches Shift with code 49, the key that Qt
    // reports as Key_Exclam when Shift is held.
    ASSERT_TRUE(modSubClass::RegisterHotKey(&edit, 7, modSubClass::MOD_SHIFT, 49));
    QTest::keyClick(&edit, Qt::Key_Exclam, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.arrived.size(), 1u);
    // lParam packs the modifier flags into its low half and the key code shifted left by 16.
    EXPECT_EQ(recorder.arrived[0].second, std::intptr_t(modSubClass::MOD_SHIFT | 49 << 16));
    EXPECT_TRUE(modSubClass::UnregisterHotKey(&edit, 7));
    // With flag 1, SendKey holds Shift, so codes 49 and then 222 type their shifted characters
    // into the edit, which must end up holding both.
    mdlKeyFunc::SendKey(49, 1, true);
    mdlKeyFunc::SendKey(222, 1, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.text(), "!~");
}

} // namespace
