#include "ui/widgets/MultiLineTextBox.h"

#include <QMimeData>

namespace {

// QMimeData::hasText with one ask for the formats: hasText asks twice, and each ask of an owner
// that does not answer waits out Qt's clipboard timeout.
bool offersText(const QMimeData& data) {
    const QStringList formats = data.formats();
    return formats.contains(QStringLiteral("text/plain")) ||
           formats.contains(QStringLiteral("text/uri-list"));
}

} // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source && offersText(*source);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly() || !offersText(*source))
        return;
    const QString text = source->text();
    if (!text.isEmpty())
        insertPlainText(text);
}
