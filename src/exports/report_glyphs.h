#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPaintDevice;
class QPainter;

// One font's glyphs, each looked up once per character, so that the
// report's thousands of short texts are measured and drawn without shaping
// every one of them (its texts need no ligatures; kerning is left out).
// A text with a character the font lacks is measured and drawn by the
// painter as usual, with its font fallback.
class ReportGlyphs {
public:
    ReportGlyphs(const QFont &font, QPaintDevice &device);

    double Advance(const QString &text);

    // Adds the text's glyphs at the baseline point `at` to the run being
    // gathered; false, adding nothing, when the font lacks a character.
    bool Gather(const QString &text, QPointF at);
    // Draws the gathered glyphs, and forgets them.
    void DrawGathered(QPainter &painter);

private:
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
    };
    // The glyph of the character at `i` (a surrogate pair as one), moving
    // `i` past it; index 0 when the font lacks it.
    Glyph Next(const QString &text, qsizetype &i);

    QFont font_;
    QPaintDevice &device_;
    QRawFont raw_;
    QHash<char32_t, Glyph> glyphs_;
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};
