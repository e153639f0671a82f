#pragma once

#include "script/ColorizeScript.h"

#include <QColor>
#include <QSyntaxHighlighter>

#include <array>
#include <vector>

// Draws the coloured runs of the script box. The colours are layout formats of the blocks,
// outside the document's undo history. Runs are in document positions (one separator per line
// break), ordered and disjoint.
class ScriptHighlighter : public QSyntaxHighlighter {
public:
    explicit ScriptHighlighter(QTextDocument* document);

    // The runs to draw with the colours of slots 1 to 9 (index 0 is slot 1); an empty list
    // drops every colour.
    void Runs(std::vector<ColorRun> runs, const std::array<QColor, 9>& colors);
    const std::vector<ColorRun>& Runs() const { return runs_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    std::vector<ColorRun> runs_;
    std::array<QColor, 9> colors_;
};
