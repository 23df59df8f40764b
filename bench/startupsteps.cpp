// Where the program's start-up goes: the steps of app::run taken one at a time, each timed,
// up to the bar's first paint. Run in a session whose settings name a data directory
// (bench/run.sh prepares them). Prints "key=value" lines in milliseconds since main().
//
// The steps must follow app/application.cpp; when that changes, change this with it.
#include "app/hotkey.h"
#include "app/livereload.h"
#include "app/onebar.h"
#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/system/fileicons.h"
#include "platform/system/memory.h"
#include "platform/system/sessionbus.h"
#include "platform/vcl/accessible.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/resources.h"
#include "store/datadir.h"
#include "store/firststart.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>

#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <sys/resource.h>

namespace {

// Records the first paint of the bar, the end of what start-up has to do.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    platform::setUpAllocator();
    QElapsedTimer clock;
    clock.start();
    double last = 0;
    // A step's time on the main thread's processor and its page faults tell work from
    // waiting (on the X server, on the disk) and from first touches of the program's pages.
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    };
    double lastCpu = cpuMs();
    long lastFaults = faults();
    auto step = [&](const char* name) {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const double cpu = cpuMs();
        const long faulted = faults();
        // The heap in use after the step: where the program's own memory goes.
        std::printf("%s_ms=%.3f\n%s_cpu_ms=%.3f\n%s_faults=%ld\n", name, now - last, name,
                    cpu - lastCpu, name, faulted - lastFaults);
        std::printf("%s_heap_kb=%zu\n", name, mallinfo2().uordblks / 1024);
        last = now;
        lastCpu = cpu;
        lastFaults = faulted;
    };

    const QString dataDir = store::readDataDir();
    app::OneBar oneBar;
    if (!oneBar.claim(dataDir))
        return 1;
    step("one_bar");

    platform::NoBusAutolaunch noBusAutolaunch;
    platform::installAccessibleInterfaces();
    QApplication application(argc, argv);
    step("qapplication");
    platform::initResources();
    platform::mapDesignedFonts();
    QApplication::setApplicationName(QStringLiteral("Trellane"));
    step("resources_and_icon_theme");

    panel::TForm1 Form1;
    oneBar.listen([&Form1] { Form1.callUp(); });
    step("bar_constructor");
    const auto hotKey = app::listenForHotKey([&Form1] { Form1.callUp(); });
    step("shortcut");
    app::LiveReload reload(Form1, dataDir);
    platform::guarded([&] { Form1.FormCreate(&Form1); });
    step("bar_formcreate");
    // The dialog windows are made when first needed, never during start-up.

    FirstPaint paint;
    Form1.installEventFilter(&paint);
    Form1.show();
    QAccessible::isActive();
    noBusAutolaunch.release();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(platform::designPicture("trellane"))));
    store::takeFirstStartMark(dataDir);
    step("show");
    while (!paint.painted && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    step("first_paint");
    // The icons of the tiles come in the first turns of the event loop after that.
    QCoreApplication::processEvents();
    step("icons");
    // Made after start-up, from the event loop's first turn.
    reload.start();
    step("live_reload");
    std::printf("total_ms=%.3f\n", last);
    return 0;
}
