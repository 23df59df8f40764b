#include "dialogs/unit3.h"
#include "platform/rtl/fileio.h"
#include "platform/vcl/tedit.h"
#include "platform/vcl/tsliders.h"
#include "platform/vcl/ttimer.h"
#include "store/optionsfile.h"
#include "tests/panel/panelfixture.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/resource.h>
#include <utime.h>

namespace {

using panel::HiddenTop;

// Lowers this process's file-size limit for a moment. Done in place rather than in a forked
// child: painting in a child of a process with Qt's worker threads can hang.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        platform::ignoreFileSizeSignal();
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit lowered{bytes, m_old.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

// The bar over a data directory whose option.cfg reads "255 3000 400", and its settings
// window.
class SettingsWindow : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        bar = &start();
        settings = std::make_unique<dialogs::TForm3>(*bar);
        bar->Form3 = settings.get();
    }
    void TearDown() override
    {
        settings.reset();
        PanelFixture::TearDown();
    }

    // Opens the window from the bar's menu, runs `inside` while it is shown, then closes it
    // the way the frame's close button does.
    void open(const std::function<void()>& inside = {})
    {
        QTimer::singleShot(0, settings.get(), [this, inside] {
            EXPECT_TRUE(settings->isVisible());
            if (inside)
                inside();
            if (settings->isVisible())
                settings->Close();
        });
        bar->N6Click(bar->N6);
        EXPECT_FALSE(settings->isVisible());
    }

    // One edit by the user that replaces the box's whole text, as a paste does.
    static void replaceText(platform::TEdit* edit, const QString& text)
    {
        edit->selectAll();
        edit->insert(text);
    }

    QByteArray options() const { return testsupport::readFile(path("option.cfg")); }

    // Dates option.cfg back, so that any later write shows in its modification time.
    void stampOptions()
    {
        const utimbuf old{kStamp, kStamp};
        ASSERT_EQ(::utime(QFile::encodeName(path("option.cfg")).constData(), &old), 0);
    }
    bool optionsWritten() const
    {
        return QFileInfo(path("option.cfg")).lastModified().toSecsSinceEpoch() != kStamp;
    }

    static constexpr time_t kStamp = 1000000000;
    panel::TForm1* bar = nullptr;
    std::unique_ptr<dialogs::TForm3> settings;
};

TEST_F(SettingsWindow, OpeningLoadsTheFileKeepsTheBarDownAndClosingSlidesItUp)
{
    // Values outside the sliders' ranges are written back as the sliders hold them.
    file("option.cfg", "300 2500 9000");
    bar->setTop(0);
    open([this] {
        EXPECT_FALSE(bar->Timer1->enabled());
        EXPECT_EQ(settings->Proz1->position(), 255);
        EXPECT_EQ(settings->Edit1->text(), QStringLiteral("2500"));
        EXPECT_EQ(settings->vrem1->position(), 5000);
        EXPECT_EQ(settings->Edit2->text(), QStringLiteral("5000"));
        EXPECT_EQ(bar->Timer1->interval(), 2500u);
        EXPECT_EQ(bar->Timer2->interval(), 5000u);
        EXPECT_EQ(options(), QByteArray("255 2500 5000"));
        EXPECT_EQ(settings->Color(), bar->Color());
        EXPECT_EQ(settings->TransparentColorValue(), bar->Color());
        EXPECT_EQ(bar->y(), 0);

        settings->Close();
        EXPECT_TRUE(bar->Timer1->enabled());
        EXPECT_EQ(bar->y(), HiddenTop);
    });
    // The menu command stops the hold time again once the window has closed.
    EXPECT_FALSE(bar->Timer1->enabled());
    EXPECT_EQ(errors, QStringList());
}

TEST_F(SettingsWindow, MinimisedWindowStaysOpenUntilItIsClosed)
{
    bar->setTop(0);
    // Checked from the window's own run, which ends only when the window is closed.
    const auto openWhileMinimised = std::make_shared<bool>(false);
    QTimer::singleShot(0, settings.get(), [this] { settings->showMinimized(); });
    QTimer::singleShot(50, settings.get(), [this, openWhileMinimised] {
        *openWhileMinimised = settings->isMinimized() && settings->isShowingModal();
        settings->showNormal();
        EXPECT_EQ(bar->y(), 0);
        settings->Close();
    });
    bar->N6Click(bar->N6);
    EXPECT_TRUE(*openWhileMinimised);
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(bar->y(), HiddenTop); // the close handler ran
    EXPECT_FALSE(bar->Timer1->enabled());
    EXPECT_EQ(errors, QStringList());
}

TEST_F(SettingsWindow, ReopeningWithAnUnchangedFileWritesNothing)
{
    stampOptions();
    open();
    EXPECT_TRUE(optionsWritten()); // the boxes showed their design texts
    EXPECT_EQ(options(), QByteArray("255 3000 400"));

    stampOptions();
    open();
    EXPECT_FALSE(optionsWritten());
    EXPECT_EQ(options(), QByteArray("255 3000 400"));
    EXPECT_EQ(errors, QStringList());
}

TEST_F(SettingsWindow, OpacitySliderAppliesTheOpacityRule)
{
    struct Case {
        int position;
        bool alphaBlend;
        int alphaBlendValue;
    };
    const Case cases[] = {{254, true, 254}, {255, false, 254}, {0, true, 0}};
    open([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.position);
            settings->Proz1->setValue(c.position); // as the user drags it
            EXPECT_EQ(bar->AlphaBlend(), c.alphaBlend);
            if (c.alphaBlend) {
                EXPECT_EQ(bar->AlphaBlendValue(), c.alphaBlendValue);
            }
            EXPECT_EQ(options(), QByteArray::number(c.position) + " 3000 400");
        }
    });
    EXPECT_EQ(errors, QStringList());
}

TEST_F(SettingsWindow, TypedTimesReachTheBarAndTheFileAtOnce)
{
    open([this] {
        settings->Edit1->selectAll();
        QTest::keyClicks(settings->Edit1, QStringLiteral("1500"));
        EXPECT_EQ(bar->Timer1->interval(), 1500u);
        EXPECT_FALSE(bar->Timer1->enabled());
        EXPECT_EQ(options(), QByteArray("255 1500 400"));

        settings->Edit2->selectAll();
        QTest::keyClicks(settings->Edit2, QStringLiteral("9000"));
        EXPECT_EQ(settings->vrem1->position(), 5000);
        EXPECT_EQ(settings->Edit2->text(), QStringLiteral("5000"));
        EXPECT_EQ(bar->Timer2->interval(), 5000u);
        EXPECT_EQ(options(), QByteArray("255 1500 5000"));

        // A text that names the slider's position moves nothing and saves nothing.
        stampOptions();
        replaceText(settings->Edit2, QStringLiteral("05000"));
        EXPECT_FALSE(optionsWritten());
        EXPECT_EQ(settings->Edit2->text(), QStringLiteral("05000"));
    });
    EXPECT_EQ(errors, QStringList());
}

// option.cfg is read by its fields' order and needs whole numbers, so whatever the hold-time
// box holds, what is written reads back as the hold time the bar uses.
TEST_F(SettingsWindow, HoldTimeBoxNeverWritesAnUnreadableFile)
{
    struct Case {
        QString typed;
        std::uint32_t interval;
        QByteArray field;
        bool savedAtOnce;
        QString error;
    };
    const Case cases[] = {
        {QString(), 3000, "3000", true, {}},
        {QStringLiteral("abc"), 3000, "3000", false,
         QStringLiteral("'abc' is not a valid integer value.")},
        {QStringLiteral("12 5"), 3000, "3000", false,
         QStringLiteral("'12 5' is not a valid integer value.")},
        {QString(40, u'0') + QStringLiteral("1500"), 1500, "1500", true, {}},
        {QStringLiteral(" +42"), 42, "42", true, {}},
        {QStringLiteral("$10"), 16, "16", true, {}},
        {QStringLiteral("-1"), 0xFFFFFFFFu, "-1", true, {}},
    };
    open([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            settings->Edit1->setText(QStringLiteral("3000"));
            settings->Proz1->setPosition(255);
            errors.clear();
            stampOptions();

            replaceText(settings->Edit1, c.typed);
            EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
            EXPECT_EQ(settings->Edit1->text(), c.typed);
            EXPECT_EQ(bar->Timer1->interval(), c.interval);
            EXPECT_EQ(optionsWritten(), c.savedAtOnce);

            // Any later save writes the same field while the text stays in the box.
            settings->Proz1->setValue(254);
            EXPECT_EQ(options(), "254 " + c.field + " 400");
            const store::WindowOptions read = store::readWindowOptions(data.path());
            EXPECT_EQ(read.holdTime, static_cast<std::int32_t>(c.interval));
            EXPECT_EQ(read.responseTime, 400);
        }
    });
}

TEST_F(SettingsWindow, UnreadableFileLeavesTheWindowAsItWas)
{
    struct Case {
        const char* content; // nullptr: no file
        QString error;
    };
    const Case cases[] = {
        {nullptr, QStringLiteral("File not found.")},
        {"255 x 400", QStringLiteral("Invalid numeric input.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        c.content ? file("option.cfg", c.content) : remove("option.cfg");
        errors.clear();
        open([&] {
            EXPECT_EQ(errors, QStringList{c.error});
            EXPECT_EQ(settings->Proz1->position(), 0);
            EXPECT_EQ(settings->Edit1->text(), QStringLiteral("Edit1"));
            EXPECT_EQ(settings->vrem1->position(), 0);
            EXPECT_EQ(settings->Edit2->text(), QStringLiteral("Edit2"));
            EXPECT_EQ(settings->Color(), QColor(Qt::red));
            EXPECT_EQ(settings->TransparentColorValue(), QColor(Qt::magenta));
        });
        EXPECT_EQ(options(), c.content ? QByteArray(c.content) : QByteArray("<unreadable>"));
    }
}

TEST_F(SettingsWindow, FailedSaveEndsTheChangeHandlerWhereItStands)
{
    struct Case {
        const char* change;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"opacity applied before the save", [this] { settings->Proz1->setValue(100); },
         [this] {
             EXPECT_TRUE(bar->AlphaBlend());
             EXPECT_EQ(bar->AlphaBlendValue(), 100);
         }},
        {"hold time applied before the save",
         [this] { replaceText(settings->Edit1, QStringLiteral("1234")); },
         [this] { EXPECT_EQ(bar->Timer1->interval(), 1234u); }},
        {"response time saved first", [this] { settings->vrem1->setValue(1000); },
         [this] {
             EXPECT_EQ(settings->Edit2->text(), QStringLiteral("400"));
             EXPECT_EQ(bar->Timer2->interval(), 400u);
         }},
    };
    open([&] {
        // A data directory whose folder has gone: option.cfg cannot be created there.
        bar->DataDir = data.filePath(QStringLiteral("gone/away"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.change);
            errors.clear();
            c.act();
            EXPECT_EQ(errors, QStringList{QStringLiteral("Invalid filename.")});
            c.check();
        }
    });
    EXPECT_EQ(options(), QByteArray("255 3000 400"));
}

TEST_F(SettingsWindow, FailedSaveDuringOpeningEndsTheActivation)
{
    file("option.cfg", "200 2500 600");
    QString error;
    {
        // A file-size limit fails the write even for root while the file stays readable.
        const FileSizeLimit full(4);
        try {
            settings->FormActivate(settings.get());
        } catch (const platform::Exception& e) {
            error = e.message();
        }
    }
    // The opacity was applied, then its save failed: the boxes and the colour stay.
    EXPECT_EQ(error, QStringLiteral("Disk full"));
    EXPECT_EQ(bar->AlphaBlendValue(), 200);
    EXPECT_EQ(settings->Edit1->text(), QStringLiteral("Edit1"));
    EXPECT_EQ(settings->Edit2->text(), QStringLiteral("Edit2"));
    EXPECT_EQ(settings->Color(), QColor(Qt::red));
    EXPECT_EQ(options(), QByteArray("200 2500 600"));
}

} // namespace
