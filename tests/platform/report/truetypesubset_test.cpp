/*
 * Checks that a TrueType font can be cut down to the glyphs in use and still load, and that a face
 * without glyphs is refused. Both tests start from an installed font read in SetUp and are skipped
 * when it is absent. The refusal test edits the font's bytes in memory before loading it.
 */
#include "platform/report/detail/truetypesubset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRawFont>

#include <stdexcept>

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The font file with its maxp table's glyph count replaced.
QByteArray withGlyphCount(QByteArray font, quint16 count)
{
    // TrueType numbers are stored high byte first. The uchar casts keep bytes above 127 from
    // turning negative and spoiling the combined value.
    const int tables = (uchar(font[4]) << 8) | uchar(font[5]);
    for (int i = 0; i < tables; ++i) {
        // The table directory starts after a 12-byte header and has 16 bytes per entry: the tag
        // first, the table's offset at byte 8.
        const int entry = 12 + i * 16;
        if (font.mid(entry, 4) != "maxp")
            continue;
        const int offset = (uchar(font[entry + 8]) << 24) | (uchar(font[entry + 9]) << 16)
                           | (uchar(font[entry + 10]) << 8) | uchar(font[entry + 11]);
        // The glyph count follows the table's 4-byte version. The other bytes, checksums included,
        // stay as they were, and the caller's font is untouched because the array is taken by
        // value.
        font[offset + 4] = char(count >> 8);
        font[offset + 5] = char(count & 0xFF);
    }
    return font;
}

class TrueTypeSubsetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(kFontFile);
        if (!file.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "fonts-liberation2 not installed";
        m_font = file.readAll();
    }

    QByteArray m_font;
};

TEST_F(TrueTypeSubsetTest, KeepsTheGlyphsUsedAndLoadsAsAFont)
{
    const QRawFont face(m_font, 12);
    ASSERT_TRUE(face.isValid());
    // The flags are indexed by glyph number. "A" yields one glyph, so there are 101 entries, and
    // the index of "A" must be below 101 for the next line to stay in range.
    std::vector<bool> used(size_t(face.glyphIndexesForString("A").size() + 100));
    used[face.glyphIndexesForString("A").front()] = true;
    const QByteArray subset = report::detail::TrueTypeSubset::build(
        report::detail::TrueTypeSubset::Tables::of(face), used);
    ASSERT_FALSE(subset.isEmpty());
    // With a single letter in use, a result near the full size would mean that unused glyphs were
    // kept.
    EXPECT_LT(subset.size(), m_font.size() / 2);
    const QRawFont loaded(subset, 12);
    EXPECT_TRUE(loaded.isValid());
}

TEST_F(TrueTypeSubsetTest, RefusesAFaceWithoutGlyphs)
{
    const QRawFont face(withGlyphCount(m_font, 0), 12);
    // An engine that rejects the altered font leaves no face to pass to build(), so there is
    // nothing to test.
    if (!face.isValid())
        GTEST_SKIP() << "the font engine refuses the face itself";
    try {
        report::detail::TrueTypeSubset::build(report::detail::TrueTypeSubset::Tables::of(face), {true});
        FAIL() << "expected a refusal";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("não tem nenhum glifo"), std::string::npos) << error.what();
    }
}

} // namespace
