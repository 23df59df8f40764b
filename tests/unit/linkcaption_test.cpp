#include "panel/linkcaption.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace {

using panel::PadSide;

// Paths made one after the other share the padding side, as tiles made at start-up do.
TEST(LinkCaption, SequenceOfPathsAlternatesThePadding)
{
    struct Case {
        const char* path;
        const char* name;
        const char* caption;
        PadSide after;
    };
    const Case cases[] = {
        {"/home/u/Work/Report.doc", "Report.doc", "  report.doc ", PadSide::Behind},
        {"/home/u/A/b.txt", "b.txt", "    b.txt    ", PadSide::Behind},
        {"/usr/bin/notepad.exe", "notepad.exe", "notepad.exe", PadSide::Behind},
        {"/games/Chess.exe", "Chess.exe", "  chess.exe  ", PadSide::Behind},
        {"/opt/Program Files/Calculator Pro.lnk", "Calculator Pro.lnk", "calculator", PadSide::Behind},
        {"/media/e/", "", "             ", PadSide::Front},
        {"/data/Music", "Music", "    music    ", PadSide::Front},
        {"no-separator", "", "             ", PadSide::Behind},
    };
    PadSide side = PadSide::Front;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString name = panel::linkName(QString::fromUtf8(c.path));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(panel::linkCaption(name, side), QString::fromUtf8(c.caption));
        EXPECT_EQ(side, c.after);
    }
}

// Lengths count characters, never bytes; a caption is never cut inside a character.
TEST(LinkCaption, CountsCharacters)
{
    struct Case {
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        {"Документы", "  документы  "},             // 9 Cyrillic letters, 18 bytes
        {"Фотографии", " фотографии  "},            // 10 letters: padded, starting behind
        {"Презентация", "презентация"},            // 11 letters stay whole
        {"ОТЧЁТ за год.doc", "отчёт за г"},        // cut after 10 letters
        {"\xf0\x9f\x8e\xb5 песни и ещё", "\xf0\x9f\x8e\xb5 песни и "}, // a character outside the BMP
        {"\xc4\xb0stanbul", "  istanbul   "},                       // İ lower-cases to one character
    };
    for (const auto& c : cases) {
        PadSide side = PadSide::Behind;
        const QString caption = panel::linkCaption(QString::fromUtf8(c.name), side);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_FALSE(caption.back().isHighSurrogate());
    }
    // A leading U+FEFF is a character like any other, not a byte-order mark to drop.
    PadSide side = PadSide::Front;
    EXPECT_EQ(panel::linkCaption(QStringLiteral(u"\uFEFFabcdefghijkl"), side),
              QStringLiteral(u"\uFEFFabcdefghi"));
}

} // namespace
