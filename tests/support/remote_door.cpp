#include "support/remote_door.h"

#include "list_index/record.h"

namespace velmor::test {
namespace {

// tentrix.idx with one record per list: its file name and title.
std::string index_of(const std::vector<std::pair<std::string, std::string>>& lists) {
  std::string bytes;
  for (const auto& [name, title] : lists) {
    std::string record(list_index_layout::record_size, ' ');
    put_field(record, list_index_layout::file_name, name);
    put_field(record, list_index_layout::title, title);
    bytes += record;
  }
  return bytes;
}

}  // namespace

// The door's working directory, which is also drive C: the configuration, the index, the title
// screens and two lists, a short one and one far longer than any line can take at once.
void lay_out_door(const TempDir& dir, const std::string& drop_file_path) {
  dir.write("velmor.cfg",
            drop_file_path + "\r\nThe Late Night Board\r\nMarnie\r\nQuillfeather\r\nUnused\r\nC:\\LISTS\r\n");
  dir.write("velmor", "VELLIMOR'S TOP TEN (plain)\r\n");
  dir.write("velmorg", "VELLIMOR'S TOP TEN (colour)\r\n");
  dir.write("LISTS/TT0101.95", "Top ten reasons to stay up late\r\n10. The board is quiet\r\n 1. Snoring modems\r\n");
  std::string long_list = "Top ten of everything, at length\r\n";
  for (int i = 0; i < 20000; ++i)
    long_list += " 1. Line " + std::to_string(i) + " of a list that goes on and on and on\r\n";
  long_list += " 2. " + last_long_line + "\r\n";
  dir.write("LISTS/TT0102.95", long_list);
  dir.write("tentrix.idx", index_of({{"TT0101.95", "TOP TEN REASONS TO STAY UP LATE"},
                                     {"TT0102.95", "TOP TEN OF EVERYTHING, AT LENGTH"}}));
}

// A DOOR.SYS for JOHN SMITH on COM1: at 2400 with 60 minutes left, in LF line ends, so that the
// door's rewrite (CR LF) shows.
std::string door_sys_lf() {
  // clang-format off
  const std::vector<std::string> lines{
      "COM1:", "2400", "8", "1", "2400", "Y", "N", "Y", "Y", "JOHN SMITH", "SPRINGFIELD, IL", "217-555-0100",
      "217-555-0199", "SECRET", "110", "42", "12-20-95", "3600", "60", "GR", "23", "N", "1,2,3", "7", "12-31-99",
      "17", "Z", "5", "12", "100", "9999", "01-02-60", "C:\\PCB\\MAIN\\", "C:\\PCB\\GEN\\", "SYSOP", "JOHNNY",
      "00:05", "Y", "Y", "N", "7", "3", "12-19-95", "10:30", "09:15", "4", "1", "2048", "4096", "A comment", "0", "3"};
  // clang-format on
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// The caller reaches the menu: the title screen, a key, the first menu page.
void reach_menu(RemoteDoor& door, const std::string& key) {
  ASSERT_TRUE(door.read_until("Press any key to continue")) << door.received;
  door.type(key);
  ASSERT_TRUE(door.read_until("Your Choice is -> ")) << door.received.substr(door.looked_at);
}

void list_and_quit(RemoteDoor& door) {
  door.type("1\r");
  ASSERT_TRUE(door.read_until("Snoring modems")) << door.received.substr(door.looked_at);
  ASSERT_TRUE(door.read_until("to Continue")) << door.received.substr(door.looked_at);
  door.type("\r");
  ASSERT_TRUE(door.read_until("Your Choice is -> ")) << door.received.substr(door.looked_at);
  door.type("Q\r");
  ASSERT_TRUE(door.read_until("Dedicated to the BBS Public")) << door.received.substr(door.looked_at);
  EXPECT_EQ(door.exit_code_within(patience), 0) << door.received.substr(door.looked_at);
  EXPECT_NE(door.received.find("Thank you for using ", door.looked_at), std::string::npos);
  EXPECT_NE(door.received.find("reloads.", door.looked_at), std::string::npos);
}

}  // namespace velmor::test
