/*
 * Checks decode_local_key against a table of host key events waiting in order. A call decodes at
 * most one key from the front and reports how many events it used up, so the rest can wait for the
 * next call. The hard part is escape, which may be a key by itself, the start of an Alt key or the
 * start of a terminal sequence; delay_over tells the decoder that waiting for more has ended.
 */
#include "platform/local_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmor {
namespace {

HostKeyEvent ch(char32_t c) { return {HostKey::character, c}; }
HostKeyEvent key(HostKey k) { return {k, 0}; }
// Takes a byte of the PC code page, not a Unicode value: the table expects é as 0x82 and ═ as
// 0xCD.
std::optional<Key> pc_char(char c) { return Key::character(c); }
// No key has two meanings, told apart by the used count: 0 means wait for more events, above 0
// means those events are dropped.
const std::optional<Key> none;

const HostKeyEvent esc = ch(27);

struct KeyCase {
  // Also the suffix of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<HostKeyEvent> events;
  // Decides the cases where more could still come: a lone escape gives no key and uses 0 while
  // false, but gives Key::esc and uses 1 once true.
  bool delay_over;
  std::optional<Key> key;
  // Events after this count must stay queued: 'Q' followed by 'r' uses 1, leaving the 'r'.
  size_t used;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LocalKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LocalKeyTable, Decodes) {
  const auto& c = GetParam();
  const LocalKey k = decode_local_key(c.events, c.delay_over);
  EXPECT_EQ(k.key, c.key);
  EXPECT_EQ(k.used, c.used);
}

// An undecoded sequence is dropped up to its final character, so its tail is not taken for typing:
// escape, [, 1, ;, 5, A, z uses 6 and leaves the z. A key event inside a sequence breaks it off
// and survives: escape, [, 2, up uses 3. Directly after an escape, though, F1 is dropped along
// with it, while a second escape makes the first a key at once.
INSTANTIATE_TEST_SUITE_P(
    Keys, LocalKeyTable,
    ::testing::Values(
        KeyCase{"Letter", {ch('a')}, false, pc_char('a'), 1},
        KeyCase{"CapitalBeforeMore", {ch('Q'), ch('r')}, false, pc_char('Q'), 1},
        KeyCase{"Digit", {ch('7')}, true, pc_char('7'), 1}, KeyCase{"Tab", {ch('\t')}, false, pc_char('\t'), 1},
        KeyCase{"ControlA", {ch(1)}, false, pc_char('\x01'), 1}, KeyCase{"Tilde", {ch('~')}, false, pc_char('~'), 1},
        KeyCase{"F1", {key(HostKey::f1)}, false, Key::f1, 1}, KeyCase{"F2", {key(HostKey::f2)}, false, Key::f2, 1},
        KeyCase{"F3", {key(HostKey::f3)}, false, Key::f3, 1}, KeyCase{"F4", {key(HostKey::f4)}, false, Key::f4, 1},
        KeyCase{"F5", {key(HostKey::f5)}, false, Key::f5, 1}, KeyCase{"F6", {key(HostKey::f6)}, false, Key::f6, 1},
        KeyCase{"F7", {key(HostKey::f7)}, false, Key::f7, 1}, KeyCase{"F8", {key(HostKey::f8)}, false, Key::f8, 1},
        KeyCase{"F9", {key(HostKey::f9)}, false, Key::f9, 1}, KeyCase{"F10", {key(HostKey::f10)}, false, Key::f10, 1},
        KeyCase{"Up", {key(HostKey::up)}, false, Key::up, 1},
        KeyCase{"Down", {key(HostKey::down)}, false, Key::down, 1},
        KeyCase{"Left", {key(HostKey::left)}, false, Key::left, 1},
        KeyCase{"Right", {key(HostKey::right)}, false, Key::right, 1},
        KeyCase{"Home", {key(HostKey::home)}, false, Key::home, 1},
        KeyCase{"AltSmallX", {esc, ch('x')}, false, Key::alt_x, 2},
        KeyCase{"AltCapitalX", {esc, ch('X')}, false, Key::alt_x, 2},
        KeyCase{"AltSmallN", {esc, ch('n')}, false, Key::alt_n, 2},
        KeyCase{"AltCapitalN", {esc, ch('N'), ch('a')}, false, Key::alt_n, 2},
        KeyCase{"BackspaceKey", {key(HostKey::backspace)}, false, Key::backspace, 1},
        KeyCase{"BackspaceAsDel", {ch(127)}, false, Key::backspace, 1},
        KeyCase{"BackspaceAsControlH", {ch(8)}, false, Key::backspace, 1},
        KeyCase{"EnterKey", {key(HostKey::enter)}, false, Key::enter, 1},
        KeyCase{"EnterAsLineFeed", {ch('\n')}, false, Key::enter, 1},
        KeyCase{"EnterAsReturn", {ch('\r')}, false, Key::enter, 1},
        KeyCase{"EscWaitsForTheDelay", {esc}, false, none, 0},
        KeyCase{"LoneEscAfterTheDelay", {esc}, true, Key::esc, 1},
        KeyCase{"EscThenEsc", {esc, esc}, false, Key::esc, 1},
        KeyCase{"EscThenUnknownLetter", {esc, ch('q')}, false, none, 2},
        KeyCase{"EscThenDecodedKey", {esc, key(HostKey::f1)}, false, none, 2},
        KeyCase{"UnknownKey", {key(HostKey::other)}, false, none, 1}, KeyCase{"ControlAt", {ch(0)}, false, none, 1},
        KeyCase{"SplitSequenceNeedsMore", {esc, ch('[')}, false, none, 0},
        KeyCase{"SplitSequenceWithParametersNeedsMore", {esc, ch('['), ch('1'), ch(';')}, false, none, 0},
        KeyCase{"UndecodedSequenceIsDroppedWhole",
                {esc, ch('['), ch('1'), ch(';'), ch('5'), ch('A'), ch('z')},
                false,
                none,
                6},
        KeyCase{"UndecodedThreeCharacterSequence", {esc, ch('O'), ch('Z'), ch('z')}, false, none, 3},
        KeyCase{"SequenceCutShortAfterTheDelay", {esc, ch('['), ch('1')}, true, none, 3},
        KeyCase{"SequenceBrokenByAKey", {esc, ch('['), ch('2'), key(HostKey::up)}, false, none, 3},
        KeyCase{"WideCharacterOnThePage", {ch(U'é')}, false, pc_char('\x82'), 1},
        KeyCase{"WideBoxDrawing", {ch(U'═')}, false, pc_char('\xCD'), 1},
        KeyCase{"WideGlyphOfAControlCode", {ch(U'☺')}, false, none, 1},
        KeyCase{"WideCharacterOffThePage", {ch(U'€')}, false, none, 1}, KeyCase{"NothingYet", {}, true, none, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velmor
