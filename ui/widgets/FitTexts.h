#pragma once

#include <initializer_list>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QRect;
class QString;
class QWidget;

// Windows laid out in fixed places (in twips) meet fonts of other widths here. FitTexts grows
// what a text needs, never shrinks anything, and keeps every control where it stands.
namespace FitTexts {

// Widens each label, check box and option button below `window` (a window, or a container in
// one) that is narrower or lower than
// its text in its font (keeping its left edge and its vertical centre), grows every container
// whose controls then stand out of it, and grows `window` likewise and so that its title shows
// beside the title bar's buttons. A fixed-size window stays fixed at its new size.
void Fit(QWidget* window);

// Widens the controls of `column` (one above the other, of one left edge and width) by `shift`
// pixels and moves the controls right of them on their rows as far, each once.
void Widen(const std::vector<QWidget*>& column, int shift);

// Widens the number boxes of `column` likewise so that `widest`, the widest value they hold,
// shows whole in their font. Never narrows them.
void Widen(std::initializer_list<QLineEdit*> column, const QString& widest);
// The width `box` needs to show `text` whole in its font, its frame and margins included.
int BoxWidth(const QLineEdit* box, const QString& text);

// Where a one-line label, check box or option button draws: the width it asks for (indicator
// and text) from its left edge, a line of its font high, centred in its height; any other widget
// its whole place. In its parent's pixels.
QRect TextBand(const QWidget* w);

// Where `label` draws its one-line text (its mnemonic's "&" left out when it has a buddy), in
// its parent's pixels; empty for no text or a wrapped one.
QRect DrawnText(const QLabel* label);

// The width entry `row` of `list` asks for in its font, check box included.
int EntryWidth(const QListWidget* list, int row);
// The width `list` needs to show each of its entries whole, frame included.
int ListWidth(const QListWidget* list);

// The width a window needs for its title: the text in the title font and room for the title
// bar's icon and buttons.
int TitleWidth(const QWidget* window);

} // namespace FitTexts
