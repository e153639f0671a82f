#pragma once

#include <QDialog>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "キーワード編集": the names and keywords of the script editor's five keyword groups and the
// eight colours (comments, numbers, strings, groups 1 to 5). OK writes the lists into the user's
// "keyword" folder; a list that cannot be written is reported and the dialog stays open.
class frmKeywordEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmKeywordEdit(QWidget* parent = nullptr);

    // Runs after OK has written the lists: an open script editor takes them up.
    std::function<void()> Refresh;

    // Fills the list box from a group's keywords (one empty string fills nothing).
    void FillKeywordList(const QStringList& keywords);
    // The list box's entries in list order; one empty string for an empty list.
    QStringList StoreKeywordList() const;
    // The list box holds exactly `text` (letter case counts).
    bool KeywordExists(const QString& text) const;
    void DrawColorPreview(std::int32_t color);

    void cboKeywordName_Click();
    void lblColor_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdEditName_Click();
    void cmdOK_Click();

    // Red in the low byte, in the order of the colour list.
    const std::array<std::int32_t, 8>& Colors() const { return colors_; }
    const QStringList& Group(int index) const { return groups_[std::size_t(index)]; }

    QComboBox* cboKeywordName;
    QPushButton* cmdEditName;
    QListWidget* lstKeyword;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QLabel* lblColorCode;
    QLabel* lblColor;
    QLabel* picColorPrev;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Inserts at the list's place: sorted without regard to letter case.
    int addSorted(const QString& keyword);
    // Makes each column of the list as wide as its longest keyword in the list's font, at least
    // 98 pixels.
    void fitColumns();
    void showColor(std::int32_t color);
    void enableKeywordButtons();

    std::array<std::int32_t, 8> colors_{};
    std::array<QStringList, 5> groups_;
    int shown_ = -1;
};
