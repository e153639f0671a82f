/*
 * Fills the font combo boxes (sorted Japanese names, or device fonts then FontNameList) and sets
 * their text, falling back to the default font and then to FallbackFont with a warning at each
 * step.
 */
#include "ui/widgets/FontCombo.h"

#include "core/MdlSort.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "platform/fonts/FontList.h"

#include <QComboBox>

namespace mdlMain {
namespace {

// A combo that is not editable takes only an exact, case-sensitive match; false leaves its
// selection as it was.
bool setComboText(QComboBox* combo, const QString& name) {
    if (combo->isEditable()) {
        combo->setEditText(name);
        return true;
    }
    const int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

void warnReplaced(const QString& missing, const QString& replacement) {
    prompt::MsgBox(QStringLiteral("「") + missing + QStringLiteral("」が見つかりません。\n「") +
                       replacement + QStringLiteral("」へ変更します。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

} // namespace

void FillJapaneseFontCombo(QComboBox* combo) {
    QStringList names = fonts::WithWindowsNames(fonts::JapaneseFamilies());
    if (names.isEmpty())
        names.append(FallbackFont());
    // The list is never empty here, so the last index is at least 0.
    MdlSort::QuickSortStrings(names, 0, static_cast<std::int32_t>(names.size()) - 1);
    combo->addItems(names);
}

void FillFontCombo(QComboBox* combo) {
    for (const fonts::DeviceFont& font : fonts::DeviceFontTable())
        combo->addItem(font.name);
    combo->addItems(FontNameList);
}

void SetFontComboText(QComboBox* combo, const QString& name, bool useDefault) {
    if (setComboText(combo, name))
        return;
    QString fallback = name;
    bool failed = true;
    if (useDefault) {
        fallback = GetDefaultFont();
        if (fallback != name) {
            warnReplaced(name, fallback);
            failed = !setComboText(combo, fallback);
        }
    }
    // Reached without useDefault, when the default is the missing name itself, or when the default
    // is not listed; the warning shows whether or not this last setting takes.
    if ((failed || fallback == name) && fallback != FallbackFont()) {
        setComboText(combo, FallbackFont());
        warnReplaced(fallback, FallbackFont());
    }
}

} // namespace mdlMain
