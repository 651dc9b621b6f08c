// The telnet protocol on a socket the door drives itself: what the caller's client sends, with the
// protocol's commands taken out, and the door's bytes escaped for the client. The BBS has already
// negotiated every option before it handed the socket over, so the door asks for and answers nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

namespace telnet {
constexpr unsigned char iac = 255;
constexpr unsigned char dont = 254;
constexpr unsigned char do_ = 253;
constexpr unsigned char wont = 252;
constexpr unsigned char will = 251;
constexpr unsigned char sb = 250;
constexpr unsigned char se = 240;
// The most bytes a subnegotiation may take, IAC SE included: far more than any the door's clients
// send (a window size takes 9 at most, a terminal type some 40). A longer one is taken as never ended,
// so that a client that leaves one open does not lock the caller's keys out.
constexpr uint16_t longest_subnegotiation = 1024;
}  // namespace telnet

// Where the receiving side stands between two bytes; it carries over from one read to the next.
struct TelnetReceiver {
  enum class Phase : uint8_t {
    data,                // the caller's bytes
    after_cr,            // a CR came: a NUL or LF right after it belongs to it
    command,             // after IAC
    option,              // after IAC WILL, WONT, DO or DONT: the option's byte
    subnegotiation,      // after IAC SB: the option's data, up to IAC SE
    subnegotiation_iac,  // an IAC inside the subnegotiation
  };
  Phase phase = Phase::data;
  uint16_t subnegotiation_bytes = 0;  // taken so far by the subnegotiation under way
};

// What one received byte gives the door: the caller's byte (0..255), or -1 when it is part of the
// protocol. IAC IAC gives one 255; CR NUL and CR LF give one CR; commands, option negotiations and
// subnegotiations give nothing. Past telnet::longest_subnegotiation bytes a subnegotiation is over
// and the bytes are the caller's again.
int telnet_receive(TelnetReceiver& receiver, unsigned char byte);

// The door's bytes as the client must get them: each 255 doubled.
std::string telnet_escape(std::string_view bytes);

}  // namespace velmor
