// The program as the endurance run (bench/soak.sh) drives it: the same entry and the same
// code, with the hour's colour taken every TRELLANE_HOURLY_COLOUR_INTERVAL_MS milliseconds, so
// that a day's 24 colours pass in minutes under a clock that the run sets hour by hour.
#include "app/application.h"
#include "panel/hourcolor.h"

int main(int argc, char* argv[])
{
    panel::setHourlyColourInterval(TRELLANE_HOURLY_COLOUR_INTERVAL_MS);
    return app::run(argc, argv);
}
