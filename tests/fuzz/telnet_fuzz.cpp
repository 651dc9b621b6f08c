// The telnet receiver and escaper on any bytes: every received byte gives a byte or nothing, never
// more bytes come out than went in, whatever the bytes left open the caller's keys come through again
// after a bounded run of bytes, and whatever the door escapes reaches it again unchanged (a CR aside,
// which the protocol pairs with what follows it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "pure/telnet.h"

namespace velmor {
namespace {

// What the door reads from these bytes, from a receiver in the given state.
std::string received(TelnetReceiver& receiver, std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const int b = telnet_receive(receiver, static_cast<unsigned char>(c));
    fuzz::require(b >= -1 && b <= 255, "a received byte gives a byte or nothing");
    if (b >= 0) out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace
}  // namespace velmor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace velmor;
  const std::string_view input = fuzz::as_text(bytes, size);

  TelnetReceiver receiver;
  fuzz::require(received(receiver, input).size() <= input.size(), "no more bytes come out than went in");

  // One byte may open a subnegotiation, which ends after longest_subnegotiation more at the latest;
  // the bytes are the input's own, without IAC (which could open another).
  std::string plain;
  for (size_t i = 0; i <= telnet::longest_subnegotiation; ++i) {
    const char c = input.empty() ? 'x' : input[i % input.size()];
    plain.push_back(c == '\xff' ? 'x' : c);
  }
  received(receiver, plain);
  fuzz::require(received(receiver, "k") == "k", "after any bytes and a bounded run of plain ones, keys come through");

  std::string data(input);
  std::replace(data.begin(), data.end(), '\r', '\n');
  const std::string escaped = telnet_escape(data);
  fuzz::require(escaped.size() == data.size() + static_cast<size_t>(std::count(data.begin(), data.end(), '\xff')),
                "escaping doubles each 255 and nothing else");
  TelnetReceiver fresh;
  fuzz::require(received(fresh, escaped) == data, "escaped bytes come back unchanged");
  return 0;
}
