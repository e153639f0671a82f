#pragma once

#include "script/ColorizeScript.h"
#include "ui/widgets/MultiLineTextBox.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ScriptEditorHost;
class ScriptHighlighter;
class ScriptTarget;
class frmInputCandidate;

// rtxtScript: the script box. Its text has CR LF line breaks and offsets count its characters;
// the document keeps one separator per break. Pastes and drops insert plain text alone.
class ScriptBox : public MultiLineTextBox {
    Q_OBJECT
public:
    explicit ScriptBox(QWidget* parent);

    // Runs before the box sees a key press; true swallows the key.
    std::function<bool(QKeyEvent&)> KeyDown;

signals:
    void GotFocus();
    void LostFocus(Qt::FocusReason reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The ActionScript editor: one window that edits the script the key-frame panels hand it,
// floating or docked into the main window.
class frmScriptEditor : public QWidget {
    Q_OBJECT
public:
    // `docking` and `refocus` are the program-wide blScriptEditorDocking and
    // blScriptEditorRefocus, which outlive the window.
    frmScriptEditor(ScriptEditorHost& host, bool& docking, bool& refocus);
    ~frmScriptEditor() override;

    // Milliseconds of a monotonic clock; tests may replace it.
    static std::function<std::int32_t()>& Clock();

    // The load steps (lists, font, colours, placement, docking, the menu tick); the owner runs
    // them once it holds the window, since docking lays the main window out, which asks it.
    void Form_Load();
    // The close steps (commit, settings, the menu tick); the owner deletes the window after.
    void Form_QueryUnload();

    void frmFrame(ScriptTarget* target) { frmFrame_ = target; }
    void SetScriptText(std::int32_t kind, const QString& text);
    const QString& ScriptText() const { return ScriptText_; }
    void ScriptText(const QString& text);
    std::int32_t ScriptType() const { return ScriptType_; }
    void ScriptType(std::int32_t value);
    bool blTBoxForcus() const { return blTBoxForcus_; }
    std::int32_t ActiveTime() const { return ActiveTime_; }
    void ActiveTime(std::int32_t value) { ActiveTime_ = value; }
    std::int32_t EditorBackColor() const { return EditorBackColor_; }
    void EditorBackColor(std::int32_t value);
    // Red in the low byte.
    std::int32_t EditorForeColor() const;
    void ReflashKeyword();
    void ReflashRTF(const QString& fontName, float fontSize);
    void ChangeColor();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDocking_Click();
    void DockedSize(std::int32_t width, std::int32_t height);
    std::int32_t picCmdBackHeight() const;
    void IndentSelection(bool outdent);
    bool IsLineSelection() const;

    ScriptBox* rtxtScript() const { return rtxtScript_; }
    // The box's text with CR LF line breaks.
    QString BoxText() const;
    // The box's content as a rich-text document, and loading one (its text and its colours).
    QString TextRTF() const;
    void TextRTF(const QString& rtf);
    // What the last colouring pass noted of a leading include directive.
    std::int32_t IncludeNote() const { return includeNote_; }
    bool IncludeOnly() const { return includeOnly_; }
    bool Colored() const { return blColored_; }
    bool Docked() const { return docked_; }
    const QString& FontName() const { return fontName_; }
    QCheckBox* chkMostTop() const { return chkMostTop_; }
    QLabel* lblRow() const { return lblRow_; }
    QPushButton* cmdDocking() const { return cmdDocking_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    // The colour a character of the box is drawn in.
    QColor ColorAt(std::int32_t offset) const;

    // The selection in offsets of BoxText (a line break counts two), and selecting there.
    std::int32_t SelStart() const;
    std::int32_t SelLength() const;
    void Select(std::int32_t start, std::int32_t length);

    // The syntax check of the button "構文チェック": the first problem is reported and the caret
    // goes to its line; otherwise "構文エラーはありません。".
    void CheckScript();
    // Compiles one script or event block whose first line is line baseLine + 1 of the box; true
    // when it compiles, false after the error was reported.
    bool CheckScriptBlock(QString& text, std::int32_t baseLine);
    // Puts the caret at the start of a line (1-based); the first line for one beyond the text.
    void GoToLine(std::int32_t line);
    QPushButton* picCmdCkScript() const { return picCmdCkScript_; }

    // The search area: finds cboSeekText forward or backward, in the box, then, with a range
    // checked, in the other scripts through the main window.
    void SeekText(bool forward);
    QWidget* picFraSeek() const { return picFraSeek_; }
    QComboBox* cboSeekText() const { return cboSeekText_; }
    QPushButton* picCmdSeekTextPrevious() const { return picCmdSeekTextPrevious_; }
    QPushButton* picCmdSeekTextNext() const { return picCmdSeekTextNext_; }
    QCheckBox* chkSeekWhole() const { return chkSeekWhole_; }
    QCheckBox* chkSeekSprite() const { return chkSeekSprite_; }
    QCheckBox* chkChrUpLow() const { return chkChrUpLow_; }

    // The completion list (Ctrl+Space): loaded with the window, hidden between uses.
    frmInputCandidate* InputCandidate() const;
    void UnloadInputCandidate();
    // Opens the list below the caret with the entry nearest to the word at the caret selected.
    void OpenInputCandidate();
    // The caret's place in the box's viewport, in pixels.
    QPoint GetCaretPoint() const;

signals:
    // The user closed the floating window: the owner unloads it.
    void CloseRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void SetEditorFont(const QString& fontName, float fontSize);
    void setBoxText(const QString& text);
    // Shows `text` (lines ended by CR LF), the box holding `shown`, with `runs` (offsets into
    // the text) drawn in the colours of slots 1 to 9.
    void showColored(const QString& text, const QString& shown, const std::vector<ColorRun>& runs,
                     const std::array<QColor, 9>& colors);
    void rtxtScript_Validate(Qt::FocusReason reason);
    bool rtxtScript_KeyDown(QKeyEvent& event);
    // Hands a key to the main window's short cuts while floating; true when they took it.
    bool passKey(const QKeyEvent& event);
    void rtxtScript_SelChange();
    void SetColorTable();
    void chkMostTop_Click();
    void applyCaption();
    void applyFloatingFlags();
    std::int32_t docPosition(std::int32_t offset) const;
    std::int32_t textOffset(std::int32_t position) const;
    void buildSeekControls();
    // Places the strip's controls for their texts in the window's font, then lays out the rest.
    void layoutStrip();
    void layoutSeekArea();
    // The least width of the search area: 128 pixels, or what its second row needs.
    int seekLeastWidth() const;
    // The box below the strip, filling the window.
    void layoutBox();
    void reportCheckError(const QString& text);
    void afterCheckError();
    // The box's caret to a 0-based line and column of the text the check parsed.
    void caretToLineColumn(std::int32_t line, std::int32_t column);
    bool seekInBox(const QString& text, bool forward, bool again, Qt::CaseSensitivity cs);
    void loadInputCandidate();
    void m_frmInput_SelectList(const QString& word);

    ScriptEditorHost& host_;
    bool& blScriptEditorDocking_;
    bool& blScriptEditorRefocus_;

    QPushButton* cmdDocking_ = nullptr;
    QCheckBox* chkMostTop_ = nullptr;
    QPushButton* picCmdTabLeft_ = nullptr;
    QPushButton* picCmdTabRight_ = nullptr;
    QLabel* lblRow_ = nullptr;
    QWidget* picCmdBack_ = nullptr;
    QPushButton* picCmdCkScript_ = nullptr;
    QWidget* picFraSeek_ = nullptr;
    QComboBox* cboSeekText_ = nullptr;
    QPushButton* picCmdSeekTextPrevious_ = nullptr;
    QPushButton* picCmdSeekTextNext_ = nullptr;
    QLabel* lblName_ = nullptr;
    QCheckBox* chkSeekWhole_ = nullptr;
    QCheckBox* chkSeekSprite_ = nullptr;
    QCheckBox* chkChrUpLow_ = nullptr;
    QPointer<frmInputCandidate> m_frmInput_;
    // The word a chosen completion replaces: offset in BoxText and length.
    std::int32_t completionStart_ = 0;
    std::int32_t completionLength_ = 0;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    ScriptBox* rtxtScript_ = nullptr;
    ScriptHighlighter* highlighter_ = nullptr;

    QString ScriptText_;
    std::int32_t ScriptType_ = 0;
    bool editable_ = false;
    ScriptTarget* frmFrame_ = nullptr;
    bool docked_ = false;
    bool blTBoxForcus_ = false;
    std::int32_t ActiveTime_ = -1000;
    std::int32_t EditorBackColor_ = 0xFFFFFF;
    std::int32_t foreColor_ = 0; // red in the low byte

    QString template_;
    QString header_;
    std::array<QColor, 9> slotColors_; // the colours of the header's slots 1 to 9
    bool blColored_ = false;
    bool settingText_ = false; // the box's text is being replaced by the program
    KeywordTable keywords_;
    std::array<QStringList, 5> keywordGroups_;
    std::int32_t includeNote_ = 0;
    bool includeOnly_ = false;
    QString fontName_;
    float fontSize_ = 10;

    int rowHeight_ = 20; // of each of the strip's two rows, pixels
    int seekLeft_ = 140; // the search area's left edge, pixels
    // The search area stands below the strip's first two rows (a docked editor too narrow for
    // it beside them), making a strip of four.
    bool seekBelow_ = false;
    int seekButtonWidth_ = 44;

    QRect floatingRect_; // the floating placement, kept while docked
    bool wasMaximized_ = false;
};
