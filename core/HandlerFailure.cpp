/*
 * Reports an exception that reached the event loop without ending the program. ReportCurrent hands
 * an error raised on another thread to the application's thread, turns the exception being handled
 * into a numbered error, and blocks re-entry with an atomic flag. It then runs the installed
 * recovery writer and resync and shows ReportText in a message box. RecoveryScope swaps the
 * process-wide writer and resync, held in function-local statics, and restores the previous pair
 * when it ends. Failures of the writer or resync are caught, so a report never throws.
 */
#include "core/HandlerFailure.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <atomic>
#include <exception>
#include <optional>

namespace HandlerFailure {
namespace {

// A function-local static, so a writer exists before any scope installs one; it stays empty until
// then, which ReportCurrent checks.
RecoveryWriter& installed() {
    static RecoveryWriter writer;
    return writer;
}

Resync& installedResync() {
    static Resync resync;
    return resync;
}

// A report is being made (its copy, its resync or its box). Only the application's thread
// reports; atomic all the same, as a report without an application runs where it fails.
std::atomic<bool> reporting{false};

// The exception being handled as a numbered error: a numbered error as it stands, another
// standard exception as error 0 with its own text (running out of memory as error 7).
vb::VbError currentError() {
    const QString source = prompt::ApplicationTitle();
    try {
        // Rethrows the exception being handled, so this works only inside a catch block; each
        // catch below maps one kind.
        throw;
    } catch (const vb::VbError& e) {
        return e;
    } catch (const std::exception& e) {
        return vb::AsVbError(e, source);
    } catch (...) {
        return vb::VbError(0, source, QStringLiteral("不明なエラーが発生しました。"));
    }
}

Recovery writeRecovery(const RecoveryWriter& writer) {
    try {
        // A throwing writer becomes a not-written Recovery with its text as the reason and no
        // path, so the report still goes out.
        return writer();
    } catch (const std::exception& e) {
        return {false, QString(), QString::fromUtf8(e.what()), {}};
    } catch (...) {
        return {false, QString(), QStringLiteral("不明なエラーが発生しました。"), {}};
    }
}

} // namespace

QString RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quillo/recovery");
}

RecoveryScope::RecoveryScope(RecoveryWriter writer, Resync resync)
    : previousWriter_(std::move(installed())), previousResync_(std::move(installedResync())) {
    installed() = std::move(writer);
    installedResync() = std::move(resync);
}

RecoveryScope::~RecoveryScope() {
    installed() = std::move(previousWriter_);
    installedResync() = std::move(previousResync_);
}

QString ReportText(const QString& source, std::int32_t number, const QString& description,
                   const Recovery* recovery) {
    QString text = prompt::ErrorText(source, number, description);
    if (!recovery)
        return text;
    if (recovery->written) {
        text += QStringLiteral("\n\n編集中のプロジェクトを次のファイルに保存しました。\n") +
                recovery->file + u'\n';
        text += recovery->unreadable.isEmpty()
                    ? QStringLiteral("「ファイル」→「プロジェクトを開く」で開けます。")
                    : QStringLiteral("ただし、プログラムの不具合のため、このファイルはこのままでは"
                                     "開けません（内容はファイルに残っています）。\n") +
                          recovery->unreadable;
    } else {
        text += QStringLiteral("\n\n編集中のプロジェクトを保存できませんでした。");
        if (!recovery->file.isEmpty())
            text += u'\n' + recovery->file;
        if (!recovery->reason.isEmpty())
            text += QStringLiteral("\n") + recovery->reason;
    }
    return text;
}

namespace {

// Hands the error being handled to the application's thread; false when this is that thread or
// there is no application.
bool carriedToApplicationThread() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return false;
    // The lambda keeps the exception_ptr; on the application's thread it rethrows and catches it,
    // so ReportCurrent runs inside a catch block again.
    QMetaObject::invokeMethod(
        app,
        [error = std::current_exception()] {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                ReportCurrent();
            }
        },
        Qt::QueuedConnection);
    return true;
}

void resync(const Resync& resync) {
    try {
        resync();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Quillo: the window could not show the work after an error:"
                             << QString::fromUtf8(e.what());
    } catch (...) {
        qWarning("Quillo: the window could not show the work after an error");
    }
}

} // namespace

void ReportCurrent() noexcept {
    try {
        if (carriedToApplicationThread())
            return;
        const vb::VbError error = currentError();
        // exchange sets the flag and returns its old value, so a second report while the first box
        // is open only logs.
        if (reporting.exchange(true)) {
            qWarning().noquote() << "Quillo: error while an error was reported:"
                                 << QString::fromUtf8(error.what());
            return;
        }
        // Resets the flag on every way out of this block, including a throw caught below.
        struct Done {
            ~Done() { reporting = false; }
        } done;
        std::optional<Recovery> recovery;
        // An empty std::function converts to false, so without a writer recovery stays empty and
        // ReportText adds nothing.
        if (const RecoveryWriter& writer = installed())
            recovery = writeRecovery(writer);
        if (recovery && recovery->written && !recovery->unreadable.isEmpty())
            qWarning().noquote() << "Quillo: the recovery copy" << recovery->file
                                 << "was written, but the program cannot open it as it stands:"
                                 << recovery->unreadable;
        // The resync runs only after the writer, once the copy holds the work.
        if (const Resync& r = installedResync())
            resync(r);
        prompt::MsgBox(ReportText(error.source(), error.number(), error.description(),
                                  recovery ? &*recovery : nullptr),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    } catch (...) {
        qWarning("Quillo: an error could not be reported");
    }
}

} // namespace HandlerFailure
