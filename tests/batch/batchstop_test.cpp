/*
 * Interrupts ven118-pdf in the middle of a report, once with SIGINT and once with SIGTERM, and
 * checks that an existing output file survives. The test polls the child's open descriptors under
 * /proc until one points into the output folder, which shows that writing has begun, and only then
 * sends the signal. It then checks the exit status, the message, the older file's content and that
 * nothing else is left in the folder.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// ven118-pdf stopped by a signal while it writes the analytic report of a demo database big
// enough that the writing lasts.
class BatchStopTest : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite()
    {
        s_pasta = new QTemporaryDir;
        QProcess demo;
        demo.start(QStringLiteral(VEN118_DEMO_DB_PATH),
                   {QStringLiteral("--boxes"), QStringLiteral("20000"), s_pasta->path()});
        ASSERT_TRUE(demo.waitForFinished(300000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }

    static void TearDownTestSuite()
    {
        delete s_pasta;
        s_pasta = nullptr;
    }

    static QTemporaryDir* s_pasta;
};

QTemporaryDir* BatchStopTest::s_pasta = nullptr;

// Bytes written so far to the file `process` holds open in folder: the output's temporary,
// which may have no name there (O_TMPFILE); -1 while there is none.
qint64 BytesInFolder(qint64 process, const QString& folder)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(process));
    // The entries are symbolic links whose targets may have no name on disk; QDir::System keeps
    // such broken links in the list.
    for (const QString& descriptor :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = descriptors.filePath(descriptor);
        char target[4096];
        // readlink adds no terminating zero, so the returned size marks the end of the text.
        const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
        // The added slash keeps a folder "/tmp/a" from matching "/tmp/ab/file".
        if (size <= 0 || !QString::fromLocal8Bit(target, size).startsWith(folder + QLatin1Char('/')))
            continue;
        struct stat file;
        // Going through the /proc entry reaches the open file itself, even when its name does not
        // exist.
        if (::stat(QFile::encodeName(path).constData(), &file) == 0)
            return qint64(file.st_size);
    }
    return -1;
}

TEST_P(BatchStopTest, ASignalHalfWayKeepsTheOlderFileLeavesNoTemporaryAndExitsWithItsStatus)
{
    const int sinal = GetParam();
    // Separate from the database's folder, so that neither the descriptor search nor the final
    // listing picks up the database.
    QTemporaryDir saidas;
    const QDir pasta(saidas.path());
    const QString saida = pasta.filePath(QStringLiteral("noturno.pdf"));
    {
        QFile antigo(saida);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("older report");
    }
    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.insert(QStringLiteral("VEN118_SETTINGS"), s_pasta->filePath(QStringLiteral("ven118.ini")));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), s_pasta->path());
    programa.setProcessEnvironment(ambiente);
    const QDate hoje = QDate::currentDate();
    programa.start(QStringLiteral(VEN118_PDF_PATH),
                   {QStringLiteral("--start"), hoje.addDays(-60).toString(QStringLiteral("dd/MM/yyyy")),
                    QStringLiteral("--end"), hoje.toString(QStringLiteral("dd/MM/yyyy")),
                    QStringLiteral("--layout"), QStringLiteral("analitico"), QStringLiteral("--threads"),
                    QStringLiteral("1"), QStringLiteral("--output"), saida});
    ASSERT_TRUE(programa.waitForStarted());
    // The temporary beside the output is made once the pages are counted, as their writing starts.
    const bool escrevendo = QTest::qWaitFor(
        [&] {
            return BytesInFolder(programa.processId(), pasta.path()) >= 0
                   || programa.state() == QProcess::NotRunning;
        },
        240000);
    ASSERT_TRUE(escrevendo);
    ASSERT_EQ(programa.state(), QProcess::Running) << "the run ended before it could be stopped";
    ASSERT_EQ(::kill(pid_t(programa.processId()), sinal), 0);
    ASSERT_TRUE(programa.waitForFinished(60000));

    // NormalExit shows that the program handled the signal and exited by itself; dying from it
    // would give CrashExit.
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    // The shell's convention: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
    EXPECT_EQ(programa.exitCode(), 128 + sinal);
    const QString erros = QString::fromUtf8(programa.readAllStandardError());
    EXPECT_EQ(erros, QStringLiteral("ven118-pdf: stopped by %1; %2 is left as it was\n")
                         .arg(QLatin1String(sinal == SIGINT ? "SIGINT" : "SIGTERM"), saida));
    EXPECT_TRUE(programa.readAllStandardOutput().isEmpty());
    QFile antigo(saida);
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("older report"));
    // QDir::Hidden makes a leftover temporary with a leading dot show up as well.
    EXPECT_EQ(pasta.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("noturno.pdf")});
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchStopTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

} // namespace
