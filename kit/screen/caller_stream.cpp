#include "kit/screen/caller_stream.h"

#include "pure/cp437.h"

namespace velmor {

void send_to_caller(Kit& kit, std::string_view bytes) {
  if (kit.session.local_session) return;
  if (kit.stream.charset == Charset::utf8)
    kit.os.line().send(utf8_of_cp437(bytes));
  else
    kit.os.line().send(bytes);
  if (kit.watch.after_send != nullptr) kit.watch.after_send(kit);
}

int read_from_caller(Kit& kit) {
  CallerLine& line = kit.os.line();
  if (kit.stream.charset == Charset::cp437) return line.read_char();
  while (line.data_waiting()) {
    const std::optional<char32_t> ch = utf8_take(kit.stream.typed, static_cast<uint8_t>(line.read_char()));
    if (!ch) continue;
    const std::optional<uint8_t> code = cp437_typed_code(*ch);
    return code ? *code : 0;
  }
  return 0;
}

}  // namespace velmor
