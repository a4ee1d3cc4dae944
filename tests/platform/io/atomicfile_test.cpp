/*
 * Checks on real file systems that io::AtomicFile replaces a file whole or not at all. Writes go
 * to a temporary beside the target, and commit puts it in the target's place, so a failure on the
 * way must leave the older file as it was. The tests compare contents, modes and folder listings,
 * because a forgotten temporary counts as a fault just as wrong data does. Tests with child
 * processes cover writers ended by a signal before they could commit.
 */
#include "platform/io/atomicfile.h"
#include "platform/io/smallfilesystem.h"
#include "platform/io/temporaries.h"
#include "platform/io/writeerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened from passing for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString& dir)
{
    // Hidden is needed because the temporaries' names begin with a dot, and System because
    // sockets, pipes and devices are left out without it.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct FullDiskCase
{
    const char* name;
    qint64 size;
};

class AtomicFileOnFullDisk : public ::testing::TestWithParam<FullDiskCase>
{};

// Small writes are where a buffered writer lost the failure; large ones where it lost the reason.
TEST_P(AtomicFileOnFullDisk, FailsWithTheSystemReasonAndKeepsTheOlderFile)
{
    testing_fs::SmallFileSystem fs;
    SKIP_UNLESS_MOUNTED(fs);
    // The older file has to be stored before fill() takes the remaining space.
    fs.put(QStringLiteral("report.pdf"), "older report");
    fs.fill();
    const QString path = fs.filePath(QStringLiteral("report.pdf"));
    try {
        // Constructor, write and commit share one try, since the lack of space may show at any of
        // them, depending on the size.
        io::AtomicFile file(path);
        file.write(QByteArray(int(GetParam().size), 'a'));
        file.commit();
        FAIL() << "a full disk was reported as written";
    } catch (const io::WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
    }
    EXPECT_EQ(contents(path), QByteArray("older report"));
    // By now the exception has destroyed the AtomicFile, so its temporary must be gone and only
    // the filler and the older file remain.
    EXPECT_EQ(entries(QFileInfo(path).path()),
              (QStringList{QStringLiteral(".filler"), QStringLiteral("report.pdf")}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, AtomicFileOnFullDisk,
                         ::testing::Values(FullDiskCase{"OneByte", 1}, FullDiskCase{"Small", 300},
                                           FullDiskCase{"LargerThanTheDisk", 1 << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, DiskThatFillsDuringTheWritesKeepsTheOlderFile)
{
    testing_fs::SmallFileSystem fs;
    SKIP_UNLESS_MOUNTED(fs);
    fs.put(QStringLiteral("sheet.xlsx"), "older sheet");
    const QString path = fs.filePath(QStringLiteral("sheet.xlsx"));
    io::AtomicFile file(path);
    // Up to 64 chunks of 16 KiB make 1 MiB. The disk is not filled beforehand, so the failure
    // comes in the middle of the writes and not at the first byte.
    const QByteArray chunk(16 * 1024, 'b');
    EXPECT_THROW(for (int i = 0; i < 64; ++i) file.write(chunk), io::WriteError);
    EXPECT_EQ(contents(path), QByteArray("older sheet"));
}

TEST(AtomicFile, CommitReplacesTheOlderFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("a much longer older file than the new one");
    older.close();
    {
        io::AtomicFile file(path);
        file.write("new");
        // Before commit a reader of the path still sees the older text, as the new bytes are in
        // the temporary.
        EXPECT_EQ(contents(path), QByteArray("a much longer older file than the new one"));
        file.commit();
    }
    // The new text is shorter on purpose: writing over the older file in place without cutting it
    // would leave a tail of the longer text.
    EXPECT_EQ(contents(path), QByteArray("new"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("out.pdf")});
}

TEST(AtomicFile, DestructionWithoutCommitLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    {
        io::AtomicFile file(path);
        // Leaving the scope without commit drops both the bytes and the temporary, and the target
        // is not created.
        file.write("half a document");
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

struct PermissionCase
{
    const char* name;
    int older; // -1: no older file
    // Permissions given to the constructor; when set they win over the older file's mode, so 0644
    // becomes 0600 in the last case.
    std::optional<QFile::Permissions> asked;
    mode_t expected;
};

class AtomicFilePermissions : public ::testing::TestWithParam<PermissionCase>
{};

TEST_P(AtomicFilePermissions, AreTheOlderFilesOrTheOnesAskedFor)
{
    const PermissionCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    const QByteArray native = QFile::encodeName(path);
    if (c.older >= 0) {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.close();
        // chmod sets the exact mode, whereas the mode of a newly created file also depends on the
        // process's umask.
        ASSERT_EQ(::chmod(native.constData(), mode_t(c.older)), 0);
    }
    io::AtomicFile file(path, c.asked);
    file.write("x");
    file.commit();
    struct stat st
    {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(st.st_mode & 07777, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFilePermissions,
                         ::testing::Values(PermissionCase{"NewFile", -1, std::nullopt, 0644},
                                           PermissionCase{"OlderFileKeepsItsMode", 0640, std::nullopt, 0640},
                                           PermissionCase{"OwnerOnlyAskedFor", 0644,
                                                          QFile::ReadOwner | QFile::WriteOwner, 0600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, WritesThroughALinkAndKeepsTheLink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.pdf"));
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    ASSERT_TRUE(QFile::link(target, link));
    io::AtomicFile file(link);
    file.write("through the link");
    file.commit();
    // Putting the temporary in the place of the link's own name would have turned the link into a
    // regular file and left real.pdf empty.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), QByteArray("through the link"));
}

enum class Node { Directory, Fifo, Socket, CharacterDevice };

struct NodeCase
{
    const char* name;
    Node node;
};

class AtomicFileRefuses : public ::testing::TestWithParam<NodeCase>
{};

TEST_P(AtomicFileRefuses, ATargetThatIsNotARegularFileAndLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("node"));
    const QByteArray native = QFile::encodeName(path);
    // Stays -1 for the nodes that need no socket, so the end of the test knows whether there is a
    // descriptor to close.
    int socketFd = -1;
    switch (GetParam().node) {
    case Node::Directory:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case Node::Fifo:
        ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);
        break;
    case Node::Socket: {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, so that a zero byte is left after the name in the zeroed array; memcpy
        // does not add one. bind then creates the node at the path.
        ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        break;
    }
    case Node::CharacterDevice:
        // The same device as /dev/null, made here so that the test cannot harm the real one.
        if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "making a device node needs root";
        break;
    }
    struct stat before
    {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);

    try {
        io::AtomicFile file(path);
        file.write("x");
        file.commit();
        // ADD_FAILURE lets the test go on, where FAIL would return and skip both the comparison of
        // the node and the closing of the socket.
        ADD_FAILURE() << "a " << GetParam().name << " was written over";
    } catch (const io::WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
    struct stat after
    {};
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    // The same inode number shows that the node was not replaced by another; the mode includes the
    // type bits, so a change of kind would show too.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("node")});
    if (socketFd >= 0)
        ::close(socketFd);
}

INSTANTIATE_TEST_SUITE_P(Nodes, AtomicFileRefuses,
                         ::testing::Values(NodeCase{"Directory", Node::Directory},
                                           NodeCase{"Fifo", Node::Fifo}, NodeCase{"Socket", Node::Socket},
                                           NodeCase{"CharacterDevice", Node::CharacterDevice}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, RefusesALinkToADevice)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("null.pdf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    // The link is judged by what it leads to, and already in the constructor, before a byte is
    // written.
    EXPECT_THROW(io::AtomicFile file(link), io::WriteError);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(AtomicFile, MissingFolderIsAFailureNamingTheFile)
{
    try {
        io::AtomicFile file(QStringLiteral("/no/such/folder/out.pdf"));
        FAIL() << "opened a file in a missing folder";
    } catch (const io::WriteError& e) {
        // The message must carry the path the caller gave, not only the name of a temporary.
        EXPECT_NE(std::string(e.what()).find("/no/such/folder/out.pdf"), std::string::npos) << e.what();
    }
}

// A name too long for its folder, or for the temporary beside it, is refused before anything
// is written, with the system's own reason.
TEST(AtomicFile, ANameTooLongIsRefusedBeforeWriting)
{
    QTemporaryDir dir;
    // Common Linux file systems allow 255 bytes a name. The temporary adds a dot before the name
    // and a dot with six characters after it, 8 in all: 250 becomes 258 and is refused, while the
    // 240 tried at the end becomes 248 and passes. The third case has the long name in the folder.
    const QString cases[] = {QString(300, QLatin1Char('a')), QString(250, QLatin1Char('b')),
                             QString(300, QLatin1Char('c')) + QStringLiteral("/out.pdf")};
    for (const QString& name : cases) {
        const QString path = dir.filePath(name);
        SCOPED_TRACE(name.size());
        try {
            io::AtomicFile::checkTarget(path);
            FAIL() << "accepted";
        } catch (const io::WriteError& e) {
            EXPECT_EQ(e.reason(), QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
        }
        // The constructor has to refuse what checkTarget refuses, for callers that did not ask
        // first.
        EXPECT_THROW(io::AtomicFile file(path), io::WriteError);
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty());
    EXPECT_NO_THROW(io::AtomicFile::checkTarget(dir.filePath(QString(240, QLatin1Char('d')))));
}

// A killed writer's temporary is removed by the next writer of the same file; a live
// writer's, and files of other names, are left alone.
TEST(AtomicFile, TheNextWriterRemovesAKilledWritersTemporaryOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    // Near misses of the pattern ".out.xlsx." plus six characters: three characters, seven,
    // another file's name, and no leading dot. Only Stale1, added in the loop, fits it.
    const QStringList others = {QStringLiteral(".out.xlsx.abc"), QStringLiteral(".out.xlsx.abcdefg"),
                                QStringLiteral(".other.xlsx.abcdef"), QStringLiteral("out.xlsx.abcdef")};
    for (const QString& name : others + QStringList{QStringLiteral(".out.xlsx.Stale1")}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Stays open until the end of the test, so its temporary belongs to a running writer and must
    // survive the clean-up done for next.
    io::AtomicFile live(path);
    const QString liveName = QFileInfo(live.temporaryPath()).fileName();
    io::AtomicFile next(path);
    next.write("new");
    next.commit();
    QStringList expected = others + QStringList{liveName, QStringLiteral("out.xlsx")};
    // Both lists are sorted the same way, because the folder listing's own order need not match
    // QStringList's.
    expected.sort();
    QStringList seen = entries(dir.path());
    seen.sort();
    EXPECT_EQ(seen, expected);
}

// Runs body in a child process and returns the signal that ended it (0: it exited).
template <typename Body>
int endingSignal(Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // If body returns, _exit ends the child without running the test program's exit handlers a
        // second time.
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// A program that asked for it removes its temporaries when it is terminated; one killed
// outright cannot, and the next writer of the file removes what it left.
TEST(AtomicFile, TemporariesGoWithATerminatedProgramOrWithTheNextWriter)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.xlsx"));
        const int ended = endingSignal([&] {
            // Called in the child only, so the test program's own signal handling is untouched,
            // and before the file is opened, so that its temporary is covered.
            io::Temporaries::removeOnTermination();
            io::AtomicFile file(path);
            file.write("half a workbook");
            ::raise(signal);
        });
        // Cleaning up must not hide the cause: the process still has to end by the signal itself
        // and not by a normal exit.
        EXPECT_EQ(ended, signal);
        if (signal != SIGKILL) {
            EXPECT_TRUE(entries(dir.path()).isEmpty())
                << entries(dir.path()).join(QLatin1Char(' ')).toStdString();
            continue;
        }
        // SIGKILL cannot be caught, so exactly the temporary is left, and the writer below has to
        // remove it.
        EXPECT_EQ(entries(dir.path()).size(), 1);
        io::AtomicFile next(path);
        next.write("whole");
        next.commit();
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("out.xlsx")});
    }
}

} // namespace
