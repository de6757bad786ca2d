// A fresh data folder per test, set as the data path; removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Application.h"

class PrefsFolderTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "contrail-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Application::SetPersistentDataPath(dir_.string());
  }
  void TearDown() override {
    Application::SetPersistentDataPath("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Test cases given as tables reach the folder through these.
  std::filesystem::path File(const std::string& name) const { return dir_ / name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 protected:
  std::filesystem::path dir_;
};
