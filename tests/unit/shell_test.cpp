/*
 * Checks how paths become file URLs, how an opener's exit status and running time become a
 * message, how a desktop entry's command line is split into arguments, and how programs are
 * started. The first three compare tables of inputs with the results. The process tests write
 * small shell scripts into a temporary folder, run them through an event loop, and look at the
 * exit code or at the file "out" that a script leaves in its working folder. A test that reads
 * "out" must therefore pass that temporary folder as the working folder.
 */
#include "platform/system/process.h"
#include "platform/system/shell.h"
#include "tests/support/testsupport.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace {

TEST(Shell, FileUrlsCarryEveryByte)
{
    const struct {
        QByteArray path;
        QByteArray url;
    } cases[] = {
        {"/tmp/a b", "file:///tmp/a%20b"},
        {"/caf\xe9/\xff\xfe", "file:///caf%E9/%FF%FE"},
        {"/\xc3\xbc", "file:///%C3%BC"},
        {"/a%b#c?d;e'f\"g", "file:///a%25b%23c%3Fd%3Be%27f%22g"},
        {"/-._~/A-z0-9", "file:///-._~/A-z0-9"},
        {"/", "file:///"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(platform::fileUrl(c.path), c.url);
        EXPECT_EQ(QByteArray::fromPercentEncoding(c.url.mid(7)), c.path);
    }
}

TEST(Shell, OpenerStatusesThatAreFailures)
{
    const QString path = QStringLiteral("/x/a.odd");
    // Only 2 and 5 bring a reason of their own; 1, 3, 4 and an end by signal share one message,
    // and 0 gives none even after a short run.
    const struct {
        int status;
        const char* message;
    } cases[] = {
        {0, ""},
        {2, "Cannot open \"/x/a.odd\". No such file or directory"},
        {3, "No application could open \"/x/a.odd\""},
        {4, "No application could open \"/x/a.odd\""},
        {5, "Cannot open \"/x/a.odd\". Permission denied"},
        {1, "No application could open \"/x/a.odd\""},
        {platform::kKilledBySignal, "No application could open \"/x/a.odd\""},
    };
    using std::chrono::milliseconds;
    for (const auto& c : cases) {
        EXPECT_EQ(platform::openerFailure(path, c.status, milliseconds(300)),
                  QString::fromUtf8(c.message))
            << c.status;
        // After a long run the opener had started an application, whose end this is.
        EXPECT_EQ(platform::openerFailure(path, c.status, milliseconds(60000)), QString())
            << c.status;
    }
}

TEST(Shell, DesktopEntryCommandKeepsTheEntryPathsBytes)
{
    const QByteArray entry = "/apps/caf\xe9.desktop";
    // A code can change the number of arguments: %f vanishes, %i becomes the two arguments
    // "--icon" and "ic". An unclosed quote gives an empty list, not a partial command.
    const struct {
        const char* exec;
        QList<QByteArray> command;
    } cases[] = {
        {"tool %f --x", {"tool", "--x"}},
        {"tool --entry=%k", {"tool", "--entry=/apps/caf\xe9.desktop"}},
        {"tool %k", {"tool", "/apps/caf\xe9.desktop"}},
        {"\"my tool\" --title=%c %i", {"my tool", "--title=Gerät", "--icon", "ic"}},
        {"tool 100%%", {"tool", "100%"}},
        {"tool \"unclosed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(platform::desktopEntryCommand(QString::fromUtf8(c.exec), QStringLiteral("Gerät"),
                                                QStringLiteral("ic"), entry),
                  c.command);
    }
}

class StartProcess : public ::testing::Test {
protected:
    void TearDown() override { testsupport::removeTree(dir.path()); }
    // Runs the event loop until the started program has ended; its exit code, if heard.
    std::optional<int> startAndWait(const QByteArray& program, const QList<QByteArray>& arguments,
                                    const QByteArray& folder = {},
                                    const QList<QByteArray>& environment = {})
    {
        std::optional<int> code;
        QEventLoop loop;
        const int error = platform::startProcess(
            program, arguments, folder,
            [&](int exitCode) {
                // Set only when the end is reported, so an empty result stays distinct from exit
                // code 0.
                code = exitCode;
                loop.quit();
            },
            environment);
        EXPECT_EQ(error, 0);
        // A program that does not end in ten seconds leaves the code empty, so the caller's
        // comparison fails instead of the test hanging.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (error == 0)
            loop.exec();
        return code;
    }
    QByteArray script(const QByteArray& name, const QByteArray& body, mode_t mode = 0755)
    {
        // The name is joined as bytes, since one like "run\xff me" is not valid UTF-8 and would
        // not survive a QString.
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        FILE* file = std::fopen(path.constData(), "wb");
        std::fputs(("#!/bin/sh\n" + body).constData(), file);
        // Closing flushes the text and must come before the start: Linux refuses to execute a file
        // that is still open for writing.
        std::fclose(file);
        ::chmod(path.constData(), mode);
        return path;
    }
    QString out() const { return dir.filePath(QStringLiteral("out")); }
    QTemporaryDir dir;
};

TEST_F(StartProcess, BytesReachTheProgramWhichRunsInASessionOfItsOwn)
{
    // It writes its arguments, its working folder, and its process and session ids.
    const QByteArray program = script(
        "run\xff me", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > out\n"
                      "pwd -P >> out\n"
                      "read -r pid _ _ _ _ sid _ < /proc/$$/stat; echo \"$pid $sid\" >> out\n"
                      "exit 7\n");
    // "$(x)" must arrive literally, which shows that no shell expands the arguments on the way.
    EXPECT_EQ(startAndWait(program, {"caf\xe9", "a b", "$(x)"}, QFile::encodeName(dir.path())), 7);
    const QList<QByteArray> lines = testsupport::readFile(out()).split('\n');
    // Three arguments, the folder and the ids make five lines; the checks below index up to the
    // fifth.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 3), (QList<QByteArray>{"caf\xe9", "a b", "$(x)"}));
    // pwd -P resolves symbolic links, so the expected path has to be the canonical one.
    EXPECT_EQ(lines[3], QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()));
    const QList<QByteArray> ids = lines[4].split(' ');
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], ids[1]) << "not the leader of a session of its own";
}

// A launch's id reaches the program in place of one this program may have inherited; the
// rest of the environment is passed on as it is.
TEST_F(StartProcess, GivenVariablesTakeThePlaceOfInheritedOnes)
{
    const QByteArray keptBefore = qgetenv("TRELLANE_TEST_KEPT");
    const QByteArray idBefore = qgetenv("DESKTOP_STARTUP_ID");
    qputenv("TRELLANE_TEST_KEPT", "kept");
    qputenv("DESKTOP_STARTUP_ID", "inherited");
    const QByteArray program =
        script("show", "printf '%s\\n' \"$DESKTOP_STARTUP_ID\" \"$TRELLANE_TEST_KEPT\" > out\n"
                       "env | grep -c '^DESKTOP_STARTUP_ID=' >> out\n");
    EXPECT_EQ(startAndWait(program, {}, QFile::encodeName(dir.path()),
                           {"DESKTOP_STARTUP_ID=Trellane/x/1-0-host_TIME42"}),
              0);
    // The final 1 counts the entries of that name: the given value replaces the inherited one
    // rather than joining it.
    EXPECT_EQ(testsupport::readFile(out()), "Trellane/x/1-0-host_TIME42\nkept\n1\n");
    // Without given variables the inherited id is back, so the first start did not alter this
    // process's own environment.
    EXPECT_EQ(startAndWait(program, {}, QFile::encodeName(dir.path())), 0);
    EXPECT_EQ(testsupport::readFile(out()), "inherited\nkept\n1\n");
    qputenv("TRELLANE_TEST_KEPT", keptBefore);
    qputenv("DESKTOP_STARTUP_ID", idBefore);
    // qgetenv gives a null array for an unset variable, which must end up unset again, not set to
    // an empty value.
    if (idBefore.isNull())
        qunsetenv("DESKTOP_STARTUP_ID");
    if (keptBefore.isNull())
        qunsetenv("TRELLANE_TEST_KEPT");
}

TEST_F(StartProcess, SearchesPathForABareNameAndReportsWhatCannotStart)
{
    EXPECT_EQ(startAndWait("sh", {"-c", "exit 3"}), 3);
    // Failures to start come back at once as errno values, so these calls need no event loop.
    EXPECT_EQ(platform::startProcess(QFile::encodeName(dir.path()) + "/missing", {}), ENOENT);
    EXPECT_EQ(platform::startProcess(script("plain", "exit 0\n", 0644), {}), EACCES);
    EXPECT_EQ(platform::startProcess("trellane-no-such-program", {}), ENOENT);
}

} // namespace
