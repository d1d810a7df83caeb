/*
 * Keeps one glyph per character for a font and builds both measuring and drawing on it. Gather
 * collects indexes and positions across several texts, and nothing of them appears until
 * DrawGathered paints the run and empties it. Advance and Gather read the same cached advances, so
 * a text lands as wide as it was measured.
 */
#include "exports/report_glyphs.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

// raw_ is made from font_, which is already bound to the device, so font_ must stay declared
// before raw_.
ReportGlyphs::ReportGlyphs(const QFont &font, QPaintDevice &device)
    : font_(font, &device), device_(device), raw_(QRawFont::fromFont(font_)) {}

ReportGlyphs::Glyph ReportGlyphs::Next(const QString &text, qsizetype &i) {
    char32_t code = text.at(i).unicode();
    qsizetype length = 1;
    if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        length = 2;
    }
    i += length;
    const auto known = glyphs_.constFind(code);
    if (known != glyphs_.constEnd()) return *known;
    Glyph glyph;
    const QList<quint32> indexes = raw_.glyphIndexesForString(QString::fromUcs4(&code, 1));
    if (indexes.size() == 1 && indexes.front() != 0) {
        glyph.index = indexes.front();
        glyph.advance = raw_.advancesForGlyphIndexes(indexes).front().x();
    }
    // A missing character is stored too, as index 0, so it is not looked up again.
    glyphs_.insert(code, glyph);
    return glyph;
}

double ReportGlyphs::Advance(const QString &text) {
    double advance = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Glyph glyph = Next(text, i);
        if (glyph.index == 0) return QFontMetricsF(font_, &device_).horizontalAdvance(text);
        advance += glyph.advance;
    }
    return advance;
}

bool ReportGlyphs::Gather(const QString &text, QPointF at) {
    const qsizetype start = indexes_.size();
    for (qsizetype i = 0; i < text.size();) {
        const Glyph glyph = Next(text, i);
        if (glyph.index == 0) {
            // Takes back what this text had already added; texts gathered earlier stay in the run.
            indexes_.resize(start);
            positions_.resize(start);
            return false;
        }
        indexes_.append(glyph.index);
        positions_.append(at);
        at.rx() += glyph.advance;
    }
    return true;
}

void ReportGlyphs::DrawGathered(QPainter &painter) {
    if (indexes_.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes_);
    run.setPositions(positions_);
    painter.drawGlyphRun(QPointF(0, 0), run);
    indexes_.clear();
    positions_.clear();
}
