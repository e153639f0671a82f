#include "ui/dialogs/QtPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using prompt::Answer;
using prompt::Buttons;

// The buttons of a box from left to right with the answer each gives.
std::vector<std::pair<QString, Answer>> buttonsOf(Buttons buttons) {
    const QString ok = QStringLiteral("OK");
    const QString cancel = QStringLiteral("キャンセル");
    switch (buttons) {
    case Buttons::OKOnly:
        return {{ok, Answer::OK}};
    case Buttons::OKCancel:
        return {{ok, Answer::OK}, {cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QStringLiteral("中止(&A)"), Answer::Abort},
                {QStringLiteral("再試行(&R)"), Answer::Retry},
                {QStringLiteral("無視(&I)"), Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{QStringLiteral("はい(&Y)"), Answer::Yes},
                {QStringLiteral("いいえ(&N)"), Answer::No},
                {cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QStringLiteral("はい(&Y)"), Answer::Yes},
                {QStringLiteral("いいえ(&N)"), Answer::No}};
    case Buttons::RetryCancel:
        return {{QStringLiteral("再試行(&R)"), Answer::Retry}, {cancel, Answer::Cancel}};
    }
    return {{ok, Answer::OK}};
}

QMessageBox::Icon iconOf(prompt::Icon icon) {
    switch (icon) {
    case prompt::Icon::Critical:
        return QMessageBox::Critical;
    case prompt::Icon::Question:
        return QMessageBox::Question;
    case prompt::Icon::Exclamation:
        return QMessageBox::Warning;
    case prompt::Icon::Information:
        return QMessageBox::Information;
    case prompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The patterns of a list written "*.a;*.b" or "*.a *.b", in their order.
QStringList patternsOf(const QString& list) {
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return list.split(separators, Qt::SkipEmptyParts);
}

bool sameSet(const QStringList& a, const QStringList& b) {
    return QSet<QString>(a.begin(), a.end()) == QSet<QString>(b.begin(), b.end());
}

// The pattern groups of a filter text "description|patterns|...", one per pair.
std::vector<QStringList> patternGroups(const QString& filter) {
    std::vector<QStringList> groups;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        groups.push_back(patternsOf(parts[i + 1]));
    return groups;
}

bool matchesEveryFile(const QString& pattern) {
    return pattern == QLatin1String("*") || pattern == QLatin1String("*.*");
}

// The extension a pattern "*.ext" stands for; "" for a pattern of any other form.
QString extensionOf(const QString& pattern) {
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?\\[\\]]+)$"));
    const QRegularExpressionMatch match = plain.match(pattern);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A name typed in a save dialog gets the first extension of the chosen filter (`chosen`, an
// index into the groups) unless it already matches a pattern of one of the dialog's filters
// (in any letter case): "first" becomes "first.jxv", "first.v2" "first.v2.jxv", while
// "first.jxvz" stays as typed under either project filter. A filter that matches every file adds
// nothing, so a name without an extension can still be chosen.
QString withFilterExtension(const QString& path, const std::vector<QStringList>& groups,
                            qsizetype chosen) {
    if (chosen < 0 || chosen >= qsizetype(groups.size()))
        return path;
    QString extension;
    for (const QString& pattern : groups[std::size_t(chosen)]) {
        if (matchesEveryFile(pattern))
            return path;
        if (extension.isEmpty())
            extension = extensionOf(pattern);
    }
    if (extension.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    for (const QStringList& group : groups) {
        for (const QString& pattern : group) {
            if (!matchesEveryFile(pattern) &&
                QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive)
                    .match(name)
                    .hasMatch())
                return path;
        }
    }
    // "first." asks for an extension of its own: the dot is not doubled.
    return path.endsWith(u'.') ? path + extension : path + u'.' + extension;
}

// The rows of a file dialog that lead to a program: folders, and files this system can run.
class ProgramFiles : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

} // namespace

QStringList QtNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QStringList given = patternsOf(parts[i + 1]);
        // A description that shows its patterns already ("JXVファイル (*.jxv)") loses them: Qt
        // shows the patterns after every description.
        static const QRegularExpression shown(QStringLiteral("\\s*\\(([^()]*)\\)$"));
        const QRegularExpressionMatch match = shown.match(description);
        if (match.hasMatch() && sameSet(patternsOf(match.captured(1)), given))
            description.truncate(match.capturedStart());
        QStringList patterns = given;
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        result.append(description + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return result;
}

prompt::Answer QtPrompt::Ask(const prompt::Message& message) {
    QMessageBox box(iconOf(message.icon), message.title, message.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const auto buttons = buttonsOf(message.buttons);
    std::vector<std::pair<QAbstractButton*, Answer>> made;
    for (const auto& [text, answer] : buttons) {
        const QMessageBox::ButtonRole role =
            answer == Answer::Cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        made.emplace_back(box.addButton(text, role), answer);
    }
    const std::size_t index =
        std::size_t(std::clamp(message.defaultButton, 1, int(made.size()))) - 1;
    box.setDefaultButton(static_cast<QPushButton*>(made[index].first));
    // Escape and the close box answer Cancel where there is one, else the default button.
    QAbstractButton* escape = made[index].first;
    for (const auto& [button, answer] : made) {
        if (answer == Answer::Cancel)
            escape = button;
    }
    box.setEscapeButton(escape);
    box.exec();
    for (const auto& [button, answer] : made) {
        if (box.clickedButton() == button)
            return answer;
    }
    return prompt::DefaultAnswer(message.buttons, message.defaultButton);
}

QStringList QtPrompt::ChooseFiles(const prompt::FileRequest& request) {
    QWidget* parent = QApplication::activeWindow();
    using Kind = prompt::FileRequest::Kind;
    if (request.kind == Kind::Folder) {
        const QString folder =
            QFileDialog::getExistingDirectory(parent, request.title, request.initialDir);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    QFileDialog dialog(parent, request.title, request.initialDir);
    if (request.kind == Kind::Program) {
        // Programs carry no extension here: only Qt's own dialog filters by what runs.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new ProgramFiles(&dialog));
    }
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const qsizetype index = std::clamp<qsizetype>(request.filterIndex, 1, filters.size()) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    switch (request.kind) {
    case Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Every caller asks its own overwrite question once the name is chosen.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case Kind::OpenMultiple:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    default:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList chosen = dialog.selectedFiles();
    if (request.kind == Kind::Save && !chosen.isEmpty())
        chosen.front() = withFilterExtension(chosen.front(), patternGroups(request.filter),
                                             filters.indexOf(dialog.selectedNameFilter()));
    return chosen;
}

std::optional<QString> QtPrompt::AskText(const prompt::TextRequest& request) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
