#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QListWidget;

// The completion list of the script editor: a frameless, topmost tool window (no task-bar
// entry) with every keyword of the five groups, sorted without regard to letter case. It hides
// itself whenever it loses the activation.
class frmInputCandidate : public QWidget {
    Q_OBJECT
public:
    explicit frmInputCandidate(QWidget* parent = nullptr);

    // Refills the list: groups 3, 1, 4, 2 and 5, each in list order (an empty group adds
    // nothing); a word in two groups, or twice in one, stands twice.
    void Fill(const std::array<QStringList, 5>& groups);
    // Selects the first entry that the prefix sorts before or equals (any letter case); the last
    // one when it sorts after all. The selected entry becomes the top row when the list allows.
    void SetString(const QString& prefix);
    QListWidget* lstInputCandidate() const { return lstInputCandidate_; }
    QStringList Entries() const;

    // Runs whenever the list hides on losing the activation (the editor notes the time).
    std::function<void()> Closed;

signals:
    // An entry was chosen (double click or Tab).
    void SelectList(const QString& word);
    // Esc, or after a choice: the focus goes back to the script box.
    void ReturnFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void choose();

    QListWidget* lstInputCandidate_ = nullptr;
};
