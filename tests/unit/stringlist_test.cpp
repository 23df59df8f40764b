/*
 * Pins down how StringList splits bytes into lines, joins them again and carries them to and from
 * files. Input lines may end in CR LF, LF or CR, while output ends each line in CR LF; the bytes
 * between are kept, valid UTF-8 or not. Reading stops at the first NUL, and what follows is held
 * apart from the lines. Bad indexes and failed files raise typed exceptions.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/stringlist.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::StringList;

namespace {

QList<QByteArray> linesOf(QByteArrayView text)
{
    return StringList::fromText(text).lines();
}

TEST(StringList, LineRules)
{
    // A line end closes a line and opens no further one: "a\r\n" gives one line, yet "\n\n" gives
    // two empty ones.
    const std::pair<QByteArray, QList<QByteArray>> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: a line end, then an empty line
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\n\r", {"a", ""}},
        {QByteArray("a\0b\nc", 5), {"a"}}, // NUL ends the text
        {QByteArray("\0a", 2), {}},
        {" a \t", {" a \t"}}, // nothing is trimmed
        {"\xd0\xbf\xd1\x80\xd0\xb8\r\n\xff\xfe", {"\xd0\xbf\xd1\x80\xd0\xb8", "\xff\xfe"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(linesOf(text), lines) << text.toStdString();
}

TEST(StringList, TextEndsEveryLineWithCrLf)
{
    EXPECT_EQ(StringList({"a", "", "c "}).text(), QByteArray("a\r\n\r\nc \r\n"));
    EXPECT_EQ(StringList().text(), QByteArray());
}

TEST(StringList, WhatFollowsANulComesBackAfterTheLines)
{
    // The length is passed because a C string would be cut at the NUL: nine bytes in all, of which
    // the last five, NUL included, stay unread.
    StringList list = StringList::fromText(QByteArray("a\r\nb\0x\r\ny", 9));
    EXPECT_EQ(list.unread(), QByteArray("\0x\r\ny", 5));
    list.add(QByteArray("c"));
    list.move(2, 0);
    EXPECT_EQ(list.text(), QByteArray("c\r\na\r\nb\r\n\0x\r\ny", 14));
    // Clearing drops the three lines but not the unread bytes, so text() still returns those five.
    list.clear();
    EXPECT_EQ(list.text(), QByteArray("\0x\r\ny", 5));
    EXPECT_THROW(list.move(0, 0), platform::EStringListError);
}

TEST(StringList, LoadAndSaveKeepBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("links.dat"));
    testsupport::writeFile(path, "/home/u/a b \n/h\xff\xfeme/x\n/last");
    StringList list;
    list.loadFromFile(path);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(1), QByteArray("/h\xff\xfeme/x"));
    list.add(QStringLiteral("/home/u/Документы"));
    list.saveToFile(path);
    // The LF ends that were loaded come back as CR LF, the unfinished last line gains an end, and
    // the added QString is stored as UTF-8.
    EXPECT_EQ(testsupport::readFile(path),
              QByteArray("/home/u/a b \r\n/h\xff\xfeme/x\r\n/last\r\n/home/u/\xd0\x94\xd0\xbe\xd0\xba"
                         "\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b\r\n"));
}

TEST(StringList, IndexOutOfBounds)
{
    StringList list({"a", "b"});
    // With two lines, 2 is the first index past the end.
    for (const qsizetype index : {qsizetype(-1), qsizetype(2), qsizetype(100)}) {
        try {
            list.at(index);
            ADD_FAILURE();
        } catch (const platform::EStringListError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
        // A refused delete must leave both lines in place, or the later indexes and the final
        // check would no longer fit.
        EXPECT_THROW(list.deleteAt(index), platform::EStringListError);
    }
    list.deleteAt(0);
    EXPECT_EQ(list.lines(), QList<QByteArray>{"b"});
}

TEST(StringList, LoadErrorsNameThePathAndTheReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.dat"));
    StringList list({"kept"});
    try {
        list.loadFromFile(missing);
        ADD_FAILURE();
    } catch (const platform::EFOpenError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    }
    // The failed load must leave the earlier contents alone.
    EXPECT_EQ(list.count(), 1);
    try {
        list.loadFromFile(dir.path());
        ADD_FAILURE();
    } catch (const platform::EFOpenError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir.path()));
    }
}

TEST(StringList, SaveErrorNamesThePath)
{
    QTemporaryDir dir;
    // The parent folders do not exist, and saving is expected to fail rather than create them.
    const QString path = dir.filePath(QStringLiteral("no/such/folder/links.dat"));
    try {
        StringList({"a"}).saveToFile(path);
        ADD_FAILURE();
    } catch (const platform::EFCreateError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(path));
    }
}

} // namespace
