// alsa-lib is in memory only between a use of the volume and its release: this program does
// not link it, so whether it is mapped shows what the backend did.

#include "volume/volumedevice.h"

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool alsaLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libasound.so");
}

TEST(AlsaReleaseTest, TheLibraryIsMappedFromUseUntilRelease)
{
    // No devices at all, so that nothing but the backend can hold the library.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("asound.conf"));
    testsupport::writeFile(config, QByteArray());
    ASSERT_EQ(setenv("ALSA_CONFIG_PATH", QFile::encodeName(config).constData(), 1), 0);

    ASSERT_FALSE(alsaLibraryMapped()) << "the program links alsa-lib";
    const auto devices = volume::createSystemVolumeDevices();
    EXPECT_FALSE(alsaLibraryMapped()) << "the devices are searched when first asked for";
    EXPECT_EQ(devices->deviceCount(volume::Family::Wave), 0);
    EXPECT_TRUE(alsaLibraryMapped()) << "the search goes through alsa-lib";
    devices->releaseResources();
    EXPECT_FALSE(alsaLibraryMapped());
    devices->releaseResources();
    EXPECT_EQ(devices->deviceCount(volume::Family::Wave), 0);
    EXPECT_FALSE(devices->volume(volume::Family::Wave, 0));
    EXPECT_FALSE(alsaLibraryMapped()) << "the devices found are remembered";

    const auto again = volume::createSystemVolumeDevices();
    EXPECT_EQ(again->deviceCount(volume::Family::CD), 0);
    EXPECT_TRUE(alsaLibraryMapped());
    again->releaseResources();
    EXPECT_FALSE(alsaLibraryMapped());
}

} // namespace
