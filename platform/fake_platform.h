// The platform seam for tests: a scripted caller and sysop, a fake clock that moves only while the
// door waits or sleeps, a capture of every byte sent to the caller, and the local screen's cells.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/send_collector.h"

namespace velmor {

class FakePlatform : public Platform {
 public:
  // The clock starts at `start` and counts milliseconds from there.
  explicit FakePlatform(LocalTime start = LocalTime{1995, 12, 21, 10, 49, 0, 0});

  // --- the script (times are milliseconds since the start) ---
  void caller_sends(int64_t at_ms, std::string bytes);
  void caller_hangs_up(int64_t at_ms);
  void sysop_presses(int64_t at_ms, Key key);
  // Runs when the door sends to the caller, after the bytes are captured (e.g. to hang up mid-text).
  std::function<void(FakePlatform&)> on_send;
  std::function<void(FakePlatform&)> on_shell;

  // --- what the door did ---
  std::string sent;  // every byte sent to the caller, in order
  // The same bytes as the line's writes took them, each with the clock when it was made: what was
  // sent since the last wait goes out when the door next waits, sleeps, runs the shell or closes
  // the line, in pieces of at most line_send_chunk bytes.
  struct Write {
    int64_t at_ms;
    std::string bytes;
  };
  struct KeyArrival {
    int64_t at_ms;
    Key key;
  };
  std::vector<Write> writes;
  int beeps = 0;
  int shell_runs = 0;
  int line_opens = 0;
  int line_closes = 0;
  int line_reinitialisations = 0;
  std::vector<std::string> sysop_log;  // every line logged for the sysop
  int send_limit_ms = -1;              // as the kit last set it
  int64_t send_until_ms = -1;          // the clock's time at which that limit ends every send
  LineSettings last_open;
  bool line_is_open = false;
  int offered_node = -1;  // the node the screen was offered under, -1 before the offer

  // --- settings ---
  int16_t open_status = fossil_ready;
  int dos_major = 7;
  bool shown = false;
  std::string screen_problem_text;  // why there is no local screen; "" for a usable one
  std::map<std::string, std::string, std::less<>> environment;
  int64_t clock_ms = 0;
  int64_t clock_limit_ms = 2LL * 24 * 3600 * 1000;  // a door that waits longer than this fails the test

  // Moves the clock on (as a wait would).
  void advance(int64_t ms);

  // The caller's line over the script above. A test that watches the line derives its own from it
  // and hands that out instead (by overriding line()).
  class Line : public CallerLine {
   public:
    explicit Line(FakePlatform& os) : os_(os) {}
    int16_t open(const LineSettings& settings) override;
    void close() override;
    void reinitialise() override;
    void set_send_limit(int ms) override {
      os_.send_limit_ms = ms;
      os_.send_until_ms = os_.clock_ms + ms;
    }
    void purge_input() override;
    bool data_waiting() override;
    int read_char() override;
    bool carrier_lost() override;
    void send(std::string_view bytes) override;
    bool hangup_seen() override { return os_.hung_up(); }

   protected:
    FakePlatform& os_;
  };

  // --- Platform ---
  CallerLine& line() override { return line_; }
  std::optional<Key> local_read_key() override;
  void local_flush_keys() override;
  void local_beep() override;
  ScreenModel& screen() override { return model_; }
  bool screen_is_shown() override { return shown; }
  std::string screen_problem() override { return screen_problem_text; }
  void offer_screen(int node) override { offered_node = node; }
  LocalTime now() override;
  int64_t monotonic_ms() override { return clock_ms; }
  void show_now() override { flush_line(); }
  void sleep_ms(int ms) override;
  void wait_for_input(int max_ms, bool watch_line = true) override;
  void wait_for_line(int max_ms) override;
  std::optional<std::string> env(std::string_view name) override;
  void run_shell() override;
  int dos_major_version() override { return dos_major; }
  void log_for_sysop(std::string_view line) override { sysop_log.emplace_back(line); }

 private:
  struct Arrival {
    int64_t at_ms;
    std::string bytes;
  };
  bool hung_up() const;
  bool line_byte_ready() const;
  bool key_ready() const;
  int64_t next_event_after_now() const;
  // Moves the clock to the next scripted event, or on by max_ms when that comes first.
  void advance_to_next_event(int max_ms);
  void flush_line();
  WriteToLine to_writes();

  LocalTime start_;
  ScreenModel model_;
  std::deque<Arrival> line_in_;
  std::deque<KeyArrival> keys_;
  int64_t hangup_at_ms_ = -1;
  SendCollector sends_;
  Line line_{*this};
};

}  // namespace velmor
