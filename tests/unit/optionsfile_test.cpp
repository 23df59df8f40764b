/*
 * Checks how the three option values are written to option.cfg in a temporary folder and read
 * back. The tests fill the file through the fixture or through store::writeOptions, then compare
 * the raw bytes or the numbers returned by two readers. The startup reader converts up to 51
 * numbers, the window reader stops after three. File failures and bad numbers arrive as
 * platform::EInOutError, told apart by message.
 */
#include "platform/rtl/errors.h"
#include "store/optionsfile.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OptionsFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("option.cfg")); }
    void write(const QByteArray& bytes) { testsupport::writeFile(path(), bytes); }
    QTemporaryDir dir;
};

TEST_F(OptionsFile, WritesTheTwelveByteForm)
{
    store::writeOptions(dir.path(), 200, QStringLiteral("3000"), 400);
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("200 3000 400"));
    // The middle value is passed as text, so an empty string leaves two spaces in a row.
    store::writeOptions(dir.path(), 0, QString(), 5000);
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("0  5000"));
}

TEST_F(OptionsFile, StartupReadsFiftyOneValues)
{
    // A short file is no error: values that are not there read as 0.
    write("255");
    auto values = store::readStartupOptions(dir.path());
    EXPECT_EQ(values[0], 255);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[50], 0);

    QByteArray many;
    // Tab and newline both separate numbers. A separator also follows the last one, so the word
    // added below stands apart as a 52nd value.
    for (int i = 0; i < 51; ++i)
        many += QByteArray::number(i) + (i % 2 ? "\n" : "\t");
    write(many + "not-a-number");
    values = store::readStartupOptions(dir.path());
    EXPECT_EQ(values[50], 50); // what follows the 51st value is never read

    write("1 2 3 x");
    try {
        store::readStartupOptions(dir.path());
        ADD_FAILURE();
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid numeric input"));
    }
    // The settings window reads only the first three.
    const auto first = store::readWindowOptions(dir.path());
    EXPECT_EQ(std::tie(first.opacity, first.holdTime, first.responseTime), std::make_tuple(1, 2, 3));
}

TEST_F(OptionsFile, EmptyMiddleFieldShiftsTheValues)
{
    // A run of spaces counts as one separator, so 400 becomes the second value and the third falls
    // back to 0.
    write("200  400");
    const auto options = store::readWindowOptions(dir.path());
    EXPECT_EQ(options.holdTime, 400);
    EXPECT_EQ(options.responseTime, 0);
}

TEST_F(OptionsFile, MissingFile)
{
    // The unary plus turns each lambda into a plain function pointer, which gives the list a
    // single element type.
    for (auto read : {+[](const QString& d) { store::readStartupOptions(d); },
                      +[](const QString& d) { store::readWindowOptions(d); }}) {
        try {
            read(dir.path());
            ADD_FAILURE();
        } catch (const platform::EInOutError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("File not found"));
        }
    }
}

TEST_F(OptionsFile, WriteIntoMissingFolderFails)
{
    try {
        store::writeOptions(dir.filePath(QStringLiteral("gone")), 1, QStringLiteral("2"), 3);
        ADD_FAILURE();
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid filename"));
    }
}

} // namespace
