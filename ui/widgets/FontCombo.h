#pragma once

#include <QString>

class QComboBox;

// The font combo boxes of the text and option dialogs (members of the main module).
namespace mdlMain {

// The installed Japanese fonts (with the Windows names of their stand-ins), in ascending order;
// "ＭＳ ゴシック" alone when there are none.
void FillJapaneseFontCombo(QComboBox* combo);

// The device fonts "_sans", "_serif", "_typewriter", "_ゴシック", "_等幅", "_明朝", then every
// name of mdlMain::FontNameList.
void FillFontCombo(QComboBox* combo);

// Shows `name` in the combo. When it is not there: with `useDefault`, warns and shows the
// default font instead; when that fails too (or without `useDefault`), warns and shows
// "ＭＳ ゴシック". An editable combo takes any name.
void SetFontComboText(QComboBox* combo, const QString& name, bool useDefault);

} // namespace mdlMain
