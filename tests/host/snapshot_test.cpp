/*
 * Checks saving a picture to a file through saveSnapshot(). A good save must read back at its own
 * size, while a full disk or a link to a device must raise io::WriteError. Sizes tell the pictures
 * apart: picture() is 64 x 48 and the older one is 8 x 8.
 */
#include "snapshot.h"

#include "platform/io/smallfilesystem.h"
#include "platform/io/writeerror.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

TEST(Snapshot, IsAReadablePng)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("window.png"));
    saveSnapshot(picture(), path);
    const QImage back(path);
    EXPECT_EQ(back.size(), QSize(64, 48));
}

TEST(Snapshot, OnAFullDiskFailsAndKeepsTheOlderPicture)
{
    testing_fs::SmallFileSystem fs;
    SKIP_UNLESS_MOUNTED(fs);
    QImage older(8, 8, QImage::Format_RGB32);
    older.fill(Qt::red);
    ASSERT_TRUE(older.save(fs.filePath(QStringLiteral("window.png"))));
    // The older picture has to be stored before the disk is filled, or its own save would fail.
    fs.fill();
    try {
        saveSnapshot(picture(), fs.filePath(QStringLiteral("window.png")));
        FAIL() << "a full disk was reported as saved";
    } catch (const io::WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    const QImage kept(fs.filePath(QStringLiteral("window.png")));
    // A size of 64 x 48, or an empty size, would mean that the failed save had touched the older
    // file.
    EXPECT_EQ(kept.size(), QSize(8, 8));
}

TEST(Snapshot, RefusesALinkToADeviceNode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("window.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
    EXPECT_THROW(saveSnapshot(picture(), path), io::WriteError);
}

} // namespace
