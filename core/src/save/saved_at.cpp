/*
 * Turns a count of seconds since 1970 into calendar text with integer arithmetic alone, so neither
 * time zone nor locale plays a part. The clock reader splits the present into whole seconds and a
 * millisecond rest and passes both to the formatter.
 */
#include "save/saved_at.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace korvan {

std::string format_saved_at(std::int64_t seconds, std::uint32_t milliseconds) {
  milliseconds = std::min<std::uint32_t>(milliseconds, 999);
  std::int64_t days = seconds / 86400;
  std::int64_t second_of_day = seconds % 86400;
  // Division truncates toward zero, so -1 second gives day 0 and remainder -1; this turns it into
  // day -1, 23:59:59.
  if (second_of_day < 0) {
    second_of_day += 86400;
    --days;
  }
  // Days to civil date with 400-year eras of 146097 days, counted from 0000-03-01.
  const std::int64_t z = days + 719468;
  // The shift makes the division round down for negative z: -1 gives era -1 and doe 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  // Months count from March, which puts the leap day last. Day 0 has doy 306, so mp 10, day 1,
  // month 1 and year 1970.
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);

  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03uZ", year < 0 ? "-" : "",
                static_cast<long long>(year < 0 ? -year : year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(second_of_day / 3600),
                static_cast<long long>(second_of_day % 3600 / 60), static_cast<long long>(second_of_day % 60),
                static_cast<unsigned>(milliseconds));
  return buf;
}

std::string saved_at_now() {
  using namespace std::chrono;
  const auto span = system_clock::now().time_since_epoch();
  if (span < system_clock::duration::zero()) return "1970-01-01T00:00:00.000Z";
  const auto secs = duration_cast<seconds>(span);
  const auto ms = duration_cast<milliseconds>(span - secs);
  return format_saved_at(secs.count(), static_cast<std::uint32_t>(ms.count()));
}

}  // namespace korvan
