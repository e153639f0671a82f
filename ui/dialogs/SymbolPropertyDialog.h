#pragma once

#include "core/vb/List.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PictureBox;
class clsFontAdmin;
class clsFrame;
class clsNumTextBox;
class clsSymbolData;
struct ScaleGridRect;

// What the symbol dialogs need of the main window while they run, so that they do not depend on
// it.
class SymbolDialogTarget {
public:
    virtual ~SymbolDialogTarget() = default;

    // The run's folder of preview movies (native).
    virtual QString PreviewFolder() const = 0;
    // The canvas's background (0xRRGGBB), the colour previews are drawn on.
    virtual std::int32_t CanvasBackgroundColor() const = 0;
    // Set while a dialog is shown modally: a second start's open request is ignored meanwhile.
    virtual void blShowModal(bool value) = 0;
    // The project's stage (pixels) and frame rate, for previews of whole movies.
    virtual QSize MainSize() const { return {550, 400}; }
    virtual float ProjectFrameRate() const { return 12; }
    // Plays the movie at `path` in a new preview window sized to `size` (pixels), modal over
    // `owner`; returns when it is closed. A target without preview windows shows nothing.
    virtual void PreView(QWidget* owner, const QString& path, QSize size) {
        static_cast<void>(owner), static_cast<void>(path), static_cast<void>(size);
    }
};

// Runs a handler of a symbol dialog and returns whether it ended without an error. What it throws
// is shown in the standard error box headed by `procedure`, or, for an empty one (OK's own
// errors), as "Err Number：" with the number and the description.
bool GuardedHandler(const QString& procedure, const std::function<void()>& body);

// A modal dialog with number boxes and OK and Cancel buttons. OK first validates the focused
// number box (a refused value keeps the dialog open, nothing written); Enter and Esc in a number
// box only commit or restore that box. Cancel and the close box set blCancel.
class NumberBoxDialog : public QDialog {
public:
    // Cancelled, or closed by the close box; false after OK and while open.
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

protected:
    explicit NumberBoxDialog(QWidget* parent);

    // A number box attached to `box`, of `mode` and range; OK validates it when it has the focus.
    clsNumTextBox* NumberBox(QLineEdit* box, std::int32_t mode, double min, double max);
    // "&OK" and "キャンセル(&C)" at their places (pixels); OK runs Accept.
    void CreateButtons(QRect ok, QRect cancel);
    // Runs when OK is pressed and the focused number box took its value; the dialog closes only
    // when it calls accept().
    virtual void Accept() = 0;

    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    bool focusedBoxRefuses() const;

    std::vector<clsNumTextBox*> numberBoxes_;
    bool blCancel_ = false;
};

// A symbol property dialog: binds one symbol (SymbolData, its ID editable) or several of one kind
// (colEditSymbol: the title gets "-複数選択", differing values show empty or grayed and are left
// unchanged, the ID box is disabled). Nothing reaches the symbols before OK, and OK checks and
// converts every value before it writes the first one.
class SymbolPropertyDialog : public NumberBoxDialog {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

    // Binding; a dialog is bound once.
    const std::shared_ptr<clsSymbolData>& SymbolData() const { return SymbolData_; }
    void SymbolData(std::shared_ptr<clsSymbolData> symbol);
    const SymbolCollection& colEditSymbol() const { return colEditSymbol_; }
    void colEditSymbol(SymbolCollection symbols);
    bool Several() const { return !colEditSymbol_.IsEmpty(); }

    // The largest width and height the size group takes (pixels).
    static constexpr std::int32_t SizeMax = 9999;

    // The box shows the flag set when `count` of `total` symbols have it, clear when none, grayed
    // otherwise. Only binding grays a box: a click on a grayed box sets it.
    static void SetCheckValue(QCheckBox* box, std::int32_t count, std::int32_t total);

    QLineEdit* txtID = nullptr;
    clsNumTextBox* m_ntxtID = nullptr;
    // The export fields, present in the dialogs whose kind is exported by name.
    PictureBox* picFraExport = nullptr;
    QLineEdit* txtObjectName = nullptr;
    QCheckBox* chkExport = nullptr;
    QCheckBox* chkExportTop = nullptr;

protected:
    SymbolPropertyDialog(const QString& title, QWidget* parent);

    // "ID：" and its box (1..9999) at their places in `container` (pixels).
    void CreateIDBox(QWidget* container, QRect label, QRect box);
    // The group "書き出し" at `place` in `container`: the identifier (with its tool tip) and the
    // two export flags.
    void CreateExportGroup(QWidget* container, QRect place, const QString& identifierTip);
    // The group "サイズ" at `place` in `container`: "幅　：" and "高さ：" with their number boxes
    // (pixels, 1..SizeMax).
    PictureBox* CreateSizeGroup(QWidget* container, QRect place, QLineEdit*& width,
                                QLineEdit*& height);
    // The group "９スライス（SWF8以降）" at `place` in `container`: "９スライスを適用する" and
    // the button "編集" that opens the 9-slice guide editor.
    PictureBox* CreateNineSliceGroup(QWidget* container, QRect place, QCheckBox*& apply,
                                     QPushButton*& edit);
    // The file label across the top (caption and tool tip the path) and its "..." button, in a
    // row `width` pixels wide.
    void CreateFileLabel(int width, QLabel*& label, QPushButton*& browse);
    // Shows a stored path in the file label and its tool tip, as the user reads it.
    static void ShowFilePath(QLabel* label, const QString& path);
    // "ファイルの読み込みに失敗しました。" titled "読み込みエラー".
    static void FileReadError();
    // Whether the 9-slice guides are ready for OK: false, after saying
    // "９スライスの編集がされていません。" titled "未編集項目", when `apply` is checked and no
    // guide was edited into `rect`.
    static bool NineSliceReady(const QCheckBox* apply, const ScaleGridRect& rect);
    // A check box whose grayed state only binding sets.
    QCheckBox* CheckBox(const QString& caption, QWidget* container, QRect place);

    virtual void BindOne(clsSymbolData& symbol) = 0;
    virtual void BindSeveral(const SymbolCollection& symbols) = 0;
    // Dialog checks and conversions before anything is written; false keeps the dialog open
    // (after saying why). Runs only after the common values have been read.
    virtual bool PrepareApply() { return true; }
    // Writes the prepared values into one bound symbol; cannot fail.
    virtual void ApplySymbolProperty(clsSymbolData& symbol) = 0;

private:
    void Accept() override;

    std::shared_ptr<clsSymbolData> SymbolData_;
    SymbolCollection colEditSymbol_;
    clsFrame* fraExport_ = nullptr;
    clsFrame* fraSize_ = nullptr;
    clsFrame* fraNineSlice_ = nullptr;
};

// Keeps a dialog two screen widths to the left, off the screen, for its lifetime: while it reads
// a file the user chose, whose reader may show windows of its own. It comes back on every path.
class OffScreen {
public:
    explicit OffScreen(QWidget& dialog);
    ~OffScreen();
    OffScreen(const OffScreen&) = delete;
    OffScreen& operator=(const OffScreen&) = delete;

private:
    QWidget& dialog_;
    QPoint place_;
};

// Runs a file reader for a dialog: a reader that raises an error has failed to read the file.
template <class Read>
bool ReadSucceeds(Read&& read) {
    try {
        return read();
    } catch (const std::exception&) {
        return false;
    }
}
