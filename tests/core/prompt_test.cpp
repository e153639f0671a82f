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
