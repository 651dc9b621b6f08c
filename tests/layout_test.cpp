// The source tree keeps its shape: each folder includes only the folders below it, only platform/
// includes the operating system's headers, and the README's layout section names every folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path source_dir = fs::path(VELMOR_README).parent_path();

// What each product folder may include of ours ("kit" is kit/kit.h, the kit's state for one run).
const std::map<std::string, std::set<std::string>> allowed_includes = {
    {"pure", {"pure"}},
    {"platform", {"platform", "pure"}},
    {"kit/text", {"kit/text", "pure"}},
    {"kit/dropfiles", {"kit/dropfiles", "kit/text", "kit", "platform", "pure"}},
    {"kit/screen", {"kit/screen", "kit/dropfiles", "kit/text", "kit", "platform", "pure"}},
    {"kit/session", {"kit/session", "kit/screen", "kit/dropfiles", "kit/text", "kit", "platform", "pure"}},
    {"kit", {"kit/dropfiles", "platform", "pure"}},
    {"list_index", {"list_index", "kit/text", "platform", "pure"}},
    {"watch", {"watch", "platform", "pure"}},
    {"indexer", {"indexer", "list_index", "kit/text", "platform", "pure"}},
    {"door",
     {"door", "watch", "list_index", "kit/session", "kit/screen", "kit/dropfiles", "kit/text", "kit", "platform",
      "pure"}},
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder part of each `#include "folder/name.h"` of a source file, and each system header.
struct Includes {
  std::set<std::string> ours;
  std::set<std::string> system;
};

Includes includes_of(const fs::path& file) {
  Includes found;
  std::istringstream text(read_file(file));
  for (std::string line; std::getline(text, line);) {
    if (!line.starts_with("#include")) continue;
    const size_t open = line.find_first_of("<\"");
    const size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
    if (close == std::string::npos) continue;
    const std::string name = line.substr(open + 1, close - open - 1);
    if (line[open] == '<')
      found.system.insert(name);
    else
      found.ours.insert(fs::path(name).parent_path().string());
  }
  return found;
}

std::vector<fs::path> sources_in(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(source_dir / folder)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  return files;
}

// A system header of the operating system or of curses rather than of C++ (which has no ".h").
bool operating_system_header(const std::string& name) { return name.ends_with(".h") && !name.starts_with("gtest/"); }

TEST(Layout, EachFolderIncludesOnlyTheFoldersBelowIt) {
  for (const auto& [folder, allowed] : allowed_includes)
    for (const fs::path& file : sources_in(folder))
      for (const std::string& included : includes_of(file).ours) {
        EXPECT_TRUE(allowed.contains(included)) << file.lexically_relative(source_dir) << " includes " << included;
      }
}

TEST(Layout, OnlyPlatformIncludesTheOperatingSystemsHeaders) {
  for (const auto& [folder, allowed] : allowed_includes) {
    if (folder == "platform") continue;
    for (const fs::path& file : sources_in(folder))
      for (const std::string& header : includes_of(file).system)
        EXPECT_FALSE(operating_system_header(header))
            << file.lexically_relative(source_dir) << " includes <" << header << ">";
  }
}

// The folders the README's layout section names: its lines "    name/   what it holds".
std::set<std::string> readme_layout_folders() {
  std::istringstream readme(read_file(VELMOR_README));
  std::set<std::string> folders;
  bool in_layout = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("## ")) in_layout = line == "## Layout";
    if (!in_layout || !line.starts_with("    ") || line.size() < 5 || line[4] == ' ') continue;
    const size_t end = line.find("/ ", 4);
    if (end != std::string::npos) folders.insert(line.substr(4, end - 4));
  }
  return folders;
}

TEST(Layout, TheReadmeNamesEveryFolderAndNoOther) {
  const std::set<std::string> named = readme_layout_folders();
  for (const std::string& folder : named) EXPECT_TRUE(fs::is_directory(source_dir / folder)) << folder;
  for (const auto& [folder, allowed] : allowed_includes)
    if (folder != "kit") {
      EXPECT_TRUE(named.contains(folder)) << folder << " is not in the README's layout";
    }
  for (const auto& entry : fs::directory_iterator(source_dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && !name.starts_with(".") && !name.starts_with("build") && name != "kit") {
      EXPECT_TRUE(named.contains(name)) << name << "/ is not in the README's layout";
    }
  }
}

}  // namespace
