// The slides' pauses alone: 46 sleeps of 15 ms and 46 of 20 ms, the way the bar pauses
// between its steps, with nothing moved. What the machine adds to each sleep shows here,
// so a slide that runs long can be told apart from a slide whose moves cost time.
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main()
{
    for (const auto& [name, pause] : {std::pair{"sleeps_down_ms", 15UL}, std::pair{"sleeps_up_ms", 20UL}}) {
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; step < 46; ++step)
            QThread::msleep(pause);
        std::printf("%s=%.3f\n", name, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return 0;
}
