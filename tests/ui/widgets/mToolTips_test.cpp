#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/clsSubClass.h"
#include "ui/widgets/mToolTips.h"

#include <QHelpEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ToolTips : public ::testing::Test, WithApplication {
protected:
    QWidget owner;
};

TEST_F(ToolTips, LookFollowsTheCommonControlsVersion) {
    const QColor fallback = QGuiApplication::palette().color(QPalette::ToolTipBase);
    const struct {
        int major, minor;
        bool balloon;
        QColor back;
    } cases[] = {
        {6, 0, true, QColor(56, 112, 168)},
        {5, 80, true, QColor(56, 112, 168)},
        {4, 71, false, QColor(56, 112, 168)},
        {4, 0, false, fallback},
    };
    for (const auto& c : cases) {
        ToolTipWindow* tips = mToolTips::CreateToolTipWindow(&owner, c.major, c.minor);
        EXPECT_EQ(tips->parent(), &owner);
        EXPECT_EQ(bool(tips->Style() & ToolTipWindow::TTS_BALLOON), c.balloon) << c.major;
        EXPECT_TRUE(tips->Style() & ToolTipWindow::TTS_ALWAYSTIP);
        EXPECT_EQ(tips->MaxTipWidth(), 1000);
        EXPECT_EQ(tips->TipBkColor(), c.back) << c.major << "." << c.minor;
        delete tips;
    }
    ToolTipWindow* current = mToolTips::CreateToolTipWindow(&owner);
    EXPECT_TRUE(current->Style() & ToolTipWindow::TTS_BALLOON);
    EXPECT_EQ(current->TipTextColor(), QColor(255, 255, 255));
}

TEST_F(ToolTips, ShowingAndHidingATipNotifiesTheOwner) {
    QWidget* tool = new QWidget(&owner);
    ToolTipWindow* tips = mToolTips::CreateToolTipWindow(&owner);
    tips->AddTool(tool, QStringLiteral("SWF 8\nfilters"), 8);
    clsSubClass sub;
    sub.SubClass(&owner);
    std::vector<std::pair<std::int32_t, std::intptr_t>> notes;
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [&](QWidget*, std::uint32_t uMsg, std::intptr_t&, std::intptr_t& lParam,
                         std::intptr_t&, bool&) {
                         if (uMsg != modSubClass::WM_NOTIFY)
                             return;
                         const auto* header = reinterpret_cast<const modSubClass::NMHDR*>(lParam);
                         EXPECT_EQ(header->hwndFrom, tips);
                         notes.emplace_back(header->code, header->idFrom);
                     });
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), QPoint(50, 50));
    QApplication::sendEvent(tool, &help);
    ASSERT_NE(tips->Tip(), nullptr);
    EXPECT_EQ(tips->Tip()->text(), QStringLiteral("SWF 8\nfilters"));
    EXPECT_LE(tips->Tip()->width(), 1000);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tool, &leave);
    EXPECT_EQ(tips->Tip(), nullptr);
    EXPECT_EQ(notes, (std::vector<std::pair<std::int32_t, std::intptr_t>>{
                         {ToolTipWindow::TTN_SHOW, 8}, {ToolTipWindow::TTN_POP, 8}}));
}

} // namespace
