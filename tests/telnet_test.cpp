/*
 * Checks both directions of the telnet byte handling: telnet_receive strips protocol bytes from
 * what a caller sends, and telnet_escape doubles 255 in what goes out. The typed helpers feed a
 * string to a TelnetReceiver byte by byte and gather the keys that come out. One table of cases
 * runs twice, whole and cut in two at each position, so the state held in the receiver between
 * calls is tested too. The last test joins the directions by receiving escaped text.
 */
#include "pure/telnet.h"

#include <gtest/gtest.h>

#include <string>

namespace velmor {
namespace {

// What the caller typed, from bytes received in one piece or in several (the receiver carries on).
std::string typed(TelnetReceiver& r, const std::string& received) {
  std::string out;
  for (const char c : received) {
    // The cast keeps '\xFF' at 255; where char is signed it would otherwise reach the call as a
    // negative number.
    const int b = telnet_receive(r, static_cast<unsigned char>(c));
    // A negative result means the byte gave no key. Zero must pass, since a NUL on its own is a
    // key.
    if (b >= 0) out.push_back(static_cast<char>(b));
  }
  return out;
}

std::string typed(const std::string& received) {
  TelnetReceiver r;
  return typed(r, received);
}

// Kept as strings to be joined with +, because a hex escape inside a literal would swallow a
// following hex digit such as "b". The lines below build on this one, so it has to be initialised
// first.
const std::string iac(1, '\xFF');
const std::string will = iac + '\xFB', wont = iac + '\xFC', do_ = iac + '\xFD', dont = iac + '\xFE';
const std::string sb = iac + '\xFA', se = iac + '\xF0';

// The name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores.
struct ReceiveCase {
  const char* name;
  std::string received;
  std::string typed;
};

class TelnetReceive : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(TelnetReceive, LeavesTheCallersBytes) { EXPECT_EQ(typed(GetParam().received), GetParam().typed); }

// Every split of the bytes into two reads gives the same keys.
TEST_P(TelnetReceive, SplitAnywhereAlike) {
  const ReceiveCase& c = GetParam();
  // The <= takes in the cut after the last byte: 3 bytes give 4 splits, the first and last with
  // one empty piece.
  for (size_t at = 0; at <= c.received.size(); ++at) {
    TelnetReceiver r;
    // A statement of its own, because + does not fix which operand is evaluated first and both
    // calls change r.
    const std::string first = typed(r, c.received.substr(0, at));
    EXPECT_EQ(first + typed(r, c.received.substr(at)), c.typed) << "split at " << at;
  }
}

// The length limit counts the bytes after IAC SB, closing IAC SE included: 1 option byte +
// (longest - 3) + 2 is exactly the longest. Strings holding NUL are given an explicit length, or
// they would end at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetReceive,
    ::testing::Values(
        ReceiveCase{"plain_keys", "1\rQ", "1\rQ"},
        ReceiveCase{"every_other_byte_as_it_is", std::string("\x00\x01\x1b[A\x7f\xfe\x80", 8),
                    std::string("\x00\x01\x1b[A\x7f\xfe\x80", 8)},
        ReceiveCase{"iac_iac_is_one_255", "a" + iac + iac + "b",
                    "a\xFF"
                    "b"},
        ReceiveCase{"four_iacs_are_two_255s", iac + iac + iac + iac, "\xFF\xFF"},
        ReceiveCase{"will", "1" + will + '\x01' + "2", "12"}, ReceiveCase{"wont", wont + '\x03' + "x", "x"},
        ReceiveCase{"do", do_ + '\x18' + "x", "x"}, ReceiveCase{"dont", dont + '\x22' + "x", "x"},
        ReceiveCase{"negotiation_of_option_255", will + '\xFF' + "x", "x"},
        ReceiveCase{"negotiation_of_option_cr", do_ + "\r" + "\nx", "\nx"},
        ReceiveCase{"two_byte_commands", iac + '\xF1' + "a" + iac + '\xF6' + "b" + iac + '\xF9' + "c", "abc"},
        ReceiveCase{"stray_se", se + "k", "k"},
        ReceiveCase{"window_size", sb + std::string("\x1f\x00\x50\x00\x19", 5) + se + "k", "k"},
        ReceiveCase{"terminal_type", sb + '\x18' + '\x00' + "ANSI" + se + "k", "k"},
        ReceiveCase{"iac_iac_inside_a_subnegotiation", sb + '\x1f' + iac + iac + '\x00' + iac + iac + se + "k", "k"},
        ReceiveCase{"se_byte_alone_inside_a_subnegotiation", sb + '\x1f' + '\xF0' + "ANSI" + se + "k", "k"},
        ReceiveCase{"subnegotiation_ended_by_another_command", sb + '\x18' + "AN" + will + '\x01' + "k", "k"},
        ReceiveCase{"subnegotiation_ended_by_another_subnegotiation", sb + "ab" + sb + "cd" + se + "k", "k"},
        ReceiveCase{"longest_subnegotiation_is_whole",
                    sb + '\x18' + std::string(telnet::longest_subnegotiation - 3, 'x') + se + "k", "k"},
        ReceiveCase{"unended_subnegotiation_gives_the_keys_back_past_its_longest",
                    sb + '\x18' + std::string(telnet::longest_subnegotiation - 1, 'x') + "keys", "keys"},
        ReceiveCase{"escaped_255s_count_towards_the_longest",
                    sb + std::string(telnet::longest_subnegotiation, '\xff') + "keys", "keys"},
        ReceiveCase{"cr_nul_is_cr",
                    std::string("1\r\0"
                                "2",
                                4),
                    "1\r2"},
        ReceiveCase{"cr_lf_is_cr", "1\r\n2", "1\r2"}, ReceiveCase{"cr_cr_lf", "\r\r\n", "\r\r"},
        ReceiveCase{"lf_alone_stays", "\n\n", "\n\n"},
        ReceiveCase{"nul_alone_stays", std::string("\0\0", 2), std::string("\0\0", 2)},
        ReceiveCase{"cr_then_negotiation_then_lf", "\r" + do_ + '\x01' + "\n", "\r\n"},
        ReceiveCase{"negotiations_mixed_into_keys",
                    will + '\x01' + "1" + do_ + '\x03' + std::string("\r\0", 2) + sb + '\x1f' +
                        std::string("\0\x50\0\x19", 4) + se + "Q\r\n",
                    "1\rQ\r"}),
    [](const ::testing::TestParamInfo<ReceiveCase>& i) { return std::string(i.param.name); });

TEST(TelnetEscape, DoublesEvery255AndNothingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain \r\n", "plain \r\n"},
      {"\xFF", "\xFF\xFF"},
      {"a\xFF\xFF"
       "b",
       "a\xFF\xFF\xFF\xFF"
       "b"},
      {std::string("\0\xFE\xFF", 3), std::string("\0\xFE\xFF\xFF", 4)},
  };
  for (const auto& [door, client] : cases) EXPECT_EQ(telnet_escape(door), client) << door;
}

// What the door sends, doubled and then received by a telnet peer, is the door's bytes again.
TEST(TelnetEscape, ReceivedAsSent) {
  std::string all;
  // CR stays out, as the receiver may drop a NUL or LF that follows one. The other 255 values
  // include one 255, so the escaped text is 256 bytes long.
  for (int c = 0; c < 256; ++c)
    if (c != '\r') all.push_back(static_cast<char>(c));
  EXPECT_EQ(typed(telnet_escape(all)), all);
}

}  // namespace
}  // namespace velmor
