#include "core/HandlerFailure.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

using HandlerFailure::Recovery;

// Reports what `raise` throws, as an event loop's last catch does.
void reportFrom(const std::function<void()>& raise) {
    try {
        raise();
    } catch (...) {
        HandlerFailure::ReportCurrent();
    }
}

// Whatever escaped a handler is shown as the program's error box shows errors: its source, its
// number and its description, each on its own line.
TEST(HandlerFailure, ShowsSourceNumberAndDescriptionOfWhatWasThrown) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString expected;
    };
    const Case cases[] = {
        {"numbered error",
         [] {
             throw vb::VbError(13, QStringLiteral("clsLayer"),
                               QStringLiteral("型が一致しません。"));
         },
         QStringLiteral("clsLayer\nErr Number：13\n型が一致しません。")},
        {"standard exception", [] { throw std::out_of_range("vector index"); },
         QStringLiteral("Quillo\nErr Number：0\nvector index")},
        {"out of memory", [] { throw std::bad_alloc(); },
         QStringLiteral("Quillo\nErr Number：7\nメモリが不足しています。")},
        {"anything else", [] { throw 42; },
         QStringLiteral("Quillo\nErr Number：0\n不明なエラーが発生しました。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt fake;
        reportFrom(c.raise);
        ASSERT_EQ(fake.messages.size(), 1u);
        // Without a writer (no work is open) the box holds the error alone.
        EXPECT_EQ(fake.messages[0].text, c.expected);
        EXPECT_EQ(fake.messages[0].icon, prompt::Icon::Exclamation);
        EXPECT_EQ(fake.messages[0].buttons, prompt::Buttons::OKOnly);
    }
}

// The copy is written before the box shows, and the box names it and says how to open it; a copy
// that could not be written is told with the reason, also when its writer threw.
TEST(HandlerFailure, BoxTellsWhatBecameOfTheRecoveryCopy) {
    struct Case {
        const char* name;
        std::function<Recovery()> writer;
        QStringList expectedLines;
    };
    const Case cases[] = {
        {"written",
         [] {
             return Recovery{true, QStringLiteral("/r/無題_20260102-030405.jxv"), {}, {}};
         },
         {QStringLiteral("編集中のプロジェクトを次のファイルに保存しました。"),
          QStringLiteral("/r/無題_20260102-030405.jxv"),
          QStringLiteral("「ファイル」→「プロジェクトを開く」で開けます。")}},
        {"not written",
         [] {
             return Recovery{false,
                             QStringLiteral("/r/a_20260102-030405.jxv"),
                             QStringLiteral("ディスクの空き容量が足りません。"),
                             {}};
         },
         {QStringLiteral("編集中のプロジェクトを保存できませんでした。"),
          QStringLiteral("/r/a_20260102-030405.jxv"),
          QStringLiteral("ディスクの空き容量が足りません。")}},
        // Written though the program's reader would refuse it: kept, and the box says why.
        {"written, not readable",
         [] {
             return Recovery{true,
                             QStringLiteral("/r/無題_20260102-030405.jxv"),
                             {},
                             QStringLiteral("メインタイムラインのレイヤー「F」（1段目）で読み込めな"
                                            "くなります。\nフォルダの格納レイヤー数（2）が、フォ"
                                            "ルダに続くレイヤーの数を超えています。")};
         },
         {QStringLiteral("編集中のプロジェクトを次のファイルに保存しました。"),
          QStringLiteral("/r/無題_20260102-030405.jxv"),
          QStringLiteral("ただし、プログラムの不具合のため、このファイルはこのままでは開けません"
                         "（内容はファイルに残っています）。"),
          QStringLiteral("メインタイムラインのレイヤー「F」（1段目）で読み込めなくなります。"),
          QStringLiteral("フォルダの格納レイヤー数（2）が、フォルダに続くレイヤーの数を超えていま"
                         "す。")}},
        {"writer threw",
         []() -> Recovery { throw std::runtime_error("broken symbol"); },
         {QStringLiteral("編集中のプロジェクトを保存できませんでした。"),
          QStringLiteral("broken symbol")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt fake;
        int boxesBeforeCopy = -1;
        const HandlerFailure::RecoveryScope recovery([&] {
            boxesBeforeCopy = int(fake.messages.size());
            return c.writer();
        });
        reportFrom(
            [] { vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsLayerCollection")); });
        EXPECT_EQ(boxesBeforeCopy, 0);
        ASSERT_EQ(fake.messages.size(), 1u);
        const QStringList lines = fake.messages[0].text.split(u'\n');
        EXPECT_EQ(
            lines.mid(0, 4),
            (QStringList{QStringLiteral("clsLayerCollection"), QStringLiteral("Err Number：9"),
                         QStringLiteral("インデックスが有効範囲にありません。"), QString()}));
        EXPECT_EQ(lines.mid(4), c.expectedLines);
    }
}

// An error from an event the open box lets through goes to the log only, so a handler that fails
// on every event cannot stack boxes or copies; the next error after the box is reported again.
TEST(HandlerFailure, ErrorWhileTheBoxIsUpIsNotReportedAgain) {
    ScriptedPrompt fake;
    int copies = 0;
    const HandlerFailure::RecoveryScope recovery([&copies] {
        ++copies;
        return Recovery{true, QStringLiteral("/r/a.jxv"), {}, {}};
    });
    int nested = 0;
    fake.whileOpen = [&nested] {
        for (int i = 0; i < 3; ++i, ++nested)
            reportFrom(
                [] { throw vb::VbError(5, QStringLiteral("paint"), QStringLiteral("again")); });
    };
    reportFrom([] { throw vb::VbError(5, QStringLiteral("first"), QStringLiteral("x")); });
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(copies, 1);

    fake.whileOpen = nullptr;
    reportFrom([] { throw vb::VbError(5, QStringLiteral("second"), QStringLiteral("y")); });
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_TRUE(fake.messages[1].text.startsWith(QStringLiteral("second\n")));
    EXPECT_EQ(copies, 2);
}

// A guarded handler takes its signal's arguments and reports what it throws instead of letting
// it through.
TEST(HandlerFailure, GuardedHandlerReportsInsteadOfThrowing) {
    ScriptedPrompt fake;
    int seen = 0;
    const auto handler = HandlerFailure::Guarded([&seen](int value, const QString& text) {
        seen = value;
        if (text == QLatin1String("fail"))
            throw vb::VbError(6, QStringLiteral("mnuSave"), QStringLiteral("overflow"));
    });
    EXPECT_NO_THROW(handler(1, QStringLiteral("ok")));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_NO_THROW(handler(2, QStringLiteral("fail")));
    EXPECT_EQ(seen, 2);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("mnuSave\nErr Number：6\noverflow"));
}

// After the copy, before the box, the window shows the work as it stands; a failure of that only
// goes to the log, and the box still tells the error and the copy.
TEST(HandlerFailure, WindowResyncsBetweenTheCopyAndTheBox) {
    for (const bool resyncFails : {false, true}) {
        SCOPED_TRACE(resyncFails ? "resync fails" : "resync works");
        ScriptedPrompt fake;
        QStringList steps;
        fake.whileOpen = [&steps] { steps << QStringLiteral("box"); };
        const HandlerFailure::RecoveryScope recovery(
            [&steps] {
                steps << QStringLiteral("copy");
                return Recovery{true, QStringLiteral("/r/a.jxv"), {}, {}};
            },
            [&steps, resyncFails] {
                steps << QStringLiteral("resync");
                if (resyncFails)
                    throw vb::VbError(9, QStringLiteral("DispLayers"), QStringLiteral("redraw"));
            });
        reportFrom([] { throw vb::VbError(5, QStringLiteral("mnuRemoveLayer"), QStringLiteral("x")); });
        EXPECT_EQ(steps, (QStringList{QStringLiteral("copy"), QStringLiteral("resync"),
                                      QStringLiteral("box")}));
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_TRUE(fake.messages[0].text.startsWith(QStringLiteral("mnuRemoveLayer\n")));
        EXPECT_TRUE(fake.messages[0].text.contains(QStringLiteral("/r/a.jxv")));
    }
}

// An error of another thread is not reported there (a box built off the application's thread
// takes the program down): it is handed to the application's thread, which writes the copy and
// shows the box when its event loop comes to it.
TEST(HandlerFailure, ErrorOfAnotherThreadIsReportedOnTheApplicationsThread) {
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "core_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QThread* const main = QCoreApplication::instance()->thread();
    ScriptedPrompt fake;
    std::vector<QThread*> boxThreads;
    std::vector<QThread*> copyThreads;
    fake.whileOpen = [&boxThreads] { boxThreads.push_back(QThread::currentThread()); };
    const HandlerFailure::RecoveryScope recovery([&copyThreads] {
        copyThreads.push_back(QThread::currentThread());
        return Recovery{true, QStringLiteral("/r/a.jxv"), {}, {}};
    });
    std::thread server([] {
        reportFrom([] { throw vb::VbError(9, QStringLiteral("serve"), QStringLiteral("answer")); });
    });
    server.join();
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_TRUE(copyThreads.empty());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.startsWith(QStringLiteral("serve\nErr Number：9\nanswer")));
    EXPECT_EQ(boxThreads, std::vector<QThread*>{main});
    EXPECT_EQ(copyThreads, std::vector<QThread*>{main});
}

} // namespace
