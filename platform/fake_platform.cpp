/*
 * Simulates the platform on a clock that moves only when the program sleeps or waits, so a
 * scripted session runs without real delay. Caller bytes, sysop keys and the hang-up are queued
 * with their times beforehand, and each becomes visible once clock_ms reaches it. Output is
 * recorded twice: in sent as it was passed in, and in writes as the send collector releases it,
 * stamped with the clock. Pending output is therefore flushed before the clock is moved by a sleep
 * or wait.
 */
#include "platform/fake_platform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace velmor {
namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t days_from_civil(int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last. 1995-01-01 becomes year 1994 with
  // doy 306, the days from 1 March to 1 January, and the result is 9131.
  y -= m <= 2;
  // Division truncates toward zero, so a negative year is shifted first to land in the era below.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365. For day 9131, doe is 144211 and
  // this gives (144211 - 98 + 3 - 0) / 365 = 394, which with era 4 is the March-based year 1994.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr int64_t ms_per_day = 86400LL * 1000;

}  // namespace

FakePlatform::FakePlatform(LocalTime start) : start_(start) {}

void FakePlatform::caller_sends(int64_t at_ms, std::string bytes) {
  line_in_.push_back({at_ms, std::move(bytes)});
  // The readiness tests stop at the first arrival still to come, so the queue must stay in time
  // order; the stable sort keeps arrivals of the same moment in the order they were added.
  std::stable_sort(line_in_.begin(), line_in_.end(),
                   [](const Arrival& a, const Arrival& b) { return a.at_ms < b.at_ms; });
}

void FakePlatform::caller_hangs_up(int64_t at_ms) { hangup_at_ms_ = at_ms; }

void FakePlatform::sysop_presses(int64_t at_ms, Key key) {
  keys_.push_back({at_ms, key});
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const KeyArrival& a, const KeyArrival& b) { return a.at_ms < b.at_ms; });
}

void FakePlatform::advance(int64_t ms) {
  clock_ms += std::max<int64_t>(ms, 0);
  // Ends a program that would otherwise wait forever, since no real time limit applies to the
  // simulated clock.
  if (clock_ms > clock_limit_ms) throw std::runtime_error("the fake clock ran past its limit: the door never ended");
}

// A negative time means that no hang-up is planned.
bool FakePlatform::hung_up() const { return hangup_at_ms_ >= 0 && clock_ms >= hangup_at_ms_; }

bool FakePlatform::line_byte_ready() const {
  for (const auto& a : line_in_) {
    if (a.at_ms > clock_ms) return false;
    if (!a.bytes.empty()) return true;
  }
  return false;
}

bool FakePlatform::key_ready() const { return !keys_.empty() && keys_.front().at_ms <= clock_ms; }

// Looks strictly past the present, so something already due cannot hold the clock still. Gives the
// largest int64_t when nothing is left to come.
int64_t FakePlatform::next_event_after_now() const {
  int64_t next = std::numeric_limits<int64_t>::max();
  for (const auto& a : line_in_)
    if (a.at_ms > clock_ms) next = std::min(next, a.at_ms);
  for (const auto& k : keys_)
    if (k.at_ms > clock_ms) next = std::min(next, k.at_ms);
  if (hangup_at_ms_ > clock_ms) next = std::min(next, hangup_at_ms_);
  return next;
}

int16_t FakePlatform::Line::open(const LineSettings& settings) {
  ++os_.line_opens;
  os_.last_open = settings;
  os_.line_is_open = true;
  return settings.kind == LineKind::standard_handles ? os_.open_status : 0;
}

void FakePlatform::Line::close() {
  // Flushes even when the line is not open, but counts a close only for an open line.
  os_.flush_line();
  if (os_.line_is_open) ++os_.line_closes;
  os_.line_is_open = false;
}

void FakePlatform::Line::reinitialise() {
  if (os_.line_is_open) ++os_.line_reinitialisations;
}

void FakePlatform::Line::purge_input() {
  while (!os_.line_in_.empty() && os_.line_in_.front().at_ms <= os_.clock_ms) os_.line_in_.pop_front();
}

bool FakePlatform::Line::data_waiting() { return os_.line_is_open && !os_.hung_up() && os_.line_byte_ready(); }

int FakePlatform::Line::read_char() {
  // Also guarantees that a due arrival with bytes exists, so skipping the empty ones below cannot
  // run off the queue.
  if (!data_waiting()) return 0;
  auto& arrivals = os_.line_in_;
  while (arrivals.front().bytes.empty()) arrivals.pop_front();
  // Through unsigned char, so that a byte such as 200 is returned as 200 and not as a negative
  // number.
  const auto c = static_cast<unsigned char>(arrivals.front().bytes.front());
  arrivals.front().bytes.erase(0, 1);
  if (arrivals.front().bytes.empty()) arrivals.pop_front();
  return c;
}

bool FakePlatform::Line::carrier_lost() { return os_.line_is_open && os_.hung_up(); }

void FakePlatform::Line::send(std::string_view bytes) {
  if (os_.hung_up()) return;
  os_.sent.append(bytes);
  collect_send(os_.sends_, bytes, os_.to_writes());
  // Runs last, so the hook already finds these bytes in sent and may queue the caller's answer.
  if (os_.on_send) os_.on_send(os_);
}

void FakePlatform::flush_line() { flush_sends(sends_, to_writes()); }

WriteToLine FakePlatform::to_writes() {
  return [this](std::string_view bytes) { writes.push_back({clock_ms, std::string(bytes)}); };
}

std::optional<Key> FakePlatform::local_read_key() {
  if (!key_ready()) return std::nullopt;
  const Key k = keys_.front().key;
  keys_.pop_front();
  return k;
}

void FakePlatform::local_flush_keys() {
  while (key_ready()) keys_.pop_front();
}

void FakePlatform::local_beep() { ++beeps; }

LocalTime FakePlatform::now() {
  // Start and elapsed time are added as milliseconds, so a day can roll over: 23:59:59 on 1
  // January plus 2000 ms gives 00:00:01 on 2 January. The split below expects a sum that is not
  // negative, that is, 1970 or later.
  const int64_t start_ms = days_from_civil(start_.year, start_.month, start_.day) * ms_per_day +
                           ((start_.hour * 60LL + start_.minute) * 60 + start_.second) * 1000 + start_.millisecond;
  const int64_t t = start_ms + clock_ms;
  const int64_t day = t / ms_per_day;
  int64_t in_day = t % ms_per_day;
  LocalTime out;
  civil_from_days(day, out.year, out.month, out.day);
  out.hour = static_cast<int>(in_day / 3600000);
  in_day %= 3600000;
  out.minute = static_cast<int>(in_day / 60000);
  in_day %= 60000;
  out.second = static_cast<int>(in_day / 1000);
  out.millisecond = static_cast<int>(in_day % 1000);
  return out;
}

void FakePlatform::sleep_ms(int ms) {
  flush_line();
  advance(ms);
}

void FakePlatform::wait_for_input(int max_ms, bool watch_line) {
  flush_line();
  const bool line_ready = watch_line && line_is_open && (line_byte_ready() || hung_up());
  // Input that is already due returns at once without moving the clock.
  if (!line_ready && !key_ready()) advance_to_next_event(max_ms);
}

void FakePlatform::wait_for_line(int max_ms) {
  flush_line();
  // A waiting key does not end this wait, but a key still to come can cut it short, because the
  // next event of any kind stops the clock.
  if (!line_is_open || !(line_byte_ready() || hung_up())) advance_to_next_event(max_ms);
}

void FakePlatform::advance_to_next_event(int max_ms) {
  // From 1000 with max_ms 500, an event at 1200 stops the clock there; with none before 1500 it
  // goes to 1500. A negative max_ms counts as 0.
  const int64_t until = std::min(clock_ms + std::max(max_ms, 0), next_event_after_now());
  advance(until - clock_ms);
}

std::optional<std::string> FakePlatform::env(std::string_view name) {
  const auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

void FakePlatform::run_shell() {
  flush_line();
  ++shell_runs;
  if (on_shell) on_shell(*this);
}

}  // namespace velmor
