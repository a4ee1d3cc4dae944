#include "textmatcher.h"

#include <array>

namespace report {

namespace {

// Characters past ASCII up to the end of Latin Extended-B are folded once and kept: the texts
// of a report are nearly all in that range, and normalising each character costs an
// allocation.
constexpr char16_t kTableEnd = 0x250;

void appendFolded(QChar c, QString& out)
{
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_KD);
    for (const QChar part : decomposed) {
        if (part.category() != QChar::Mark_NonSpacing)
            out += QString(part).toCaseFolded();
    }
}

const std::array<QString, kTableEnd>& latinTable()
{
    static const std::array<QString, kTableEnd> table = [] {
        std::array<QString, kTableEnd> folded;
        for (char16_t c = 0x80; c < kTableEnd; ++c)
            appendFolded(QChar(c), folded[c]);
        return folded;
    }();
    return table;
}

// Folds text into out, recording for each folded character the index of the one it came from.
void foldInto(const QString& text, QString& out, std::vector<int>* origin)
{
    out.clear();
    out.reserve(text.size());
    if (origin)
        origin->clear();
    const std::array<QString, kTableEnd>& table = latinTable();
    QString scratch;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const int before = int(out.size());
        if (c < 0x80) {
            out += QChar(c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c);
        } else if (c < kTableEnd) {
            out += table[c];
        } else {
            scratch.clear();
            appendFolded(QChar(c), scratch);
            out += scratch;
        }
        if (origin)
            origin->insert(origin->end(), size_t(out.size() - before), i);
    }
}

} // namespace

TextMatcher::TextMatcher(const QString& text)
{
    foldInto(text.trimmed(), m_folded, nullptr);
}

void TextMatcher::findAll(const QString& text, std::vector<Range>& ranges) const
{
    if (m_folded.isEmpty() || text.isEmpty())
        return;
    // Most texts hold no occurrence: where each folded character came from is worked out only
    // for those that do.
    foldInto(text, m_buffer, nullptr);
    if (!m_buffer.contains(m_folded))
        return;
    foldInto(text, m_buffer, &m_origin);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = m_buffer.indexOf(m_folded, from);
        if (at < 0)
            return;
        const qsizetype end = at + m_folded.size();
        const int start = m_origin[size_t(at)];
        ranges.push_back({start, m_origin[size_t(end - 1)] + 1 - start});
        from = end;
    }
}

bool TextMatcher::contains(const QString& text) const
{
    if (m_folded.isEmpty() || text.isEmpty())
        return false;
    foldInto(text, m_buffer, nullptr);
    return m_buffer.contains(m_folded);
}

QString TextMatcher::fold(const QString& text)
{
    QString folded;
    foldInto(text, folded, nullptr);
    return folded;
}

} // namespace report
