// Times the rebuild of the bar's see-through shape with all 51 tiles in place, on the data
// directory that the settings name (bench/run.sh prepares one). Prints "key=value" lines.
//
//   trellane_shape_bench [iterations]
#include "panel/unit1.h"
#include "platform/rtl/errorreport.h"
#include "platform/system/fileicons.h"
#include "platform/vcl/colorkey.h"
#include "platform/vcl/resources.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const char* key, const std::vector<double>& samples)
{
    std::printf("%s_median_ms=%.3f\n%s_max_ms=%.3f\n", key, median(samples), key,
                *std::max_element(samples.begin(), samples.end()));
}

template <typename F>
std::vector<double> timeEach(int iterations, F&& step, const std::function<void()>& between = {})
{
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(iterations));
    for (int i = 0; i < iterations; ++i) {
        if (between)
            between();
        QElapsedTimer timer;
        timer.start();
        step();
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // The program returns to its event loop after each rebuild; so does the bench, so
        // that what the rebuild sent to the X server is handled there, as it would be.
        QCoreApplication::processEvents();
    }
    return samples;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    platform::initResources();
    QApplication::setApplicationName(QStringLiteral("Trellane"));
    platform::FileIcons::chooseIconTheme();
    platform::setErrorSink([](const QString& message) {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
    });

    panel::TForm1 form;
    platform::guarded([&] { form.FormCreate(&form); });
    form.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("tiles=%d\nwidth=%d\n", form.TileCount, form.width());

    for (int i = 0; i < 10; ++i)
        form.updateShape();

    // As after any visible change that leaves the shape as it was: render, key, compare.
    report("shape", timeEach(iterations, [&] { form.updateShape(); }));
    // As when the shape does change (a tile added or removed): the new mask goes to the server.
    report("shape_changed", timeEach(iterations, [&] { form.updateShape(); }, [&] { form.clearMask(); }));
    // Where the time goes.
    QImage content;
    report("render", timeEach(iterations, [&] { content = platform::renderWindowContent(&form, form.Color()); }));
    report("key", timeEach(iterations, [&] { (void)platform::colorKeyShape(content, form.Color()); }));
    const QRegion shape = platform::colorKeyShape(content, form.Color());
    std::printf("shape_rects=%d\n", static_cast<int>(shape.rectCount()));
    return 0;
}
