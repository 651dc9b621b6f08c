/*
 * Checks, case by case, how queued host key events become the byte string of one key press. Each
 * case hands decode_local_key a whole queue and the state of the Esc delay, then compares the
 * bytes it gives and the number of events it takes off the front. The two results are read
 * together: an empty key with a count of 0 means wait for more, while an empty key with a higher
 * count means those events are dropped.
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
// A key without a character of its own is two bytes, NUL and then a code, so F1 is 0, 59. The
// braces keep the NUL, where a string built from a plain literal would end at it.
std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

// Escape arrives as an ordinary character, so only what follows it, or the delay running out,
// tells a lone Esc from an Alt pair or a sequence.
const HostKeyEvent esc = ch(27);

struct KeyCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::vector<HostKeyEvent> events;
  bool delay_over;
  std::string key;
  // Events after this count stay for the next call: Esc [ 1 ; 5 A z gives 6 and leaves the z.
  size_t used;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyCase's namespace;
// without it a failure prints raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LocalKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LocalKeyTable, Decodes) {
  const auto& c = GetParam();
  const LocalKey k = decode_local_key(c.events, c.delay_over);
  EXPECT_EQ(k.key, c.key);
  EXPECT_EQ(k.used, c.used);
}

// A key that breaks into a sequence is not swallowed: Esc [ 2 Up uses 3 and leaves Up.
INSTANTIATE_TEST_SUITE_P(
    Keys, LocalKeyTable,
    ::testing::Values(
        KeyCase{"Letter", {ch('a')}, false, "a", 1},
        KeyCase{"CapitalBeforeMore", {ch('Q'), ch('r')}, false, "Q", 1},
        KeyCase{"Digit", {ch('7')}, true, "7", 1},
        KeyCase{"Tab", {ch('\t')}, false, "\t", 1},
        KeyCase{"ControlA", {ch(1)}, false, "\x01", 1},
        KeyCase{"Tilde", {ch('~')}, false, "~", 1},
        KeyCase{"F1", {key(HostKey::f1)}, false, scan(59), 1},
        KeyCase{"F2", {key(HostKey::f2)}, false, scan(60), 1},
        KeyCase{"F3", {key(HostKey::f3)}, false, scan(61), 1},
        KeyCase{"F4", {key(HostKey::f4)}, false, scan(62), 1},
        KeyCase{"F5", {key(HostKey::f5)}, false, scan(63), 1},
        KeyCase{"F6", {key(HostKey::f6)}, false, scan(64), 1},
        KeyCase{"F7", {key(HostKey::f7)}, false, scan(65), 1},
        KeyCase{"F8", {key(HostKey::f8)}, false, scan(66), 1},
        KeyCase{"F9", {key(HostKey::f9)}, false, scan(67), 1},
        KeyCase{"F10", {key(HostKey::f10)}, false, scan(68), 1},
        KeyCase{"Up", {key(HostKey::up)}, false, scan(72), 1},
        KeyCase{"Down", {key(HostKey::down)}, false, scan(80), 1},
        KeyCase{"Left", {key(HostKey::left)}, false, scan(75), 1},
        KeyCase{"Right", {key(HostKey::right)}, false, scan(77), 1},
        KeyCase{"Home", {key(HostKey::home)}, false, scan(71), 1},
        KeyCase{"AltSmallX", {esc, ch('x')}, false, scan(45), 2},
        KeyCase{"AltCapitalX", {esc, ch('X')}, false, scan(45), 2},
        KeyCase{"AltSmallN", {esc, ch('n')}, false, scan(49), 2},
        KeyCase{"AltCapitalN", {esc, ch('N'), ch('a')}, false, scan(49), 2},
        KeyCase{"BackspaceKey", {key(HostKey::backspace)}, false, "\b", 1},
        KeyCase{"BackspaceAsDel", {ch(127)}, false, "\b", 1},
        KeyCase{"BackspaceAsControlH", {ch(8)}, false, "\b", 1},
        KeyCase{"EnterKey", {key(HostKey::enter)}, false, "\r", 1},
        KeyCase{"EnterAsLineFeed", {ch('\n')}, false, "\r", 1},
        KeyCase{"EnterAsReturn", {ch('\r')}, false, "\r", 1},
        KeyCase{"EscWaitsForTheDelay", {esc}, false, "", 0},
        KeyCase{"LoneEscAfterTheDelay", {esc}, true, "\x1b", 1},
        KeyCase{"EscThenEsc", {esc, esc}, false, "\x1b", 1},
        KeyCase{"EscThenUnknownLetter", {esc, ch('q')}, false, "", 2},
        KeyCase{"EscThenDecodedKey", {esc, key(HostKey::f1)}, false, "", 2},
        KeyCase{"UnknownKey", {key(HostKey::other)}, false, "", 1},
        KeyCase{"ControlAt", {ch(0)}, false, "", 1},
        KeyCase{"SplitSequenceNeedsMore", {esc, ch('[')}, false, "", 0},
        KeyCase{"SplitSequenceWithParametersNeedsMore", {esc, ch('['), ch('1'), ch(';')}, false, "", 0},
        KeyCase{"UndecodedSequenceIsDroppedWhole",
                {esc, ch('['), ch('1'), ch(';'), ch('5'), ch('A'), ch('z')}, false, "", 6},
        KeyCase{"UndecodedThreeCharacterSequence", {esc, ch('O'), ch('Z'), ch('z')}, false, "", 3},
        KeyCase{"SequenceCutShortAfterTheDelay", {esc, ch('['), ch('1')}, true, "", 3},
        KeyCase{"SequenceBrokenByAKey", {esc, ch('['), ch('2'), key(HostKey::up)}, false, "", 3},
        KeyCase{"WideCharacterOnThePage", {ch(U'é')}, false, "\x82", 1},
        KeyCase{"WideBoxDrawing", {ch(U'═')}, false, "\xCD", 1},
        KeyCase{"WideGlyphOfAControlCode", {ch(U'☺')}, false, "", 1},
        KeyCase{"WideCharacterOffThePage", {ch(U'€')}, false, "", 1},
        KeyCase{"NothingYet", {}, true, "", 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velmor
