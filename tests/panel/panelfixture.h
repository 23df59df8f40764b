#pragma once

#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/system/shell.h"
#include "volume/volumedevice.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// One wave output that keeps the word written to it; no CD or MIDI device.
class FakeWaveDevice : public volume::VolumeDevices {
public:
    explicit FakeWaveDevice(std::uint32_t* word, int* writes) : m_word(word), m_writes(writes) {}
    int deviceCount(volume::Family family) const override
    {
        return family == volume::Family::Wave ? 1 : 0;
    }
    bool hasVolume(volume::Family, int) const override { return true; }
    std::optional<std::uint32_t> volume(volume::Family, int) const override { return *m_word; }
    bool setVolume(volume::Family, int, std::uint32_t word) override
    {
        *m_word = word;
        ++*m_writes;
        return true;
    }

private:
    std::uint32_t* m_word;
    int* m_writes;
};

// Records what the bar hands to the desktop, and answers as told.
class RecordingShell : public platform::Shell {
public:
    void open(const QByteArray& path, FailureHandler onFailure) override
    {
        opened << QFile::decodeName(path);
        if (!openFailure.isEmpty())
            onFailure(openFailure);
    }
    QString startDetached(const QByteArray& program) override
    {
        started << QFile::decodeName(program);
        return startFailure;
    }
    QStringList opened;
    QStringList started;
    QString openFailure;  // what the desktop answers to an open; empty: nothing
    QString startFailure; // what starting a program answers; empty: it starts
};

// A data directory named in the settings store, the files a test puts there, and a bar built
// from them. Error boxes are recorded instead of shown.
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorskar"),
                           QStringLiteral("Trellane"));
        registry.setValue(QStringLiteral("inDir"), data.path());
        registry.sync();
        previousSink = platform::setErrorSink([this](const QString& m) { errors << m; });
        // A complete set of files with no skin of its own: the built-in look.
        file("option.cfg", "255 3000 400");
        file("skin.dat", "/no/such/skin\r\n");
        file("skins.dat", "");
        file("links.dat", "");
    }
    void TearDown() override
    {
        form.reset();
        platform::setErrorSink(previousSink);
    }

    QString path(const char* name) const { return data.filePath(QString::fromUtf8(name)); }
    void file(const char* name, const QByteArray& bytes) { testsupport::writeFile(path(name), bytes); }
    void remove(const char* name) { QFile::remove(path(name)); }

    // A complete skin folder with this layot.dat and one colour for every hour.
    QString makeSkin(const QByteArray& layout, const QByteArray& colourLine = "8421504")
    {
        const QString folder = data.filePath(QStringLiteral("skin"));
        QDir().mkpath(folder);
        QImage picture(22, 63, QImage::Format_ARGB32);
        picture.fill(QColor(90, 100, 110));
        for (const char* name : {"left.png", "main.png", "right.png"})
            picture.save(folder + QLatin1Char('/') + QLatin1String(name));
        testsupport::writeFile(folder + QStringLiteral("/layot.dat"), layout);
        QByteArray colours;
        for (int hour = 0; hour < 24; ++hour)
            colours += colourLine + "\r\n";
        testsupport::writeFile(folder + QStringLiteral("/color.dat"), colours);
        file("skin.dat", folder.toUtf8() + "\r\n");
        return folder;
    }

    // Builds the bar and runs its start-up as the program does.
    panel::TForm1& start()
    {
        form = std::make_unique<panel::TForm1>(std::make_unique<FakeWaveDevice>(&waveWord, &waveWrites));
        form->shell = &shell;
        platform::guarded([this] { form->FormCreate(form.get()); });
        return *form;
    }

    // The bar with these links, started and shown.
    panel::TForm1& startWithLinks(const QByteArray& links)
    {
        file("links.dat", links);
        panel::TForm1& bar = start();
        bar.show();
        return bar;
    }

    QTemporaryDir data;
    std::uint32_t waveWord = 0; // left channel low, right channel high
    int waveWrites = 0;
    QStringList errors;
    RecordingShell shell;
    std::unique_ptr<panel::TForm1> form;
    platform::ErrorSink previousSink;
};
