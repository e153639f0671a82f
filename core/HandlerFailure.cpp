#include "core/HandlerFailure.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"

#include <QStandardPaths>
#include <QtDebug>

#include <exception>
#include <optional>

namespace HandlerFailure {
namespace {

RecoveryWriter& installed() {
    static RecoveryWriter writer;
    return writer;
}

// A report's box is up.
bool reporting = false;

// The exception being handled as a numbered error: a numbered error as it stands, another
// standard exception as error 0 with its own text (running out of memory as error 7).
vb::VbError currentError() {
    const QString source = prompt::ApplicationTitle();
    try {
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
        return writer();
    } catch (const std::exception& e) {
        return {false, QString(), QString::fromUtf8(e.what())};
    } catch (...) {
        return {false, QString(), QStringLiteral("不明なエラーが発生しました。")};
    }
}

} // namespace

QString RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/quillo/recovery");
}

RecoveryScope::RecoveryScope(RecoveryWriter writer) : previous_(std::move(installed())) {
    installed() = std::move(writer);
}

RecoveryScope::~RecoveryScope() {
    installed() = std::move(previous_);
}

QString ReportText(const QString& source, std::int32_t number, const QString& description,
                   const Recovery* recovery) {
    QString text = prompt::ErrorText(source, number, description);
    if (!recovery)
        return text;
    if (recovery->written) {
        text += QStringLiteral("\n\n編集中のプロジェクトを次のファイルに保存しました。\n") +
                recovery->file +
                QStringLiteral("\n「ファイル」→「プロジェクトを開く」で開けます。");
    } else {
        text += QStringLiteral("\n\n編集中のプロジェクトを保存できませんでした。");
        if (!recovery->file.isEmpty())
            text += u'\n' + recovery->file;
        if (!recovery->reason.isEmpty())
            text += QStringLiteral("\n") + recovery->reason;
    }
    return text;
}

void ReportCurrent() noexcept {
    try {
        const vb::VbError error = currentError();
        if (reporting) {
            qWarning().noquote() << "Quillo: error while an error was reported:"
                                 << QString::fromUtf8(error.what());
            return;
        }
        reporting = true;
        struct Done {
            ~Done() { reporting = false; }
        } done;
        std::optional<Recovery> recovery;
        if (const RecoveryWriter& writer = installed())
            recovery = writeRecovery(writer);
        prompt::MsgBox(ReportText(error.source(), error.number(), error.description(),
                                  recovery ? &*recovery : nullptr),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    } catch (...) {
        qWarning("Quillo: an error could not be reported");
    }
}

} // namespace HandlerFailure
