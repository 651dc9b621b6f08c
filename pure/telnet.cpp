/*
 * Separates a caller's data from telnet commands, one byte at a time, and escapes data going out.
 * telnet_receive picks the handler by the phase kept in the receiver, so a command may arrive
 * split over several reads; it returns a data byte, or -1 when the byte was used up by the
 * protocol.
 */
#include "pure/telnet.h"

namespace velmor {
namespace {

using Phase = TelnetReceiver::Phase;

constexpr unsigned char cr = 13;
constexpr unsigned char lf = 10;
constexpr unsigned char nul = 0;

int data_byte(TelnetReceiver& r, unsigned char byte) {
  if (byte == telnet::iac) {
    r.phase = Phase::command;
    return -1;
  }
  // The CR is passed on at once and a LF or NUL right after it is dropped, so CR LF, CR NUL and a
  // bare CR each give a single 13.
  r.phase = byte == cr ? Phase::after_cr : Phase::data;
  return byte;
}

int command_byte(TelnetReceiver& r, unsigned char byte) {
  r.phase = Phase::data;
  if (byte == telnet::iac) return byte;
  if (byte >= telnet::will && byte <= telnet::dont) r.phase = Phase::option;
  if (byte == telnet::sb) {
    r.phase = Phase::subnegotiation;
    r.subnegotiation_bytes = 0;
  }
  return -1;
}

// Inside a subnegotiation IAC IAC is data and IAC SE its end; IAC with anything else means the
// client never ended it, and the byte is taken as the command it is.
int subnegotiation_iac_byte(TelnetReceiver& r, unsigned char byte) {
  if (byte == telnet::iac) {
    r.phase = Phase::subnegotiation;
    return -1;
  }
  if (byte == telnet::se) {
    r.phase = Phase::data;
    return -1;
  }
  return command_byte(r, byte);
}

}  // namespace

int telnet_receive(TelnetReceiver& r, unsigned char byte) {
  const bool in_subnegotiation = r.phase == Phase::subnegotiation || r.phase == Phase::subnegotiation_iac;
  // The count covers both subnegotiation phases. Once the limit has been swallowed, the next byte
  // is taken as data, so a subnegotiation that is never ended cannot swallow the caller's input
  // for good.
  if (in_subnegotiation && r.subnegotiation_bytes++ == telnet::longest_subnegotiation) return data_byte(r, byte);
  switch (r.phase) {
    case Phase::data: return data_byte(r, byte);
    case Phase::after_cr:
      if (byte == nul || byte == lf) {
        r.phase = Phase::data;
        return -1;
      }
      // Going through data_byte lets an IAC or a second CR directly after a CR keep its meaning.
      return data_byte(r, byte);
    case Phase::command: return command_byte(r, byte);
    case Phase::option: r.phase = Phase::data; return -1;
    case Phase::subnegotiation:
      if (byte == telnet::iac) r.phase = Phase::subnegotiation_iac;
      return -1;
    case Phase::subnegotiation_iac: return subnegotiation_iac_byte(r, byte);
  }
  return -1;
}

std::string telnet_escape(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    out.push_back(c);
    if (static_cast<unsigned char>(c) == telnet::iac) out.push_back(c);
  }
  return out;
}

}  // namespace velmor
