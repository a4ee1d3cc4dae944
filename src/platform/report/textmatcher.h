#pragma once

#include <QString>

#include <vector>

namespace report {

// Finds a text inside others with letter case and accents ignored: "acao" finds "AÇÃO" and
// "Ação". Ranges are given in the searched text's own characters, so a caller can mark them.
class TextMatcher
{
public:
    struct Range
    {
        int start = 0;
        int length = 0;
    };

    explicit TextMatcher(const QString& text);

    // A text of blanks only matches nothing.
    bool isEmpty() const { return m_folded.isEmpty(); }
    // Appends every occurrence in text, left to right, not overlapping.
    void findAll(const QString& text, std::vector<Range>& ranges) const;
    bool contains(const QString& text) const;
    // The searched text as compared: trimmed, folded.
    const QString& folded() const { return m_folded; }

    // text without accents, in the case-folded form the search compares.
    static QString fold(const QString& text);

private:
    QString m_folded;
    // Reused by findAll: the folded text and, per folded character, its index in the text.
    mutable QString m_buffer;
    mutable std::vector<int> m_origin;
};

} // namespace report
