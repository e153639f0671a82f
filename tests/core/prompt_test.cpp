#include "core/ShowingModal.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

TEST(Prompt, ScriptedAnswersAndRecordedTexts) {
    ScriptedPrompt fake;
    fake.QueueAnswer(prompt::Answer::No);
    EXPECT_EQ(prompt::MsgBox(QStringLiteral("上書き保存しますか？"), prompt::Buttons::YesNoCancel,
                             prompt::Icon::Question),
              prompt::Answer::No);
    // Without a queued answer the default button answers.
    EXPECT_EQ(prompt::MsgBox(QStringLiteral("x"), prompt::Buttons::YesNoCancel, prompt::Icon::None,
                             QStringLiteral("題"), 2),
              prompt::Answer::No);
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].title, prompt::ApplicationTitle());
    EXPECT_EQ(fake.messages[1].title, QStringLiteral("題"));

    fake.QueueFiles({QStringLiteral("/tmp/a.jxv")});
    EXPECT_EQ(prompt::OpenFileName(QStringLiteral("プロジェクトを開く"), QStringLiteral("*.jxv")),
              QStringLiteral("/tmp/a.jxv"));
    EXPECT_EQ(prompt::SaveFileName(QStringLiteral("保存"), QStringLiteral("*.jxv")), QString());
    ASSERT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(fake.requests[1].kind, prompt::FileRequest::Kind::Save);

    // Text questions: the queued text, then Cancel once the queue is empty.
    fake.QueueText(QStringLiteral("素材"));
    fake.QueueText(std::nullopt);
    EXPECT_EQ(prompt::InputBox(QStringLiteral("フォルダ名"), QString(), QStringLiteral("新規")),
              QStringLiteral("素材"));
    EXPECT_EQ(prompt::InputBox(QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(prompt::InputBox(QStringLiteral("b")), std::nullopt);
    ASSERT_EQ(fake.textRequests.size(), 3u);
    EXPECT_EQ(fake.textRequests[0].title, prompt::ApplicationTitle());
    EXPECT_EQ(fake.textRequests[0].text, QStringLiteral("新規"));
}

TEST(Prompt, ErrorBoxLayout) {
    ScriptedPrompt fake;
    prompt::ShowError(QStringLiteral("Private Sub cmdOK_Click()"),
                      vb::VbError::standard(13, QStringLiteral("x")));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("Private Sub cmdOK_Click()\nErr Number：13\n型が一致しません。"));
    EXPECT_EQ(fake.messages[0].icon, prompt::Icon::Exclamation);
}

// Every box and file dialog counts as open while it is shown, nested ones included, and a set
// modal flag counts once however often it is set.
TEST(Prompt, BoxesDialogsAndModalFlagsCountAsOpen) {
    ScriptedPrompt fake;
    std::vector<bool> seen;
    fake.whileOpen = [&seen] { seen.push_back(prompt::ModalOpen()); };
    EXPECT_FALSE(prompt::ModalOpen());
    prompt::MsgBox(QStringLiteral("a"));
    prompt::OpenFileName(QStringLiteral("開く"), QStringLiteral("*.jxv"));
    prompt::OpenFileNames(QStringLiteral("開く"), QStringLiteral("*.png"));
    prompt::SaveFileName(QStringLiteral("保存"), QStringLiteral("*.jxv"));
    prompt::BrowseFolder(QStringLiteral("フォルダ"));
    prompt::ShowError(QStringLiteral("Sub x()"), 5, QStringLiteral("d"));
    prompt::InputBox(QStringLiteral("名前"));
    EXPECT_EQ(seen, std::vector<bool>(7, true));
    EXPECT_FALSE(prompt::ModalOpen()) << "each box leaves its count when it closes";

    prompt::ModalFlag flag;
    EXPECT_FALSE(flag);
    flag = true;
    flag = true;
    EXPECT_TRUE(flag);
    EXPECT_TRUE(prompt::ModalOpen());
    {
        // A box over the dialog closes without ending the dialog's count.
        prompt::MsgBox(QStringLiteral("b"));
        EXPECT_TRUE(prompt::ModalOpen());
    }
    flag = false;
    EXPECT_FALSE(prompt::ModalOpen());
    flag = false;
    EXPECT_FALSE(prompt::ModalOpen());
}

// A window's modal flag set for a command is clear again when the command throws, through
// either form of setting it.
TEST(Prompt, ModalFlagOfAFailedCommandIsCleared) {
    prompt::ModalFlag flag;
    bool set = false;
    try {
        const prompt::ShowingModal showing(flag);
        const prompt::ShowingModal viaSetter([&set](bool on) { set = on; });
        EXPECT_TRUE(flag);
        EXPECT_TRUE(set);
        EXPECT_TRUE(prompt::ModalOpen());
        throw vb::VbError(13, QStringLiteral("Apply"), QString());
    } catch (const vb::VbError&) {
    }
    EXPECT_FALSE(flag);
    EXPECT_FALSE(set);
    EXPECT_FALSE(prompt::ModalOpen());
    {
        const prompt::ShowingModal notShown(flag, false);
        EXPECT_FALSE(flag);
    }
}
