#pragma once
// Cases about a file its user cannot read, run as root too (CI runs as
// root). Root reads any file through CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH, and access(2), which QFileInfo::isReadable() asks,
// looks at the permitted capabilities, not the effective ones: setting them
// aside in the test process for a while is not enough. Such a case runs
// again in a child process of this test program that has neither
// (setpriv), and passes, fails or skips as the child does.

#include "FileTargets.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace FileTargets {

// Whether this process may read a file whatever its permissions.
inline bool readsAnyFile()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return geteuid() == 0;
    const quint32 rights = CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH);
    return (data[0].permitted & rights) != 0;
}

// What a case run again without those rights came to.
struct ChildCase
{
    enum Outcome { NotRun, Passed, Skipped, Failed } outcome = NotRun;
    QString text; // why it did not run, why it skipped, or its failure lines
};

// Runs the current case (its data row alone) again in a child process of
// this program without the rights to read any file.
inline ChildCase runCaseWithoutReadRights()
{
    ChildCase result;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        result.text = QStringLiteral("root reads any file, and setpriv (util-linux), which runs "
                                     "the case without that right, is not installed");
        return result;
    }
    if (qEnvironmentVariableIsSet("PANEL_WITHOUT_READ_RIGHTS")) {
        result.text = QStringLiteral("root reads any file, even after setpriv has dropped "
                                     "CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH");
        return result;
    }
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += QLatin1Char(':') + QString::fromLocal8Bit(QTest::currentDataTag());
    const QString rights = QStringLiteral("-dac_override,-dac_read_search");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PANEL_WITHOUT_READ_RIGHTS"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(setpriv, {QStringLiteral("--inh-caps"), rights, QStringLiteral("--bounding-set"),
                          rights, QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                          name});
    if (!child.waitForStarted(-1) || !child.waitForFinished(-1)) {
        result.text = QStringLiteral("the case without the right to read any file did not run: ")
                      + child.errorString();
        return result;
    }
    const QString out = QString::fromLocal8Bit(child.readAll());
    const QRegularExpression skip(QStringLiteral("^SKIP   : \\w+::\\w+\\([^)]*\\) (.*)$"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch skipped = skip.match(out);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        result.outcome = ChildCase::Failed;
        QStringList lines;
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("FAIL")) || line.startsWith(QLatin1String("   ")))
                lines << line;
        result.text = QStringLiteral("without the right to read any file: ")
                      + (lines.isEmpty() ? out : lines.join(QLatin1Char('\n')));
    } else if (skipped.hasMatch()) {
        result.outcome = ChildCase::Skipped;
        result.text = skipped.captured(1);
    } else {
        result.outcome = ChildCase::Passed;
    }
    return result;
}

// Whether `path` reads here; as this user it must not.
inline bool readable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0 || ::access(name.constData(), R_OK) == 0;
}

} // namespace FileTargets

// First thing in a case about a file its user cannot read: where this
// process reads any file (root), the case runs in a child process without
// that right and ends as the child's did (a skip the child could not avoid
// fails where the fixtures are required, as in the child itself).
#define RUN_WITHOUT_READ_RIGHTS()                                                                \
    do {                                                                                         \
        if (FileTargets::readsAnyFile()) {                                                       \
            const FileTargets::ChildCase child_ = FileTargets::runCaseWithoutReadRights();       \
            if (child_.outcome == FileTargets::ChildCase::Failed)                                \
                QFAIL(qPrintable(child_.text));                                                  \
            if (child_.outcome == FileTargets::ChildCase::Skipped)                               \
                QSKIP(qPrintable(child_.text));                                                  \
            if (child_.outcome == FileTargets::ChildCase::NotRun)                                \
                FIXTURE_REFUSED(child_.text);                                                    \
            return;                                                                              \
        }                                                                                        \
    } while (false)

// The file at `path` must be unreadable for the rest of the case; where it
// still reads, the case skips, saying why, or fails where the fixtures are
// required.
#define REQUIRE_UNREADABLE(path)                                                                 \
    do {                                                                                         \
        if (FileTargets::readable(path))                                                         \
            FIXTURE_REFUSED(QStringLiteral("this user reads a file without read permission"));   \
    } while (false)
