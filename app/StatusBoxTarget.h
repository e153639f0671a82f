#pragma once

#include "core/progress.h"
#include "generate/mdlSWFAuthoring.h"
#include "ui/widgets/ProgressPace.h"

#include <QString>

#include <optional>

class PictureBox;

// The status box at the right of the toolbar strip: a one-line text, or a bar filled solid blue
// from the left, each replacing what the box showed. Generation draws its bar through it, the
// project reader as its progress target.
class StatusBoxTarget : public progress::Progress, public mdlSWFAuthoring::StatusBox {
public:
    explicit StatusBoxTarget(PictureBox& box) : box_(box) {}

    // Clears the box and draws the text at pixel (2, 1).
    void SetStatusText(const QString& text);
    // The text the box shows; empty once a clear or a bar replaced it.
    const QString& Text() const { return text_; }

    // progress::Progress
    void StatusText(const QString& text) override { SetStatusText(text); }
    void ShowEx() override {}
    void HideEx() override {}
    void Disp(std::int64_t value, std::int64_t maximum) override;

    // mdlSWFAuthoring::StatusBox
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    void FillBar(std::int32_t x, std::int32_t y) override;
    void Cls() override;
    void Refresh() override;
    // As Disp: generation reports every layer it writes.
    void ShowProgress(std::int32_t n, std::int32_t total) override { Disp(n, total); }

private:
    // The bar from (0, 0) to (x, y) in the box's picture.
    void fill(std::int32_t x, std::int32_t y);

    PictureBox& box_;
    QString text_;
    // Which reports Disp draws; while the box shows what Disp drew last, the bar it drew (none
    // for a cleared box).
    ProgressPace pace_;
    std::optional<mdlSWFAuthoring::ProgressBar> shownBar_;
};
