/*
 * Runs the script editor: a text box for one script with a strip of buttons and a search area,
 * which takes its keywords, colours and font from the settings. Text goes in through SetScriptText
 * or ScriptText, is coloured by ColorizeScript and handed to the highlighter as runs, and goes out
 * to frmFrame_ on OK or when the box loses its focus. Edits clear the colouring until the next
 * ChangeColor, and settingText_ keeps the box's own text loads from counting as edits. Docking
 * moves the same widget between a top-level window and the host's panel, with docked_ steering
 * layout, key passing and captions. Form_Load must run before the box is used, and
 * Form_QueryUnload commits and saves before the window goes.
 */
#include "script/frmScriptEditor.h"

#include "core/mdlColor.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/settings/mdlMainSettings.h"
#include "platform/fonts/FontList.h"
#include "script/KeywordFiles.h"
#include "script/ScriptHighlighter.h"
#include "script/ScriptRtf.h"
#include "script/frmInputCandidate.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/ScriptEditorHost.h"
#include "ui/widgets/ControlEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

// Sizes in twips become pixels by dividing by 15: 9420 twips is 628 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kStripHeight = 40; // two rows of buttons, 600 twips
constexpr int kRowHeight = kStripHeight / 2;
// 2100 twips is 140 pixels, the least left edge of the search area.
constexpr int kSeekLeft = 2100 / kTwipsPerPixel;
// Back colour of a read-only box; its three bytes are equal, so byte order does not change it.
constexpr std::int32_t kLockedBack = 0xE0E0E0;
const QString kPlacementSection = QStringLiteral("ScriptEditor");

// Colours as the settings hold them: red in the low byte.
QColor fromBgr(std::int32_t c) {
    // Example: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Colours as the colour list and the documents hold them: 0xRRGGBB.
QColor fromRgb(std::int32_t c) {
    // Example: 0xFF0000 gives red 255, green 0, blue 0, the reverse of fromBgr.
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// Buttons take no focus, so a click leaves the focus in the text box and its focus-out commit is
// not set off.
QPushButton* flatButton(QWidget* parent, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(place);
    return button;
}

} // namespace

ScriptBox::ScriptBox(QWidget* parent) : MultiLineTextBox(parent) {
    // Lines never wrap; the text starts 8 pixels in from the left edge.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setViewportMargins(8, 0, 0, 0);
}

// The KeyDown hook returns true for keys it has handled; those never reach the editing of the base
// class.
void ScriptBox::keyPressEvent(QKeyEvent* event) {
    if (KeyDown && KeyDown(*event)) {
        event->accept();
        return;
    }
    MultiLineTextBox::keyPressEvent(event);
}

void ScriptBox::focusInEvent(QFocusEvent* event) {
    MultiLineTextBox::focusInEvent(event);
    // Emitted after the base class has taken the focus, so handlers see the box focused.
    emit GotFocus();
}

void ScriptBox::focusOutEvent(QFocusEvent* event) {
    MultiLineTextBox::focusOutEvent(event);
    emit LostFocus(event->reason());
}

// Returns a reference, so the clock can be replaced; by default it gives milliseconds since its
// first call, cut to 32 bits.
std::function<std::int32_t()>& frmScriptEditor::Clock() {
    static std::function<std::int32_t()> clock = [] {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return std::int32_t(timer.elapsed());
    };
    return clock;
}

// The main window as parent with Qt::Window makes a separate top-level window; docking and refocus
// are the host's flags, written here by reference.
frmScriptEditor::frmScriptEditor(ScriptEditorHost& host, bool& docking, bool& refocus)
    : QWidget(host.MainWindow(), Qt::Window), host_(host), blScriptEditorDocking_(docking),
      blScriptEditorRefocus_(refocus) {
    setObjectName(QStringLiteral("frmScriptEditor"));
    // 628 by 632 pixels until a stored placement is restored.
    resize(9420 / kTwipsPerPixel, 9480 / kTwipsPerPixel);
    buildControls();
}

// Keywords come first; SetEditorFont must run before ReflashRTF, whose header is built from
// template_, and an empty font name there keeps that font.
void frmScriptEditor::Form_Load() {
    loadInputCandidate();
    ReflashKeyword();
    SetEditorFont(mdlMain::GetEditorFontName(), float(mdlMain::GetEditorFontSize()));
    ReflashRTF(QString(), 0);
    EditorBackColor(EditorBackColor_);
    ScriptType_ = 0; // no caption until a script type is set
    editable_ = true;

    host_.RestorePlacement(this, kPlacementSection);
    chkMostTop_->setChecked(mdlMain::GetScriptEditorMostTop());
    applyFloatingFlags();
    // A window stored as docked is docked again at once, using the same path as the button.
    if (blScriptEditorDocking_)
        cmdDocking_Click();
    host_.mnuScriptEditorChecked(true);
}

frmScriptEditor::~frmScriptEditor() {
    // The box loses its focus while the window goes: no commit then.
    disconnect(rtxtScript_, nullptr, this, nullptr);
    disconnect(rtxtScript_->document(), nullptr, this, nullptr);
    // The hook captures this; cleared so no key reaches a destroyed window.
    rtxtScript_->KeyDown = nullptr;
    UnloadInputCandidate();
}

void frmScriptEditor::buildControls() {
    cmdDocking_ = new QPushButton(QStringLiteral("<<"), this);
    cmdDocking_->setObjectName(QStringLiteral("cmdDocking"));
    cmdDocking_->setFocusPolicy(Qt::NoFocus);
    connect(cmdDocking_, &QPushButton::clicked, this, [this] { cmdDocking_Click(); });

    chkMostTop_ = new QCheckBox(QStringLiteral("前面"), this);
    chkMostTop_->setObjectName(QStringLiteral("chkMostTop"));
    chkMostTop_->setFocusPolicy(Qt::NoFocus);
    connect(chkMostTop_, &QCheckBox::toggled, this, [this] { chkMostTop_Click(); });

    picCmdTabLeft_ = flatButton(this, QStringLiteral("←"), QRect(52, 20, 24, 20));
    picCmdTabLeft_->setObjectName(QStringLiteral("picCmdTabLeft"));
    connect(picCmdTabLeft_, &QPushButton::clicked, this, [this] {
        // The indent buttons do nothing while the script is read-only.
        if (!rtxtScript_->isReadOnly())
            IndentSelection(true);
    });
    picCmdTabRight_ = flatButton(this, QStringLiteral("→"), QRect(78, 20, 24, 20));
    picCmdTabRight_->setObjectName(QStringLiteral("picCmdTabRight"));
    connect(picCmdTabRight_, &QPushButton::clicked, this, [this] {
        if (!rtxtScript_->isReadOnly())
            IndentSelection(false);
    });
    picCmdCkScript_ = flatButton(this, QStringLiteral("構文チェック"), QRect(52, 0, 84, 20));
    picCmdCkScript_->setObjectName(QStringLiteral("picCmdCkScript"));
    connect(picCmdCkScript_, &QPushButton::clicked, this, [this] { CheckScript(); });
    buildSeekControls();

    lblRow_ = new QLabel(QStringLiteral("Line：1"), this);
    lblRow_->setObjectName(QStringLiteral("lblRow"));

    // Never shown: its buttons commit and revert, its height is the least the main window
    // leaves to the docked editor.
    picCmdBack_ = new QWidget(this);
    picCmdBack_->hide();
    cmdOK_ = new QPushButton(QStringLiteral("&OK"), picCmdBack_);
    cmdCancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), picCmdBack_);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    rtxtScript_ = new ScriptBox(this);
    rtxtScript_->setObjectName(QStringLiteral("rtxtScript"));
    rtxtScript_->move(0, kStripHeight);
    highlighter_ = new ScriptHighlighter(rtxtScript_->document());
    rtxtScript_->KeyDown = [this](QKeyEvent& event) { return rtxtScript_KeyDown(event); };
    connect(rtxtScript_, &ScriptBox::GotFocus, this, [this] { blTBoxForcus_ = true; });
    // Leaving the box commits its text, unless rtxtScript_Validate finds a reason to wait.
    connect(rtxtScript_, &ScriptBox::LostFocus, this, [this](Qt::FocusReason reason) {
        blTBoxForcus_ = false;
        rtxtScript_Validate(reason);
    });
    connect(rtxtScript_, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { rtxtScript_SelChange(); });
    // A change of the characters, not of their formats (the highlighter's passes change those).
    connect(rtxtScript_->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                // Any typed change drops the colouring; setBoxText's own replacement is excluded
                // by settingText_.
                if ((removed || added) && !settingText_)
                    SetColorTable();
            });
    // layoutStrip also places the search controls, so it runs only after buildSeekControls.
    layoutStrip();
}

void frmScriptEditor::layoutStrip() {
    // Each control has a least place and width (pixels); a wider or taller font moves each
    // control right of the one before it, never left of its least place.
    const QFontMetrics fm = fontMetrics();
    // Example: a font 22 pixels high gives rows of 26 pixels; smaller fonts keep 20.
    const int row = std::max(kRowHeight, fm.height() + 4);
    rowHeight_ = row;
    // Text width plus 12 pixels of button margin.
    const auto textWidth = [&fm](const QString& text) { return fm.horizontalAdvance(text) + 12; };
    // Returns the control's right edge, x + width − 1, so the next control starts a few pixels
    // beyond it.
    const auto place = [row](QWidget* w, int x, int y, int width) {
        w->setGeometry(x, y * row, width, row);
        return w->geometry().right();
    };
    // With the least widths the docking button ends at 47, so the check button starts at max(52,
    // 52) = 52.
    int right =
        place(cmdDocking_, 0, 0,
              std::max({48, textWidth(QStringLiteral("<<")), textWidth(QStringLiteral(">>"))}));
    const int firstRow = place(picCmdCkScript_, std::max(52, right + 5), 0,
                               std::max(84, textWidth(picCmdCkScript_->text())));
    right = place(chkMostTop_, 0, 1, std::max(48, chkMostTop_->sizeHint().width()));
    right = place(picCmdTabLeft_, std::max(52, right + 5), 1,
                  std::max(24, textWidth(picCmdTabLeft_->text())));
    right = place(picCmdTabRight_, right + 3, 1, std::max(24, textWidth(picCmdTabRight_->text())));
    // Room for a line number of five digits.
    right = place(lblRow_, right + 7, 1, fm.horizontalAdvance(QStringLiteral("Line：99999")) + 4);
    // The search area starts right of both rows, 140 pixels at least: both rows ending at 135 give
    // max(140, 140) = 140.
    seekLeft_ = std::max(kSeekLeft, std::max(firstRow, right) + 5);

    // The search area's second row: "範囲：" and the three boxes.
    right = place(lblName_, 0, 1, std::max(40, fm.horizontalAdvance(lblName_->text()) + 2));
    right = place(chkSeekWhole_, right + 1, 1, std::max(52, chkSeekWhole_->sizeHint().width()));
    right = place(chkSeekSprite_, right + 1, 1, std::max(110, chkSeekSprite_->sizeHint().width()));
    place(chkChrUpLow_, right + 5, 1, std::max(110, chkChrUpLow_->sizeHint().width()));
    seekButtonWidth_ = std::max(
        {44, textWidth(picCmdSeekTextPrevious_->text()), textWidth(picCmdSeekTextNext_->text())});
    // Two rows high; picCmdBackHeight reports this in twips.
    picCmdBack_->setGeometry(0, 0, 200, 2 * row);

    layoutSeekArea();
    layoutBox();
}

// Commits first, then clears frmFrame_ so later OK or focus-out calls store nothing; placement is
// saved only when floating, since docked geometry belongs to the panel.
void frmScriptEditor::Form_QueryUnload() {
    cmdOK_Click();
    frmFrame_ = nullptr;
    mdlMain::SaveScriptEditorMostTop(chkMostTop_->isChecked());
    blScriptEditorDocking_ = docked_;
    mdlMain::SaveScriptEditorDocking(docked_);
    if (!docked_)
        host_.SavePlacement(this, kPlacementSection);
    host_.mnuScriptEditorChecked(false);
}

// The type is set before the text, so read-only state and back colour are in place when the text
// is shown and coloured.
void frmScriptEditor::SetScriptText(std::int32_t kind, const QString& text) {
    ScriptText_ = text;
    blColored_ = false;
    ScriptType(kind);
    setBoxText(text);
    ChangeColor();
}

void frmScriptEditor::ScriptText(const QString& text) {
    ScriptText_ = text;
    blColored_ = false;
    setBoxText(text);
    ChangeColor();
}

// Only kinds 0 to 2 are editable, matching the three captions; any other value makes the box
// read-only and disables OK and Cancel.
void frmScriptEditor::ScriptType(std::int32_t value) {
    ScriptType_ = value;
    editable_ = value >= 0 && value <= 2;
    rtxtScript_->setReadOnly(!editable_);
    EditorBackColor(EditorBackColor_);
    cmdOK_->setEnabled(editable_);
    cmdCancel_->setEnabled(editable_);
    applyCaption();
}

void frmScriptEditor::applyCaption() {
    static const QString kinds[] = {QStringLiteral("フレームアクション"),
                                    QStringLiteral("ボタンアクション"),
                                    QStringLiteral("クリップアクション")};
    // kinds is indexed only when editable_, so the index is always 0 to 2; other kinds get an
    // empty caption.
    const QString caption = QStringLiteral("スクリプトエディタ（") +
                            (editable_ ? kinds[ScriptType_] : QString()) + QStringLiteral("）");
    setWindowTitle(caption);
    if (docked_)
        host_.fraScriptEditorCaption(caption);
}

// Reads the box's read-only state, so it must run again after that state changes, as ScriptType
// does.
void frmScriptEditor::EditorBackColor(std::int32_t value) {
    EditorBackColor_ = value;
    QPalette palette = rtxtScript_->palette();
    const QColor back = fromBgr(rtxtScript_->isReadOnly() ? mdlColor::SwapRB(kLockedBack) : value);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Text, fromBgr(foreColor_));
    rtxtScript_->setPalette(palette);
    rtxtScript_->setAutoFillBackground(true);
}

std::int32_t frmScriptEditor::EditorForeColor() const {
    return foreColor_;
}

// Group index i reads keyword(i+1).txt: the first group reads keyword1.txt; an open completion
// list is refilled too.
void frmScriptEditor::ReflashKeyword() {
    for (std::size_t i = 0; i < keywordGroups_.size(); ++i)
        mdlMain::LoadKeywordFile(QStringLiteral("keyword%1.txt").arg(i + 1), keywordGroups_[i]);
    keywords_.Load(keywordGroups_);
    if (m_frmInput_)
        m_frmInput_->Fill(keywordGroups_);
}

// A size of zero or below shows 10 points in the box, while the document template keeps the size
// as given.
void frmScriptEditor::SetEditorFont(const QString& fontName, float fontSize) {
    blColored_ = false;
    fontName_ = fontName;
    fontSize_ = fontSize;
    QFont font(fonts::ResolveFamily(fontName));
    font.setPointSizeF(fontSize > 0 ? double(fontSize) : 10.0);
    font.setStyleHint(QFont::TypeWriter);
    rtxtScript_->setFont(font);
    template_ = ScriptRtf::Template(fontName, fontSize);
}

// The colour list is read with the fore colour, which is also appended last; the header's colour
// table and slotColors_ come from that one list.
void frmScriptEditor::ReflashRTF(const QString& fontName, float fontSize) {
    EditorBackColor_ = mdlMain::GetEditorBackColor();
    // Only the low 24 bits count as colour.
    foreColor_ = mdlMain::GetEditorForeColor() & 0xFFFFFF;
    const std::int32_t fore = mdlColor::SwapRB(foreColor_); // 0xRRGGBB
    const auto listed = mdlMain::ReadColorFile(fore);
    std::vector<std::int32_t> colors(listed.begin(), listed.end());
    colors.push_back(fore);
    if (!fontName.isEmpty())
        SetEditorFont(fontName, fontSize);
    header_ = ScriptRtf::Header(template_, ScriptRtf::ColorEntries(colors));
    // The header's colour table, slot by slot.
    for (std::size_t slot = 0; slot < slotColors_.size(); ++slot)
        slotColors_[slot] = fromRgb(colors[slot]);
    EditorBackColor(EditorBackColor_);
}

// The document keeps paragraph separators; each becomes CR LF, so two lines "a" and "b" read as
// "a\r\nb".
QString frmScriptEditor::BoxText() const {
    QString text = rtxtScript_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

// Both CR LF and a lone CR become one break; runs are cleared first so old colouring never falls
// on the new text.
void frmScriptEditor::setBoxText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    settingText_ = true;
    highlighter_->Runs({}, {});
    rtxtScript_->setPlainText(plain);
    settingText_ = false;
}

// Maps a text offset to a document position: each CR LF lying wholly before the offset is one
// character there. In "ab\r\ncd", offset 5 ('d') gives 4.
std::int32_t frmScriptEditor::docPosition(std::int32_t offset) const {
    const QString text = BoxText();
    std::int32_t breaks = 0;
    for (std::int32_t i = 0; i + 1 < offset && i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            ++breaks;
    }
    return offset - breaks;
}

// Run positions go back to text offsets: each block before a place adds one character for its CR
// LF. A run starting at document position 3 in block 1 starts at text offset 4.
QString frmScriptEditor::TextRTF() const {
    ColorizedScript shown;
    shown.text = BoxText();
    if (blColored_) {
        // Back from document positions to the text's offsets.
        const QTextDocument* doc = rtxtScript_->document();
        for (ColorRun run : highlighter_->Runs()) {
            const QTextBlock first = doc->findBlock(run.start);
            const QTextBlock last = doc->findBlock(run.start + run.length);
            run.length += last.blockNumber() - first.blockNumber();
            run.start += first.blockNumber();
            shown.runs.push_back(run);
        }
    }
    return ScriptRtf::Document(header_, shown);
}

// Slots 1 to 9 of the read colour table fill the nine highlighter colours; slots the document
// lacks take the fore colour, and slot 0 is not used.
void frmScriptEditor::TextRTF(const QString& rtf) {
    const ScriptRtf::Content content = ScriptRtf::Read(rtf);
    std::array<QColor, 9> colors;
    for (std::size_t slot = 1; slot <= colors.size(); ++slot) {
        colors[slot - 1] =
            slot < content.colors.size() ? fromRgb(content.colors[slot]) : fromBgr(foreColor_);
    }
    showColored(content.text, BoxText(), content.runs, colors);
}

// The text is replaced only when it differs from what the box shows, so unchanged text keeps its
// undo history and caret.
void frmScriptEditor::showColored(const QString& text, const QString& shown,
                                  const std::vector<ColorRun>& textRuns,
                                  const std::array<QColor, 9>& colors) {
    if (text != shown)
        setBoxText(text);
    // The runs in document positions: every CR LF before a place is one separator.
    std::vector<ColorRun> runs;
    runs.reserve(textRuns.size());
    std::int32_t breaks = 0;
    std::int32_t scanned = 0;
    // The scan only moves forward, so run offsets are expected in rising order; each call counts
    // the CR LF pairs up to its offset.
    const auto toDocument = [&](std::int32_t offset) {
        for (; scanned + 1 < offset && scanned + 1 < text.size(); ++scanned) {
            if (text[scanned] == u'\r' && text[scanned + 1] == u'\n')
                ++breaks;
        }
        return offset - breaks;
    };
    for (const ColorRun& run : textRuns) {
        const std::int32_t start = toDocument(run.start);
        const std::int32_t end = toDocument(run.start + run.length);
        // Runs that are empty once mapped are dropped.
        if (end > start)
            runs.push_back(ColorRun{start, end - start, run.slot});
    }
    highlighter_->Runs(std::move(runs), colors);
    blColored_ = true;
}

// Scroll positions and caret are kept across the recolouring, and painting is held off until it
// ends.
void frmScriptEditor::ChangeColor() {
    QScrollBar* h = rtxtScript_->horizontalScrollBar();
    QScrollBar* v = rtxtScript_->verticalScrollBar();
    // A hidden scroll bar counts as 0 and is not restored.
    const int hValue = h->isVisible() ? h->value() : 0;
    const int vValue = v->isVisible() ? v->value() : 0;
    const int caret = rtxtScript_->textCursor().selectionStart();
    rtxtScript_->setUpdatesEnabled(false);
    // The pass's runs go to the box as they are: the document they make (TextRTF) would
    // read back as the same text, runs and colours.
    const QString shown = BoxText();
    const ColorizedScript pass = ColorizeScript(shown, keywords_);
    includeNote_ = pass.includeNote;
    includeOnly_ = pass.includeOnly;
    showColored(pass.text, shown, pass.runs, slotColors_);
    QTextCursor cursor = rtxtScript_->textCursor();
    // The pass may change the text, so the caret is clamped to the last position, characterCount()
    // − 1.
    cursor.setPosition(std::min(caret, rtxtScript_->document()->characterCount() - 1));
    rtxtScript_->setTextCursor(cursor);
    if (hValue != 0)
        h->setValue(hValue);
    if (vValue != 0)
        v->setValue(vValue);
    rtxtScript_->setUpdatesEnabled(true);
}

// Runs out of date after an edit are dropped, and the text shows plain until the next ChangeColor.
void frmScriptEditor::SetColorTable() {
    if (!blColored_)
        return;
    blColored_ = false;
    highlighter_->Runs({}, {});
}

// Falls back to the box's text colour where no format with a foreground covers the place.
QColor frmScriptEditor::ColorAt(std::int32_t offset) const {
    const std::int32_t position = docPosition(offset);
    const QTextBlock block = rtxtScript_->document()->findBlock(position);
    const std::int32_t inBlock = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (inBlock >= range.start && inBlock < range.start + range.length &&
            range.format.hasProperty(QTextFormat::ForegroundBrush))
            return range.format.foreground().color();
    }
    return rtxtScript_->palette().color(QPalette::Text);
}

// Does nothing for a read-only script or with no panel to store into.
void frmScriptEditor::cmdOK_Click() {
    if (!editable_ || !frmFrame_)
        return;
    const QString text = BoxText();
    try {
        frmFrame_->Script(text);
    } catch (const vb::VbError& e) {
        // The kept copy stays the last text the panel did store.
        prompt::ShowError(QStringLiteral("Private Sub cmdOK_Click()"), e);
        return;
    }
    // Updated only after the panel has accepted the text, so Cancel goes back to the last stored
    // text.
    ScriptText_ = text;
}

// Reloads the kept copy and colours it again, dropping unstored edits.
void frmScriptEditor::cmdCancel_Click() {
    ScriptText(ScriptText_);
}

void frmScriptEditor::rtxtScript_Validate(Qt::FocusReason reason) {
    // A context menu of the box takes the focus only for a moment.
    if (reason == Qt::PopupFocusReason)
        return;
    // Nor does the completion list, which takes the focus while it is open.
    if (m_frmInput_ && m_frmInput_->isVisible())
        return;
    // ActiveTime_ is compared in the Clock's milliseconds: a focus loss within 100 ms of it is no
    // commit.
    if (Clock()() - ActiveTime_ < 100) {
        // The completion list has just closed: its focus changes are no commit.
        if (docked_)
            blScriptEditorRefocus_ = true;
        return;
    }
    cmdOK_Click();
}

// Returns true when the key has been handled and must not reach the box.
bool frmScriptEditor::rtxtScript_KeyDown(QKeyEvent& event) {
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event.key();
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        // Modifier keys pressed alone go to the box unchanged.
        return false;
    default:
        break;
    }
    if (key == Qt::Key_Space && mods == Qt::ControlModifier) {
        // The completion list's key: never a space.
        try {
            OpenInputCandidate();
        } catch (const vb::VbError& e) {
            prompt::ShowError(
                QStringLiteral("Private Sub rtxtScript_KeyPress(KeyAscii As Integer)"), e);
        }
        return true;
    }
    // Alt with Tab goes to the main window; Tab never moves the focus out of the box.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (mods & Qt::AltModifier) {
            passKey(event);
            return true;
        }
        // Whole lines selected are indented (outdented with Shift or Backtab); otherwise a tab
        // character is typed unless read-only.
        if (IsLineSelection())
            IndentSelection(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
        else if (!rtxtScript_->isReadOnly())
            rtxtScript_->insertPlainText(QStringLiteral("\t"));
        return true;
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Y:
            rtxtScript_->redo();
            return true;
        case Qt::Key_F: {
            // The selection becomes the text to search for; the key goes on to the box.
            QString selected = rtxtScript_->textCursor().selectedText();
            selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
            cboSeekText_->setEditText(selected);
            return false;
        }
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_X:
        case Qt::Key_Z:
        case Qt::Key_V:
            // Standard editing keys are left to the box.
            return false;
        default:
            break;
        }
    }
    // Any other key is offered to the main window's short cuts.
    return passKey(event);
}

bool frmScriptEditor::passKey(const QKeyEvent& event) {
    // Nothing is passed while docked or while the host shows a modal window.
    if (docked_ || host_.blShowModal())
        return false;
    std::int16_t code = std::int16_t(ControlEvents::KeyCode(event));
    std::int16_t shift = ControlEvents::Shift(event);
    // Keys without a code are not passed.
    if (code == 0)
        return false;
    host_.Form_KeyDown(code, shift);
    // True only when the code reads 0 after the host's call; it was non-zero before it.
    return code == 0;
}

void frmScriptEditor::keyPressEvent(QKeyEvent* event) {
    // Keys of the window's other controls reach the main window's short cuts while it floats;
    // the clipboard and undo keys stay here. The box has passed its own keys already.
    const bool own =
        event->modifiers() == Qt::ControlModifier &&
        (event->key() == Qt::Key_C || event->key() == Qt::Key_V || event->key() == Qt::Key_X ||
         event->key() == Qt::Key_Y || event->key() == Qt::Key_Z);
    if (!own && !rtxtScript_->hasFocus())
        passKey(*event);
    QWidget::keyPressEvent(event);
}

// A selection counts as whole lines when it spans a break, or runs from a line start to the
// document's end: selecting all of a one-line "abc" gives 0 and 3 = 4 − 1.
bool frmScriptEditor::IsLineSelection() const {
    const QTextCursor cursor = rtxtScript_->textCursor();
    if (!cursor.hasSelection())
        return false;
    if (cursor.selectedText().contains(QChar::ParagraphSeparator))
        return true;
    const QTextDocument* doc = rtxtScript_->document();
    const QTextBlock block = doc->findBlock(cursor.selectionStart());
    return cursor.selectionStart() == block.position() &&
           cursor.selectionEnd() == doc->characterCount() - 1;
}

// Outdenting is all or nothing: it happens only if every line in the range starts with a tab. The
// edit is one undo step, and afterwards whole lines from the first line's start are selected.
void frmScriptEditor::IndentSelection(bool outdent) {
    QTextDocument* doc = rtxtScript_->document();
    QTextCursor cursor = rtxtScript_->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextBlock first = doc->findBlock(start);
    // A selection ending with a line break ends on the line of that break.
    const QTextBlock last = doc->findBlock(end > start ? end - 1 : end);
    bool change = true;
    if (outdent) {
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            if (!b.text().startsWith(u'\t'))
                change = false;
            if (b == last)
                break;
        }
    }
    if (change && !rtxtScript_->isReadOnly()) {
        // A separate cursor edits, so the box's own selection is set only at the end.
        QTextCursor edit(doc);
        edit.beginEditBlock();
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            // Block positions are read afresh each pass, so tabs added on earlier lines shift the
            // later ones correctly.
            edit.setPosition(b.position());
            if (outdent) {
                edit.setPosition(b.position() + 1, QTextCursor::KeepAnchor);
                edit.removeSelectedText();
            } else {
                edit.insertText(QStringLiteral("\t"));
            }
            if (b == last)
                break;
        }
        edit.endEditBlock();
    }
    const QTextBlock next = last.next();
    // The selection ends at the next line's start, or at the document end after the last line.
    const int selectEnd = next.isValid() ? next.position() : last.position() + last.length() - 1;
    cursor.setPosition(first.position());
    cursor.setPosition(selectEnd, QTextCursor::KeepAnchor);
    rtxtScript_->setTextCursor(cursor);
}

void frmScriptEditor::rtxtScript_SelChange() {
    const QTextCursor cursor = rtxtScript_->textCursor();
    // Line numbers count from 1, taken at the selection's start.
    const int line = rtxtScript_->document()->findBlock(cursor.selectionStart()).blockNumber() + 1;
    lblRow_->setText(QStringLiteral("Line：") + QString::number(line));
}

// Changing a window flag hides a visible window, so it is shown again.
void frmScriptEditor::applyFloatingFlags() {
    if (docked_)
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, chkMostTop_->isChecked());
    if (visible)
        show();
}

void frmScriptEditor::chkMostTop_Click() {
    applyFloatingFlags();
    // The preview window, topmost itself, stays above the editor made ordinary.
    if (!chkMostTop_->isChecked())
        host_.PreviewWindowToTop();
}

// Docking keeps the floating size, place and maximized state, then makes the window a child of the
// host's panel; undocking restores them. show() comes last because setParent hides the widget.
void frmScriptEditor::cmdDocking_Click() {
    if (!docked_) {
        wasMaximized_ = isMaximized();
        if (wasMaximized_)
            showNormal();
        hide();
        cmdDocking_->setText(QStringLiteral(">>"));
        chkMostTop_->hide();
        floatingRect_ = QRect(pos(), size());
        docked_ = true;
        setParent(host_.picFraScriptEditor(), Qt::Widget);
        // 15 and 240 twips are 1 and 16 pixels inside the panel.
        move(15 / kTwipsPerPixel, 240 / kTwipsPerPixel);
        host_.fraScriptEditorVisible(true);
        host_.fraScriptEditorCaption(windowTitle());
    } else {
        host_.fraScriptEditorVisible(false);
        cmdDocking_->setText(QStringLiteral("<<"));
        chkMostTop_->show();
        docked_ = false;
        Qt::WindowFlags flags = Qt::Window;
        if (chkMostTop_->isChecked())
            flags |= Qt::WindowStaysOnTopHint;
        setParent(host_.MainWindow(), flags);
        // A default rectangle is invalid, so a window never docked keeps its current geometry.
        if (floatingRect_.isValid()) {
            resize(floatingRect_.size());
            move(floatingRect_.topLeft());
        }
        setWindowTitle(host_.fraScriptEditorCaption());
    }
    host_.MovefraCanvasSize();
    show();
    if (!docked_ && wasMaximized_)
        showMaximized();
}

// Sizes arrive in twips; calls while floating are ignored.
void frmScriptEditor::DockedSize(std::int32_t width, std::int32_t height) {
    if (!docked_)
        return;
    const bool below = seekBelow_;
    resize(std::max(0, width / kTwipsPerPixel), std::max(0, height / kTwipsPerPixel));
    layoutSeekArea();
    layoutBox();
    // A strip of other height leaves the text box another room below the splitter.
    if (seekBelow_ != below)
        host_.MovefraCanvasSize();
}

std::int32_t frmScriptEditor::picCmdBackHeight() const {
    return picCmdBack_->height() * kTwipsPerPixel;
}

// resize in the constructor comes before buildControls, so the event is ignored until the search
// controls exist.
void frmScriptEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    if (!picFraSeek_)
        return;
    // The search area needs 128 pixels (more when its texts need them): a floating window in
    // its normal state is widened.
    const int least = seekLeft_ + seekLeastWidth();
    // Only a floating window in its normal state is widened; the new size comes back as another
    // resize event, which does the layout.
    if (!docked_ && width() < least && windowState() == Qt::WindowNoState) {
        resize(least, height());
        return;
    }
    layoutSeekArea();
    layoutBox();
}

void frmScriptEditor::layoutBox() {
    // The box starts below two rows, or four when the search area sits below the buttons: 40 or 80
    // pixels with 20-pixel rows.
    const int top = (seekBelow_ ? 4 : 2) * rowHeight_;
    if (height() > top)
        rtxtScript_->setGeometry(0, top, width(), height() - top);
}

void frmScriptEditor::closeEvent(QCloseEvent* event) {
    // The owner unloads the window, as the menu command does.
    event->ignore();
    emit CloseRequested();
}

void frmScriptEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A font change lays the strip out again once the controls exist.
    if (event->type() == QEvent::FontChange && picFraSeek_)
        layoutStrip();
    // Activating the floating window clears the host's refocus flag and records whether the box
    // has the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !docked_) {
        blScriptEditorRefocus_ = false;
        blTBoxForcus_ = rtxtScript_->hasFocus();
    }
}
