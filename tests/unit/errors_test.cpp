/*
 * Checks the texts of errors and the way they reach the user. The report tests replace the error
 * sink with one that collects messages, and each puts the previous sink back before it ends,
 * because the sink is shared by the whole program. The last test covers the texts by code and the
 * mapping from errno to them.
 */
#include "platform/rtl/errorreport.h"
#include "platform/rtl/errors.h"

#include <QStringList>

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ErrorReport, FullStopIsAddedAfterLettersAndDigitsOnly)
{
    // The last character alone decides. A closing bracket or quotation mark gets no stop, a
    // Cyrillic letter counts as a letter, and an empty message stays empty.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("File not found"), QStringLiteral("File not found.")},
        {QStringLiteral("List index out of bounds (3)"), QStringLiteral("List index out of bounds (3)")},
        {QStringLiteral("'x' is not a valid integer value"), QStringLiteral("'x' is not a valid integer value.")},
        {QStringLiteral("I/O error 5"), QStringLiteral("I/O error 5.")},
        {QStringLiteral("ends with a stop."), QStringLiteral("ends with a stop.")},
        {QStringLiteral("quoted \"x\""), QStringLiteral("quoted \"x\"")},
        {QStringLiteral("Нет файла"), QStringLiteral("Нет файла.")},
        {QString(), QString()},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(platform::displayedMessage(message), shown) << message.toStdString();
}

TEST(ErrorReport, GuardShowsTheMessageAndEndsOnlyTheHandler)
{
    QStringList shown;
    // The sink refers to a local list, so it must not stay installed once this test has returned.
    const auto previous = platform::setErrorSink([&](const QString& m) { shown << m; });
    bool after = false;
    // The assignment after the throw is never reached. The second call sets the flag and so proves
    // that the error ended only the first handler.
    platform::guarded([&] {
        throw platform::EStringListError(4);
        after = true;
    });
    platform::guarded([&] { after = true; });
    platform::setErrorSink(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("List index out of bounds (4)")});
    EXPECT_TRUE(after);
}

// A box waits in an event loop of its own; errors that come meanwhile are reported from
// inside it, as the sink reports them here.
TEST(ErrorReport, OneBoxPerSourceAtATime)
{
    const QString links = QStringLiteral("/d/links.dat");
    const QString options = QStringLiteral("/d/option.cfg");
    QStringList shown;
    int depth = 0;
    // Reporting from inside the sink plays the part of an error that arrives while a box is open.
    // The counter lets only the first message do so; otherwise each message shown would report
    // further ones in turn.
    const auto previous = platform::setErrorSink([&](const QString& m) {
        shown << m;
        if (depth++ == 0) {
            platform::reportError(QStringLiteral("again"), links);
            platform::reportError(QStringLiteral("other file"), options);
            platform::reportError(QStringLiteral("no file"));
        }
    });
    // While "first" is open, "again" has the same source and is dropped; "other file" has another
    // source and "no file" has none, so both are shown. Then "later" is shown, because the source
    // was released when the first report returned.
    platform::reportError(QStringLiteral("first"), links);
    // Once the box is closed, the next error of the file shows one again.
    platform::reportError(QStringLiteral("later"), links);
    platform::setErrorSink(previous);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("first."), QStringLiteral("other file."),
                                  QStringLiteral("no file."), QStringLiteral("later.")}));
}

TEST(Errors, InOutTextsByCode)
{
    using platform::EInOutError;
    // A code without a text of its own, such as 32, falls back to its number.
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},          {3, "Invalid filename"},
        {4, "Too many open files"},     {5, "File access denied"},
        {100, "Read beyond end of file"}, {101, "Disk full"},
        {106, "Invalid numeric input"}, {32, "I/O error 32"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(EInOutError(code).message(), QString::fromLatin1(text));

    // ENOENT has two readings, and the second argument chooses between them: File not found by
    // default, Invalid filename when it is true.
    EXPECT_EQ(EInOutError::fromErrno(ENOENT).message(), QStringLiteral("File not found"));
    EXPECT_EQ(EInOutError::fromErrno(ENOENT, true).message(), QStringLiteral("Invalid filename"));
    EXPECT_EQ(EInOutError::fromErrno(EACCES).message(), QStringLiteral("File access denied"));
    EXPECT_EQ(EInOutError::fromErrno(ENOSPC).message(), QStringLiteral("Disk full"));
    // errno 5 is an I/O failure of the device, not the access-denied code that shares its number.
    EXPECT_EQ(EInOutError::fromErrno(EIO).message(), QStringLiteral("I/O error 5"));
}

} // namespace
